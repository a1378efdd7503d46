#pragma once
// One element of the raw-data queue, shared with the cloud event parsers.

#include "api/implementations/IRawDataElement.h"
