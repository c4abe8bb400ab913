#pragma once
// AutoDriver: drives the active player vehicle along a list of points the way
// a player would, through injected input only: W to accelerate and S to brake
// (keys by position, as the keyboard sends them) and a gamepad's left stick to
// steer. Speed is chosen from the distance left so the vehicle stops at the
// last point; a vehicle that makes no headway with the gas held backs up with
// the wheel turned and tries again.

#include <vector>

#include <glm/glm.hpp>

#include "platform/input/keys.h"

namespace rc {

class VehicleController;

struct DriverTuning {
  float cruiseSpeed = 32.0f;    ///< km/h on open road
  float turnSpeed = 12.0f;      ///< km/h while the target is far off to the side
  float deceleration = 2.5f;    ///< m/s² planned for stopping at the last point
  float fullLockAngle = 25.0f;  ///< degrees off target at which the stick is fully over
  float passRadius = 4.0f;      ///< m: a point on the way counts as passed this close
  float stopRadius = 2.0f;      ///< m: the last point counts as reached this close
  float stuckSeconds = 2.5f;    ///< s with gas held and no headway before backing up
  float reverseSeconds = 1.8f;  ///< s of backing up
};

enum class DriveState { Driving, Arrived };

class AutoDriver {
 public:
  explicit AutoDriver(DriverTuning tuning = {});
  ~AutoDriver();
  AutoDriver(const AutoDriver&) = delete;
  AutoDriver& operator=(const AutoDriver&) = delete;

  /// World points to drive through; the vehicle stops at the last one.
  void SetRoute(std::vector<glm::vec3> points);
  /// One frame of driving `vehicle`; `dt` in seconds of simulated time.
  DriveState Tick(const VehicleController& vehicle, float dt);
  /// Lets go of every key and centres the stick.
  void ReleaseAll();
  /// Times the stuck detector has backed the vehicle up.
  int Recoveries() const { return recoveries_; }

 private:
  void SetKey(Key key, bool down);
  void SetSteer(float value);
  float DistanceLeft(const glm::vec3& from) const;

  DriverTuning tuning_;
  std::vector<glm::vec3> points_;
  size_t next_ = 0;
  bool gas_ = false;
  bool brake_ = false;
  float steer_ = 0.0f;
  bool padAdded_ = false;
  float stillFor_ = 0.0f;      // s with the gas held and the vehicle not moving
  glm::vec3 stuckFrom_{0.0f};  // where that began
  float reversingFor_ = 0.0f;
  float reverseSteer_ = 0.0f;
  int recoveries_ = 0;
};

}  // namespace rc
