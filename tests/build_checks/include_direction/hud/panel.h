#pragma once
#include "economy/wheel.h"
#include "core/level.h"
