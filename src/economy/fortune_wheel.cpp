/*
 * Takes payment for a spin, turns the disc, reads the prize from whichever segment reported last,
 * and pays it when the player collects. A press goes from onClickSpinNow through StartSpin to the
 * coroutines Rotation and Announcement, then to ShowWinPanel, and waits there for Pay, which
 * closes the round and works out what the next spin costs. The segments, pegs and timer are
 * separate components that reach the wheel through its scene singleton; segments write the
 * selection while the disc turns. Stored prefs hold the balances, and coins_ and spinAvailable are
 * working copies of them. The lamps, the spin and the coin count-up share one set of coroutines,
 * which AnimateWheel stops together, so it has to run before new ones are started.
 */
#include "economy/fortune_wheel.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "core/coin_balance.h"
#include "core/hud.h"
#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "economy/easing_curve.h"
#include "platform/device/culture.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using S = StaticVariables;

namespace {

constexpr const char* kSpinsKey = "Spins";
constexpr const char* kPanKey = "pan";
constexpr const char* kSkateboardKey = "skateboard";
// Ticks may overlap up to this many at a time; PlayHitClip drops a further one while these sources
// are busy.
constexpr int kTickSources = 5;
// Lamps 0 to 6 take ring positions 0 to 6, then seven positions stay empty, so lamp 7 stands at
// position 14.
constexpr int kLampGapStart = 7;
constexpr int kLampGap = 7;
constexpr float kCountUpSeconds = 1.5f;

void AddToKey(const char* key, int amount) {
  rc::Prefs::SetInt(key, rc::Prefs::GetInt(key) + amount);
}

struct WinMessage {
  const char* prize;
  const char* text;
};

// Matched by exact text against the `prizes` entries from content. A new identifier needs a row
// here and a branch in Pay: without the row the panel keeps its earlier text, without the branch
// collecting pays nothing.
constexpr WinMessage kWinMessages[] = {
    {"spin", "Congrats!!! You Have Won A <color=#00FF0B><b>Free Spin.</b></color>"},
    {"1000", "Congrats!!! You Have Won <color=#00FF0B><b>1000 Coins.</b></color>"},
    {"2000", "Congrats!!! You Have Won <color=#00FF0B><b>2000 Coins.</b></color>"},
    {"3000", "Congrats!!! You Have Won <color=#00FF0B><b>3000 Coins.</b></color>"},
    {"pan", "Congrats!!! You Have Won 2 <color=#00FF0B><b>Pans.</b></color>"},
    {"skateboard", "Congrats!!! You Have Won 2 <color=#00FF0B><b>Sketeboards.</b></color>"},
    {"jackpot",
     "Great!!!\nYou Have Won 2 <color=#00FF0B><b>Skateboards</b></color>, 2 "
     "<color=#00FF0B><b>Pans</b></color> and <color=#00FF0B><b>1000 Coins.</b></color>"},
    {"lost", "Oops!!! \nBetter Luck Next Time."},
};

}  // namespace

