#pragma once
// EventTrigger: handler lists for a widget's raw pointer events — press,
// release, enter, exit (and click) — written in content as
//
//   "triggers": [{"eventID": "PointerDown", "callback": [{"target": ...,
//                 "component": ..., "operation": ...}]}]
//
// or added from code. On-screen pedals use it: gas while held.

#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/ui_event.h"

namespace rc {

enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick };
template <>
struct EnumNames<EventTriggerType> {
  static constexpr std::pair<const char*, EventTriggerType> values[] = {
      {"PointerEnter", EventTriggerType::PointerEnter},
      {"PointerExit", EventTriggerType::PointerExit},
      {"PointerDown", EventTriggerType::PointerDown},
      {"PointerUp", EventTriggerType::PointerUp},
      {"PointerClick", EventTriggerType::PointerClick}};
};

class EventTrigger : public Behaviour, public PointerHandler {
  RC_COMPONENT(EventTrigger, Behaviour)

 public:
  struct Entry {
    EventTriggerType eventID = EventTriggerType::PointerDown;
    UiEvent<> callback;
  };
  std::vector<Entry> triggers;

  /// The entry for `type`, made when missing.
  UiEvent<>& On(EventTriggerType type);
  UiEvent<>::ListenerId AddListener(EventTriggerType type, UiEvent<>::Listener listener) {
    return On(type).AddListener(std::move(listener));
  }

  std::uint32_t HandledPointerEvents() const override;
  void OnPointerEnter(const PointerEventData&) override { Fire(EventTriggerType::PointerEnter); }
  void OnPointerExit(const PointerEventData&) override { Fire(EventTriggerType::PointerExit); }
  void OnPointerDown(const PointerEventData&) override { Fire(EventTriggerType::PointerDown); }
  void OnPointerUp(const PointerEventData&) override { Fire(EventTriggerType::PointerUp); }
  void OnPointerClick(const PointerEventData&) override { Fire(EventTriggerType::PointerClick); }

 private:
  void Fire(EventTriggerType type);
};

template <>
struct FieldCodec<EventTrigger::Entry> {
  static bool Read(const Json& j, EventTrigger::Entry& out, ReadContext& ctx);
};

}  // namespace rc
