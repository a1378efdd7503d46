#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class clsClassEndRequests;
class QDialog;
class QWidget;

// The class ends a toolbar sent that the cloud has not taken yet. They are
// tried again while the application runs; when the first try of an end the
// instructor asked for fails, a notice says the class could not be ended and
// offers Retry, or to leave it for the next start of the course, whose resume
// prompt offers to end or resume the class still open. Picking that course
// again drops its pending ends, so no late try ends a class being resumed;
// once a meeting's end was taken, what is left of it (an activity's end) is
// tried on without a notice and is not dropped.
// GUI thread only.
class ToolbarClassEnds : public QObject
{
    Q_OBJECT

public:
    ToolbarClassEnds();
    ~ToolbarClassEnds() override;

    // The toolbar's classes are events: the notice says so.
    void setForEvents(bool events) { m_forEvents = events; }
    // The notice lies beside this window (the toolbar the class was ended
    // from), clear of it, and follows it.
    void setNoticeAnchor(QWidget *anchor) { m_noticeAnchor = anchor; }
    // An end refused for its token waits for a sign-in: the notice offers
    // Sign In, which runs this with what to do once the new sign-in's token
    // is the main window's.
    using SignIn = std::function<void(std::function<void()> signedIn)>;
    void setSignIn(SignIn signIn) { m_signIn = std::move(signIn); }

    // Takes over a class end (may be null). With tellInstructor a failure is
    // shown in a notice over noticeParent (the course list's window), and the
    // cloud's first answer is reported by on_endAnswered (at once for a null
    // end, as not ended, and for one with nothing left to take, as ended);
    // an end taken after a refusal is reported too, as ended.
    void adopt(clsClassEndRequests *end, bool tellInstructor, QWidget *noticeParent);
    // The course is being started again: its pending ends go.
    void dropForCourse(const QString &courseId);

    int pendingCount() const { return int(m_ends.size()); }
    // The notice while it shows, else null.
    QDialog *notice() const;

    // Texts of the notice, for a class or an event.
    static QString noticeTitle(bool event = false);
    static QString noticeContext(bool event = false);
    static QString noticeDetails(const QString &reason, bool event = false, bool signInFirst = false);
    static QString leaveButtonText();

signals:
    void on_endAnswered(bool ended);
    // The cloud took the meeting's end: the class will not run again.
    void on_meetingEndedInCloud(const QString &meetingId);

private:
    void showNotice(clsClassEndRequests *end, const QString &reason, QWidget *parent);
    void closeNotice();
    void forget(clsClassEndRequests *end);

    std::vector<std::unique_ptr<clsClassEndRequests>> m_ends;
    QPointer<QDialog> m_notice;
    QPointer<clsClassEndRequests> m_noticeFor;
    QPointer<QWidget> m_noticeAnchor;
    bool m_forEvents = false;
    SignIn m_signIn;
};
