// The quick-start quiz windows without the cloud: construction, showing,
// starting with and without the long-quiz confirmation, leaving, centring and
// the workspace change.

#include "ui/quiz/QMLQuickStartQuizSetup.h"
#include "ui/quiz/QuickStartQuizDialog.h"
#include "ui/quiz/QuickStartQuizFactory.h"

#include "platforms/PMNotifier.h"
#include "support/NonActivatingPanel.h"
#include "support/QtText.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "support/LateSizeReport.h"
#include "ui/dialogs/dlgConfirmQuizStart.h"
#include "ui/quickquiz/QuickQuizTestSupport.h"
#include "ui/quizprompts/QuizzingSetupTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QQmlContext>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QtTest/QTest>

#include <memory>

namespace {

class QuickStartWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        IMainWindow::g_singleton = &mainWindow;
        dialog = std::make_unique<QuickStartQuizDialog>(&toolbar);
    }
    void TearDown() override
    {
        dialog.reset();
        IMainWindow::g_singleton = nullptr;
    }

    // Shows the screen at once: without a course no request goes out.
    void showWithoutCourse()
    {
        EXPECT_FALSE(dialog->handleRequestCourseQuizDefaultSettings(QString()));
        ASSERT_TRUE(dialog->isVisible());
    }

    dlgConfirmQuizStart *confirmation() const { return dialog->findChild<dlgConfirmQuizStart *>(); }

    QuizScoringStatics statics;
    ActivatingMainWindow mainWindow;
    TestToolbar toolbar;
    std::unique_ptr<QuickStartQuizDialog> dialog;
};

TEST_F(QuickStartWindow, DialogHostsTheScreenAtItsSizeAsATopmostPanel)
{
    // It refuses the keyboard until one of its fields is clicked.
    const Qt::WindowFlags expected = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                                     | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint
                                     | Qt::WindowDoesNotAcceptFocus;
    // Qt may add the system-menu hint that goes with a close button.
    EXPECT_EQ(dialog->windowFlags() & ~Qt::WindowSystemMenuHint, expected);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quorix Duruv - Quick Start Quiz"));
    EXPECT_EQ(dialog->parent(), nullptr);

    QQuickWidget *widget = dialog->quickWidget();
    ASSERT_EQ(widget->status(), QQuickWidget::Ready);
    ASSERT_NE(widget->rootObject(), nullptr);
    const QSize rootSize(qRound(widget->rootObject()->width()), qRound(widget->rootObject()->height()));
    EXPECT_EQ(rootSize.width(), 540);
    EXPECT_EQ(dialog->minimumSize(), rootSize);
    EXPECT_EQ(dialog->maximumSize(), rootSize);
    EXPECT_EQ(widget->rootContext()->contextProperty("mainWindow").value<QObject *>(), widget->quickWindow());
    EXPECT_EQ(widget->rootContext()->contextProperty("quickControlQuiz").value<QObject *>(), dialog.get());

    PMNotifier *notifier = PMNotifier::getInstance();
    EXPECT_EQ(notifier->showLevel(dialog->winId()), PMNotifier::POPUP_BASE_LEVEL);
    // Its quiz name and points are typed once their fields are clicked.
    expectNonActivatingPanel(dialog.get());
}

TEST_F(QuickStartWindow, WithoutCourseOrConnectionManagerTheScreenShowsAtOnce)
{
    QSignalSpy filled(dialog.get(), &QuickStartQuizDialog::setQMLDefaultData);
    showWithoutCourse();
    ASSERT_EQ(filled.count(), 1);
    EXPECT_EQ(filled.at(0).at(0).toString(), fallbackQuizName(2));
    EXPECT_EQ(quickQuizText(dialog->quickWidget(), "quizNameEdit"), fallbackQuizName(2));

    // A course, but the main window holds no connection manager.
    dialog->hide();
    toolbar.m_courseId = QStringLiteral("course-1");
    dialog->display();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(filled.count(), 2);
    // The name taken last is kept; only the counter moves.
    EXPECT_EQ(dialog->m_quizName, fallbackQuizName(2));
    EXPECT_EQ(dialog->m_quizCount, 3);
}

