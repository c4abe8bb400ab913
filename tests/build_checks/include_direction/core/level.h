#pragma once
#include <string>
#include "platform/ui/button.h"
