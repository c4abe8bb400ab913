#pragma once
// FortuneWheel: a prize wheel on its own panel. A disc of prize segments turns under a fixed
// pointer for `duration` seconds along an easing curve to a random multiple of the segment
// angle; the prize is the segment that last passed the pointer (each segment's 2D trigger
// reports it). A spin is paid from a stored count of spins, with coins, or by a free spin that
// a wall-clock timer unlocks, as the scene's flags offer. Prizes are coins, spins and two item
// counts ("pan", "skateboard"). Around the disc a ring of lamps blinks and chases; pegs tick
// when they pass the pointer.
//
// Coins won or spent here are the player's balance ("numOfCoins"), written when won or spent.
// A prize is paid once per spin (a second press of collect or double pays nothing), a spin
// cannot start while one is running (its payment is not taken then), the stored spin count
// never goes below zero, and taking a free spin starts the next period from that moment.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "core/scene_singleton.h"
#include "platform/audio/audio_source.h"
#include "platform/device/clock.h"
#include "platform/physics/physics2d.h"
#include "platform/scene/component_registry.h"
#include "platform/ui/ui.h"

namespace roadcrew {

class TimerForSpin;
class WheelPart;
class DotLight;

class FortuneWheel : public SceneSingleton<FortuneWheel> {
  RC_COMPONENT(FortuneWheel, rc::Behaviour)
 public:
  std::vector<std::string> prizes = std::vector<std::string>(8);
  std::vector<rc::Ref<rc::GameObject>> winParticles;
  rc::Ref<rc::GameObject> confetti;
  /// The peg tick; the sound manager's tingAudio when unset.
  rc::AssetRef<rc::AudioClip> tingSound;
  int speedMultiplier = 5;  ///< whole turns added to every spin
  int duration = 5;         ///< seconds a spin lasts
  bool timedTurn = false;
  bool availableTurn = false;
  int spinAvailable = 2;
  bool coinsTurn = false;
  int cost = 300;
  std::vector<rc::AssetRef<rc::Sprite>> illuminatiDots;  ///< 0 unlit, 1 lit
  std::vector<glm::vec2> animationCurve;
  rc::Ref<rc::Button> spinButton;
  rc::Ref<rc::GameObject> Arrow;
  rc::Ref<rc::GameObject> VideoIcon;
  rc::Ref<rc::GameObject> CoinsAnim;
  rc::Ref<rc::Text> coinsText;
  rc::Ref<rc::Text> selectedText;
  rc::Ref<rc::UiImage> selectedImage;
  rc::Ref<TimerForSpin> timer4Spin;
  rc::Ref<rc::GameObject> wheelToRotate;
  rc::Ref<rc::GameObject> wheelPartsParent;
  rc::Ref<rc::GameObject> lightsParent;
  rc::Ref<rc::GameObject> winPanel;
  rc::Ref<rc::GameObject> DoubleRewardButton;
  rc::Ref<rc::GameObject> TryAgainButton;
  rc::Ref<rc::Text> winPanalText;
  rc::Ref<rc::UiImage> winPanalImage;
  rc::Ref<rc::UiImage> winPanalJackPotImage;
  rc::AssetRef<rc::Sprite> selectedSprite;
  int count = 0;
  std::vector<rc::Ref<rc::AudioSource>> audSource;
  std::vector<rc::Ref<WheelPart>> wheelParts;
  std::vector<rc::Ref<DotLight>> lightObjs;
  std::vector<rc::AssetRef<rc::Sprite>> dots;
  bool spinning = false;
  float anglePerReward = 45.0f;
  float anglePerLight = 13.0f;
  int spinType = 0;  ///< 1 free spin, 2 from the spin count, 3 with coins
  /// The wheel's panel, opened from the main menu.
  rc::Ref<rc::GameObject> fortuneWheelPanel;

  void OnFortuneWheelButtonClicked();
  void OnFortuneWheelBackClicked();

  void Start() override;

