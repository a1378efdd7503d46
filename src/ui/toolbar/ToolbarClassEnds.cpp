#include "ui/toolbar/ToolbarClassEnds.h"

#include "api/clsClassEndRequests.h"
#include "ui/dialogs/dlgErrorRetry.h"
#include "ui/toolbar/ToolbarNoticeDismiss.h"
#include "util/NoticePlacement.h"
#include "util/qxlog.h"

#include <algorithm>
#include <memory>
#include <utility>

ToolbarClassEnds::ToolbarClassEnds() = default;

ToolbarClassEnds::~ToolbarClassEnds()
{
    closeNotice();
}

QString ToolbarClassEnds::noticeTitle(bool event)
{
    return event ? tr("Event Not Ended") : tr("Class Not Ended");
}

QString ToolbarClassEnds::noticeContext(bool event)
{
    return event ? tr("The event could not be ended.") : tr("The class could not be ended.");
}

QString ToolbarClassEnds::noticeDetails(const QString &reason, bool event, bool signInFirst)
{
    if (signInFirst)
        return (event ? tr("%1 Sign in now, or leave it: the next start of this event offers to end or resume the "
                           "event.")
                      : tr("%1 Sign in now, or leave it: the next start of this course offers to end or resume the "
                           "class."))
            .arg(reason);
    return (event ? tr("%1 Quorix Duruv keeps trying while it runs. Retry now, or leave it: the next start of this "
                       "event offers to end or resume the event.")
                  : tr("%1 Quorix Duruv keeps trying while it runs. Retry now, or leave it: the next start of this "
                       "course offers to end or resume the class."))
        .arg(reason);
}

QString ToolbarClassEnds::leaveButtonText()
{
    return tr("Leave It");
}

void ToolbarClassEnds::adopt(clsClassEndRequests *end, bool tellInstructor, QWidget *noticeParent)
{
    if (!end) {
        if (tellInstructor)
            emit on_endAnswered(false);
        return;
    }
    if (end->isMeetingEnded())
        emit on_meetingEndedInCloud(end->meetingId());
    if (end->isEnded()) {
        end->deleteLater();
        if (tellInstructor)
            emit on_endAnswered(true);
        return;
    }
    // The meeting ended already: what is left (an activity's end) goes on
    // without a word to the instructor.
    const bool meetingEnded = end->isMeetingEnded();
    if (meetingEnded && tellInstructor)
        emit on_endAnswered(true);
    // A newer end of the same meeting replaces an older one.
    std::vector<clsClassEndRequests *> replaced;
    for (const auto &held : m_ends) {
        if (held->meetingId() == end->meetingId())
            replaced.push_back(held.get());
    }
    for (clsClassEndRequests *old : replaced)
        forget(old);
    end->setParent(nullptr);
    m_ends.emplace_back(end);
    const QPointer<QWidget> parent(noticeParent);
    // A refusal is reported once, the end whenever the cloud takes it: after
    // a refusal, that follows a retry.
    const bool endUnreported = tellInstructor && !meetingEnded;
    const auto unanswered = std::make_shared<bool>(endUnreported);
    if (tellInstructor) {
        connect(end, &clsClassEndRequests::on_classEndFailed, this,
                [this, end, parent, unanswered](const QString &reason) {
                    showNotice(end, reason, parent);
                    if (std::exchange(*unanswered, false))
                        emit on_endAnswered(false);
                });
    }
    connect(end, &clsClassEndRequests::on_meetingEnded, this, [this, end, endUnreported, unanswered] {
        qCInfo(qxCategory) << "ToolbarClassEnds"
                           << "class ended in the cloud";
        if (m_noticeFor == end)
            closeNotice();
        emit on_meetingEndedInCloud(end->meetingId());
        *unanswered = false;
        if (endUnreported)
            emit on_endAnswered(true);
    });
    connect(end, &clsClassEndRequests::on_classEnded, this, [this, end] { forget(end); });
}

void ToolbarClassEnds::dropForCourse(const QString &courseId)
{
    std::vector<clsClassEndRequests *> dropped;
    for (const auto &held : m_ends) {
        // An ended meeting is offered for no resume: its activities' ends go on.
        if (held->courseId() == courseId && !held->isMeetingEnded())
            dropped.push_back(held.get());
    }
    for (clsClassEndRequests *end : dropped) {
        qCDebug(qxCategory) << "ToolbarClassEnds"
                            << "course started again: its class end is left to the resume prompt";
        if (m_noticeFor == end)
            closeNotice();
        forget(end);
    }
}

QDialog *ToolbarClassEnds::notice() const
{
    return m_notice && m_notice->isVisible() ? m_notice.data() : nullptr;
}

void ToolbarClassEnds::showNotice(clsClassEndRequests *end, const QString &reason, QWidget *parent)
{
    closeNotice();
    // A window still hidden (the course list of an event, behind its
    // survey) is no parent: a dialog of it shown before it is left its
    // menu bar undrawn once it comes back.
    auto *dialog = new dlgErrorRetry(parent && parent->isVisible() ? parent : nullptr);
    dialog->setTitle(noticeTitle(m_forEvents));
    dialog->setContext(noticeContext(m_forEvents));
    // A retry under the refused token is refused again: a sign-in first.
    const bool signInFirst = end->failedForSignIn() && m_signIn;
    dialog->setDetails(noticeDetails(reason, m_forEvents, signInFirst));
    if (signInFirst)
        dialog->setRetryBtn(tr("Sign In"), tr("Show the sign-in page"));
    else
        dialog->setRetryBtn(tr("Retry"), m_forEvents ? tr("Try to end the event now") : tr("Try to end the class now"));
    dialog->setCancelBtn(leaveButtonText(), m_forEvents ? tr("Leave the event to the next start of the course")
                                                        : tr("Leave the class to the next start of the course"));
    m_notice = dialog;
    m_noticeFor = end;
    const QPointer<clsClassEndRequests> target(end);
    connect(dialog, &dlgErrorRetry::on_clickedRetry, this, [this, target, signInFirst] {
        qCDebug(qxCategory) << "ToolbarClassEnds" << (signInFirst ? "Sign In clicked" : "Retry clicked");
        closeNotice();
        if (!signInFirst) {
            if (target)
                target->retryNow();
            return;
        }
        m_signIn([target] {
            if (target)
                target->retryNow();
        });
    });
    connect(dialog, &dlgErrorRetry::on_clickedCancel, this, [this] {
        qCDebug(qxCategory) << "ToolbarClassEnds"
                            << "left for the next start";
        closeNotice();
    });
    // Sized to its texts and beside the toolbar, never over it.
    keepNoticeBeside(dialog, m_noticeAnchor);
    dialog->show();
    dialog->raise();
}

void ToolbarClassEnds::closeNotice()
{
    m_noticeFor.clear();
    toolbarDismissNotice(m_notice);
}

void ToolbarClassEnds::forget(clsClassEndRequests *end)
{
    const auto found =
        std::find_if(m_ends.begin(), m_ends.end(), [end](const auto &held) { return held.get() == end; });
    if (found == m_ends.end())
        return;
    // No try of it goes on; it may be emitting the signal that brought us here.
    end->disconnect(this);
    end->abandon();
    found->release()->deleteLater();
    m_ends.erase(found);
}