void FortuneWheel::Describe(rc::TypeBuilder<FortuneWheel>& t) {
  using F = FortuneWheel;
  // State built at run time, such as wheelParts, lightObjs and selectedSprite, is left out of this
  // list.
  t.Field("prizes", &F::prizes)
      .Field("winParticles", &F::winParticles)
      .Field("confetti", &F::confetti)
      .Field("tingSound", &F::tingSound)
      .Field("speedMultiplier", &F::speedMultiplier)
      .Field("duration", &F::duration)
      .Field("timedTurn", &F::timedTurn)
      .Field("availableTurn", &F::availableTurn)
      .Field("spinAvailable", &F::spinAvailable)
      .Field("coinsTurn", &F::coinsTurn)
      .Field("cost", &F::cost)
      .Field("illuminatiDots", &F::illuminatiDots)
      .Field("animationCurve", &F::animationCurve)
      .Field("spinButton", &F::spinButton)
      .Field("Arrow", &F::Arrow)
      .Field("VideoIcon", &F::VideoIcon)
      .Field("CoinsAnim", &F::CoinsAnim)
      .Field("coinsText", &F::coinsText)
      .Field("selectedText", &F::selectedText)
      .Field("selectedImage", &F::selectedImage)
      .Field("timer4Spin", &F::timer4Spin)
      .Field("wheelToRotate", &F::wheelToRotate)
      .Field("wheelPartsParent", &F::wheelPartsParent)
      .Field("lightsParent", &F::lightsParent)
      .Field("winPanel", &F::winPanel)
      .Field("DoubleRewardButton", &F::DoubleRewardButton)
      .Field("TryAgainButton", &F::TryAgainButton)
      .Field("winPanalText", &F::winPanalText)
      .Field("winPanalImage", &F::winPanalImage)
      .Field("winPanalJackPotImage", &F::winPanalJackPotImage)
      .Field("fortuneWheelPanel", &F::fortuneWheelPanel)
      .Operation("OnFortuneWheelButtonClicked", &F::OnFortuneWheelButtonClicked)
      .Operation("OnFortuneWheelBackClicked", &F::OnFortuneWheelBackClicked)
      .Operation("onClickSpinNow", &F::onClickSpinNow)
      .Operation("GiveReward", &F::GiveReward)
      .Operation("GiveDoubleReward", &F::GiveDoubleReward)
      .Operation("AddCoins", &F::AddCoins)
      .Operation("AddSpin", &F::AddSpin)
      .Operation("AddSpins", &F::AddSpins)
      .Operation("WatchVideoSpinReward", &F::WatchVideoSpinReward)
      .Operation("WatchVideoToSpin", &F::WatchVideoToSpin);
}
RC_REGISTER_COMPONENT(FortuneWheel)

void FortuneWheel::OnFortuneWheelButtonClicked() {
  // The wheel has its own coin counter, so the menu and the top bar make way for it.
  if (Hud* hud = FindHud()) {
    SetActive(hud->MainMenuPanel(), false);
    SetActive(hud->TopBarPanel(), false);
  }
  SetActive(fortuneWheelPanel, true);
  // Comes before CheckSpinAvailable, which compares coins_ with the cost to decide whether a coin
  // spin can be offered.
  ShowCoins(rc::Prefs::GetInt(S::numOfCoins));  // coins earned elsewhere since it last showed
  // Skipped during a spin because it would enable the spin button again, overwrite the caption and
  // could change spinType.
  if (!spinning) CheckSpinAvailable();
}

void FortuneWheel::OnFortuneWheelBackClicked() {
  SetActive(fortuneWheelPanel, false);
  if (Hud* hud = FindHud()) {
    SetActive(hud->MainMenuPanel(), true);
    SetActive(hud->TopBarPanel(), true);
    hud->UpdateCoins();  // the balance the wheel paid or spent
  }
}

std::string FortuneWheel::GetValueFormated(int val) {
  return rc::Culture::Current().FormatNumberN0(val);
}

void FortuneWheel::SetCoins(int value) {
  rc::Prefs::SetInt(S::numOfCoins, value);
  ShowCoins(value);
}

// Opening the wheel only shows the balance: writing back what was read would replace a
// stored value the game could not read as an int.
void FortuneWheel::ShowCoins(int value) {
  // Updated even when there is no text to show it on, since the price check and the coin payment
  // work from this copy.
  coins_ = value;
  if (coinsText) coinsText->SetText(GetValueFormated(value));
}

std::string FortuneWheel::PrizeAt(int index) const {
  return index >= 0 && index < rewardCount() ? prizes[static_cast<size_t>(index)] : "";
}

// Has two modes, chosen by `spinning`. During a spin the prize's identifier and picture replace
// the arrow and the caption; otherwise those two come back and the selection is hidden. Callers
// that want the resting look must clear `spinning` first.
void FortuneWheel::SetSelectedReward(int value) {
  // The upper bound is the count itself, one past the last prize: with 8 prizes a value of 8 stays
  // 8, and PrizeAt answers it with empty text.
  selectReward_ = std::clamp(value, 0, rewardCount());
  rc::GameObject* caption =
      timer4Spin && timer4Spin->timerText ? &timer4Spin->timerText->gameObject() : nullptr;
  if (spinning) {
    SetActive(Arrow, false);
    if (caption) caption->SetActive(false);
    if (selectedText) selectedText->SetText(PrizeAt(selectReward_));
    if (selectedImage) {
      selectedImage->gameObject().SetActive(true);
      selectedImage->SetSprite(selectedSprite);
    }
    return;
  }
  if (selectedText) selectedText->SetText("");
  if (selectedImage) selectedImage->gameObject().SetActive(false);
  if (caption) caption->SetActive(true);
  SetActive(Arrow, true);
}

