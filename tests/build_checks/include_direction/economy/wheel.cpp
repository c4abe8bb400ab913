#include "core/level.h"
#include "economy/wheel.h"
  #  include "hud/panel.h"
#include "fmt/format.h"