struct StartRow
{
    const char *name;
    const char *questions;
    bool usbBase;
    bool mobileOnly;
    bool confirmationAsked;
};

const StartRow kStartRows[] = {
    {"99 with a base", "99", true, false, false},
    {"100 with a base", "100", true, false, true},
    {"200 with a base", "200", true, false, true},
    {"200 without a base", "200", false, false, false},
    {"200 on a mobile-only course", "200", true, true, false},
};

TEST_F(QuickStartWindow, LongQuizzesAskFirstOnlyWhenRemotesCanTakePart)
{
    for (const StartRow &row : kStartRows) {
        SCOPED_TRACE(row.name);
        showWithoutCourse();
        toolbar.clearCalls();
        mainWindow.m_isUsbBaseConnected = row.usbBase;
        toolbar.setResult("isMobileOnly", row.mobileOnly);

        dialog->handleStartQuizClicked(QStringLiteral("Pop quiz"), QString::fromLatin1(row.questions),
                                       QStringLiteral("0.00"), QStringLiteral("1.00"), false);
        EXPECT_EQ(dialog->m_numberOfQuestions, QString::fromLatin1(row.questions).toInt());
        dlgConfirmQuizStart *asked = confirmation();
        if (row.confirmationAsked) {
            ASSERT_NE(asked, nullptr);
            EXPECT_TRUE(asked->isVisible());
            EXPECT_TRUE(asked->isModal());
            EXPECT_TRUE(asked->findChild<QLabel *>(QStringLiteral("lblDetails"))
                            ->text()
                            .contains(QStringLiteral("This quiz has %1 questions").arg(row.questions)));
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);
            delete asked;
        } else {
            EXPECT_EQ(asked, nullptr);
            EXPECT_FALSE(dialog->isVisible());
            EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1);
        }
    }
}

TEST_F(QuickStartWindow, CancellingTheConfirmationKeepsTheEntriesAndContinueStarts)
{
    mainWindow.m_isUsbBaseConnected = true;
    showWithoutCourse();
    dialog->handleStartQuizClicked(QStringLiteral("Long one"), QStringLiteral("150"), QStringLiteral("0.50"),
                                   QStringLiteral("2.00"), true);
    ASSERT_NE(confirmation(), nullptr);
    QTest::mouseClick(confirmation()->findChild<QPushButton *>(QStringLiteral("btnNo")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return confirmation() == nullptr; }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->m_quizName, QStringLiteral("Long one"));
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);

    dialog->handleStartQuizClicked(QStringLiteral("Long one"), QStringLiteral("150"), QStringLiteral("0.50"),
                                   QStringLiteral("2.00"), true);
    ASSERT_NE(confirmation(), nullptr);
    QTest::mouseClick(confirmation()->findChild<QPushButton *>(QStringLiteral("btnYes")), Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1);
}

