/*
 * Leaves the input report handler empty, so inputReportReceivedSignal is not emitted here.
 */
#include "implementations/BaseDataEventsQt.h"

BaseDataEventsQt::BaseDataEventsQt() = default;

void BaseDataEventsQt::inputReportReceived() {}
