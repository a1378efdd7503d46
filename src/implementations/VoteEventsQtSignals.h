/*
 * Declares the signals apart from the class that emits them, so that the QObject part stays free
 * of the IVoteEvents interface. VoteEventsQt inherits both and emits from its overrides.
 */
#pragma once
// The signals of VoteEventsQt, one per vote-session event.

#include <QObject>
#include <QString>

class VoteEventsQtSignals : public QObject
{
    Q_OBJECT

public:
    explicit VoteEventsQtSignals(QObject *parent = nullptr);

signals:
    void voteAnswerReceivedSignal(const QString &clickerID, bool isSppPolling, int qIndex);
    void voteStartedSignal();
    void voteStoppingSignal();
    void voteStoppedSignal();
    void registerRemoteSignal(const QString &code, const QString &clickerID);
    void unregisterRemoteSignal(const QString &clickerID);
    void captureRemoteIDSignal(const QString &code, const QString &clickerID);
};
