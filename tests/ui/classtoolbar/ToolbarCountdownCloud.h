#pragma once
// A toolbar's poll and quiz countdown against the loopback cloud, for the
// suites of both floating toolbars: the real toolbar started on a course
// whose poll timer the cloud's course information sets, polls begun from its
// buttons, its poll settings menu clicked as the instructor clicks it, and
// the time read off the toolbar's countdown label as the instructor reads it.
//
// The toolbar type is made with the screenshot and exposes, besides what
// ClassToolbarCloudStart needs:
// activityMainButton, m_actionButtons, m_settingsMenu, m_pollCountdownWidget,
// m_quizCountdownWidget, m_displayMode, m_questions, m_pollStartConfirmed,
// MENU_REOPEN_GUARD_MS and shownResumePrompt() (its class-resume prompt).

#include "ClassToolbarCloudStart.h"

#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "implementations/screenshot/IScreenshot.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/VellDebugOutput.h"

#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudCourse.h"
#include "support/testcloud/TestCloudMeeting.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>
#include <QTextDocumentFragment>

#include <functional>
#include <memory>
#include <string>

// Grabs a small plain picture: the poll's screenshot.
class CountdownScreenshots : public IScreenshot
{
public:
    bool takeScreenshot(QWidget *, QPixmap &picture) override
    {
        picture = QPixmap(320, 200);
        picture.fill(Qt::darkGreen);
        return true;
    }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *, QPixmap &picture) override { return takeScreenshot(nullptr, picture); }
};

template <class Toolbar>
class ToolbarCountdownCloud : public ClassToolbarCloudStart<Toolbar>
{
protected:
    using Base = ClassToolbarCloudStart<Toolbar>;
    using Base::course;
    using Base::courseId;
    using Base::meetings;
    using Base::rig;
    using Base::toolbar;

    // The courses' countdown: a few seconds, so a poll runs out soon.
    static constexpr int kCountdownSeconds = 5;
    // Long enough for a poll that does not stop itself to have shown that it
    // counts on past the course's countdown.
    static constexpr int kRunOutWaitMs = 60000;

    // The course's information as the suite's toolbar starts it; the timer
    // set through withPollTimer.
    virtual std::string courseInformation() const = 0;

    void SetUp() override
    {
        m_savedCaptureDelay = VellDebugOutput::g_preScreenCaptureDelayMS;
        VellDebugOutput::g_preScreenCaptureDelayMS = 0;
        this->screenshot = &screenshots;
        Base::SetUp();
        if (this->HasFatalFailure())
            return;
        rig.base.activities.install(rig.base.cloud.router(), rig.base.cloud.auth(), meetings);
        // The feature flags reaching a new toolbar build its widgets.
        toolbar->handleUpdateButtonImageFeatureFlagChanged(true);
    }

    void TearDown() override
    {
        Base::TearDown();
        VellDebugOutput::g_preScreenCaptureDelayMS = m_savedCaptureDelay;
    }

    // The course's poll timer in the cloud, then the course start as the
    // main window runs it: the course's configuration fetched, then the
    // class started. False without the configuration.
    bool startCourse(const std::string &timerType)
    {
        course.setCourseInformation(
            courseId(), testcloud::TestCloudCourse::withPollTimer(courseInformation(), timerType, kCountdownSeconds));
        QSignalSpy fetched(rig.classInfo.get(), &clsVellClassInfo::on_receivedSettingsPriorClass);
        if (!rig.classInfo->handleRequestCourseConfigurations(rig.base.courseId)
            || !waitUntil([&] { return fetched.count() > 0; })) {
            ADD_FAILURE() << "the course's configuration was not fetched";
            return false;
        }
        Base::startClass();
        return true;
    }

    // The course started, and its class session with a meeting.
    bool startClass(const std::string &timerType) { return startCourse(timerType) && waitForSession(); }

