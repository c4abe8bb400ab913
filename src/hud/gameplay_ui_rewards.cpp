// GameplayUIController: the coin balance, the level-complete counters,
// doubling, and the coin-reward, watch-for-coins and daily-reward panels.
//
// Every credit is written to the store when it is earned, before its count-up
// starts: the count-up only shows the number rising, so leaving the scene (or
// the game being killed) in the middle of one never loses coins. Credits and
// doubles stop at the largest balance the store keeps (coin_balance.h).

#include <algorithm>
#include <cmath>
#include <string>

#include "core/car_components.h"
#include "core/coin_balance.h"
#include "core/game_manager.h"
#include "core/sound_manager.h"
#include "core/static_variables.h"
#include "hud/gameplay_ui_controller.h"
#include "platform/device/culture.h"
#include "platform/engine/random.h"
#include "platform/store/prefs.h"

namespace roadcrew {

using rc::SetActive;

using S = StaticVariables;

namespace {

// Keeps the coin balance in the store and animates the labels that show it. There are two
// count-ups: IncrementSequence writes a new balance itself and then animates one label over a
// fixed time, while CountUp only moves a counter at a fixed speed and leaves the store to its
// caller. The level-complete counters live in members that ScoreIncrease fills and
// DoubleScoreSequence continues from, so the doubling has to come after the reward. The panel
// handlers swap the main menu for a panel and mute the vehicle while it is open.
constexpr float kCountUpSeconds = 1.5f;
constexpr double kCountUpDelaySeconds = 0.4;
constexpr double kScoreDelaySeconds = 1.5;
constexpr float kCounterStepPerSecond = 3000.0f;
constexpr int kMinimumLevelReward = 1101;
constexpr int kMaximumLevelReward = 1699;
constexpr int kVideoCoins = 1000;
constexpr int kPanelCountDelayMs = 1000;
// Long enough for the count-up to finish before the panel closes: 0.4 s of delay and 1.5 s of
// counting leave about 0.6 s to read the result.
constexpr int kDoubleCloseDelayMs = 2500;

int Balance() {
  return rc::Prefs::GetInt(S::numOfCoins);
}

// Takes a pointer to the member rather than the clip, so the clip is looked up only once a
// SoundManager is known to exist.
void PlayEffect(rc::AssetRef<rc::AudioClip> SoundManager::*clip) {
  if (SoundManager* sound = SoundManager::Instance()) sound->PlayEffectSound(sound->*clip);
}

}  // namespace

rc::Text* TextOn(rc::GameObject* holder) {
  return holder ? holder->GetComponent<rc::Text>() : nullptr;
}

void SetTextOn(rc::GameObject* holder, const std::string& text) {
  if (rc::Text* label = TextOn(holder)) label->SetText(text);
}

// Changes the store only; a label keeps its old number until UpdateCoins or a count-up writes it.
void GameplayUIController::AddCoins(int numOfCoinsToAdd) {
  rc::Prefs::SetInt(S::numOfCoins, CoinsAfterCredit(Balance(), numOfCoinsToAdd));
}

void GameplayUIController::UpdateCoins() {
  SetTextOn(coinsText.Get(), std::to_string(Balance()));
}

std::string GameplayUIController::GetValueFormated(int val) {
  return rc::Culture::Current().FormatNumberN0(val);
}

// targetValue is the whole new balance, not the amount to add, because it replaces the stored one.
// Crediting 1000 to a balance of 5000 takes a target of 6000 and a start of 5000.
rc::Sequence GameplayUIController::IncrementSequence(rc::Ref<rc::Text> label, int targetValue,
                                                     int startingValue) {
  rc::Prefs::SetInt(S::numOfCoins, targetValue);
  float elapsed = 0.0f;
  if (label) label->SetText(std::to_string(startingValue));
  SetActive(coinsAnimation, true);
  co_await rc::Seconds(kCountUpDelaySeconds);
  PlayEffect(&SoundManager::coinsCounting);
  while (elapsed < kCountUpSeconds) {
    co_await rc::NextFrame();
    elapsed += rc::Time::deltaTime();
    const int shown = CoinsPartWay(startingValue, targetValue, elapsed / kCountUpSeconds);
    if (label) label->SetText(GetValueFormated(shown));
  }
  // Ends on the exact target, whatever the last partial value was; the final frame usually
  // overshoots the 1.5 s.
  if (label) label->SetText(GetValueFormated(targetValue));
}

// current is a reference that is written across frames, so it has to outlive the routine; the
// callers pass members of the controller. If it already stands at or above target, the labels are
// left as they are.
rc::Sequence GameplayUIController::CountUp(rc::Ref<rc::GameObject> label, int& current, int target,
                                           rc::Ref<rc::GameObject> alongside) {
  while (current < target) {
    // Rounded up so that even a very short frame moves the counter by at least 1. A frame of
    // 0.0125 s gives 37.5, so 38, and a reward of 1500 takes 40 such frames.
    const auto step = static_cast<int>(std::ceil(rc::Time::deltaTime() * kCounterStepPerSecond));
    // The clamp makes the last step stop on the target: 1482 plus 38 shows 1500, not 1520.
    current = std::clamp(CoinsAfterCredit(current, step), 0, target);
    SetTextOn(label.Get(), std::to_string(current));
    SetTextOn(alongside.Get(), std::to_string(current));
    PlayEffect(&SoundManager::textAudio);
    co_await rc::NextFrame();
  }
}

// The level's reward is credited as its count starts; the coin line then counts from the
// balance before it to the balance after, and the top bar's balance with it.
rc::Sequence GameplayUIController::ScoreIncrease() {
  co_await rc::RealSeconds(kScoreDelaySeconds);
  currentDisplayReward = 0;
  // The upper bound is exclusive, so the added 1 lets the maximum itself be drawn.
  targetReward = rc::Random::Range(kMinimumLevelReward, kMaximumLevelReward + 1);
  currentCoins = Balance();
  AddCoins(targetReward);
  // Read back from the store rather than added up, so the count ends at the balance really kept,
  // even when the credit was cut at the limit. With 5000 coins and a reward of 1200 it runs from
  // 5000 to 6200.
  targetCoins = Balance();
  co_await CountUp(scoreText, currentDisplayReward, targetReward);
  co_await CountUp(coinTextLevelComplete, currentCoins, targetCoins, coinsText);
}

void GameplayUIController::DoubleScore() {
  StartCoroutine(DoubleScoreSequence());
}

rc::Sequence GameplayUIController::DoubleScoreSequence() {
  // Both counters jump to where the first count was heading, so doubling starts from the full
  // figures even if that count was still running.
  currentDisplayReward = targetReward;
  currentCoins = targetCoins;
  targetReward = CoinsDoubled(targetReward);
  // The whole balance is doubled, not just the reward: after a reward of 1200 that brought the
  // balance to 6200, the lines count to 2400 and 12400.
  targetCoins = CoinsDoubled(Balance());
  rc::Prefs::SetInt(S::numOfCoins, targetCoins);
  co_await CountUp(scoreText, currentDisplayReward, targetReward);
  co_await CountUp(coinTextLevelComplete, currentCoins, targetCoins, coinsText);
}

// Looks the player up on each call instead of using the cached record, so it acts on the current
// vehicle.
void GameplayUIController::SwitchVehicleSound(bool on) {
  GameManager* manager = GameManager::Instance();
  rc::GameObject* player = manager ? manager->player.Get() : nullptr;
  CarComponents* record = player ? player->GetComponent<CarComponents>() : nullptr;
  if (record && record->specificAudioSource) record->specificAudioSource->SetActive(on);
}

void GameplayUIController::ShowCongratulationsPanel(int earnedMoney) {
  RunAsync(ShowCongratulationsRoutine(earnedMoney));
}

rc::Sequence GameplayUIController::ShowCongratulationsRoutine(int earnedMoney) {
  SetActive(topbarPanel, true);
  SetActive(doubleRewardBttn, true);
  SetActive(getCoinsPanel, false);
  SetActive(dailyRewardPanel, false);
  SetActive(spinWheelPanel, false);
  if (earnedCoinsText) earnedCoinsText->SetText(std::to_string(earnedMoney));
  SetActive(congratulationsPanel, true);
  co_await rc::Delay(kPanelCountDelayMs);
  // Read after the wait, since IncrementSequence overwrites the balance: a value taken before it
  // would drop coins credited in the meantime.
  const int before = Balance();
  StartCoroutine(
      IncrementSequence(TextOn(coinsText.Get()), CoinsAfterCredit(before, earnedMoney), before));
}

void GameplayUIController::OnCongratulationsDoubleClicked() {
  RunAsync(CongratulationsDoubleRoutine());
}

rc::Sequence GameplayUIController::CongratulationsDoubleRoutine() {
  // Hidden first, so one panel gives one doubling; ShowCongratulationsRoutine brings the button
  // back for the next reward.
  SetActive(doubleRewardBttn, false);
  const int before = Balance();
  StartCoroutine(IncrementSequence(TextOn(coinsText.Get()), CoinsDoubled(before), before));
  co_await rc::Delay(kDoubleCloseDelayMs);
  OnCongratulationsBackClicked();
}

// Also the last step of CongratulationsDoubleRoutine, so the panel closes the same way with or
// without a doubling.
void GameplayUIController::OnCongratulationsBackClicked() {
  SetActive(mainMenuPanel, true);
  SetActive(congratulationsPanel, false);
  SetActive(particlesCanvas, false);
  SwitchVehicleSound(true);
}

void GameplayUIController::OnWatchVidToGetCoinsClicked() {
  // The coins are credited by the panel's routine, one second after it opens.
  ShowCongratulationsPanel(kVideoCoins);
}

void GameplayUIController::OnGetCoinsCLicked() {
  SetActive(particlesCanvas, true);
  SetActive(mainMenuPanel, false);
  SetActive(topbarPanel, true);
  SetActive(getCoinsPanel, true);
  SwitchVehicleSound(false);
}

// Reverses OnGetCoinsCLicked, except that the top bar stays on.
void GameplayUIController::OnGetCoinsBackClicked() {
  SetActive(particlesCanvas, false);
  SetActive(mainMenuPanel, true);
  SetActive(getCoinsPanel, false);
  SwitchVehicleSound(true);
}

void GameplayUIController::OnDailyRewardButtonClicked() {
  SetActive(mainMenuPanel, false);
  SetActive(topbarPanel, true);
  SetActive(particlesCanvas, true);
  SetActive(dailyRewardPanel, true);
  SwitchVehicleSound(false);
}

void GameplayUIController::OnDailyRewardBackClicked() {
  SetActive(mainMenuPanel, true);
  SetActive(dailyRewardPanel, false);
  SwitchVehicleSound(true);
}

void GameplayUIController::OnDailyRewardClaimed(int value) {
  // One reading serves as both the base of the credit and the start of the count, so the label
  // rises by exactly what is added.
  const int before = Balance();
  StartCoroutine(
      IncrementSequence(TextOn(coinsText.Get()), CoinsAfterCredit(before, value), before));
}

}  // namespace roadcrew