// A draw beyond the last segment wraps round the disc: with eight segments of 45 degrees, draw 9
// gives 405 degrees, the same pose as draw 1.
int FortuneWheel::targetToStopOn() const {
  return rc::Random::Range(0, 12);
}

void FortuneWheel::Start() {
  ShowCoins(rc::Prefs::GetInt(S::numOfCoins));
  // Just a seed: where availableTurn is set, CheckSpinAvailable replaces it with the count under
  // kSpinsKey and falls back to this value while none is stored.
  spinAvailable = rc::Prefs::GetInt(S::spinsAvailable, spinAvailable);
  CheckSpinAvailable();
  // Needed before AnimateWheel below, because SetLamp does nothing until there are two sprites to
  // choose from.
  dots = illuminatiDots;
  spinning = false;
  LayOutSegmentsAndLamps();
  for (int i = 0; i < kTickSources; ++i) {
    audSource.emplace_back(gameObject().AddComponent<rc::AudioSource>());
  }
  AnimateWheel(true);
}

void FortuneWheel::LayOutSegmentsAndLamps() {
  // Whole-number division: 8 prizes give 45 degrees, while 7 give 51 and leave 3 degrees over at
  // the end of the circle. The floor of 1 avoids dividing by zero when the prize list is empty.
  anglePerReward = static_cast<float>(360 / std::max(1, rewardCount()));
  wheelParts.clear();
  if (wheelPartsParent) {
    for (rc::Transform* child : wheelPartsParent->transform().Children()) {
      // Children without a WheelPart are passed over here but still count in the sibling index
      // that a segment reports as its prize. Segments therefore have to come first under the
      // parent, in the order of `prizes`.
      if (auto* part = child->gameObject().GetComponent<WheelPart>()) wheelParts.emplace_back(part);
    }
  }
  for (size_t i = 0; i < wheelParts.size(); ++i) {
    // Segments are laid out against the disc's turning direction, so a disc angle of i *
    // anglePerReward brings segment i back upright: segment 3 sits at -135 degrees and a disc at
    // 135 cancels it.
    wheelParts[i]->transform().SetLocalEulerAngles({0, 0, -static_cast<float>(i) * anglePerReward});
  }
  lightObjs.clear();
  if (lightsParent) {
    for (rc::Transform* child : lightsParent->transform().Children()) {
      if (auto* lamp = child->gameObject().GetComponent<DotLight>()) lightObjs.emplace_back(lamp);
    }
  }
  // The gap counts as positions, which also keeps the divisor at 7 or more with no lamps. Twenty
  // lamps make 27 positions of 13 degrees (360 / 27 in whole numbers), so lamp 7, at position 14,
  // stands at -182 degrees.
  const int positions = lightCount() + kLampGap;
  anglePerLight = static_cast<float>(360 / positions);
  for (int k = 0; k < lightCount(); ++k) {
    const int position = k < kLampGapStart ? k : k + kLampGap;
    lightObjs[static_cast<size_t>(k)]->transform().SetLocalEulerAngles(
        {0, 0, -static_cast<float>(position) * anglePerLight});
  }
}

