/*
 * Keeps the base's open flag and passes its life cycle on to a receiver that may be null. The
 * connect loop and the device reader report here, and two condition variables let their threads
 * wait on the flag: m_openCondition until a base opens, m_presenceCondition while it stays open.
 * Answers from the instructor remote take a separate path: they are reported raw, filtered for
 * repeated presses, then looked up in a table that picks the receiver's method.
 */
#include "QuorixUSB/Implementations/basemanagement.h"

#include "QuorixUSB/Interfaces/IBaseManagementEvents.h"
#include "util/qxlog.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <utility>

namespace {

using RemoteCommand = void (IBaseManagementEvents::*)();

// Ties an answer text to a receiver method. Several rows may share a method: "--118811" and
// "ARROW_LEFT" both lead to instructorRemoteCommandLeft.
struct RemoteCommandRow
{
    const char *answer;
    RemoteCommand command;
};

// Answers are compared whole and case-sensitively, in this order.
const RemoteCommandRow kBaseManagementRemoteCommands[] = {
    {"A", &IBaseManagementEvents::instructorRemoteCommandStartStopSelect},
    {"B", &IBaseManagementEvents::instructorRemoteCommandShowResults},
    {"C", &IBaseManagementEvents::instructorRemoteCommandNext},
    {"D", &IBaseManagementEvents::instructorRemoteCommandPrev},
    {"E", &IBaseManagementEvents::instructorRemoteCommandSelectAnswer},
    {"--118811", &IBaseManagementEvents::instructorRemoteCommandLeft},
    {"ARROW_LEFT", &IBaseManagementEvents::instructorRemoteCommandLeft},
    {"--228822", &IBaseManagementEvents::instructorRemoteCommandRight},
    {"ARROW_RIGHT", &IBaseManagementEvents::instructorRemoteCommandRight},
    {"--  88  ", &IBaseManagementEvents::instructorRemoteCommandUp},
    {"ARROW_UP", &IBaseManagementEvents::instructorRemoteCommandUp},
    {"--008800", &IBaseManagementEvents::instructorRemoteCommandDown},
    {"ARROW_DOWN", &IBaseManagementEvents::instructorRemoteCommandDown},
    {"--338833", &IBaseManagementEvents::instructorRemoteCommandPrevBis},
    {"PREV", &IBaseManagementEvents::instructorRemoteCommandPrevBis},
    {"--448844", &IBaseManagementEvents::instructorRemoteCommandNextBis},
    {"NEXT", &IBaseManagementEvents::instructorRemoteCommandNextBis},
};

QString baseManagementDurationText(const boost::posix_time::time_duration &duration)
{
    return QString::fromStdString(boost::posix_time::to_simple_string(duration));
}

} // namespace

BaseManagement::BaseManagement(IBaseManagementEvents *receiver)
    : IBaseManagement(receiver)
{
}

void BaseManagement::blockUntilBaseConnected()
{
    // The flags are tested under m_openMutex, which baseIsOpen and stopWaiting also take before
    // they notify, so a wake-up cannot fall between the test and the wait.
    std::unique_lock<std::mutex> lock(m_openMutex);
    if (baseOpen.load() || m_stopping.load())
        return;
    qCDebug(qxCategory) << "baseOpen is false, waiting";
    m_openCondition.wait(lock, [this] { return baseOpen.load() || m_stopping.load(); });
}

void BaseManagement::baseNotPluggedIn()
{
    // The connect loop calls this at every failed poll, so the receiver is not told.
    baseOpen.store(false);
}

void BaseManagement::basePluggedIn() {}

void BaseManagement::baseOpening()
{
    if (m_receiver)
        m_receiver->baseOpening();
}

void BaseManagement::baseIsOpen()
{
    // The lock is held until the receiver returns, so the receiver must not call
    // blockUntilBaseConnected or stopWaiting from this callback: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(m_openMutex);
    baseOpen.store(true);
    m_openCondition.notify_one();
    qCDebug(qxCategory) << "###########Notification sent##########";
    if (m_receiver)
        m_receiver->baseIsOpen();
}

