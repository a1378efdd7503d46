#pragma once

#include "api/implementations/IRawDataElement.h"

#include <deque>
#include <memory>
#include <mutex>

// A first-in first-out queue of owned raw-data elements and the one mutex
// that guards it. Destroying it destroys the elements it still holds.
class IRawData
{
public:
    IRawData() = default;
    IRawData(const IRawData &) = delete;
    IRawData &operator=(const IRawData &) = delete;

    std::deque<std::unique_ptr<IRawDataElement>> rawDataQueue;
    std::mutex rawDataMutex;
};