    // The class start while a class of the course runs a poll in the cloud,
    // answered with Resume: the cloud's id of the running question once the
    // toolbar runs it again, empty on failure.
    std::string resumeClassRunningAPoll(const std::string &timerType)
    {
        meetings.startMeeting(courseId());
        testcloud::TestCloudActivities::Activity activity;
        activity.courseId = courseId();
        activity.started = "2024-01-01T10:00:00.000Z";
        const std::string activityId = rig.base.activities.addActivity(activity);
        testcloud::TestCloudActivities::Question question;
        question.activityId = activityId;
        question.questionNumber = 1;
        const std::string questionId = rig.base.activities.addQuestion(question);
        testcloud::TestCloudMeeting::Activity running;
        running.activityId = activityId;
        running.questionsJson =
            R"([{"questionId":")" + questionId + R"(","name":"Question 1","answerType":"SINGLE_ANSWER"}])";
        meetings.setRunningActivity(courseId(), running);

        if (!startCourse(timerType))
            return {};
        if (!waitUntil([&] { return toolbar->shownResumePrompt() && toolbar->shownResumePrompt()->isVisible(); })) {
            ADD_FAILURE() << "no resume prompt";
            return {};
        }
        auto *resume = toolbar->shownResumePrompt()->template findChild<QPushButton *>(QStringLiteral("btnResume"));
        if (!resume) {
            ADD_FAILURE() << "the resume prompt has no Resume button";
            return {};
        }
        resume->click();
        if (!waitUntil([&] {
                return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLACT && !toolbar->m_questions.isEmpty()
                       && toolbar->m_questions.last()->m_questionUuid == QString::fromStdString(questionId);
            })) {
            ADD_FAILURE() << "the running poll did not come back";
            return {};
        }
        return questionId;
    }

    bool waitForSession()
    {
        if (!waitUntil([&] { return this->classShown(); }))
            return false;
        toolbar->m_courseSession->setHeartbeatInterval(600000);
        toolbar->m_courseSession->setVoteCollectionPassInterval(50);
        return true;
    }

    bool clickAction(const QString &key)
    {
        clsSvgActionButton *button = toolbar->m_actionButtons.value(key, nullptr);
        EXPECT_TRUE(button && button->isEnabled()) << key.toStdString() << " cannot be clicked";
        if (!button || !button->isEnabled())
            return false;
        button->click();
        return true;
    }

    // The polling main button, then the poll settings menu's button: the
    // menu on screen.
    bool openPollSettingsMenu()
    {
        clsMainToolbarSvgButton *polling = toolbar->activityMainButton(true);
        EXPECT_TRUE(polling);
        if (!polling)
            return false;
        polling->click();
        if (!waitUntil([&] { return toolbar->m_displayMode == IMainToolbarWindow::MODE_POLLING; }))
            return false;
        return clickPollSettingsMenuButton();
    }

    // The poll settings menu's button in the poll-ready row: the menu on
    // screen. The click comes once the menu's own guard against the click
    // that just closed it has passed, as a person's would.
    bool clickPollSettingsMenuButton()
    {
        clsVellCustomSettingsList *menu = toolbar->m_settingsMenu;
        if (!menu || !waitUntil([&] { return menu->getElapsedSinceLastStateChange() > Toolbar::MENU_REOPEN_GUARD_MS; })
            || !clickAction(QStringLiteral("POLLING.menu")))
            return false;
        return waitUntil([&] { return menu->isVisible(); });
    }

