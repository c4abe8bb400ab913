/*
 * Checks how a StaticEvent treats its handler list when it changes, also in the middle of a Raise.
 * Handlers append their names to a shared log, so its text shows who ran and in which order.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/time/static_event.h"

namespace rc {
namespace {

struct Listener {
  StaticEvent* event = nullptr;
  std::string* log = nullptr;
  std::string name;
  void Once() {
    *log += name;
    event->Remove(this, &Listener::Once);
  }
  void Always() { *log += name; }
};

TEST(StaticEvent, AHandlerMayUnsubscribeItselfWhileRaised) {
  StaticEvent event;
  std::string log;
  Listener a{&event, &log, "a"}, b{&event, &log, "b"};
  event.Add(&a, &Listener::Once);
  event.Add(&b, &Listener::Always);
  event.Raise();
  event.Raise();
  // The first raise logs "ab", the second only "b".
  EXPECT_EQ(log, "abb");
  EXPECT_EQ(event.Count(), 1);
}

TEST(StaticEvent, DuplicatesAddTwiceAndRemoveOnce) {
  StaticEvent event;
  std::string log;
  Listener a{&event, &log, "a"};
  event.Add(&a, &Listener::Always);
  event.Add(&a, &Listener::Always);
  event.Raise();
  event.Remove(&a, &Listener::Always);
  event.Raise();
  event.Remove(&a, &Listener::Always);
  event.Remove(&a, &Listener::Always);  // nothing left: no effect
  event.Raise();
  // Two calls, then one, then none.
  EXPECT_EQ(log, "aaa");
}

TEST(StaticEvent, RemovingAnotherHandlerDuringARaiseSkipsIt) {
  StaticEvent event;
  std::string log;
  Listener b{&event, &log, "b"};
  // A lambda has no object of its own, so the address of log serves as its owner.
  event.Add(&log, [&] {
    log += "a";
    event.Remove(&b, &Listener::Always);
  });
  event.Add(&b, &Listener::Always);
  event.Raise();
  EXPECT_EQ(log, "a");
}

TEST(StaticEvent, RaisingWithoutHandlersDoesNothing) {
  StaticEvent event;
  EXPECT_NO_THROW(event.Raise());
  EXPECT_TRUE(event.Empty());
}

}  // namespace
}  // namespace rc
