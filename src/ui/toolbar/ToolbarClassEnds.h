#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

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
// again drops its pending ends, so no late try ends a class being resumed.
// GUI thread only.
class ToolbarClassEnds : public QObject
{
    Q_OBJECT

public:
    ToolbarClassEnds();
    ~ToolbarClassEnds() override;

    // Takes over a class end (may be null). With tellInstructor a failure is
    // shown in a notice over noticeParent (the course list's window).
    void adopt(clsClassEndRequests *end, bool tellInstructor, QWidget *noticeParent);
    // The course is being started again: its pending ends go.
    void dropForCourse(const QString &courseId);

    int pendingCount() const { return int(m_ends.size()); }
    // The notice while it shows, else null.
    QDialog *notice() const;

    // Texts of the notice.
    static QString noticeTitle();
    static QString noticeContext();
    static QString noticeDetails(const QString &reason);
    static QString leaveButtonText();

private:
    void showNotice(clsClassEndRequests *end, const QString &reason, QWidget *parent);
    void closeNotice();
    void forget(clsClassEndRequests *end);

    std::vector<std::unique_ptr<clsClassEndRequests>> m_ends;
    QPointer<QDialog> m_notice;
    QPointer<clsClassEndRequests> m_noticeFor;
};