    // A click on the menu's "Timer Count" row; its value after the click.
    QString clickTimerCountRow()
    {
        clsVellCustomSettingsList *menu = toolbar->m_settingsMenu;
        for (int row = 0; menu && row < menu->menuItemCount(); ++row) {
            if (menu->menuItemLabel(row) != QLatin1String("Timer Count"))
                continue;
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->menuItemRect(row).center());
            return menu->menuItemValue(row);
        }
        ADD_FAILURE() << "the poll settings menu has no Timer Count row";
        return {};
    }

    // From the main row: the polling button and the start button; the
    // cloud's id of the question once the cloud confirmed it, empty on failure.
    std::string startPoll()
    {
        if (toolbar->m_displayMode != IMainToolbarWindow::MODE_POLLING) {
            clsMainToolbarSvgButton *polling = toolbar->activityMainButton(true);
            if (!polling) {
                ADD_FAILURE() << "no polling button";
                return {};
            }
            polling->click();
        }
        // After a poll the start button comes back with the cloud's
        // confirmation of its stop.
        const std::size_t before = toolbar->m_questions.size();
        waitUntil([&] {
            const clsSvgActionButton *start = toolbar->m_actionButtons.value(QStringLiteral("POLLING.start"), nullptr);
            return start && start->isEnabled();
        });
        if (!clickAction(QStringLiteral("POLLING.start")))
            return {};
        if (!waitUntil([&] {
                return toolbar->m_pollStartConfirmed && std::size_t(toolbar->m_questions.size()) > before
                       && !toolbar->m_questions.last()->m_questionUuid.isEmpty();
            })) {
            ADD_FAILURE() << "the poll start was not confirmed";
            return {};
        }
        return toolbar->m_questions.last()->m_questionUuid.toStdString();
    }

    // The label's time as the instructor reads it.
    static QString shownTime(const clsVellCountdownWidget *countdown)
    {
        return countdown ? QTextDocumentFragment::fromHtml(countdown->text()).toPlainText().trimmed() : QString();
    }

    // The times the label shows, each change once, until `done` holds or
    // the time runs out; whether `done` held.
    static bool watchTimes(const clsVellCountdownWidget *countdown, QStringList &times,
                           const std::function<bool()> &done, int timeoutMs = kRunOutWaitMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (!deadline.hasExpired()) {
            const QString shown = shownTime(countdown);
            if (times.isEmpty() || times.last() != shown)
                times << shown;
            if (done())
                return true;
            QTest::qWait(20);
        }
        return false;
    }

    // The "mm:ss" times among what the label showed, in seconds.
    static QList<int> secondsShown(const QStringList &times)
    {
        QList<int> seconds;
        for (const QString &time : times) {
            const QStringList parts = time.split(QLatin1Char(':'));
            bool minutesOk = false, secondsOk = false;
            const int minutes = parts.size() == 2 ? parts.at(0).toInt(&minutesOk) : 0;
            const int secs = parts.size() == 2 ? parts.at(1).toInt(&secondsOk) : 0;
            if (minutesOk && secondsOk)
                seconds << minutes * 60 + secs;
        }
        return seconds;
    }

    // Whether the label counted down from the course's countdown: below it
    // from the first time shown, each time below the one before, more than
    // one time.
    static bool countedDown(const QStringList &times)
    {
        const QList<int> seconds = secondsShown(times);
        if (seconds.size() < 2 || seconds.first() > kCountdownSeconds)
            return false;
        for (int i = 1; i < seconds.size(); ++i) {
            if (seconds.at(i) >= seconds.at(i - 1))
                return false;
        }
        return true;
    }

    // The running poll's label until the poll ended in the cloud, or until
    // it counted on past the course's countdown.
    QStringList watchPoll(const std::string &questionId)
    {
        QStringList times;
        watchTimes(toolbar->m_pollCountdownWidget, times, [&] {
            const QList<int> seconds = secondsShown(times);
            return questionEnded(questionId) || (!seconds.isEmpty() && seconds.last() > kCountdownSeconds + 1);
        });
        return times;
    }

    // The running poll counts down from the course's seconds and ends itself
    // in the cloud at 0, once.
    void expectPollRunsOut(const std::string &questionId)
    {
        const QStringList times = watchPoll(questionId);
        const std::string shown = times.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(countedDown(times)) << "the label showed " << shown;
        EXPECT_TRUE(questionEnded(questionId)) << "the poll did not end itself; the label showed " << shown;
        const auto question = rig.base.activities.question(questionId);
        EXPECT_TRUE(question && question->endRequests == 1) << "the poll was not stopped once";
    }

    bool questionEnded(const std::string &questionId)
    {
        const auto question = rig.base.activities.question(questionId);
        return question && question->ended;
    }

    CountdownScreenshots screenshots;

private:
    int m_savedCaptureDelay = 0;
};
