#pragma once
// A clicker remote identifier as decoded from the base station: UTF-8 bytes.

#include <string>

using ClickerID = std::string;
