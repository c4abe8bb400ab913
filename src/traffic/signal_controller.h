#pragma once
// SignalController: the lamps of a signalled junction. It cycles red, yellow, green and yellow
// for ever, from before its first frame, with a two-digit countdown of the whole seconds left
// in the colour ("10", "09" ... "00") shown in the colour's own tint. Each phase lasts its
// duration plus one second: 11, 4, 11 and 4 seconds with the defaults, a 30-second cycle.
// Traffic cars on the crossing road wait at its check volumes while it shows green, and
// crossing objects halt on green and go on at red.

#include <string>

#include <glm/glm.hpp>

#include "platform/render/text_mesh_component.h"
#include "platform/scene/component_registry.h"

namespace roadcrew {

class SignalController : public rc::Behaviour {
  RC_COMPONENT(SignalController, rc::Behaviour)
 public:
  rc::Ref<rc::GameObject> redlight;
  rc::Ref<rc::GameObject> yellowlight;
  rc::Ref<rc::GameObject> greenlight;
  rc::Ref<rc::TextMesh> _3dText;
  glm::vec4 redcolor{1.0f, 0.0f, 0.0f, 1.0f};
  glm::vec4 yellowcolor{1.0f, 0.8f, 0.0f, 1.0f};
  glm::vec4 greencolor{0.0f, 1.0f, 0.0f, 1.0f};
  int redTime = 10;    ///< s
  int greenTime = 10;  ///< s
  int yellowTime = 3;  ///< s
  bool isRed = false;
  bool isYellow = false;
  bool isGreen = false;
  int currentTime = 0;  ///< s left in the phase, as shown

  void Start() override;

  /// The countdown as the lamp shows it: two digits.
  static std::string CountdownText(int seconds);

 private:
  rc::Sequence RedSignal();
  rc::Sequence YellowSignal();
  rc::Sequence GreenSignal();
  rc::Sequence YellowAfterGreenSignal();
  rc::Sequence Phase(rc::Ref<rc::GameObject> lamp, glm::vec4 color, int duration, bool& flag);
};

}  // namespace roadcrew
