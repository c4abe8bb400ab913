/*
 * Polls the ad service once a frame and dresses whichever ad slots are on screen with a level to
 * invite to. A slot remembers its ad unit and level, so a level is chosen when a creative appears
 * and then stays until it goes, while the video's bar, sweep and countdown are recomputed every
 * frame. The slots share one turn counter and one picture cache. The PLAY buttons read the level
 * back from their slot, store it as the current one and load the gameplay scene.
 */
#include "ads/house/house_ads.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "core/level_list.h"
#include "core/level_progress.h"
#include "core/static_variables.h"
#include "platform/ads/ad_service.h"
#include "platform/audio/audio_source.h"
#include "platform/engine/engine.h"
#include "platform/net/image_decode.h"
#include "platform/scene/content_library.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/prefs.h"
#include "platform/time/clock.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"

namespace roadcrew {

namespace {

using S = StaticVariables;

// 1 << 20 is 1,048,576 bytes (1 MiB), the size passed with each picture read.
constexpr std::uintmax_t kPictureBytes = 1 << 20;

// An unset reference is skipped, so a scene may leave a label out.
void SetText(const rc::Ref<rc::Text>& text, const std::string& value) {
  if (text) text->SetText(value);
}

}  // namespace

// The catalogue and the campaign's level list, read once, on the first frame an ad shows.
bool HouseAds::Ready() {
  if (loaded_) return catalogue_.has_value();
  // Set before the load, so a broken catalogue is logged once and not read again every frame; from
  // then on LateUpdate does nothing.
  loaded_ = true;
  std::string error;
  catalogue_ = HouseAdCatalogue::Load(error);
  if (!catalogue_) {
    spdlog::error("House ads: {}", error);
    return false;
  }
  if (rc::ContentLibrary* library = rc::ContentLibrary::Current()) {
    campaign_ = CountPlayableLevels(*library).names;
  }
  return true;
}

// Needs a loaded catalogue. Levels without a catalogue entry are left out, so a position here is
// not a campaign position: with campaign A, B, C, two levels open and no entry for B, the result
// is A (1, open) and C (3, closed).
std::vector<HouseAdChoice> HouseAds::Choices() const {
  const int last = static_cast<int>(campaign_.size());
  const int open = LevelProgress::UnlockedOnGrid(last);
  std::vector<HouseAdChoice> out;
  for (int n = 1; n <= last; ++n) {
    const std::string& name = campaign_[n - 1];
    if (!catalogue_->Find(name)) continue;
    out.push_back({name, n, LevelProgress::Stars(name), n <= open});
  }
  return out;
}

// The next level in turn; the level on screen only when it is the one level open.
const HouseAdLevel* HouseAds::Choose() {
  const std::vector<HouseAdChoice> choices = Choices();
  const std::string& playing = LevelRun::Current().name;
  int index = ChooseHouseAd(choices, playing, turn_);
  if (index < 0) index = ChooseHouseAd(choices, "", turn_);
  // The turn advances even when no level was found. Banner, medium rectangle and video all draw
  // from this counter.
  ++turn_;
  return index < 0 ? nullptr : catalogue_->Find(choices[index].name);
}

// Reads and decodes during the call, in the frame a level first appears. The result is kept under
// the level's name, so its next turn costs only a map lookup.
std::shared_ptr<const rc::Sprite> HouseAds::Picture(const HouseAdLevel& level) {
  if (auto it = pictures_.find(level.name); it != pictures_.end()) return it->second;
  std::string bytes, error;
  std::shared_ptr<const rc::Sprite> sprite;
  if (rc::ReadContentFile("picture", level.picture, kPictureBytes, bytes, error)) {
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const rc::DecodedImage image = rc::DecodeImage(std::span(data, bytes.size()));
    if (image.ok()) {
      rc::Bitmap pixels(image.width, image.height);
      pixels.pixels = image.rgba;
      sprite = rc::Sprite::Create("house_" + level.name, std::move(pixels));
    } else {
      error = level.picture + ": " + image.error;
    }
  }
  // Missing once is missing for the run: the slot shows its text without a picture.
  if (!sprite) spdlog::warn("House ads: no picture of {}: {}", level.name, error);
  pictures_[level.name] = sprite;
  return sprite;
}

// Called every frame for every slot, shown or not, because a change is found by comparing with the
// state of the last call. A banner that stays up under one unit keeps its level; a different unit,
// or a return after a hidden frame, draws a new one.
void HouseAds::Fill(Slot& slot, bool visible, const std::string& adUnitId,
                    const rc::Ref<rc::UiImage>& picture, const rc::Ref<rc::Text>& kind,
                    const rc::Ref<rc::Text>& title) {
  // Must be worked out before the next two lines overwrite the state it compares with.
  const bool fresh = visible && (!slot.visible || slot.adUnitId != adUnitId);
  slot.visible = visible;
  slot.adUnitId = visible ? adUnitId : std::string();
  if (!visible) {
    // With no level stored, Play ignores a press for a hidden slot.
    slot.level.clear();
    return;
  }
  if (!fresh) return;
  const HouseAdLevel* level = Choose();
  slot.level = level ? level->name : std::string();
  if (!level) return;
  SetText(kind, level->kind);
  SetText(title, level->title);
  if (picture) {
    picture->SetSprite(rc::AssetRef<rc::Sprite>("house_" + level->name, Picture(*level)));
  }
}

void HouseAds::LateUpdate() {
  // The methods below use the service and the catalogue without testing them, so both are settled
  // here. The service is tested first, which puts off reading the catalogue until there is one.
  if (!rc::AdService::Current() || !Ready()) return;
  ShowBanners();
  ShowVideo();
}

void HouseAds::ShowBanners() {
  std::string bannerUnit, mrecUnit;
  // Any format other than Banner counts as the medium rectangle, and the last view of a kind wins.
  // A unit left empty means that its slot is hidden.
  for (const auto& view : rc::AdService::Current()->Banners()) {
    (view.format == rc::AdFormat::Banner ? bannerUnit : mrecUnit) = view.adUnitId;
  }
  Fill(banner_, !bannerUnit.empty(), bannerUnit, bannerPicture, bannerKind, bannerTitle);
  Fill(mrec_, !mrecUnit.empty(), mrecUnit, mrecPicture, mrecKind, mrecTitle);
}

void HouseAds::ShowVideo() {
  const auto showing = rc::AdService::Current()->Showing();
  // Runs before the early return so that the end of a video clears the slot and the next one
  // counts as new, even under the same ad unit.
  Fill(video_, showing.has_value(), showing ? showing->ad.adUnitId : std::string(), videoPicture,
       videoKind, videoTitle);
  if (!showing) return;
  if (const HouseAdLevel* level = catalogue_->Find(video_.level); level) {
    SetText(videoHeadline, level->headline);
  }
  const double shown = showing->ad.secondsShown;
  const double left = showing->ad.secondsLeft;
  // 6 s shown with 24 s left gives 0.2. When both are zero the bar is full, which also avoids
  // dividing by zero.
  const double progress = shown + left > 0.0 ? std::clamp(shown / (shown + left), 0.0, 1.0) : 1.0;
  if (progressFill) {
    if (auto* rect = progressFill->GetComponent<rc::RectTransform>()) {
      rect->anchorMax.x = static_cast<float>(progress);
    }
  }
  // The camera's sweep: the picture, larger than the screen, glides from one side to the other.
  if (videoPicture) {
    if (auto* rect = videoPicture->gameObject().GetComponent<rc::RectTransform>()) {
      // Runs from +sweepUnits to -sweepUnits: at 96 units, progress 0 gives 96, 0.2 gives 57.6,
      // 0.5 gives 0 and 1 gives -96.
      rect->anchoredPosition.x = sweepUnits * static_cast<float>(1.0 - 2.0 * progress);
    }
  }
  ShowVideoTimer(showing->ad.format, shown, left);
}

// An interstitial counts down to its skip button and never shows the close button; other formats
// show the close button throughout and count the time left.
void HouseAds::ShowVideoTimer(rc::AdFormat kind, double shown, double left) {
  const bool interstitial = kind == rc::AdFormat::Interstitial;
  // The small margin lets a sum of frame times that lands a hair under the limit count as having
  // reached it.
  const bool skippable = interstitial && shown + 1e-9 >= skipAfterSeconds;
  rc::SetActive(skipButton, skippable);
  rc::SetActive(closeButton, !interstitial);
  std::string line;
  if (interstitial) {
    // Rounds up: with a 5 s limit, 3.2 s shown reads "Skip in 2". The margin keeps 2.0000001 from
    // reading 3, and the floor of 1 keeps "Skip in 0" from appearing just before the button does.
    const int seconds = static_cast<int>(std::ceil(skipAfterSeconds - shown - 1e-6));
    if (!skippable) line = "Skip in " + std::to_string(std::max(seconds, 1));
  } else {
    // 12.3 s left reads "Reward in 13" for a rewarded video and plain "13" for an app-open ad. At
    // zero the first changes to "Reward earned" and the second leaves the line empty.
    const int seconds = static_cast<int>(std::ceil(left - 1e-6));
    if (seconds > 0) {
      line = (kind == rc::AdFormat::Rewarded ? "Reward in " : "") + std::to_string(seconds);
    } else if (kind == rc::AdFormat::Rewarded) {
      line = "Reward earned";
    }
  }
  // An empty line hides the whole timer object, not just its text.
  rc::SetActive(timer, !line.empty());
  SetText(timerText, line);
}

void HouseAds::PlayBanner() {
  Play(banner_.level);
}

void HouseAds::PlayMRec() {
  Play(mrec_.level);
}

// Through the level's own menu, as Home does; the furthest level reached stays reached.
void HouseAds::Play(const std::string& level) {
  const auto at = std::find(campaign_.begin(), campaign_.end(), level);
  // Nothing is stored or loaded for an empty slot or a level outside the campaign list.
  if (level.empty() || at == campaign_.end()) return;
  // Levels are numbered from 1, so the third name in the list is level 3.
  const int number = static_cast<int>(at - campaign_.begin()) + 1;
  spdlog::info("House ads: the player follows the invitation to {} (level {})", level, number);
  // Must come before the next write, which may lower the unlocked count. With highest 7 and
  // unlocked 9, an invitation to level 4 stores highest 9, then unlocked 4 and current 4.
  rc::Prefs::SetInt(LevelProgress::highestLevelReached,
                    std::max(rc::Prefs::GetInt(LevelProgress::highestLevelReached),
                             rc::Prefs::GetInt(S::numOfUnlockedLevels)));
  rc::Prefs::SetInt(S::numOfUnlockedLevels, number);
  rc::Prefs::SetInt(S::currentLevelPrefs, number);
  rc::Prefs::SetInt(S::comingFromSpash, 1);
  // Lifts a pause that may be in force when the button is pressed, in both time and sound, before
  // the scene is requested.
  rc::Time::SetTimeScale(1.0f);
  rc::AudioListener::SetPause(false);
  rc::LoadSceneAsync("Gameplay");
}

void HouseAds::Describe(rc::TypeBuilder<HouseAds>& t) {
  using H = HouseAds;
  // A button's content call carries no argument, so each PLAY button has its own operation instead
  // of passing a level to Play.
  t.Field("bannerPicture", &H::bannerPicture)
      .Field("bannerKind", &H::bannerKind)
      .Field("bannerTitle", &H::bannerTitle)
      .Field("mrecPicture", &H::mrecPicture)
      .Field("mrecKind", &H::mrecKind)
      .Field("mrecTitle", &H::mrecTitle)
      .Field("videoPicture", &H::videoPicture)
      .Field("videoKind", &H::videoKind)
      .Field("videoTitle", &H::videoTitle)
      .Field("videoHeadline", &H::videoHeadline)
      .Field("timer", &H::timer)
      .Field("timerText", &H::timerText)
      .Field("progressFill", &H::progressFill)
      .Field("closeButton", &H::closeButton)
      .Field("skipButton", &H::skipButton)
      .Field("skipAfterSeconds", &H::skipAfterSeconds)
      .Field("sweepUnits", &H::sweepUnits)
      .Operation("PlayBanner", &H::PlayBanner)
      .Operation("PlayMRec", &H::PlayMRec);
}
RC_REGISTER_COMPONENT(HouseAds)

}  // namespace roadcrew