// Picks how the next spin is paid, in a fixed order: stored spins, then coins, then the timed free
// spin. spinType records the choice for onClickSpinNow. In the first two cases the timer is
// switched off, as its Update would otherwise overwrite the caption and disable the button.
void FortuneWheel::CheckSpinAvailable() {
  SetActive(VideoIcon, false);
  std::string caption;
  // The stored count decides (seeded from the first-run allowance), so a spin is never
  // offered from an empty count.
  if (availableTurn) spinAvailable = rc::Prefs::GetInt(kSpinsKey, spinAvailable);
  if (availableTurn && spinAvailable > 0) {
    if (timer4Spin) timer4Spin->SetEnabled(false);
    if (timer4Spin) timer4Spin->ResetTime();
    caption = "Spin Left: " + std::to_string(spinAvailable);
    spinType = 2;
  } else if (coinsTurn && coins_ >= cost) {
    if (timer4Spin) timer4Spin->SetEnabled(false);
    if (timer4Spin) timer4Spin->ResetTime();
    caption = "Spin And Win";
    spinType = 3;
  } else if (timedTurn) {
    if (timer4Spin) timer4Spin->SetEnabled(true);
    if (timer4Spin) timer4Spin->ResetTime();
    caption = "Spin And Win";
    spinType = 1;
  } else {
    caption = "Get Spins";
    // spinType keeps its earlier value in this case; the visible icon is what makes onClickSpinNow
    // return before taking a payment.
    SetActive(VideoIcon, true);
  }
  if (timer4Spin && timer4Spin->timerText) timer4Spin->timerText->SetText(caption);
  // With a timed spin still waiting, the timer's next Update disables the button again.
  if (spinButton) spinButton->SetInteractable(true);
}

void FortuneWheel::onClickSpinNow() {
  if (spinning) return;  // the running spin keeps its payment; nothing is taken twice
  SetSelectedReward(0);
  SetActive(winPanel, false);
  if (VideoIcon && VideoIcon->activeSelf()) return;
  // remainingTime must already have run out. It was last computed by the timer's ResetTime or
  // Update, and stays put once the timer has switched itself off.
  if (spinType == 1 && timer4Spin && timer4Spin->remainingTime.TotalMinutes() <= 0.0) {
    timer4Spin->TakeFreeSpin();
  } else if (spinType == 3) {
    // The price was checked against coins_ when CheckSpinAvailable chose spinType 3, so it is not
    // tested again: 1000 coins at a cost of 300 leave 700.
    SetCoins(coins_ - cost);
  } else if (spinType == 2) {
    spinAvailable -= 1;
    rc::Prefs::SetInt(kSpinsKey, spinAvailable);
    if (timer4Spin && timer4Spin->timerText) {
      timer4Spin->timerText->SetText("Spin Left: " + std::to_string(spinAvailable));
    }
  } else {
    // Reached when no payment applies, for instance a timed spin that is not due yet; nothing is
    // taken and the disc stays still.
    return;
  }
  if (spinButton) spinButton->SetInteractable(false);
  StartSpin();
}

void FortuneWheel::StartSpin() {
  if (spinning) return;
  const int a = targetToStopOn();
  // Has to come before Rotation is started: it stops the coroutines running on this component and
  // would end the spin as well.
  AnimateWheel(false);
  // The target is an absolute angle. Draw 3 with 45-degree segments and a speedMultiplier of 5
  // gives 135 + 1800 = 1935 degrees.
  StartCoroutine(Rotation(
      static_cast<float>(duration),
      static_cast<float>(a) * anglePerReward + static_cast<float>(speedMultiplier) * 360.0f));
}

// Blends from the disc's present angle to the target, so the distance depends on where the last
// spin ended: from 135 to 1935 it travels 1800 degrees. A duration of zero or less skips the loop,
// and with it the division by `seconds`, and goes straight to the target.
rc::Sequence FortuneWheel::Rotation(float seconds, float targetDegrees) {
  spinning = true;
  rc::Transform* disc = wheelToRotate ? &wheelToRotate->transform() : nullptr;
  const float start = disc ? disc->LocalEulerAngles().z : 0.0f;
  const float travel = targetDegrees - start;
  float elapsed = 0.0f;
  while (elapsed < seconds) {
    if (disc)
      disc->SetLocalEulerAngles(
          {0, 0, start + travel * EvaluateCurve(animationCurve, elapsed / seconds)});
    co_await rc::NextFrame();
    elapsed += rc::Time::deltaTime();
  }
  // The last frame rarely falls exactly on the end, and a curve from content need not finish at 1,
  // so the final pose is set outright.
  if (disc) disc->SetLocalEulerAngles({0, 0, targetDegrees});
  StartCoroutine(Announcement());
}

