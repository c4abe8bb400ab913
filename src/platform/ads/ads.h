#pragma once
// platform/ads: simulated advertising networks and what the player sees of
// them.
//
//   ad_network.h         a network's core: formats, loads, shows, rewards,
//                        notifications, scripted by settings (fill, times, closes)
//   worker_ad_network.h  the same core on a worker thread that notifies off the
//                        main loop, as a fallback SDK may
//   ad_service.h         the networks of a run, advanced once a frame
//   ad_overlay.h         placeholders for full-screen ads, banner bars, the toast
//   toast.h              short messages to the player

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_overlay.h"
#include "platform/ads/ad_service.h"
#include "platform/ads/toast.h"
#include "platform/ads/worker_ad_network.h"
