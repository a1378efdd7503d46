/*
 * Defines the single process-wide flag, set before main runs.
 */
#include "config/globalStdznApi.h"

bool globalStdznApiReady = true;
