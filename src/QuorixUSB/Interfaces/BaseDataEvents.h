#pragma once
// The data-arrival signal's implementation, shared with the cloud parsers.

#include "api/implementations/BaseDataEvents.h"
