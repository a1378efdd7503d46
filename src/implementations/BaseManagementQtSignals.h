/*
 * Declares the signals in a plain QObject base, so a receiver can connect to them without
 * including the event interface that BaseManagementEventsQt also implements.
 */
#pragma once
// The Qt signals of the base life-cycle events, one per event operation.

#include <QJsonDocument>
#include <QObject>

class BaseManagementQtSignals : public QObject
{
    Q_OBJECT
public:
    explicit BaseManagementQtSignals(QObject *parent = nullptr);

signals:
    void baseOpeningSignal();
    void baseIsOpenSignal();
    void baseDisconnectedSignal();
    void basePingFailedSignal();
    void frequenciesAreFreeSignal();
    void frequenciesAreOccupiedSignal();
    // The only signal here with an argument. A queued connection copies the document into the
    // event, so the receiver does not depend on the sender's object.
    void on_attendanceSessionCheckedInEventSignal(QJsonDocument doc);
    void instructorRemoteCommandReceivedSignal();
    void instructorRemoteCommandStartStopSelectSignal();
    void instructorRemoteCommandShowResultsSignal();
    void instructorRemoteCommandNextSignal();
    void instructorRemoteCommandPrevSignal();
    void instructorRemoteCommandSelectAnswerSignal();
    void instructorRemoteCommandLeftSignal();
    void instructorRemoteCommandRightSignal();
    void instructorRemoteCommandUpSignal();
    void instructorRemoteCommandDownSignal();
    void instructorRemoteCommandPrevBisSignal();
    void instructorRemoteCommandNextBisSignal();
    void instructorRemoteCommandUnrecognizedSignal();
    void instructorRemoteCommandPressedTwiceSignal();
};
