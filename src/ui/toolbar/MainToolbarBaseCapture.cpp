/*
 * Runs the toolbar's part of a screen capture. The entry points hand over to a sequence object,
 * which asks for what it needs through a host object that works on the toolbar's members. The
 * choice of screen or window exists twice, in toolbar members and in the capture source: it is
 * pushed before use and pulled back once the chooser or a reset has changed it.
 * createCaptureObjects has to run before the entry points, which use the sequence, source and
 * indicator without a check.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsVellCourseSession.h"
#include "capturecode/CaptureController.h"
#include "capturecode/ScreenCaptureIndicator.h"
#include "capturecode/ScreenFlash.h"
#include "capturecode/clsSelectCapture.h"
#include "data/clsQuestionResults.h"
#include "implementations/screenshot/IScreenshot.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarCaptureIndicator.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QScreen>

// Screen capture: the capture sequence's host, its objects and the choices
// and dialogs around a capture.

// What the capture sequence asks of the toolbar.
class MainToolbarBase::ShellCaptureHost : public IToolbarCaptureHost
{
public:
    // The host keeps a plain pointer and owns nothing: the toolbar creates it in
    // createCaptureObjects, deletes it in releaseCaptureObjects and has to outlive it.
    explicit ShellCaptureHost(MainToolbarBase *toolbar)
        : m_toolbar(toolbar)
    {
    }

    QWidget *captureWindow() override { return m_toolbar; }
    bool selectCaptureScreenFeatureFlag() override
    {
        // Without a main window the feature counts as off.
        return m_toolbar->m_mainWindow && m_toolbar->m_mainWindow->getSelectCaptureScreenFeatureFlag();
    }
    QPixmap captureApplicationWindow(quint32 windowId) override
    {
        MainWindow *mainWindow = m_toolbar->m_mainWindow;
        // A null pixmap stands for no main window or no controller, so the caller has to expect a
        // picture without content.
        if (!mainWindow || !mainWindow->m_captureController)
            return QPixmap();
        return mainWindow->m_captureController->captureImageByWindowId(windowId);
    }
    void captureKindChanged(bool isQuizzing) override
    {
        m_toolbar->m_isQuizzingCapture = isQuizzing;
        m_toolbar->m_isQuizzing = isQuizzing;
    }
    void hideWindowsBeforeCapture() override { m_toolbar->hideWindowsBeforeCapture(); }
    void showWindowsAfterCapture() override { m_toolbar->showWindowsAfterCapture(); }
    void updateFocusFrame() override { m_toolbar->updateFocusFrame(); }
    void addPollQuestion(const clsUPixmap &picture) override
    {
        // The common settings come from currentQuestionSettings, which leaves case sensitivity
        // out; it is added here, before the question is built and appended.
        CaptureQuestionSettings settings = m_toolbar->currentQuestionSettings();
        settings.shortAnswerCaseSensitive = m_toolbar->m_enableShortAnswerCaseSensitivity;
        m_toolbar->m_questions.append(ToolbarCaptureSequence::makePollQuestion(picture, settings));
    }
    void prepareQuizQuestions(bool setCurrentQuestionType) override
    {
        // Stays without a value when there is no session, which the callee can tell from a session
        // whose id is an empty string.
        std::optional<QString> activityId;
        if (m_toolbar->m_courseSession)
            activityId = m_toolbar->m_courseSession->activityId();
        // Left without a value unless the caller wants the toolbar's current question type applied
        // to the quiz questions.
        std::optional<int> type;
        if (setCurrentQuestionType)
            type = m_toolbar->m_pollQuestionType;
        m_toolbar->m_quizQuestionIndex =
            ToolbarCaptureSequence::prepareQuizQuestions(m_toolbar->m_quizQuestions, activityId, type);
    }
    void passQuestionListUpdate(bool isQuizzing) override
    {
        MainToolbarBase *t = m_toolbar;
        if (isQuizzing) {
            // A quiz capture concerns the quiz results window alone: with or without that window,
            // the call ends in this branch and the poll windows are not told.
            if (!t->m_quizResultsWindow) {
                qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                              << "results window not present";
                return;
            }
            qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                          << "passing list update to quiz results window:" << t->m_quizQuestions.size()
                                          << "vis:" << t->m_quizResultsVisible;
            // The window gets the address of the toolbar's own list, not a copy made here. Without
            // a session the quiz type passed is 1.
            t->m_quizResultsWindow->handleQuestionListUpdate(&t->m_quizQuestions,
                                                             t->m_courseSession ? t->m_courseSession->quizType() : 1);
            return;
        }
        if (!t->m_resultsWindow) {
            qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                          << "results window not present";
            return;
        }
        qCDebug(qxCategory).noquote() << "handlePostScreenCapture"
                                      << "passing list update to results window:" << t->m_questions.size()
                                      << "vis:" << t->m_resultsVisible;
        t->m_resultsWindow->handleQuestionListUpdate(&t->m_questions);
        // Reached only with a results window present, so the compare window is not updated on its
        // own.
        if (t->m_compareWindow)
            t->m_compareWindow->handleQuestionListUpdate(&t->m_questions);
    }
    void showScreenShotIndicatorDlg(const QPixmap &picture) override { m_toolbar->showScreenShotIndicatorDlg(picture); }
    void continuePollingByType() override { m_toolbar->handleContinuePollingByType(); }

private:
    MainToolbarBase *m_toolbar;
};

// Ends with the pointers it handled set to null, so a second call finds nothing left to delete.
void MainToolbarBase::releaseCaptureObjects()
{
    // The capture windows have no parent; the sequence and indicator go
    // before the host they call.
    for (QWidget *window : {static_cast<QWidget *>(m_selectCapture), static_cast<QWidget *>(m_screenFlashWindow),
                            static_cast<QWidget *>(d->screenCaptureIndicatorWindow)}) {
        // deleteLater leaves the deletion to the event loop, so a window whose signal is just
        // being handled is not destroyed under its own handler.
        if (window)
            window->deleteLater();
    }
    delete d->captureSequence;
    d->captureSequence = nullptr;
    delete d->captureIndicator;
    d->captureIndicator = nullptr;
    delete d->captureHost;
    d->captureHost = nullptr;
    m_selectCapture = nullptr;
    // These two are second pointers to the flash and indicator windows already scheduled above;
    // they are cleared, not deleted.
    m_screenFlash = m_screenCaptureIndicator = nullptr;
    m_screenFlashWindow = nullptr;
    d->screenCaptureIndicatorWindow = nullptr;
    delete m_pollScreenShotQueue;
    m_pollScreenShotQueue = nullptr;
    delete m_quizScreenShotQueue;
    m_quizScreenShotQueue = nullptr;
}

// The order is fixed by what each object is given: the windows come first, then the source built
// on the chooser, then the host, and last the sequence and the indicator that use them.
void MainToolbarBase::createCaptureObjects()
{
    m_selectCapture = new clsSelectCapture(this, m_screenshot, m_mainWindow);
    m_screenFlashWindow = new ScreenFlash();
    d->screenCaptureIndicatorWindow = new ScreenCaptureIndicator();
    m_screenFlash = m_screenFlashWindow;
    m_screenCaptureIndicator = d->screenCaptureIndicatorWindow;
    // The toolbar comes back when the chooser closes, whichever way.
    const auto comeBack = [this] {
        if (globalAccessibility)
            showAndRaiseTriggeredBySelectCaptureInAccessibilityMode();
        else
            show();
    };
    connect(m_selectCapture, &clsSelectCapture::on_closed, this, comeBack);
    connect(m_selectCapture, &QDialog::rejected, this, comeBack);

    // The function passed in takes the toolbar and its poll settings menu off the screen; comeBack
    // above is the way back.
    d->captureSource = std::make_unique<ToolbarCaptureSource>(m_selectCapture, m_actionList, m_mainWindow, [this] {
        hide();
        hidePollSettingsMenu();
    });
    // The sequence gets the source as a plain pointer, while the unique_ptr in d goes on owning
    // it.
    d->captureHost = new ShellCaptureHost(this);
    d->captureSequence =
        new ToolbarCaptureSequence(d->captureHost, m_screenshot, m_pollScreenShotQueue, d->captureSource.get(), this);
    d->captureIndicator = new ToolbarCaptureIndicator(this, d->screenCaptureIndicatorWindow, m_screenFlashWindow,
                                                      d->captureSource.get(), this);
    // Links the two halves of the indicator: show starts it, and the end of the flash continues
    // it.
    connect(d->captureIndicator, &ToolbarCaptureIndicator::flashDone, this,
            &MainToolbarBase::handleContinueShowScreenShotIndicatorDlg);
}

// A snapshot of the members at the time of the call; later changes to them do not reach a question
// already made from it.
CaptureQuestionSettings MainToolbarBase::currentQuestionSettings() const
{
    CaptureQuestionSettings settings;
    settings.number = m_currentQuestionNumber;
    settings.name = m_nextQuestionName;
    settings.anonymous = m_pollAnonymous;
    settings.confidence = m_pollConfidence;
    settings.type = m_pollQuestionType;
    return settings;
}

// ---- Screen capture

void MainToolbarBase::pushCaptureChoice()
{
    // The members can change between captures, for instance when handleUpdatedCourseSettings sets
    // the first two, so the source is brought up to date before each use that depends on them.
    d->captureSource->setAskAtPollStart(m_showScreenShotSelectionDialogPollStart);
    d->captureSource->setShowIndicator(m_showScreenCaptureIndicator);
    d->captureSource->setSelectedScreen(m_selectedCaptureScreen);
    d->captureSource->setSelectedWindowId(quint32(m_selectedCaptureWindowId));
}

void MainToolbarBase::pullCaptureChoice()
{
    // Has to follow whatever changes the choice inside the source. Otherwise the next push would
    // overwrite the new choice with the old members.
    m_showScreenShotSelectionDialogPollStart = d->captureSource->askAtPollStart();
    m_showScreenCaptureIndicator = d->captureSource->showIndicator();
    m_selectedCaptureScreen = d->captureSource->selectedScreen();
    m_selectedCaptureWindowId = d->captureSource->selectedWindowId();
}

clsUPixmap MainToolbarBase::dequeuePixmap()
{
    // Covers a missing queue only; what an empty queue gives is up to deQueue.
    if (!m_pollScreenShotQueue) {
        qCCritical(qxCategory).noquote() << "dequeuePixmap() with no screenshots";
        return clsUPixmap();
    }
    return m_pollScreenShotQueue->deQueue();
}

void MainToolbarBase::handleTriggerScreenCaptureWarning()
{
    // Only the attempt to take a picture matters here: the result is dropped when the method
    // returns.
    QPixmap discarded;
    if (m_screenshot)
        m_screenshot->takeScreenshot(this, discarded);
}

QString MainToolbarBase::captureCurrentScreen(bool isQuizzing)
{
    pushCaptureChoice();
    return d->captureSequence->start(isQuizzing);
}

// Unlike captureCurrentScreen, this step and the ones after it push no choice: the source works
// with what the last push or the chooser left in it.
void MainToolbarBase::handlePreScreenCapture(bool isQuizzing)
{
    d->captureSequence->preCapture(isQuizzing);
}

void MainToolbarBase::handleScreenCapture(bool isQuizzing)
{
    d->captureSequence->capture(isQuizzing);
}

void MainToolbarBase::handleScreenCaptureAgain()
{
    d->captureSequence->captureAgain();
}

void MainToolbarBase::handlePostScreenCapture(bool isQuizzing)
{
    d->captureSequence->postCapture(isQuizzing);
}

int MainToolbarBase::dumpCapturedScreens()
{
    return ToolbarCaptureSequence::dumpCapturedScreens(m_pollScreenShotQueue);
}

void MainToolbarBase::showScreenShotIndicatorDlg(QPixmap const &picture)
{
    pushCaptureChoice();
    // A missing main window counts as the feature flag being off.
    d->captureIndicator->show(picture, m_mainWindow && m_mainWindow->getV2ScreenCaptureFeatureFlag());
}

void MainToolbarBase::handleContinueShowScreenShotIndicatorDlg()
{
    // Pushed again because the members may have changed while the flash was running.
    pushCaptureChoice();
    d->captureIndicator->continueAfterFlash();
}

void MainToolbarBase::showScreenShotSelectionDlg()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Push, run, pull: the chooser opens with the toolbar's present choice, and the members take
    // over what it leaves behind.
    pushCaptureChoice();
    d->captureSource->runChooser();
    pullCaptureChoice();
}

bool MainToolbarBase::multipleOptionsAvailableForScreenShot()
{
    return d->captureSource->multipleOptionsAvailable();
}

bool MainToolbarBase::isSelectedAppWindowClosed()
{
    pushCaptureChoice();
    return d->captureSource->isSelectedWindowClosed();
}

void MainToolbarBase::resetScreenShotSelections()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // No push is needed, as the present choice is being thrown away. onSetCourseId comes here for
    // a new course, so the last course's window or screen is not captured again.
    d->captureSource->reset();
    pullCaptureChoice();
}

void MainToolbarBase::scaleScreenShotToMinimumWidth(QPixmap &picture)
{
    ToolbarCaptureSequence::scaleToMinimumWidth(picture, APP_SCREENSHOT_MIN_WIDTH);
}
