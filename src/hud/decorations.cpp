/*
 * Three independent animations that restart their clock in OnEnable and advance it in Update.
 * LoadingBar runs on scaled time, so it stands still when the time scale is zero; UiConfetti and
 * UiFadeAway use unscaled time and go on. UiConfetti creates its pieces once in Awake, puts them
 * back above the top edge at each showing and recycles them while the burst lasts.
 */
#include "hud/decorations.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/time/time.h"

namespace roadcrew {

namespace {

constexpr std::array<rc::Color, 6> kConfettiColours = {{{1.0f, 0.79f, 0.31f, 1.0f},
                                                        {0.36f, 0.78f, 1.0f, 1.0f},
                                                        {0.53f, 0.91f, 0.4f, 1.0f},
                                                        {1.0f, 0.42f, 0.42f, 1.0f},
                                                        {0.73f, 0.5f, 1.0f, 1.0f},
                                                        {1.0f, 1.0f, 1.0f, 1.0f}}};
constexpr float kSwayUnits = 40.0f;     ///< canvas units either side
constexpr float kSwayPerSecond = 2.2f;  ///< radians per second
constexpr float kPieceUnits = 22.0f;    ///< canvas units, the long side

}  // namespace

// --- LoadingBar ---------------------------------------------------------------------------------

void LoadingBar::OnEnable() {
  elapsed_ = 0.0f;
  if (auto* image = GetComponent<rc::UiImage>()) image->SetFillAmount(0.0f);
}

void LoadingBar::Update() {
  auto* image = GetComponent<rc::UiImage>();
  // A length of zero or less leaves the bar empty and keeps the division below from dividing by
  // zero.
  if (!image || seconds <= 0.0f) return;
  elapsed_ += rc::Time::deltaTime();
  image->SetFillAmount(std::min(elapsed_ / seconds, 1.0f));
}

void LoadingBar::Describe(rc::TypeBuilder<LoadingBar>& t) {
  t.Field("seconds", &LoadingBar::seconds);
}
RC_REGISTER_COMPONENT(LoadingBar)

// --- UiConfetti ---------------------------------------------------------------------------------

void UiConfetti::Awake() {
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int i = 0; i < pieces; ++i) {
    rc::GameObject* go = rc::CreateGameObject("Piece", &transform());
    auto* rect = go->AddComponent<rc::RectTransform>();
    // Anchoring to the lower-left corner makes anchoredPosition count from the same origin as
    // Piece::at.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    // The height comes out between 9.9 and 16.5 units, so the pieces differ in shape.
    rect->sizeDelta = {kPieceUnits, kPieceUnits * (0.45f + 0.3f * unit(random_))};
    auto* image = go->AddComponent<rc::UiImage>();
    image->sprite = sprite;
    // Keeps the falling pieces from catching taps meant for the buttons under them.
    image->raycastTarget = false;
    image->color = kConfettiColours[static_cast<size_t>(i) % kConfettiColours.size()];
    // Speed falls between 0.6 and 1.4, the phase anywhere in one full sway, and spin between -180
    // and 180 degrees per second. The height stays 0 here because OnEnable sets it.
    pieces_.push_back({rect,
                       {unit(random_), 0.0f},
                       0.6f + 0.8f * unit(random_),
                       6.28f * unit(random_),
                       360.0f * (unit(random_) - 0.5f)});
  }
}

void UiConfetti::OnEnable() {
  elapsed_ = 0.0f;
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  // Above the top edge, spread over one screen height, so they rain in.
  for (Piece& p : pieces_) p.at.y = 1.05f + unit(random_);
}

void UiConfetti::Update() {
  const auto* area = GetComponent<rc::RectTransform>();
  // Returning before elapsed_ advances means that waiting for the layout uses up none of the
  // burst.
  if (!area || !area->HasLayout()) return;
  const glm::vec2 size = area->Rect().Size();
  if (size.y <= 0.0f) return;
  const float dt = rc::Time::unscaledDeltaTime();
  elapsed_ += dt;
  const bool quiet = quietWhileShown && quietWhileShown->activeInHierarchy();
  const bool raining = elapsed_ < burstSeconds && !quiet;
  for (Piece& p : pieces_) {
    if (!p.rect) continue;
    if (quiet) p.at.y = std::max(p.at.y, 1.05f);  // out of sight above the top
    // Positions are fractions of the height, hence the division: at speed 1 and 260 units per
    // second, a 1040-unit area is crossed in four seconds.
    p.at.y -= quiet ? 0.0f : p.speed * fallSpeed * dt / size.y;
    // Adding 1.1 instead of setting a fixed height keeps the spacing between pieces: -0.06 becomes
    // 1.04. Once the burst is over, pieces are not lifted and stay below the edge.
    if (p.at.y < -0.05f && raining) p.at.y += 1.1f;
    p.phase += kSwayPerSecond * dt;
    p.rect->anchoredPosition = {p.at.x * size.x + kSwayUnits * std::sin(p.phase), p.at.y * size.y};
    glm::vec3 euler = p.rect->transform().LocalEulerAngles();
    euler.z += p.spin * dt;
    p.rect->transform().SetLocalEulerAngles(euler);
  }
}

void UiConfetti::Describe(rc::TypeBuilder<UiConfetti>& t) {
  t.Field("pieces", &UiConfetti::pieces)
      .Field("sprite", &UiConfetti::sprite)
      .Field("fallSpeed", &UiConfetti::fallSpeed)
      .Field("burstSeconds", &UiConfetti::burstSeconds)
      .Field("quietWhileShown", &UiConfetti::quietWhileShown);
}
RC_REGISTER_COMPONENT(UiConfetti)

// --- UiFadeAway ---------------------------------------------------------------------------------

void UiFadeAway::OnEnable() {
  elapsed_ = 0.0f;
  if (auto* group = GetComponent<rc::CanvasGroup>()) group->alpha = 1.0f;
}

void UiFadeAway::Update() {
  auto* group = GetComponent<rc::CanvasGroup>();
  if (!group) return;
  elapsed_ += rc::Time::unscaledDeltaTime();
  // Negative during the hold, which the clamp turns into full strength. With a hold of 1 and a
  // fade of 0.5 seconds, 1.25 seconds gives 0.5, so alpha is one half.
  const float fading = fadeSeconds > 0.0f ? (elapsed_ - holdSeconds) / fadeSeconds : 1.0f;
  group->alpha = 1.0f - std::clamp(fading, 0.0f, 1.0f);
}

void UiFadeAway::Describe(rc::TypeBuilder<UiFadeAway>& t) {
  t.Field("holdSeconds", &UiFadeAway::holdSeconds).Field("fadeSeconds", &UiFadeAway::fadeSeconds);
}
RC_REGISTER_COMPONENT(UiFadeAway)

}  // namespace roadcrew