void BaseManagement::baseDisconnected()
{
    // Takes the presence mutex, not the open one, because ConnectBase::baseIsPresent tests the
    // flag under it; clearing the flag here cannot slip in between that test and its wait. The
    // receiver runs with this lock held.
    std::lock_guard<std::mutex> lock(m_presenceMutex);
    baseOpen.store(false);
    m_presenceCondition.notify_one();
    qCDebug(qxCategory) << "Base Disconnected Base Management";
    if (m_receiver)
        m_receiver->baseDisconnected();
}

void BaseManagement::basePingFailed()
{
    qCDebug(qxCategory) << "Base Ping Failed Base Management";
    if (m_receiver)
        m_receiver->basePingFailed();
}

void BaseManagement::instructorRemoteCommandReceived(ClickerID remoteId, VoteAnswer answer)
{
    // The raw report goes out before the double-press check, so the receiver also sees presses
    // that are dropped below.
    if (m_receiver)
        m_receiver->instructorRemoteCommandReceived(remoteId, answer);

    const boost::posix_time::ptime now = currentTime();
    qCDebug(qxCategory) << "local time" << QString::fromStdString(boost::posix_time::to_simple_string(now));
    if (lastCommandTime.is_not_a_date_time()) {
        qCDebug(qxCategory) << "First time instructor remote has arrived";
    } else {
        const boost::posix_time::time_duration delta = now - lastCommandTime;
        const boost::posix_time::time_duration allowed =
            boost::posix_time::microseconds(kDoublePressWindowMicroseconds);
        qCDebug(qxCategory) << "Not first time instructor remote has arrived: Delta is"
                            << baseManagementDurationText(delta);
        qCDebug(qxCategory) << "Allowed delta is" << baseManagementDurationText(allowed);
        qCDebug(qxCategory) << "same answer as the last:" << (answer == lastAnswer);
        // Both conditions must hold: a different answer passes at once, and so does the same
        // answer after exactly 250000 microseconds.
        if (delta.total_microseconds() < kDoublePressWindowMicroseconds && answer == lastAnswer) {
            qCDebug(qxCategory) << "Double click remote";
            // A dropped press leaves lastCommandTime alone, so the window runs from the last
            // accepted press. With A at 0, 200 and 300 ms, the second is dropped and the third
            // accepted, as its delta is 300 ms, not 100.
            return;
        }
        qCDebug(qxCategory) << "Not double click on remote";
    }
    lastCommandTime = now;
    lastAnswer = answer;
    dispatchCommand(answer);
}

void BaseManagement::dispatchCommand(const VoteAnswer &answer)
{
    if (!m_receiver)
        return;
    for (const RemoteCommandRow &row : kBaseManagementRemoteCommands) {
        if (answer == row.answer) {
            (m_receiver->*row.command)();
            return;
        }
    }
    // Reached only when no row matched, for example for "a" or an empty answer.
    m_receiver->instructorRemoteCommandUnrecognized();
}

void BaseManagement::frequenceFree()
{
    if (m_receiver)
        m_receiver->frequenciesAreFree();
}

void BaseManagement::frequenceOccupied(std::string text)
{
    // The receiver learns only that the frequencies are occupied; the text is not passed on.
    Q_UNUSED(text);
    if (m_receiver)
        m_receiver->frequenciesAreOccupied();
}

void BaseManagement::sendAttendanceEventSignal(QJsonDocument doc)
{
    if (m_receiver)
        m_receiver->sendAttendanceEventSignal(QJsonDocument(doc));
}

void BaseManagement::stopWaiting()
{
    // Set before the mutex is taken, so a waiter either sees the flag in its test or is already
    // waiting when the notification comes.
    m_stopping.store(true);
    {
        std::lock_guard<std::mutex> lock(m_openMutex);
        m_openCondition.notify_all();
    }
    std::lock_guard<std::mutex> lock(m_presenceMutex);
    m_presenceCondition.notify_all();
}

boost::posix_time::ptime BaseManagement::currentTime() const
{
    return boost::posix_time::microsec_clock::local_time();
}
