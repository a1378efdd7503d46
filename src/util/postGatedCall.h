#pragma once

#include <QObject>

#include <functional>

// Runs call on context's thread through its event queue; false when context
// is null or the call cannot be posted. Creation on the poster is ordered
// before the run and the destruction on the receiver by the thread
// sanitizer's annotations (Qt's own queue lock lives in uninstrumented code);
// the shipped build pays nothing for them. The call is dropped, unrun, when
// context goes first.
bool postGatedCall(QObject *context, std::function<void()> call);
