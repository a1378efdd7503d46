// A quick-start quiz whose creation the loopback cloud fails, from the real
// class toolbar: "Create quiz failed" opens beside the toolbar, follows it
// and holds no window, so End Class from the toolbar reaches the cloud while
// it shows; the notice goes with the class.

#include "ClassToolbarCloudStart.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "ui/dialogs/clsRetryDialogForm.h"

#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudFault.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>

namespace {

using testcloud::TestCloudActivities;

class QuizNoticeToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;
    using clsMainToolbarWindow::m_svgButton;
    using clsMainToolbarWindow::pollingCreateQuiz;
};

const QString kCreateQuizFailed = QStringLiteral("Create quiz failed");

// Answers the modal dialogs a click opens from inside their own event loop:
// the End Class prompt with "End Class", and a modal "Create quiz failed"
// (which would hold the toolbar) with Cancel, noted, so the test goes on.
class ModalAnswers : public QObject
{
public:
    ModalAnswers() { qApp->installEventFilter(this); }
    ~ModalAnswers() override { qApp->removeEventFilter(this); }
    bool createQuizFailedWasModal = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (event->type() != QEvent::Show || !dialog)
            return false;
        const char *button = nullptr;
        if (dialog->objectName() == QStringLiteral("dlgEndClassSessionPrompt")) {
            button = "End Class";
        } else if (dialog->windowTitle() == kCreateQuizFailed && dialog->isModal()) {
            createQuizFailedWasModal = true;
            button = "Cancel";
        }
        if (!button)
            return false;
        const QPointer<QDialog> shown(dialog);
        QTimer::singleShot(0, dialog, [shown, button] {
            for (QPushButton *candidate : shown->findChildren<QPushButton *>()) {
                if (candidate->isVisible() && candidate->text() == QLatin1String(button)) {
                    candidate->click();
                    return;
                }
            }
        });
        return false;
    }
};

QDialog *shownCreateQuizFailed()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == kCreateQuizFailed)
            return dialog;
    }
    return nullptr;
}

class QuizCreateNotice : public ClassToolbarCloudStart<QuizNoticeToolbar>
{
protected:
    void SetUp() override
    {
        clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
        ClassToolbarCloudStart::SetUp();
        if (HasFatalFailure())
            return;
        rig.base.activities.install(rig.base.cloud.router(), rig.base.cloud.auth(), meetings);
        // The feature flags reaching a new toolbar build its widgets.
        toolbar->handleUpdateButtonImageFeatureFlagChanged(true);
    }
    void TearDown() override
    {
        ClassToolbarCloudStart::TearDown();
        clsVellCourseSession::setRetryDialogFactory({});
    }
};

TEST_F(QuizCreateNotice, LiesBesideTheToolbarFollowsItAndLeavesEndClassWithinReach)
{
    startClass();
    ASSERT_TRUE(waitUntil([&] { return classShown(); })) << "the class did not start";
    const std::string meetingId = toolbar->m_courseSession->meetingId().toStdString();
    // Whichever form the session sends.
    for (const char *route :
         {TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudActivities::CREATE_ACTIVITY_POST})
        rig.base.cloud.setFault("POST", route, testcloud::TestCloudFault::withStatus(500));

    ModalAnswers answers;
    // The quick start's Start, with the values its dialog holds.
    toolbar->pollingCreateQuiz(clsQuestionTypes::POLL_QUESTION_MC, QStringLiteral("Week 3"), 5, 1.0, 1.0, false);
    QDialog *notice = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (notice = shownCreateQuizFailed()) || answers.createQuizFailedWasModal; }))
        << "the instructor was not told";
    ASSERT_FALSE(answers.createQuizFailedWasModal) << "the notice holds the toolbar";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(notice->frameGeometry().intersects(toolbar->frameGeometry())) << "the notice covers the toolbar";
    toolbar->move(toolbar->x() + 40, toolbar->y() + 120);
    EXPECT_TRUE(waitUntil([&] { return !notice->frameGeometry().intersects(toolbar->frameGeometry()); }))
        << "the notice stayed where the toolbar moved to";

    // End Class from the toolbar, its prompt answered, while the notice shows.
    ASSERT_TRUE(notice->isVisible());
    auto *exit = static_cast<QWidget *>(toolbar->m_svgButton[6]);
    ASSERT_TRUE(exit && exit->isVisible() && exit->isEnabled()) << "no End Class on the toolbar";
    const QPointer<QDialog> shown(notice);
    QTest::mouseClick(exit, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        const auto meeting = meetings.meeting(meetingId);
        return meeting && meeting->ended;
    })) << "End Class did not reach the cloud";
    EXPECT_TRUE(waitUntil([&] { return !shown || !shown->isVisible(); })) << "the notice outlived the class";
    EXPECT_EQ(rig.base.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST).size()
                  + rig.base.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_POST).size(),
              1u)
        << "the ended class's quiz was created again";
}

} // namespace
