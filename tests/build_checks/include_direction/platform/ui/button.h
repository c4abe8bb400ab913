#pragma once
#include "platform/ui/rect.h"
#include "core/level.h"