rc::Sequence FortuneWheel::Announcement() {
  for (const auto& p : winParticles) SetActive(p, false);
  // Two physics steps at the final pose, so the segment that reached the pointer last has
  // reported itself before the prize is read.
  co_await rc::FixedStep();
  co_await rc::FixedStep();
  if (PrizeAt(selectReward_) != "lost") {
    for (const auto& p : winParticles) SetActive(p, true);
    co_await rc::Seconds(3.0);
  } else {
    co_await rc::Seconds(2.0);
  }
  ShowWinPanel();
}

// Sets the look of an ordinary win first, then adjusts it for the jackpot, which has its own
// picture and no doubling, and for a loss, which offers another try.
void FortuneWheel::ShowWinPanel() {
  SetActive(TryAgainButton, false);
  SetActive(DoubleRewardButton, true);
  if (winPanalImage) winPanalImage->gameObject().SetActive(true);
  if (winPanalJackPotImage) winPanalJackPotImage->gameObject().SetActive(false);
  const std::string prize = PrizeAt(selectReward_);
  for (const WinMessage& m : kWinMessages) {
    if (prize == m.prize && winPanalText) winPanalText->SetText(m.text);
  }
  if (prize == "jackpot") {
    if (winPanalImage) winPanalImage->gameObject().SetActive(false);
    if (winPanalJackPotImage) winPanalJackPotImage->gameObject().SetActive(true);
    SetActive(DoubleRewardButton, false);
  }
  if (prize == "lost") {
    // A loss has nothing to collect, so the round ends here. After a win `spinning` stays true
    // until Pay clears it, which keeps onClickSpinNow from starting another spin over an
    // uncollected prize.
    spinning = false;
    SetActive(DoubleRewardButton, false);
    SetActive(TryAgainButton, true);
  }
  prizeDue_ = prize != "lost";
  if (winPanalImage) winPanalImage->SetSprite(selectedSprite);
  SetActive(winPanel, true);
}

void FortuneWheel::GiveReward() {
  Pay(1);
}

void FortuneWheel::GiveDoubleReward() {
  Pay(2);
}

// The order matters. AnimateWheel comes first, because it would cut off the count-up that
// AddWheelCoins starts. `spinning` is cleared before SetSelectedReward(0), which would otherwise
// display prize 0, and that reset follows the payment because it overwrites the selection the
// prize is read from.
void FortuneWheel::Pay(int multiple) {
  AnimateWheel(true);
  spinning = false;
  if (prizeDue_) {
    // Cleared before paying. A repeated call skips this block but still closes the panel and
    // refreshes the spin offer.
    prizeDue_ = false;
    rc::PrefsBatch together;  // a prize of several parts is stored whole
    const std::string prize = PrizeAt(selectReward_);
    spdlog::info("Fortune wheel: paying '{}' x{}", prize, multiple);
    if (prize == "spin") {
      for (int i = 0; i < multiple; ++i) AddSpin();
    } else if (prize == "1000" || prize == "2000" || prize == "3000") {
      // std::stoi cannot fail here, as the condition admits just three numeric texts; "2000"
      // doubled credits 4000.
      AddWheelCoins(std::stoi(prize) * multiple);
    } else if (prize == "pan") {
      AddToKey(kPanKey, 2 * multiple);
    } else if (prize == "skateboard") {
      AddToKey(kSkateboardKey, 2 * multiple);
    } else if (prize == "jackpot") {
      AddToKey(kPanKey, 2 * multiple);
      AddToKey(kSkateboardKey, 2 * multiple);
      AddWheelCoins(1000 * multiple);
    }
  }
  SetActive(winPanel, false);
  SetSelectedReward(0);
  // Sees the prize already credited, so coins just won can make a coin spin available at once.
  CheckSpinAvailable();
  for (const auto& p : winParticles) SetActive(p, false);
}

void FortuneWheel::AddWheelCoins(int amount) {
  coins_ = rc::Prefs::GetInt(S::numOfCoins);  // the balance as stored, not as last shown
  const int from = coins_;
  coins_ = CoinsAfterCredit(coins_, amount);
  rc::Prefs::SetInt(S::numOfCoins, coins_);  // credited now; the count-up only shows it
  StartCoroutine(CoinCountUp(from, coins_));
}

