/*
 * Routes pointer events to handler lists kept per event type, filled from JSON content or from
 * code through On. HandledPointerEvents derives its mask from the entries present, and Fire
 * invokes the matching ones in list order. Entries read from content may repeat a type: all of
 * them fire, while On returns the first.
 */
#include "platform/ui/event_trigger.h"

namespace rc {

void EventTrigger::Describe(TypeBuilder<EventTrigger>& t) {
  t.Field("triggers", &EventTrigger::triggers);
}
RC_REGISTER_COMPONENT(EventTrigger)

bool FieldCodec<EventTrigger::Entry>::Read(const Json& j, EventTrigger::Entry& out,
                                           ReadContext& ctx) {
  if (!j.is_object()) return ctx.Fail("expected {\"eventID\": ..., \"callback\": [...]}");
  auto id = j.find("eventID");
  if (id == j.end()) return ctx.Fail("an entry needs an \"eventID\"");
  if (!FieldCodec<EventTriggerType>::Read(*id, out.eventID, ctx)) return false;
  auto callback = j.find("callback");
  // An entry without a callback is valid and leaves out.callback as it was.
  if (callback == j.end()) return true;
  return FieldCodec<UiEvent<>>::Read(*callback, out.callback, ctx);
}

UiEvent<>& EventTrigger::On(EventTriggerType type) {
  for (Entry& e : triggers) {
    if (e.eventID == type) return e.callback;
  }
  // The returned reference points into the vector, so adding another entry can invalidate it.
  triggers.push_back({type, {}});
  return triggers.back().callback;
}

std::uint32_t EventTrigger::HandledPointerEvents() const {
  std::uint32_t mask = 0;
  for (const Entry& e : triggers) {
    switch (e.eventID) {
      case EventTriggerType::PointerEnter:
        mask |= kPointerEnter;
        break;
      case EventTriggerType::PointerExit:
        mask |= kPointerExit;
        break;
      case EventTriggerType::PointerDown:
        mask |= kPointerDown;
        break;
      case EventTriggerType::PointerUp:
        mask |= kPointerUp;
        break;
      case EventTriggerType::PointerClick:
        mask |= kPointerClick;
        break;
    }
  }
  return mask;
}

void EventTrigger::Fire(EventTriggerType type) {
  // Entries are copied first: a handler may add entries to this trigger.
  std::vector<const UiEvent<>*> matching;
  for (const Entry& e : triggers) {
    if (e.eventID == type) matching.push_back(&e.callback);
  }
  std::vector<UiEvent<>> copies;
  // No handler runs until all copies are made, so these pointers stay valid. An entry added by a
  // handler waits for the next event.
  for (const UiEvent<>* event : matching) copies.push_back(*event);
  for (const UiEvent<>& event : copies) event.Invoke();
}

}  // namespace rc
