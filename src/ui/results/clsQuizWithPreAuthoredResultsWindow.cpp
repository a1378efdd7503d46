/*
 * Runs the quiz results window for pre-authored quizzes and manages its question images. The base
 * class does the list and grading work; the overrides here add log lines, drop results sharing and
 * supply another variant. An image run goes from the retrieve slots to m_imageDownloader and ends
 * in the window's own signal. A double-click looks its question up in m_questionList and opens the
 * image in the one m_questionImageWindow. That pointer must go back to null both when the image
 * window closes itself and when this window destroys it.
 */
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"

#include <QCheckBox>
#include <QSize>

#include "data/clsQuestionResults.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/results/clsResultsQuestionList.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/qxlog.h"

clsQuizWithPreAuthoredResultsWindow::Variant clsQuizWithPreAuthoredResultsWindow::preAuthoredVariant()
{
    // Starts from the classic settings, so a Variant field not named below keeps its classic
    // value.
    Variant variant = classicVariant();
    variant.className = "clsQuizWithPreAuthoredResultsWindow";
    variant.secondGeneration = true;
    variant.kind = 1;
    variant.placesShareRow = false;
    variant.labelShowsQuestionTotal = false;
    variant.listFollowsQuizType = true;
    variant.sizeHint =
        QSize(clsResultsWindow::RESULTS_WINDOW_DEFAULT_WIDTH, clsResultsWindow::RESULTS_WINDOW_DEFAULT_HEIGHT);
    return variant;
}

clsQuizWithPreAuthoredResultsWindow::clsQuizWithPreAuthoredResultsWindow(QWidget *parent, int instance,
                                                                         clsResultsCompare *compare)
    : clsQuizResultsWindow(parent, instance, compare, preAuthoredVariant())
{
    // The base constructor has finished by now, so virtual calls made by build() reach this
    // class's overrides. m_imageDownloader is still null at this point, and the image retrieval
    // slots below use it without a test.
    build();
    m_imageDownloader = new clsQuestionImageDownloader(this, this);
    m_imageDownloader->setRunUserAgentCarriesVersion(true);
    m_imageDownloader->setRunFollowsListSize(true);
    // Signal to signal: a listener of the window hears the end of a run without knowing the
    // downloader.
    connect(m_imageDownloader, &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession, this,
            &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);
    connect(m_questionListView, &clsVellQuestionListView::on_currentSelectionDoubleClicked, this,
            &clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionDoubleClicked);
    // The box belongs to no layout; left visible it would sit under the mini
    // toolbar and could still take the keyboard focus.
    m_shareCheckBox->hide();
}

clsQuizWithPreAuthoredResultsWindow::~clsQuizWithPreAuthoredResultsWindow()
{
    // Disconnects the image window first, so no on_closed reaches a window that is being taken
    // down.
    handleDestroyQuestionImageWindow();
    // Its replies must not reach this window while it is half destroyed.
    delete m_imageDownloader;
    m_imageDownloader = nullptr;
}

// False although the variant sets secondGeneration: the flag is for the panes, while this answer
// keeps the window apart from clsQuizV2ResultsWindow.
bool clsQuizWithPreAuthoredResultsWindow::isQuizV2ResultsWindow()
{
    return false;
}

bool clsQuizWithPreAuthoredResultsWindow::isPreAuthoredResultsWindow()
{
    return true;
}

// The slot is virtual, so the base's turnOffQuizShareIfOn() ends up here too: it may untick the
// box, but no request goes out.
void clsQuizWithPreAuthoredResultsWindow::handleQuizShare(bool isShare)
{
    Q_UNUSED(isShare);
}

// ---- Question list

void clsQuizWithPreAuthoredResultsWindow::handleQuestionListUpdate(QList<clsQuestionResults *> *questionList,
                                                                   int quizType)
{
    const int length = questionList ? int(questionList->size()) : 0;
    for (int i = 0; i < length; ++i) {
        const clsQuestionResults *question = questionList->at(i);
        qCDebug(qxCategory).noquote() << QStringLiteral("debugQuestionResults->getQuestionType()=%1, quizType=%2")
                                             .arg(question ? question->getQuestionType() : -1)
                                             .arg(quizType);
    }
    // The loop above only logs, with -1 for a null entry; the base gets the list unchanged, null
    // included.
    clsQuizResultsWindow::handleQuestionListUpdate(questionList, quizType);
}

void clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate)
{
    if (const clsQuestionResults *question = questionAtNumber(newQuestionNumber))
        qCDebug(qxCategory) << "questionData->getQuestionType()=" << question->getQuestionType();
    clsQuizResultsWindow::handleQuestionSelectionChanged(newQuestionNumber, bForceUpdate);
}

