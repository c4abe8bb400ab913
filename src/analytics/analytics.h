#pragma once
// analytics/: what the game reports and the one value it is told.
//   firebasecall, GameAnalytics  the two services' forwarders (events go to the engine's
//                                durable queues and on to their upload endpoints)
//   AnalyticsLink, NetLink       the game's lines to the analytics sinks and the network
//                                service the program opened
//   ABTestController             the remote "UseFuel" answer, kept in the store
//   CheckInternetPing_Qn         the connectivity probe
//   Data_Qn                      the rewarded-video grant dispatcher (reward kinds 1 to 5)
// The start of each level is reported from the game manager through the call
// level_start_report.cpp sets.

#include "analytics/ab_test_controller.h"
#include "analytics/analytics_link.h"
#include "analytics/check_internet_ping.h"
#include "analytics/data_qn.h"
#include "analytics/firebasecall.h"
#include "analytics/game_analytics.h"
#include "analytics/net_link.h"
