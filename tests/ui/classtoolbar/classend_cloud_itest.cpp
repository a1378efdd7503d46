// End Class from the real class toolbar while the cloud refuses the meeting's
// end: the instructor is told the class could not be ended, the end is tried
// again until the cloud takes it (the meeting then ends in the cloud and the
// notice goes), Retry tries at once, and a class left open is the resume
// prompt's at the next start of the course.

#include "ClassToolbarCloudStart.h"

#include "api/clsVellCourseSession.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/mainwindow/course/RecordingGateway.h"

#include "support/LogCapture.h"
#include "support/RecordingGlobalKeyTracker.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>

#include <string>

namespace {

using ClassEndNotice = ClassToolbarCloudStart<>;

const char *const kClassEndNoticeRoute = testcloud::TestCloudMeeting::END_MEETING_POST;

// The visible top-level dialog showing the text, or null.
QDialog *shownDialogWith(const QString &text)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (!dialog || !dialog->isVisible())
            continue;
        for (const QLabel *label : dialog->findChildren<QLabel *>()) {
            if (label->text() == text)
                return dialog;
        }
    }
    return nullptr;
}

QPushButton *buttonOf(QDialog *dialog, const QString &text)
{
    for (QPushButton *button : dialog->findChildren<QPushButton *>()) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

const QString kCouldNotEnd = QStringLiteral("The class could not be ended.");

class ClassEndRig : public ClassEndNotice
{
protected:
    // Starts the class, then ends it from the toolbar's confirmation while
    // the cloud answers the meeting's end with the status; the meeting's id.
    std::string endClassWhileTheCloudRefuses(int status = 503)
    {
        startClass();
        EXPECT_TRUE(waitUntil([&] { return classShown(); })) << "the class did not start";
        if (!toolbar->m_courseSession)
            return {};
        const std::string meetingId = toolbar->m_courseSession->meetingId().toStdString();
        toolbar->m_courseSession->setClassEndRetryDelays(20, 80);
        rig.base.cloud.setFault("POST", kClassEndNoticeRoute, testcloud::TestCloudFault::withStatus(status, "{}"));
        toolbar->handleExitActionConfirmed(false);
        return meetingId;
    }

    std::size_t endTries() const { return rig.base.cloud.requests("POST", kClassEndNoticeRoute).size(); }
};

TEST_F(ClassEndRig, ARefusedEndIsToldAndTriedAgainUntilTheMeetingEnds)
{
    const std::string meetingId = endClassWhileTheCloudRefuses();
    ASSERT_FALSE(meetingId.empty());

    QDialog *notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = shownDialogWith(kCouldNotEnd)) != nullptr; }))
        << "the instructor was not told";
    EXPECT_TRUE(notice->findChild<QLabel *>(QStringLiteral("lblDetails"))
                    ->text()
                    .startsWith(QStringLiteral("The cloud answered 503.")));
    EXPECT_FALSE(toolbar->isVisible()) << "the class is over on the desktop";
    ASSERT_TRUE(waitUntil([&] { return endTries() >= 3; })) << "not tried again: " << endTries();
    EXPECT_FALSE(meetings.meeting(meetingId)->ended);
    EXPECT_EQ(shownDialogWith(kCouldNotEnd), notice) << "one notice, not one a try";

    // Retry tries at once; while the cloud still refuses, the notice comes back.
    const std::size_t before = endTries();
    QPushButton *retry = buttonOf(notice, QStringLiteral("Retry"));
    ASSERT_TRUE(retry);
    retry->click();
    ASSERT_TRUE(waitUntil([&] { return endTries() > before && shownDialogWith(kCouldNotEnd); }));

    rig.base.cloud.clearScripts("POST", kClassEndNoticeRoute);
    ASSERT_TRUE(waitUntil([&] { return meetings.meeting(meetingId)->ended; })) << "the meeting never ended";
    EXPECT_TRUE(waitUntil([&] { return !shownDialogWith(kCouldNotEnd); })) << "the notice stays after the end";
}