// The responding text is the points per question; texts that are no number
// count as 0.
TEST_F(QuickStartWindow, StartTakesTheEntriesOverForTheToolbar)
{
    dialog->handleStartQuizClicked(QStringLiteral("Pop quiz"), QStringLiteral("12"), QStringLiteral("0.50"),
                                   QStringLiteral("2.00"), true);
    EXPECT_EQ(dialog->m_questionType, 1);
    EXPECT_EQ(dialog->m_quizName, QStringLiteral("Pop quiz"));
    EXPECT_EQ(dialog->m_numberOfQuestions, 12);
    EXPECT_DOUBLE_EQ(dialog->m_pointsPerQuestion, 0.5);
    EXPECT_DOUBLE_EQ(dialog->m_pointsForCorrectResp, 2.0);
    EXPECT_TRUE(dialog->m_isShareResults);
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsPerQuestion, 0.5);
    EXPECT_DOUBLE_EQ(clsVellCourseSettings::g_lastQuizPointsForCorrectResp, 2.0);
    EXPECT_TRUE(clsVellCourseSettings::g_lastQuizResultsSharing);
    EXPECT_EQ(dialog->getNumberOfQuestions(), 12);

    dialog->handleStartQuizClicked(QStringLiteral("Odd"), QStringLiteral("99999999999"), QStringLiteral("x"),
                                   QStringLiteral("1,5"), false);
    EXPECT_EQ(dialog->m_numberOfQuestions, 0);
    EXPECT_DOUBLE_EQ(dialog->m_pointsPerQuestion, 0.0);
    EXPECT_DOUBLE_EQ(dialog->m_pointsForCorrectResp, 0.0);
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 2);
}

TEST_F(QuickStartWindow, CancelEscapeAndCloseOnlyHide)
{
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"Cancel", [&] { dialog->handleCancelClicked(); }},
        {"Escape", [&] { QTest::keyClick(dialog.get(), Qt::Key_Escape); }},
        {"close", [&] { dialog->close(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.first);
        showWithoutCourse();
        QSignalSpy cancelled(dialog.get(), &QuickStartQuizDialog::on_CancelClicked);
        way.second();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 0);
    }
    // Still usable for the next display.
    showWithoutCourse();
}

TEST_F(QuickStartWindow, EveryShowEndsCentredOnItsScreen)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        dialog->hide();
        dialog->move(3, 4);
        showWithoutCourse();
        const QRect area = dialog->screen()->availableGeometry();
        const QRect wanted = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, dialog->size(), area);
        EXPECT_TRUE(waitUntil([&] { return dialog->geometry() == wanted; }))
            << s(QStringLiteral("%1,%2").arg(dialog->x()).arg(dialog->y()));
    }
}

// The show's size round trip passes through 2 x 2 pixels; a window system
// that reports that size late (after the size was set back) must not leave
// the dialog fixed at it. Other sizes are still taken as they come.
TEST_F(QuickStartWindow, ALateReportOfTheRoundTripSizeKeepsTheDialogUsable)
{
    const QSize full = dialog->size();
    ASSERT_GT(full.width(), 2);
    showWithoutCourse();
    QResizeEvent late(QSize(2, 2), full);
    QCoreApplication::sendEvent(dialog.get(), &late);
    EXPECT_EQ(dialog->minimumSize(), full);
    EXPECT_EQ(dialog->maximumSize(), full);

    const QSize other(full.width(), full.height() - 10);
    QResizeEvent changed(other, full);
    QCoreApplication::sendEvent(dialog.get(), &changed);
    EXPECT_EQ(dialog->maximumSize(), other);
}

// A loaded window manager's own late report of that small step sets the
// window's size, not its limits: the dialog is never centred for 2 x 2 (a
// place a further move can be lost behind, leaving it half off the screen).
TEST_F(QuickStartWindow, TheWindowSystemsLateReportOfTheSmallStepKeepsTheDialogCentredAtItsSize)
{
    showWithoutCourse();
    const QSize full = dialog->size();
    const QRect wanted =
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, full, dialog->screen()->availableGeometry());
    ASSERT_TRUE(waitUntil([&] { return dialog->geometry() == wanted; }));
    expectALateSizeReportLeavesItsPlace(dialog.get(), QSize(2, 2));
}

TEST_F(QuickStartWindow, WorkspaceChangeBringsOnlyAVisibleDialogToTheFront)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setWindowLevel(dialog->winId(), PMNotifier::NORMAL_LEVEL);
    emit notifier->on_activeSpaceDidChange();
    EXPECT_EQ(notifier->showLevel(dialog->winId()), PMNotifier::NORMAL_LEVEL);

    showWithoutCourse();
    notifier->setWindowLevel(dialog->winId(), PMNotifier::NORMAL_LEVEL);
    emit notifier->on_activeSpaceDidChange();
    EXPECT_EQ(notifier->showLevel(dialog->winId()), PMNotifier::POPUP_BASE_LEVEL);
}

