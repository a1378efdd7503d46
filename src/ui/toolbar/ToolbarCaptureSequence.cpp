/*
 * Runs one capture at a time, from start() through preCapture(), capture() and finish() to
 * postCapture(), which frees the object for the next one. A poll crosses the event loop between
 * these steps: a timer leads to hiding the windows, a second one to the grab, and the grab's
 * answer or a single retry to the hand-over. A quiz goes through in one synchronous call and takes
 * no picture. m_captureId ties the steps together: it is made in start(), stamped on the picture
 * in handOver() and cleared in postCapture(), so the hand-over has to come before finish().
 */
#include "ui/toolbar/ToolbarCaptureSequence.h"

#include "data/clsQuestionResults.h"
#include "implementations/screenshot/IScreenshot.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "util/NoLinkFile.h"
#include "util/VellDebugOutput.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/clsUuid.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QApplication>
#include <QDir>
#include <QMutexLocker>
#include <QScreen>
#include <QTimer>
#include <QWidget>

ToolbarCaptureSequence::ToolbarCaptureSequence(IToolbarCaptureHost *host, IScreenshot *screenshot,
                                               clsScreenShotQueue *queue, ToolbarCaptureSource *source, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_screenshot(screenshot)
    , m_queue(queue)
    , m_source(source)
{
}

QString ToolbarCaptureSequence::start(bool isQuizzing)
{
    // Refusing leaves m_captureId alone, so the capture under way still tags its picture with the
    // id its caller was given.
    if (m_inProgress) {
        qCWarning(qxCategory).noquote() << "captureCurrentScreen: a capture is already in progress, request refused";
        return QString();
    }
    m_inProgress = true;
    m_captureId = clsUuid::createUuid();
    if (isQuizzing)
        preCapture(true);
    else
        QTimer::singleShot(0, this, [this] { preCapture(false); });
    // A poll has only been scheduled here, so its id is still set. A quiz has already passed
    // through postCapture(), which cleared the id.
    return m_captureId;
}

void ToolbarCaptureSequence::preCapture(bool isQuizzing)
{
    if (isQuizzing) {
        capture(true);
        return;
    }
    // Everything is hidden before the timer below starts, so the whole delay passes with the
    // windows already gone from view.
    if (QWidget *window = m_host->captureWindow())
        window->hide();
    m_host->hideWindowsBeforeCapture();
    if (VellDebugOutput::g_raiseDesktopForScreenCapture) {
        if (QWidget *active = QApplication::activeWindow())
            active->raise();
    }
    // takeJustShown() also clears the flag, so the chooser's own delay applies to one capture and
    // the following ones use the ordinary delay.
    const bool afterChooser = m_source && m_source->takeJustShown();
    const int delayMs = afterChooser ? VellDebugOutput::g_preScreenCaptureDelayForScreenSelectionMS
                                     : VellDebugOutput::g_preScreenCaptureDelayMS;
    QTimer::singleShot(delayMs, this, [this] { capture(false); });
}

// Calls then either before returning (window capture, or no screenshot object) or later from the
// background grab, so callers must put all follow-up work inside it. The picture is passed by
// non-const reference because handOver() writes the id into it.
void ToolbarCaptureSequence::grab(const std::function<void(bool ok, clsUPixmap &picture)> &then)
{
    const bool choosable = m_host->selectCaptureScreenFeatureFlag() && m_source;
    QScreen *screen = choosable ? m_source->selectedScreen() : nullptr;
    // A chosen screen wins over a chosen window. The window id counts only when no screen is held,
    // and 0 means no window was chosen.
    if (!screen && choosable && m_source->selectedWindowId() != 0) {
        clsUPixmap picture = m_host->captureApplicationWindow(m_source->selectedWindowId());
        scaleToMinimumWidth(picture);
        then(!picture.isNull(), picture);
        return;
    }
    // Only the screen route needs m_screenshot; a window capture has already returned above. The
    // failure takes the same path as a failed grab, so capture() retries it once.
    if (!m_screenshot) {
        clsUPixmap none;
        then(false, none);
        return;
    }
    // The screen comes back later, through this object's queue: the steps
    // after it wait, the toolbar hidden, while the GUI thread goes on.
    m_screenshot->grabInBackground(screen, screen ? nullptr : m_host->captureWindow(), this,
                                   [then](bool ok, const QPixmap &grabbed) {
                                       // The grab delivers a plain QPixmap, while the later steps
                                       // need a clsUPixmap, which has room for the capture id.
                                       clsUPixmap picture(grabbed);
                                       then(ok, picture);
                                   });
}

void ToolbarCaptureSequence::capture(bool isQuizzing)
{
    // Kept in a member because captureAgain() is started by a timer without arguments and must
    // know which kind of capture it repeats.
    m_isQuizzingCapture = isQuizzing;
    m_host->captureKindChanged(isQuizzing);
    if (isQuizzing) {
        qCDebug(qxCategory).noquote() << "handleScreenCapture";
        m_host->prepareQuizQuestions(false);
        finish(clsUPixmap(), true);
        return;
    }
    grab([this](bool ok, clsUPixmap &grabbed) {
        if (!ok) {
            // The toolbar stays hidden and the capture open until the retry.
            QTimer::singleShot(m_retryDelayMs, this, &ToolbarCaptureSequence::captureAgain);
            return;
        }
        // The id is stamped and the question recorded while m_captureId is still set; finish()
        // clears it.
        handOver(grabbed);
        finish(grabbed, false);
    });
}

// Ends the capture whatever the outcome: there is no further timer, so a second failure still
// brings the toolbar back and clears m_inProgress.
void ToolbarCaptureSequence::captureAgain()
{
    if (m_isQuizzingCapture) {
        m_host->prepareQuizQuestions(true);
        finish(clsUPixmap(), true);
        return;
    }
    // The last attempt: only the picture decides.
    grab([this](bool, clsUPixmap &grabbed) {
        handOver(grabbed);
        finish(grabbed, false);
    });
}

// With a null picture nothing is queued and no question is recorded, yet the caller still runs
// finish(), so the windows return. Without a queue the question is recorded all the same.
void ToolbarCaptureSequence::handOver(clsUPixmap &picture)
{
    if (picture.isNull()) {
        qCCritical(qxCategory).noquote() << "captureCurrentScreen: grabWindow returned NULL";
        return;
    }
    qCDebug(qxCategory).noquote() << "got screenshot:" << picture.size() << "uuid:" << m_captureId << picture.depth()
                                  << picture.logicalDpiX() << picture.physicalDpiX() << picture.widthMM();
    // Tagged before queuing and before addPollQuestion(), so that both receive the picture with
    // the id start() returned.
    picture.m_id = m_captureId;
    if (m_queue) {
        // At most one capture waits: an image the worker has not taken yet
        // gives way to the latest one.
        m_queue->clearQueue();
        m_queue->enQueue(picture);
    }
    m_host->addPollQuestion(picture);
}

// The windows are restored first, so the indicator and the continued poll meet a visible toolbar
// and a sequence that is no longer in progress. A quiz ends after postCapture().
void ToolbarCaptureSequence::finish(const QPixmap &picture, bool isQuizzing)
{
    postCapture(isQuizzing);
    if (isQuizzing)
        return;
    if (m_host->selectCaptureScreenFeatureFlag())
        m_host->showScreenShotIndicatorDlg(picture);
    m_host->continuePollingByType();
}

void ToolbarCaptureSequence::postCapture(bool isQuizzing)
{
    if (!isQuizzing) {
        QWidget *window = m_host->captureWindow();
        if (window)
            window->show();
        m_host->showWindowsAfterCapture();
        // The focus frame is updated on a later turn of the event loop, after the activation has
        // been requested, not inside this call.
        if (globalAccessibility && window) {
            window->activateWindow();
            QTimer::singleShot(0, this, [this] { m_host->updateFocusFrame(); });
        }
    }
    // Cleared before the host is called, so a start() made from within passQuestionListUpdate()
    // would be accepted.
    m_captureId.clear();
    m_inProgress = false;
    m_host->passQuestionListUpdate(isQuizzing);
}

// Only ever enlarges, in place: with a minimum of 750, a 500x400 picture becomes 750x600, while
// one 750 or wider stays untouched. A null picture is left null, which grab() then reports as a
// failure.
void ToolbarCaptureSequence::scaleToMinimumWidth(QPixmap &picture, int minWidth)
{
    if (picture.isNull() || picture.width() >= minWidth)
        return;
    picture = picture.scaledToWidth(minWidth, Qt::SmoothTransformation);
}

// The caller receives a question without a parent and has to see to its deletion. When
// shortAnswerCaseSensitive is unset, the question keeps the case sensitivity it was constructed
// with.
clsQuestionResults *ToolbarCaptureSequence::makePollQuestion(const clsUPixmap &picture,
                                                             const CaptureQuestionSettings &settings)
{
    auto *question = new clsQuestionResults(picture, settings.number, false, settings.name, nullptr);
    question->m_isAnonymous = settings.anonymous;
    question->m_isConfidenceRatingEnabled = settings.confidence;
    question->m_questionType = settings.type;
    question->setQuestionState(clsQuestionResults::STATE_RUNNING);
    if (settings.shortAnswerCaseSensitive)
        question->m_shortAnswerCaseSensitivity =
            *settings.shortAnswerCaseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    return question;
}

// An unset activityId or questionType leaves that field of each question as it was, whereas the
// anonymous and confidence flags are always switched off. Three questions return 4, an empty list
// returns 1.
int ToolbarCaptureSequence::prepareQuizQuestions(const QList<clsQuestionResults *> &questions,
                                                 const std::optional<QString> &activityId,
                                                 const std::optional<int> &questionType)
{
    qCDebug(qxCategory).noquote() << "handleScreenCapture"
                                  << "m_quizQuestions.size()=" << questions.size();
    int index = 1;
    for (clsQuestionResults *question : questions) {
        if (activityId)
            question->m_activityId = *activityId;
        question->m_isAnonymous = false;
        question->m_isConfidenceRatingEnabled = false;
        if (questionType)
            question->m_questionType = *questionType;
        question->setQuestionState(clsQuestionResults::STATE_RUNNING);
        ++index;
    }
    return index;
}

int ToolbarCaptureSequence::dumpCapturedScreens(clsScreenShotQueue *queue, const QDateTime &now, const QString &folder)
{
    const QString baseName = QStringLiteral("capture-") + now.toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // The worker threads take from the queue too: look at it under its lock.
    const auto queueEmpty = [queue] {
        QMutexLocker lock(&queue->m_mutex);
        return queue->m_queue.isEmpty();
    };
    // The null test must come first, because queueEmpty() dereferences the queue. The lambda holds
    // the lock only for the look itself, so it is free again when deQueue() is called.
    if (!queue || queueEmpty()) {
        qCWarning(qxCategory).noquote() << "No screens captured";
        return 0;
    }
    const QDir dir(folder.isEmpty() ? QDir::currentPath() : folder);
    int saved = 0;
    while (!queueEmpty()) {
        const clsUPixmap picture = queue->deQueue();
        if (picture.isNull()) {
            qCWarning(qxCategory).noquote() << "Invalid image #" << saved;
            continue;
        }
        qCDebug(qxCategory).noquote() << "Saving" << picture.m_id;
        // The number follows the files written, not the images taken: if the second of three
        // images is null or cannot be saved, the third gets -002, and the numbering has no gaps.
        const QString name = baseName + QString::asprintf("-%03d.png", saved + 1);
        if (NoLinkFile::savePicture(picture, dir.filePath(name), "PNG"))
            ++saved;
        else
            qCWarning(qxCategory).noquote() << "Failed to save";
    }
    return saved;
}