// Purely visual, as the balance is stored before this starts. The last step can run past the end,
// for example 1.51 s of 1.5, so the exact total is written after the loop.
rc::Sequence FortuneWheel::CoinCountUp(int from, int to) {
  if (coinsText) coinsText->SetText(std::to_string(from));
  SetActive(CoinsAnim, true);
  float elapsed = 0.0f;
  while (elapsed < kCountUpSeconds) {
    co_await rc::NextFrame();
    elapsed += rc::Time::deltaTime();
    if (coinsText)
      coinsText->SetText(GetValueFormated(CoinsPartWay(from, to, elapsed / kCountUpSeconds)));
  }
  if (coinsText) coinsText->SetText(GetValueFormated(to));
}

void FortuneWheel::AddSpin() {
  spinAvailable += 1;
  // Stored before CheckSpinAvailable, which reloads spinAvailable from this key where
  // availableTurn is set and would otherwise discard the added spin. AddSpins follows the same
  // order.
  rc::Prefs::SetInt(kSpinsKey, spinAvailable);
  CheckSpinAvailable();
}

void FortuneWheel::AddSpins() {
  spinAvailable += 5;
  rc::Prefs::SetInt(kSpinsKey, spinAvailable);
  CheckSpinAvailable();
}

void FortuneWheel::AddCoins() {
  // Grants the price of one spin, after which the coin spin may be on offer.
  SetCoins(CoinsAfterCredit(coins_, cost));
  CheckSpinAvailable();
}

void FortuneWheel::WatchVideoSpinReward() {
  if (SoundManagerSpinWheel* sounds = SoundManagerSpinWheel::instance.Get()) {
    sounds->PlayOneShotClip(sounds->buttonClickClip);
  }
}

// --- lamps ----------------------------------------------------------------------------------

void FortuneWheel::SetLamp(int index, bool lit) {
  // Requests that cannot be shown are dropped quietly, so the lamp patterns run unchanged on a
  // wheel with no lamps or without its two sprites.
  if (index < 0 || index >= lightCount() || dots.size() < 2) return;
  if (DotLight* lamp = lightObjs[static_cast<size_t>(index)].Get(); lamp && lamp->spRend) {
    lamp->spRend->SetSprite(dots[lit ? 1 : 0]);
  }
}

void FortuneWheel::SetAllLamps(bool lit) {
  for (int i = 0; i < lightCount(); ++i) SetLamp(i, lit);
}

void FortuneWheel::AnimateWheel(bool playAnim) {
  // Ends whatever runs on this component, including a spin, its announcement and a coin count-up,
  // not just the lamp patterns.
  StopAllCoroutines();
  // A count-up cut short shows the balance it was counting to.
  if (coinsText) coinsText->SetText(GetValueFormated(coins_));
  // A pattern stopped halfway leaves lamps lit, and the next one would not necessarily turn them
  // off.
  SetAllLamps(false);
  if (playAnim) {
    StartCoroutine(IdlePattern());
    return;
  }
  for (int start : {0, 10, 20}) StartCoroutine(SpinningChaser(start));
}

rc::Sequence FortuneWheel::IdlePattern() {
  bool evenLit = false;
  for (;;) {
    // Rounds of alternate blinking, then one lamp walking round the ring.
    co_await rc::Seconds(0.2);
    ++count;
    // With evenLit false the odd lamps light and the even ones go dark; the flip below swaps them
    // on the next round.
    for (int i = 0; i < lightCount(); ++i) SetLamp(i, (i % 2 == 0) == evenLit);
    evenLit = !evenLit;
    // The limit is drawn anew after each blink, from 10 to 29. Counting from zero, the walk
    // therefore starts after 10 blinks at the earliest and 29 at the latest.
    if (count < rc::Random::Range(10, 30)) continue;
    // The last blink leaves alternate lamps lit; the walk turns them off as it passes, so the ring
    // is dark when blinking resumes.
    for (int i = 0; i < lightCount(); ++i) {
      SetLamp(i, true);
      co_await rc::Seconds(0.05);
      SetLamp(i, false);
      co_await rc::NextFrame();
    }
    count = 0;
    evenLit = false;
  }
}

