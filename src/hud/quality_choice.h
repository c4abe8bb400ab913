#pragma once
// QualityChoice: the first start picks the graphics quality this machine can hold. The stored
// default is tried first; when the first frames of the gameplay scene cannot hold 60 frames a
// second, the next lower quality is tried, down to low. The choice is stored once made, and
// a quality the player picks in the settings ends the trial and always wins.
//
// QualityTrial is the measuring itself, apart from the scene, so that it can be fed frame
// times in a test: each quality's first frames are left out (shaders compile, the shadow map
// is first drawn), and the median of the frames after them decides.

#include <optional>
#include <vector>

#include "platform/scene/component_registry.h"

namespace roadcrew {

class QualityTrial {
 public:
  static constexpr int kWarmUpFrames = 30;
  static constexpr int kMeasuredFrames = 60;
  /// A median up to this holds 60 frames a second (a tenth over 1/60 s for timing noise).
  static constexpr double kHeldFrameSeconds = 1.1 / 60.0;

  explicit QualityTrial(int startQuality) : quality_(startQuality) {}

  /// Takes one frame's time at the quality tried now; returns the quality to try next when
  /// this one does not hold, nothing otherwise.
  std::optional<int> AddFrame(double seconds);
  bool Done() const { return done_; }
  int Quality() const { return quality_; }
  /// The median of the last quality's measured frames, in seconds.
  double Median() const { return median_; }

 private:
  int quality_;
  int seen_ = 0;
  std::vector<double> frames_;
  double median_ = 0.0;
  bool done_ = false;
};

class QualityChoice : public rc::Behaviour {
  RC_COMPONENT(QualityChoice, rc::Behaviour)
 public:
  /// Only a run that draws in a window at the machine's own pace measures (set by the
  /// program): headless, offscreen and simulated-clock runs keep the stored quality.
  static inline bool measureFrames = false;
  /// Stored 1 once the quality has been chosen, by the trial or by the player.
  static constexpr const char* kChosenKey = "graphicsQualityChosen";

  void Start() override;
  void Update() override;

 private:
  std::optional<QualityTrial> trial_;
};

}  // namespace roadcrew
