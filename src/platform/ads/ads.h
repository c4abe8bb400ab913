#pragma once
// platform/ads: simulated advertising networks (ad_network.h) and the engine
// service that advances them on the main loop (ad_service.h).

#include "platform/ads/ad_network.h"
#include "platform/ads/ad_service.h"
