/*
 * Registers ClickCounter with its `clicks` field and two operations, so they can be reached by
 * name.
 */
#include "platform/ui/ui_fixture.h"

namespace rc::test {

void ClickCounter::Describe(TypeBuilder<ClickCounter>& t) {
  t.Field("clicks", &ClickCounter::clicks)
      .Operation("Count", &ClickCounter::Count)
      .Operation("CountOther", &ClickCounter::CountOther);
}
RC_REGISTER_COMPONENT(ClickCounter)

}  // namespace rc::test
