#pragma once
// promo/: the cross-promotion slots — the icons of the publisher's other apps that open their
// store pages.
//   CrossPromoHandler and its five slot kinds (SelfCrossPromotionHandler, GameLink2Handler,
//   GameLink3Handler, IconLinkHandler, NativeAdsHandler)  download, check and cache the feed's
//                    descriptor and icons, and show one app each
//   ShownWithPanel   shows the slots only while the menu is open
// Everything the feed sends is untrusted: see cross_promo.h for the limits and checks.

#include "promo/cross_promo.h"
#include "promo/shown_with_panel.h"
