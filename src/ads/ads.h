#pragma once
// ads/: the game's advertising over the engine's ad networks.
//   AdsManager            the main network: every format, load retries, the fallback order,
//                         interstitials standing in for videos, and the paid-revenue report
//   AdMob_Qn              the fallback network, whose notifications arrive on a worker thread
//                         and reach the main loop through polled flags
//   Adscaller_Qn, AdsCaller_Delayed, RectBannerManager, BannerManager, ...
//                         the caller components that panels carry
//   IapPanel, RewardedAdButton, RewardedAdsController  the rewarded-video buttons and gateway
//   HouseAds (house/)     the game's own creatives the overlay draws when a network fills:
//                         a level's picture, kind, title and PLAY on banners, a sweep over it
//                         with countdown and skip on full-screen ads
// Rewards are paid by Data_Qn (analytics/), one grant per watched video. The app-open ad of
// the boot scene and the banner of each level are asked for from core through the calls
// flow_ad_requests.cpp sets.

#include "ads/ad_callers.h"
#include "ads/admob_qn.h"
#include "ads/ads_manager.h"
#include "ads/iap_panel.h"
#include "ads/rewarded_ads_controller.h"
