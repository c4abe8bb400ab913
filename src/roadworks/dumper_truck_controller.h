#pragma once
// DumperTruckController: the dumper's tipping bed, a Tool with its own on-screen controls
// (ui/tools/DumperControls: the dump button). In the drop volume ("DropAsphalt") the driving
// controls go and the dump button comes; pressing it (the button, E or the pad's Y) tips the
// bed up and swings the tailgate open, two seconds each, then the asphalt pours, the dropper
// under the tailgate starts laying the road, the loaded truck is heavy and crawls at
// `layingSpeed`, and the camera swings round to the front view (vehicles/front_view_swing.h)
// to watch the road come up behind it before the driving controls come back, with a line
// under the objective (the controls' LayingHint) asking the player to drive slowly until the
// last segment is laid. Each segment laid shrinks the load in the bed, from `minScale` to
// `maxScale` in height as the laid fraction goes from 0 to 1. When the mission completes the
// bed comes down and the gate closes. The road's segments are the level's, named by its
// DumpAsphaltLevel record.

#include "core/scene_singleton.h"
#include "core/tool.h"
#include "platform/scene/component_registry.h"
#include "platform/time/sequence.h"

namespace roadcrew {

class AsphaltDropper;

class DumperTruckController : public SceneSingleton<DumperTruckController, Tool> {
  RC_COMPONENT(DumperTruckController, Tool)
 public:
  /// The tipping bed, turned about its pivot at the rear.
  rc::Ref<rc::GameObject> backBody;
  /// The tailgate, turned about its hinge at the top.
  rc::Ref<rc::GameObject> backGate;
  /// The asphalt pouring out, on while the road is laid.
  rc::Ref<rc::GameObject> dropParticles;
  /// The load in the bed; its local height scale shows what is left.
  rc::Ref<rc::GameObject> asphaltTruck;
  /// The object carrying the AsphaltDropper, off until the gate opens.
  rc::Ref<rc::GameObject> asphaltDropper;
  /// The dump button, from the controls.
  rc::Ref<rc::GameObject> pickDropBttn;
  /// The parent of the level's road segments.
  rc::Ref<rc::GameObject> asphaltRoadParent;
  int numOfRoadAsphaltObjects = 0;
  float minScale = 6.56f;  ///< the load's height scale with nothing laid
  float maxScale = 3.0f;   ///< and with every segment laid
  float memberCount = 0.0f;
  float t = 0.0f;
  float layingSpeed = 8.0f;  ///< km/h, the top speed while the road is laid

  static constexpr float kOpenSeconds = 2.0f;
  static constexpr float kBedPitch = -25.0f;     ///< degrees, the bed tipped
  static constexpr float kGatePitch = 90.0f;     ///< degrees, the gate open
  static constexpr float kLadenMass = 20000.0f;  ///< kg while laying
  static constexpr float kPourWaitSeconds = 0.5f;
  /// The name of the hint line in the dumper's controls.
  static constexpr const char* kLayingHint = "LayingHint";

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

  void OnEnteredDropAsphaltTrigger_();
  void OnDumperOpenClicked();
  void CloseDumper_();
  void TruckAsphaltScale();

  /// The dump button shows and a press of it opens the bed.
  bool AwaitingDump() const { return awaitingDump_; }
  /// The dropper under the tailgate, or null.
  AsphaltDropper* Dropper() const;

 protected:
  void OnToolReady() override;

 private:
  rc::Sequence OpenDumper();
  rc::Sequence CloseDumper();
  rc::Sequence Tilt(rc::Ref<rc::GameObject> part, float pitch);
  void SetDriveCanvas(bool shown) const;
  void ShowLayingHint(bool shown) const;

  bool awaitingDump_ = false;
};

}  // namespace roadcrew
