#pragma once

// Hands a text to the registered error callback; nothing when none is registered.
void logMessage(const char* text);
