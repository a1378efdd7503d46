#include "util/globalAccessibility.h"

bool globalAccessibility = false;
