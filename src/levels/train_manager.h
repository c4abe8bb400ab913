#pragma once
// TrainManager: the train's throttle, a Tool on the engine with its own
// on-screen controls (ui/tools/TrainControls: the throttle slider and the
// handbrake). The slider reads in metres per second, 0 to `maxSpeed`; the
// engine's tool-input record holds it as a fraction (W/S and the arrows move
// it, Space holds the handbrake). The train eases toward the slider's speed at
// rate `x`: 0.1 normally, 0.8 while the handbrake is held, which also pulls
// the slider down 0.2 per frame to 0. The track follower on the engine
// (`follower`) moves the engine and its wagons along the track at `Speed`,
// `CarSize` + `CarGap` apart. The player's input counts only while the
// train's controls are shown.

#include "core/tool.h"
#include "platform/vehicle/spline.h"

namespace roadcrew {

class TrainManager : public Tool {
  RC_COMPONENT(TrainManager, Tool)
 public:
  rc::Ref<rc::SplineFollower> follower;
  float Speed = 0.0f;           ///< m/s along the track
  float maxSpeed = 14.0f;       ///< m/s at the top of the slider
  float CarSize = 10.0f;        ///< m, one wagon's length
  float CarGap = 1.0f;          ///< m between wagons
  bool HandBrakedown = false;   ///< the handbrake is held
  float slidervalueset = 0.0f;  ///< m/s, the speed the train eases toward
  float x = 0.1f;               ///< 1/s, how fast Speed follows it

  static constexpr float kHandbrakeStep = 0.2f;  ///< slider drop per frame under the handbrake
  static constexpr float kRate = 0.1f;
  static constexpr float kHandbrakeRate = 0.8f;

  void Start() override;
  void LateUpdate() override;

  /// The slider's value (m/s).
  float SliderValue() const;
  /// Moves the slider to `value` (m/s), as a finger would: the train's target follows.
  void SetSliderValue(float value);
  void HandBrakeDown();
  void HandBrakeUp();
  /// The controls are on screen, so the player's input counts.
  bool ControlsShown() const;

 private:
  void TakeInput();
  void MoveSlider(float value);  // the slider alone, not the target
  void Throttle();

  rc::Ref<ToolInputs> record_;
};

}  // namespace roadcrew
