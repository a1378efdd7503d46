/*
 * Answers each base event by writing the handler's name to the log and then emitting one matching
 * signal. The handlers do not call one another, filter repeats or check the order of events, so a
 * receiver has to cope with whatever sequence the caller produces.
 */
#include "implementations/BaseManagementEventsQt.h"

#include "util/qxlog.h"

namespace {
// nospace() joins prefix and name into one word, as in "BaseManagementEventsQt::baseOpening". The
// name is typed by hand at each call, so it must be changed along with the method.
void logBaseManagementEvent(const char *operation)
{
    qCDebug(qxCategory).nospace() << "BaseManagementEventsQt::" << operation;
}
} // namespace

// The signal base gets its default null parent, so no QObject parent will delete this object.
BaseManagementEventsQt::BaseManagementEventsQt() = default;

// Logging comes before the emit because directly connected slots run inside it; the event's line
// then precedes anything they log.
void BaseManagementEventsQt::baseOpening()
{
    logBaseManagementEvent("baseOpening");
    emit baseOpeningSignal();
}

void BaseManagementEventsQt::baseIsOpen()
{
    logBaseManagementEvent("baseIsOpen");
    emit baseIsOpenSignal();
}

// No earlier baseIsOpen is required, and two calls give two signals.
void BaseManagementEventsQt::baseDisconnected()
{
    logBaseManagementEvent("baseDisconnected");
    emit baseDisconnectedSignal();
}

void BaseManagementEventsQt::basePingFailed()
{
    logBaseManagementEvent("basePingFailed");
    emit basePingFailedSignal();
}

void BaseManagementEventsQt::frequenciesAreFree()
{
    logBaseManagementEvent("frequenciesAreFree");
    emit frequenciesAreFreeSignal();
}

void BaseManagementEventsQt::frequenciesAreOccupied()
{
    logBaseManagementEvent("frequenciesAreOccupied");
    emit frequenciesAreOccupiedSignal();
}

// The one handler here that passes data on. QJsonDocument is implicitly shared, so handing it over
// by value is cheap.
void BaseManagementEventsQt::sendAttendanceEventSignal(QJsonDocument doc)
{
    logBaseManagementEvent("sendAttendanceEventSignal");
    emit on_attendanceSessionCheckedInEventSignal(doc);
}

// The signal says only that a command came; a receiver that must know which one connects to the
// specific signals.
void BaseManagementEventsQt::instructorRemoteCommandReceived(ClickerID, VoteAnswer)
{
    logBaseManagementEvent("instructorRemoteCommandReceived");
    emit instructorRemoteCommandReceivedSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandStartStopSelect()
{
    logBaseManagementEvent("instructorRemoteCommandStartStopSelect");
    emit instructorRemoteCommandStartStopSelectSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandShowResults()
{
    logBaseManagementEvent("instructorRemoteCommandShowResults");
    emit instructorRemoteCommandShowResultsSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandNext()
{
    logBaseManagementEvent("instructorRemoteCommandNext");
    emit instructorRemoteCommandNextSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandPrev()
{
    logBaseManagementEvent("instructorRemoteCommandPrev");
    emit instructorRemoteCommandPrevSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandSelectAnswer()
{
    logBaseManagementEvent("instructorRemoteCommandSelectAnswer");
    emit instructorRemoteCommandSelectAnswerSignal();
}

// The arrow commands have signals apart from next and prev, so a receiver that treats them alike
// must connect to both.
void BaseManagementEventsQt::instructorRemoteCommandLeft()
{
    logBaseManagementEvent("instructorRemoteCommandLeft");
    emit instructorRemoteCommandLeftSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandRight()
{
    logBaseManagementEvent("instructorRemoteCommandRight");
    emit instructorRemoteCommandRightSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandUp()
{
    logBaseManagementEvent("instructorRemoteCommandUp");
    emit instructorRemoteCommandUpSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandDown()
{
    logBaseManagementEvent("instructorRemoteCommandDown");
    emit instructorRemoteCommandDownSignal();
}

// Emits its own signal, not the one of instructorRemoteCommandPrev.
void BaseManagementEventsQt::instructorRemoteCommandPrevBis()
{
    logBaseManagementEvent("instructorRemoteCommandPrevBis");
    emit instructorRemoteCommandPrevBisSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandNextBis()
{
    logBaseManagementEvent("instructorRemoteCommandNextBis");
    emit instructorRemoteCommandNextBisSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandUnrecognized()
{
    logBaseManagementEvent("instructorRemoteCommandUnrecognized");
    emit instructorRemoteCommandUnrecognizedSignal();
}

void BaseManagementEventsQt::instructorRemoteCommandPressedTwice()
{
    logBaseManagementEvent("instructorRemoteCommandPressedTwice");
    emit instructorRemoteCommandPressedTwiceSignal();
}
