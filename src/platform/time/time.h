#pragma once
// platform/time: the frame clock and time scale (clock.h), sequences that run
// over several frames (sequence.h, sequence_scheduler.h), blends played over a
// few seconds (tween.h), calls scheduled by name after N scaled seconds
// (call_scheduler.h), and static events (static_event.h). Nothing here knows
// about objects; the object layer tells the schedulers when an owner is
// deactivated or destroyed.

#include "platform/time/call_scheduler.h"
#include "platform/time/clock.h"
#include "platform/time/sequence.h"
#include "platform/time/sequence_scheduler.h"
#include "platform/time/static_event.h"
#include "platform/time/tween.h"
