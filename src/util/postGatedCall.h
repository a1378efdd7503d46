#pragma once

#include <QObject>

#include <functional>

// Runs call on context's thread through its event queue; false when context
// is null or the call cannot be posted. Creation on the poster is ordered
// before the run and the destruction on the receiver through one gate the
// thread sanitizer can see (Qt's own queue lock lives in uninstrumented
// code). The call is dropped, unrun, when context goes first.
bool postGatedCall(QObject *context, std::function<void()> call);
