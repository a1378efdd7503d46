#pragma once

#include "util/BoundedNetworkAccessManager.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

// The requests that end one class in the cloud (its activities' ends, a
// question made after the end or whose own end failed with the class, and
// its meeting's end), kept until the cloud has taken each of them. One the
// cloud refused or never answered goes out again after a delay that starts at
// RETRY_DELAY_FIRST_MS and doubles up to RETRY_DELAY_MAX_MS, for as long as
// this object lives, unless the cloud refused it for good (a 4xx other than a
// refused sign-in or a rate limit). Every try builds its request anew, so it
// carries the token the main window holds at that moment.
//
// The class session makes it and sends the first tries; the toolbar takes it
// over (clsVellCourseSession::takeClassEnd), since the session is deleted
// seconds after the class ends, and keeps it while the application runs.
// GUI thread only.
class clsClassEndRequests : public QObject
{
    Q_OBJECT

public:
    static constexpr int RETRY_DELAY_FIRST_MS = 1000;
    static constexpr int RETRY_DELAY_MAX_MS = 30000;
    // A try the cloud leaves unanswered this long has failed.
    static constexpr int TRANSFER_TIMEOUT_MS = 30000;

    enum class Kind { ActivityEnd, MeetingEnd, QuestionEnd };

    // One try's request with the headers of that moment; null when it cannot
    // be built now (no REST core), which counts as a failed try.
    using RequestBuilder = std::function<std::unique_ptr<QNetworkRequest>()>;

    clsClassEndRequests(QString courseId, QString meetingId, QObject *parent = nullptr);
    ~clsClassEndRequests() override;

    // Sends the request at once and keeps it until the cloud takes it. A
    // meeting end is taken only with a body that carries no "error" object.
    void addRequest(Kind kind, const QByteArray &method, const QByteArray &body, RequestBuilder build);

    // Requests added from now on wait until releaseHold(): the class's
    // running question is ended before its activity and its meeting, which
    // the cloud refuses to end a question of afterwards.
    void hold();
    // The held requests go out.
    void releaseHold();
    bool isHeld() const { return m_held; }

    // Every request not yet taken goes out now, those refused for good too,
    // and the next failure is reported again.
    void retryNow();

    // No more tries: the one in flight is aborted, none is scheduled.
    void abandon();

    QString courseId() const { return m_courseId; }
    QString meetingId() const { return m_meetingId; }
    // Every request was taken.
    bool isEnded() const;
    // The meeting's end was taken (with no meeting's end, every request was):
    // the class is over in the cloud, whatever of its activities is still
    // being ended.
    bool isMeetingEnded() const;
    // Requests neither taken nor refused for good.
    int pendingCount() const;
    // The failure last told by on_classEndFailed was a refused sign-in (401).
    bool failedForSignIn() const { return m_failedForSignIn; }

    // The token a reply was refused for (401), from the request's bearer
    // header; empty for any other reply.
    static QString refusedToken(const QNetworkReply *reply);

    // Tests shorten the intervals; the delay in use starts again from firstMs.
    void setRetryDelays(int firstMs, int maxMs);
    void setTransferTimeout(int ms) { m_transferTimeoutMs = ms; }
    // A request the cloud has not taken this long after it was added is
    // given up at its next try (logged); 0, the default, never gives up.
    void setGiveUpAfter(int ms) { m_giveUpAfterMs = ms; }

signals:
    // Each answer of each try, after it was judged.
    void on_requestAnswered(Kind kind, bool taken, QNetworkReply::NetworkError error, int httpStatus,
                            const QByteArray &body);
    // The first try of the meeting's end that failed since this object was
    // made or retryNow ran; `reason` names the failure for the instructor.
    // An activity's end that fails is only tried again: the class is ended
    // once its meeting is.
    void on_classEndFailed(QString reason);
    // A try was refused for the token it carried (401): the sign-in it was
    // sent under has ended. The request is tried again all the same, each
    // try with the token of its moment.
    void on_refusedForToken(QString token);
    // The cloud took the meeting's end (once).
    void on_meetingEnded();
    // The meeting ended and nothing is left to try: every other request was
    // taken or refused for good.
    void on_classEnded();

private:
    struct Request
    {
        Kind kind = Kind::MeetingEnd;
        QByteArray method;
        QByteArray body;
        RequestBuilder build;
        QPointer<QNetworkReply> reply;
        bool taken = false;
        bool refusedForGood = false;
        QElapsedTimer added;
    };

    void send(Request &request);
    void handleFinished(QNetworkReply *reply);
    void scheduleRetry();
    void retryDue();
    // Past the give-up horizon: refused for good from now on.
    bool givenUp(Request &request) const;
    // A failure of this request is the class end's (told to the instructor).
    bool failureIsTheClassEnds(const Request &request) const;
    bool hasMeetingEnd() const;
    static bool takenBy(Kind kind, QNetworkReply::NetworkError error, const QByteArray &body);
    static bool refusedForGood(int httpStatus);
    static QString failureText(QNetworkReply::NetworkError error, int httpStatus);

    QString m_courseId;
    QString m_meetingId;
    BoundedNetworkAccessManager m_networkManager;
    std::vector<std::unique_ptr<Request>> m_requests;
    QTimer m_retryTimer;
    int m_retryDelayFirstMs = RETRY_DELAY_FIRST_MS;
    int m_retryDelayMaxMs = RETRY_DELAY_MAX_MS;
    int m_retryDelayMs = RETRY_DELAY_FIRST_MS;
    int m_transferTimeoutMs = TRANSFER_TIMEOUT_MS;
    int m_giveUpAfterMs = 0;
    bool m_reportNextFailure = true;
    bool m_failedForSignIn = false;
    bool m_held = false;
    bool m_meetingEndTold = false;
};