// The notice lies beside the toolbar it was ended from, as large as its
// texts, and holds no other window: the course list and a class started
// from it take clicks while it shows.
TEST_F(ClassEndRig, TheNoticeSitsBesideTheToolbarFitsItsTextsAndBlocksNoWindow)
{
    const struct
    {
        int status;
        const char *reason;
    } cases[] = {
        {503, "The cloud answered 503."},
        {401, "Your sign-in has ended: sign in again for the end to go through."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        const std::string meetingId = endClassWhileTheCloudRefuses(c.status);
        ASSERT_FALSE(meetingId.empty());
        QDialog *notice = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (notice = shownDialogWith(kCouldNotEnd)) != nullptr; }));
        const auto *details = notice->findChild<QLabel *>(QStringLiteral("lblDetails"));
        ASSERT_TRUE(details && notice->layout());
        EXPECT_TRUE(details->text().startsWith(QString::fromUtf8(c.reason))) << details->text().toStdString();

        EXPECT_EQ(notice->windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the notice holds the other windows";
        EXPECT_FALSE(notice->frameGeometry().intersects(toolbar->frameGeometry()))
            << "the notice lies where the toolbar shows";
        EXPECT_GE(details->height(), details->heightForWidth(details->width())) << "the details are cut";
        EXPECT_LE(notice->height(), notice->layout()->totalHeightForWidth(notice->width()))
            << "an empty area below the texts: " << notice->height();

        rig.base.cloud.clearScripts("POST", kClassEndNoticeRoute);
        ASSERT_TRUE(waitUntil([&] { return meetings.meeting(meetingId)->ended; })) << "the meeting never ended";
        ASSERT_TRUE(waitUntil([&] { return !shownDialogWith(kCouldNotEnd); }));
    }
}

// Left for the next start: picking the course again offers to resume the
// class still open, and the old end is dropped, so no late try of it ends
// the class the instructor may resume.
TEST_F(ClassEndRig, ALeftEndIsTheResumePromptsAtTheNextStart)
{
    const std::string meetingId = endClassWhileTheCloudRefuses();
    ASSERT_FALSE(meetingId.empty());
    QDialog *notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = shownDialogWith(kCouldNotEnd)) != nullptr; }));
    QPushButton *leave = buttonOf(notice, QStringLiteral("Leave It"));
    ASSERT_TRUE(leave);
    leave->click();
    EXPECT_FALSE(shownDialogWith(kCouldNotEnd));

    LogCapture log;
    startClass();
    ASSERT_TRUE(waitUntil([&] {
        return toolbar->m_confirmResumeDialog && toolbar->m_confirmResumeDialog->isVisible();
    })) << "no resume prompt for the class left open";
    EXPECT_TRUE(log.anyContains(QStringLiteral("its class end is left to the resume prompt")));
    EXPECT_FALSE(meetings.meeting(meetingId)->ended);
    EXPECT_FALSE(shownDialogWith(kCouldNotEnd));
    toolbar->m_confirmResumeDialog->hide();
}

// What the toolbar's controller hands the base's uploaders, recorded.
struct RecordedUploaders
{
    RecordedUploaders() { controller.setGateway(&gateway); }
    RecordingGateway gateway;
    QuorixVariables variables;
    ActionList actions{&variables};
    RecordingGlobalKeyTracker tracker;
    Controller controller{&actions};
};

class UploadersToldToolbar : private RecordedUploaders, public CloudClassToolbar
{
public:
    explicit UploadersToldToolbar(IScreenshot *screenshot)
        : CloudClassToolbar(screenshot, &controller)
    {
    }
    QStringList endsTold() const
    {
        QStringList told;
        for (const QString &call : gateway.calls) {
            if (call.startsWith(QStringLiteral("classEnded")))
                told << call;
        }
        return told;
    }
};

class ClassEndTellsTheUploaders : public ClassToolbarCloudStart<UploadersToldToolbar>
{};

// Held votes of a class wait for it while it may run again; once the cloud
// took its end, the uploaders are told, so what they still hold of it is
// not kept for a class that will never come back.
TEST_F(ClassEndTellsTheUploaders, OnlyOnceTheCloudTookTheMeetingsEnd)
{
    startClass();
    ASSERT_TRUE(waitUntil([&] { return classShown(); })) << "the class did not start";
    const QString meetingId = toolbar->m_courseSession->meetingId();
    toolbar->m_courseSession->setClassEndRetryDelays(20, 80);
    rig.base.cloud.setFault("POST", kClassEndNoticeRoute, testcloud::TestCloudFault::withStatus(503, "{}"));
    toolbar->handleExitActionConfirmed(false);
    ASSERT_TRUE(waitUntil([&] { return rig.base.cloud.requests("POST", kClassEndNoticeRoute).size() >= 2; }));
    EXPECT_TRUE(toolbar->endsTold().isEmpty()) << "told of an end the cloud refused";

    rig.base.cloud.clearScripts("POST", kClassEndNoticeRoute);
    ASSERT_TRUE(waitUntil([&] { return meetings.meeting(meetingId.toStdString())->ended; }));
    EXPECT_TRUE(waitUntil([&] { return !toolbar->endsTold().isEmpty(); })) << "the uploaders were not told";
    EXPECT_EQ(toolbar->endsTold(), QStringList{QStringLiteral("classEnded(") + meetingId + QStringLiteral(")")});
}

} // namespace
