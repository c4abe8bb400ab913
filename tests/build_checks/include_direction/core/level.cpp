#include "core/level.h"

#include "hud/panel.h"
#include "platform/ui/button.h"