// The widget variant: its own window flags, only "quickControlQuiz", the
// application made active on show, and a close that is accepted.
TEST(QmlQuickStartQuizSetup, WidgetVariantShowsThroughTheMainWindowAndClosesForGood)
{
    QuizScoringStatics statics;
    ActivatingMainWindow mainWindow;
    IMainWindow::g_singleton = &mainWindow;
    TestToolbar toolbar;
    QWidget ignoredParent;
    {
        QMLQuickStartQuizSetup setup(&toolbar, &ignoredParent);
        EXPECT_EQ(setup.parentWidget(), nullptr);
        EXPECT_TRUE(setup.windowFlags() & Qt::CustomizeWindowHint);
        EXPECT_FALSE(setup.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        ASSERT_EQ(setup.status(), QQuickWidget::Ready);
        EXPECT_EQ(setup.rootContext()->contextProperty("quickControlQuiz").value<QObject *>(), &setup);
        EXPECT_FALSE(setup.rootContext()->contextProperty("mainWindow").isValid());

        QSignalSpy filled(&setup, &QMLQuickStartQuizSetup::setQMLDefaultData);
        EXPECT_FALSE(setup.handleRequestCourseQuizDefaultSettings(QString()));
        EXPECT_TRUE(setup.isVisible());
        EXPECT_EQ(mainWindow.activations, 1);
        ASSERT_EQ(filled.count(), 1);
        EXPECT_EQ(quickQuizText(&setup, "quizNameEdit"), fallbackQuizName(2));

        QSignalSpy cancelled(&setup, &QMLQuickStartQuizSetup::on_CancelClicked);
        EXPECT_TRUE(setup.close());
        EXPECT_FALSE(setup.isVisible());
        EXPECT_EQ(cancelled.count(), 1);

        setup.handleStartQuizClicked(QStringLiteral("W"), QStringLiteral("3"), QStringLiteral("0.25"),
                                     QStringLiteral("1.00"), false);
        EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1);
        EXPECT_DOUBLE_EQ(setup.m_pointsPerQuestion, 0.25);
    }
    IMainWindow::g_singleton = nullptr;
}

// The pre-authored quiz dialog gets both variants from the factory and
// listens to on_CancelClicked() by its signature.
TEST(QuickStartQuizFactoryTest, MakesBothVariantsForTheToolbar)
{
    TestToolbar toolbar;
    QuickStartQuizFactory factory;
    std::unique_ptr<IQuickStartQuizWindow> made[] = {
        std::unique_ptr<IQuickStartQuizWindow>(factory.createQuickStartQuizDialog(&toolbar)),
        std::unique_ptr<IQuickStartQuizWindow>(factory.createQmlQuickStartQuizSetup(&toolbar)),
    };
    EXPECT_NE(dynamic_cast<QuickStartQuizDialog *>(made[0]->quickStartWindow()), nullptr);
    EXPECT_NE(dynamic_cast<QMLQuickStartQuizSetup *>(made[1]->quickStartWindow()), nullptr);
    for (const auto &window : made) {
        QWidget *widget = window->quickStartWindow();
        EXPECT_TRUE(widget->isWindow());
        QSignalSpy cancelled(widget, SIGNAL(on_CancelClicked()));
        ASSERT_TRUE(cancelled.isValid());
        widget->show();
        QMetaObject::invokeMethod(widget, "handleCancelClicked");
        EXPECT_EQ(cancelled.count(), 1);
        EXPECT_FALSE(widget->isVisible());
        EXPECT_EQ(window->getNumberOfQuestions(), 0);
    }
}

} // namespace