clsQuestionResults *clsQuizWithPreAuthoredResultsWindow::questionAtNumber(int questionNumber) const
{
    return clsResultsQuestionList::atNumber(m_questionList, questionNumber);
}

// ---- Question images

void clsQuizWithPreAuthoredResultsWindow::setQuestionList(QList<clsQuestionResults *> *questionList)
{
    // Only the pointer is kept, so the list has to stay alive for as long as questionAtNumber()
    // may read it. The download index restarts with it, because an index into the old list means
    // nothing in the new one.
    m_questionList = questionList;
    m_imageDownloadIndex = 0;
    qCDebug(qxCategory) << "setQuestionList" << (questionList ? int(questionList->size()) : 0) << m_imageDownloadIndex;
}

clsVellQuestionListView *clsQuizWithPreAuthoredResultsWindow::getQuestionListView() const
{
    return m_questionListView;
}

void clsQuizWithPreAuthoredResultsWindow::setImageVersionSource(clsQuestionImageDownloader::VersionSource source)
{
    m_imageDownloader->setVersionSource(std::move(source));
}

void clsQuizWithPreAuthoredResultsWindow::handleStartRetrieveQuestionImagesForPreAuthoredQuiz(
    QList<clsQuestionResults *> *questionList)
{
    qCDebug(qxCategory) << "handleStartRetrieveQuestionImagesForPreAuthoredQuiz"
                        << (questionList ? int(questionList->size()) : 0);
    m_imageDownloader->handleStartRetrieveQuestionImagesForResumedClass(questionList);
}

void clsQuizWithPreAuthoredResultsWindow::handleContinueRetrieveQuestionImagesForPreAuthoredQuiz()
{
    qCDebug(qxCategory) << "handleContinueRetrieveQuestionImagesForPreAuthoredQuiz"
                        << (m_questionList ? int(m_questionList->size()) : 0) << m_imageDownloader->resumedImageIndex();
    // Without a run nothing is left to fetch: the end signal comes at once.
    m_imageDownloader->handleContinueRetrieveQuestionImagesForResumedClass();
}

void clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionClicked(int newQuestionNumber)
{
    qCDebug(qxCategory) << "handleQuestionSelectionClicked" << m_instance << newQuestionNumber;
    // A single click only brings an open image window to the front; it neither opens one nor
    // changes the image on show.
    if (questionAtNumber(newQuestionNumber) && m_questionImageWindow)
        m_questionImageWindow->raise();
}

void clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionDoubleClicked(int newQuestionNumber)
{
    qCDebug(qxCategory) << "handleQuestionSelectionDoubleClicked"
                        << "instance:" << m_instance << newQuestionNumber;
    clsQuestionResults *question = questionAtNumber(newQuestionNumber);
    if (!question || question->m_image.isNull())
        return;
    if (m_instance != 0) {
        qCWarning(qxCategory) << "handleQuestionSelectionDoubleClicked"
                              << "Should not get here!";
        return;
    }
    // One image window serves the whole list: double-clicking question 2 and then question 5
    // leaves a single window, now given question 5.
    if (m_questionImageWindow) {
        m_questionImageWindow->handleShowQuestionImage(newQuestionNumber, question);
        return;
    }
    m_questionImageWindow = new clsQuestionImageWindow(newQuestionNumber, question, nullptr, this, true);
    connect(m_questionImageWindow, &clsQuestionImageWindow::on_closed, this,
            &clsQuizWithPreAuthoredResultsWindow::handleQuestionImageWindowClosed);
    m_questionImageWindow->show();
}

void clsQuizWithPreAuthoredResultsWindow::handleQuestionImageWindowClosed()
{
    if (!m_questionImageWindow)
        return;
    qCDebug(qxCategory) << "handleQuestionImageWindowClosed";
    m_questionImageWindow->disconnect(this);
    // This slot runs inside a signal of the image window, so deleting it at once would destroy the
    // sender in the middle of its own call.
    m_questionImageWindow->deleteLater();
    m_questionImageWindow = nullptr;
}

void clsQuizWithPreAuthoredResultsWindow::handleDestroyQuestionImageWindow()
{
    if (!m_questionImageWindow)
        return;
    qCDebug(qxCategory) << "handleDestroyQuestionImageWindow";
    // Must come before close(): an on_closed sent from there would run
    // handleQuestionImageWindowClosed(), which nulls the pointer that the next lines still use.
    m_questionImageWindow->disconnect(this);
    m_questionImageWindow->close();
    m_questionImageWindow->deleteLater();
    m_questionImageWindow = nullptr;
}
