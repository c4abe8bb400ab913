#pragma once
// Looks of a scene, each independent of the others:
//   LightsBlinker  two groups of lamps lit in turn, every `blinkSpeed` real seconds
//   ScrollingUVs   the main texture of up to three objects slides as time goes on (conveyor
//                  belts, water, a road sign); a list of another length scrolls nothing
//   ChangeSkybox   the sky a level is set in: city, desert or off-road, before it is first seen
//   FpsDisplay     ("fpsDisplay") the smoothed frame time and rate in a corner, toggled by F3

#include <string>
#include <utility>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/field_codec.h"

namespace roadcrew {

class LightsBlinker : public rc::Behaviour {
  RC_COMPONENT(LightsBlinker, rc::Behaviour)
 public:
  std::vector<rc::Ref<rc::GameObject>> lightsGroup1;
  std::vector<rc::Ref<rc::GameObject>> lightsGroup2;
  float blinkSpeed = 1.0f;  ///< seconds, real time

  void Start() override;

 private:
  rc::Sequence Blink();
};

class ScrollingUVs : public rc::Behaviour {
  RC_COMPONENT(ScrollingUVs, rc::Behaviour)
 public:
  std::vector<rc::Ref<rc::GameObject>> objects;
  float scrollSpeed_X1 = 0.5f, scrollSpeed_Y1 = 0.5f;
  int obj1MatNum = 0;
  float scrollSpeed_X2 = 0.5f, scrollSpeed_Y2 = 0.5f;
  int obj2MatNum = 0;
  float scrollSpeed_X3 = 0.5f, scrollSpeed_Y3 = 0.5f;
  int obj3MatNum = 0;

  void Update() override;
};

enum class SkyboxRequired { city = 0, desert = 1, offroad = 2 };

class ChangeSkybox : public rc::Behaviour {
  RC_COMPONENT(ChangeSkybox, rc::Behaviour)
 public:
  SkyboxRequired skyboxRequired = SkyboxRequired::city;

  /// The sky look's preset for a choice; empty for a value outside the three.
  static std::string SkyFor(SkyboxRequired choice);
  // Set as the level is built, so that even its first frame (and a copy of the level that
  // keeps only its looks) shows the right sky.
  void Awake() override;
};

class FpsDisplay : public rc::Behaviour {
  RC_COMPONENT(FpsDisplay, rc::Behaviour)
 public:
  float deltaTime = 0.0f;  ///< smoothed seconds a frame
  float XPosition = 0.0f;
  float YPosition = 300.0f;
  bool shown = false;

  void Update() override;
  /// "16.7 ms (60 fps)"
  std::string Reading() const;
};

}  // namespace roadcrew

template <>
struct rc::EnumNames<roadcrew::SkyboxRequired> {
  static constexpr std::pair<const char*, roadcrew::SkyboxRequired> values[] = {
      {"city", roadcrew::SkyboxRequired::city},
      {"desert", roadcrew::SkyboxRequired::desert},
      {"offroad", roadcrew::SkyboxRequired::offroad}};
};
