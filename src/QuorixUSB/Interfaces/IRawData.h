#pragma once
// The raw-data queue: a first-in first-out sequence of owned elements and the
// mutex that guards it, shared with the cloud event parsers.

#include "api/implementations/IRawData.h"