// Lights lamps in pairs, 0.1 s on and 0.05 s dark, and starts again at lamp 0 when no full pair is
// left. With 20 lamps the pair 18 and 19 is followed by a restart, and the chaser given index 20
// begins at 0 too. The wait at the top of the loop lets a ring without lamps still yield to the
// game.
rc::Sequence FortuneWheel::SpinningChaser(int index) {
  for (int i = index;;) {
    co_await rc::Seconds(0.05);
    if (i < lightCount() - 1) {
      SetLamp(i, true);
      SetLamp(i + 1, true);
      co_await rc::Seconds(0.1);
      SetLamp(i, false);
      SetLamp(i + 1, false);
      i += 2;
    } else {
      i = 0;
    }
  }
}

void FortuneWheel::PlayHitClip() {
  // Takes the first idle source, so a new tick does not cut off one that is still sounding.
  for (const auto& ref : audSource) {
    rc::AudioSource* source = ref.Get();
    if (!source || source->isPlaying()) continue;
    SoundManager* sound = SoundManager::Instance();
    source->SetClip(tingSound ? tingSound : sound ? sound->tingAudio : tingSound);
    source->Play();
    return;
  }
}

// --- TimerForSpin ---------------------------------------------------------------------------

void TimerForSpin::Describe(rc::TypeBuilder<TimerForSpin>& t) {
  t.Field("timerText", &TimerForSpin::timerText).Field("time", &TimerForSpin::time);
}
RC_REGISTER_COMPONENT(TimerForSpin)

bool TimerForSpin::Active() const {
  FortuneWheel* wheel = FortuneWheel::Instance();
  return wheel && wheel->timedTurn;
}

void TimerForSpin::OnEnable() {
  if (Active()) ResetTime();
}

// Rebuilds the countdown from the stored time of the last free spin. With a one-minute period and
// a stamp 40 seconds old, 20 seconds remain. With no stamp stored, the present time stands in, so
// a first run waits a full period.
void TimerForSpin::ResetTime() {
  if (!Active()) return;
  nextFreeTurn = rc::TimeSpan::FromParts(static_cast<int64_t>(time.x), static_cast<int64_t>(time.y),
                                         static_cast<int64_t>(time.z));
  const rc::Culture& culture = rc::Culture::Current();
  const std::string stored =
      rc::Prefs::GetString(TIMER_KEY, culture.FormatDateTime(rc::WallClock::Current().Now()));
  const std::optional<rc::LocalDateTime> parsed = culture.ParseDateTime(stored);
  if (!parsed)
    spdlog::warn("Fortune wheel: the free-spin time '{}' cannot be read; the spin is due", stored);
  // The earliest possible date puts remainingTime far below zero, which is how unreadable text
  // ends up as a spin that is due.
  timeStamp = parsed.value_or(rc::LocalDateTime::Min());
  remainingTime = nextFreeTurn - (rc::WallClock::Current().Now() - timeStamp);
}

void TimerForSpin::Update() {
  if (!Active()) return;
  // Derived from the wall clock instead of summed frame times, so time spent outside the game
  // counts towards the wait.
  remainingTime = nextFreeTurn - (rc::WallClock::Current().Now() - timeStamp);
  const rc::Culture& culture = rc::Culture::Current();
  if (timerText) {
    timerText->SetText("Next Free Spin: " + culture.FormatDecimal(remainingTime.Hours(), 1) + ":" +
                       culture.FormatD2Pair(remainingTime.Minutes(), remainingTime.Seconds()));
  }
  // Needs no null check below, because Active() has already found the wheel.
  FortuneWheel* wheel = FortuneWheel::Instance();
  if (remainingTime.TotalMinutes() <= 0.0) {
    ActivateFreeSpin();
  } else if (wheel->spinButton) {
    // Repeated each frame while time remains, which overrides the enabling done by
    // CheckSpinAvailable.
    wheel->spinButton->SetInteractable(false);
  }
}

