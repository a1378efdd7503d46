#pragma once
// Small helpers of the USB layer.

#include <string>

// Debug hook called with each 64-byte report before it is forwarded: flushes
// standard output and writes nothing.
void BufferToOut(const unsigned char *report, const std::string &label);

// '0'-'9', 'A'-'F' and 'a'-'f' give their value; any other character gives 0
// and is logged.
unsigned char convertHexAsciiToChar(char digit);
