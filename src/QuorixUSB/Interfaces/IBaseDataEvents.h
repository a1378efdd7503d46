#pragma once
// The data-arrival signal of the raw-event path. The USB layer and the cloud
// event parsers share one type; it lives with the cloud parsers, the lower
// layer.

#include "api/implementations/IBaseDataEvents.h"
