#pragma once
// platform/analytics: what the game reports and what it is told from outside.
//
//   analytics_sink.h     per-service event sinks: each event is fsynced to a queue in the
//                        data folder before Log() returns, then uploaded in batches to an
//                        optional endpoint that acknowledges by sequence number
//   event_queue.h        the durable queue and acknowledgement files behind a sink
//   analytics_event.h    the event record and its JSON form
//   remote_config.h      string values from an address or a file, with a notification
//   analytics_service.h  the sinks and remote config as an engine service

#include "platform/analytics/analytics_event.h"
#include "platform/analytics/analytics_service.h"
#include "platform/analytics/analytics_sink.h"
#include "platform/analytics/event_queue.h"
#include "platform/analytics/remote_config.h"