void TimerForSpin::ActivateFreeSpin() {
  timeStamp = rc::WallClock::Current().Now();
  FortuneWheel* wheel = FortuneWheel::Instance();
  if (wheel && wheel->spinButton) wheel->spinButton->SetInteractable(true);
  if (timerText) timerText->SetText("Spin And Win");
  // Stops Update, so remainingTime stays at or below zero, as onClickSpinNow requires, and the
  // caption just set is not overwritten.
  SetEnabled(false);
}

// Leaves remainingTime alone; it is worked out again from the stored stamp when CheckSpinAvailable
// next calls ResetTime.
void TimerForSpin::TakeFreeSpin() {
  timeStamp = rc::WallClock::Current().Now();
  Store();
}

void TimerForSpin::Store() {
  rc::Prefs::SetString(TIMER_KEY, rc::Culture::Current().FormatDateTime(timeStamp));
  rc::Prefs::Save();
}

void TimerForSpin::OnApplicationPause(bool paused) {
  if (paused) Store();
}

// --- segments, lamps, pegs, sounds ------------------------------------------------------------

void WheelPart::Describe(rc::TypeBuilder<WheelPart>& t) {
  t.Field("spRend", &WheelPart::spRend)
      .Field("valueText", &WheelPart::valueText)
      .Field("pointCollider", &WheelPart::pointCollider);
}
RC_REGISTER_COMPONENT(WheelPart)

void WheelPart::Awake() {
  myIndex = transform().SiblingIndex();
}

// Runs for each segment that reaches the pointer, so the selection changes throughout the spin and
// the last report before the disc rests decides the prize.
void WheelPart::OnTriggerEnter2D(rc::Collider2D&) {
  FortuneWheel* wheel = FortuneWheel::Instance();
  if (!wheel) return;
  myIndex = transform().SiblingIndex();
  // The prize picture is expected as the fifth child. A segment without one leaves the previous
  // segment's sprite selected.
  if (transform().ChildCount() > 4) {
    if (auto* picture = transform().GetChild(4)->gameObject().GetComponent<rc::UiImage>()) {
      wheel->selectedSprite = picture->sprite;
    }
  }
  // Called after selectedSprite is set, since it copies that sprite to the on-screen image during
  // a spin.
  wheel->SetSelectedReward(myIndex);
}

void DotLight::Describe(rc::TypeBuilder<DotLight>& t) {
  t.Field("spRend", &DotLight::spRend);
}
RC_REGISTER_COMPONENT(DotLight)

void DotForSound::Describe(rc::TypeBuilder<DotForSound>& t) {
  t.Field("pointSprite", &DotForSound::pointSprite);
}
RC_REGISTER_COMPONENT(DotForSound)

void DotForSound::Awake() {
  if (!pointSprite) pointSprite = GetComponent<rc::UiImage>();
}

// Handles solid contact; the trigger handler below does the same, so a peg ticks with either kind
// of collider.
void DotForSound::OnCollisionEnter2D(const rc::Collision2D&) {
  if (FortuneWheel* wheel = FortuneWheel::Instance()) wheel->PlayHitClip();
}

void DotForSound::OnTriggerEnter2D(rc::Collider2D&) {
  if (FortuneWheel* wheel = FortuneWheel::Instance()) wheel->PlayHitClip();
}

void SoundManagerSpinWheel::Describe(rc::TypeBuilder<SoundManagerSpinWheel>& t) {
  using M = SoundManagerSpinWheel;
  t.Field("bgAudioSource", &M::bgAudioSource)
      .Field("coinsCounting", &M::coinsCounting)
      .Field("Duck", &M::Duck)
      .Field("crowdLossSound", &M::crowdLossSound)
      .Field("Spin", &M::Spin)
      .Field("FrypanImapct", &M::FrypanImapct)
      .Field("Jackpot", &M::Jackpot)
      .Field("coinPickClip", &M::coinPickClip)
      .Field("crowdWinSound", &M::crowdWinSound)
      .Field("buttonClickClip", &M::buttonClickClip);
}
RC_REGISTER_COMPONENT(SoundManagerSpinWheel)

void SoundManagerSpinWheel::Awake() {
  // The first one to wake keeps the slot; a later one does not replace it while it is set.
  if (!instance) instance = this;
}

}  // namespace roadcrew