  int Coins() const { return coins_; }
  /// Shows `value` and stores it as the balance.
  void SetCoins(int value);
  int SelectedReward() const { return selectReward_; }
  void SetSelectedReward(int value);
  int rewardCount() const { return static_cast<int>(prizes.size()); }
  int lightCount() const { return static_cast<int>(lightObjs.size()); }
  /// A fresh draw of 0 to 11.
  int targetToStopOn() const;
  static std::string GetValueFormated(int val);

  // Buttons.
  void onClickSpinNow();
  void GiveReward();
  void GiveDoubleReward();
  void AddCoins();
  void AddSpin();
  void AddSpins();
  void WatchVideoSpinReward();
  void WatchVideoToSpin() {}

  void CheckSpinAvailable();
  void StartSpin();
  void AnimateWheel(bool playAnim);
  void PlayHitClip();

  /// The identifier of the prize at `index`, or empty.
  std::string PrizeAt(int index) const;
  /// A won prize waits on the win panel to be collected.
  bool PrizeDue() const { return prizeDue_; }

 private:
  void ShowCoins(int value);
  rc::Sequence Rotation(float seconds, float targetDegrees);
  rc::Sequence Announcement();
  rc::Sequence CoinCountUp(int from, int to);
  rc::Sequence IdlePattern();
  rc::Sequence SpinningChaser(int index);
  void ShowWinPanel();
  void Pay(int multiple);
  void AddWheelCoins(int amount);
  void SetLamp(int index, bool lit);
  void SetAllLamps(bool lit);
  void LayOutSegmentsAndLamps();

  int coins_ = 0;
  int selectReward_ = 0;
  bool prizeDue_ = false;
};

/// The free-spin timer; its `timerText` is the wheel's status caption.
class TimerForSpin : public rc::Behaviour {
  RC_COMPONENT(TimerForSpin, rc::Behaviour)
 public:
  static constexpr const char* TIMER_KEY = "TIMER_KEY";

  rc::Ref<rc::Text> timerText;
  glm::vec3 time{0.0f, 1.0f, 0.0f};  ///< hours, minutes, seconds of the free-spin period
  static inline rc::TimeSpan nextFreeTurn = rc::TimeSpan::FromMinutes(1.0);
  rc::TimeSpan remainingTime;
  rc::LocalDateTime timeStamp;

  void OnEnable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void ResetTime();
  void ActivateFreeSpin();
  /// A free spin was taken: the next period runs from now, also across restarts.
  void TakeFreeSpin();

 private:
  bool Active() const;
  void Store();
};

/// One segment of the wheel; its trigger reports reaching the pointer.
class WheelPart : public rc::Behaviour {
  RC_COMPONENT(WheelPart, rc::Behaviour)
 public:
  rc::Ref<rc::UiImage> spRend;
  rc::Ref<rc::Text> valueText;
  rc::Ref<rc::Collider2D> pointCollider;
  int myIndex = 0;

  void Awake() override;
  void OnTriggerEnter2D(rc::Collider2D& other) override;
};

/// One lamp of the ring.
class DotLight : public rc::Behaviour {
  RC_COMPONENT(DotLight, rc::Behaviour)
 public:
  rc::Ref<rc::UiImage> spRend;
};

/// A peg that ticks when it touches the pointer.
class DotForSound : public rc::Behaviour {
  RC_COMPONENT(DotForSound, rc::Behaviour)
 public:
  rc::Ref<rc::UiImage> pointSprite;

  void Awake() override;
  void OnCollisionEnter2D(const rc::Collision2D& collision) override;
  void OnTriggerEnter2D(rc::Collider2D& other) override;
};

/// The wheel's clips; its two operations play nothing.
class SoundManagerSpinWheel : public rc::Behaviour {
  RC_COMPONENT(SoundManagerSpinWheel, rc::Behaviour)
 public:
  static inline rc::Ref<SoundManagerSpinWheel> instance;
  rc::Ref<rc::AudioSource> bgAudioSource;
  rc::AssetRef<rc::AudioClip> coinsCounting, Duck, crowdLossSound, Spin, FrypanImapct, Jackpot,
      coinPickClip, crowdWinSound, buttonClickClip;

  void Awake() override;
  void PlayOneShotClip(const rc::AssetRef<rc::AudioClip>&) {}
  void StopOneShotClip() {}
};

}  // namespace roadcrew
