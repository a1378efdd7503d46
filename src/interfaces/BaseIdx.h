#pragma once
// Index of a base station.

using BaseIdx = int;
