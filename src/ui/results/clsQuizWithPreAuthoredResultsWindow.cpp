#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"

#include <QCheckBox>
#include <QSize>

#include "data/clsQuestionResults.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/qxlog.h"

clsQuizWithPreAuthoredResultsWindow::Variant clsQuizWithPreAuthoredResultsWindow::preAuthoredVariant()
{
    Variant variant = classicVariant();
    variant.className = "clsQuizWithPreAuthoredResultsWindow";
    variant.secondGeneration = true;
    variant.kind = 1;
    variant.placesShareRow = false;
    variant.labelShowsQuestionTotal = false;
    variant.sizeHint =
        QSize(clsResultsWindow::RESULTS_WINDOW_DEFAULT_WIDTH, clsResultsWindow::RESULTS_WINDOW_DEFAULT_HEIGHT);
    return variant;
}

clsQuizWithPreAuthoredResultsWindow::clsQuizWithPreAuthoredResultsWindow(QWidget *parent, int instance,
                                                                         clsResultsCompare *compare)
    : clsQuizResultsWindow(parent, instance, compare, preAuthoredVariant())
    , m_imageVersionSource(&clsQuestionImageDownloader::versionFromMainWindow)
{
    build();
    connect(m_questionListView, &clsVellQuestionListView::on_currentSelectionDoubleClicked, this,
            &clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionDoubleClicked);
    // The box belongs to no layout; left visible it would sit under the mini
    // toolbar and could still take the keyboard focus.
    m_shareCheckBox->hide();
}

clsQuizWithPreAuthoredResultsWindow::~clsQuizWithPreAuthoredResultsWindow()
{
    handleDestroyQuestionImageWindow();
    delete m_imageDownloader;
    m_imageDownloader = nullptr;
}

bool clsQuizWithPreAuthoredResultsWindow::isQuizV2ResultsWindow()
{
    return false;
}

bool clsQuizWithPreAuthoredResultsWindow::isPreAuthoredResultsWindow()
{
    return true;
}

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
    const int selected = m_questionListView->selectedIndex();
    const bool followsNewQuestion = selected != -1 && length == selected + 2 && m_instance == 0;

    clsQuizResultsWindow::handleQuestionListUpdate(questionList, quizType);

    // The classic window lays its rows out compact; a pre-created quiz shows
    // thumbnails, and a selection that followed a new question stays in view
    // in that layout.
    if (quizType != 0) {
        m_questionListView->setQuestionDataList(m_questionList, quizType);
        if (followsNewQuestion)
            m_questionListView->makeItemVisible(m_questionListView->selectedIndex());
    }
}

void clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate)
{
    if (const clsQuestionResults *question = questionAtNumber(newQuestionNumber))
        qCDebug(qxCategory) << "questionData->getQuestionType()=" << question->getQuestionType();
    clsQuizResultsWindow::handleQuestionSelectionChanged(newQuestionNumber, bForceUpdate);
}

clsQuestionResults *clsQuizWithPreAuthoredResultsWindow::questionAtNumber(int questionNumber) const
{
    if (!m_questionList || questionNumber < 1 || questionNumber > m_questionList->size())
        return nullptr;
    return m_questionList->at(questionNumber - 1);
}

// ---- Question images

void clsQuizWithPreAuthoredResultsWindow::setQuestionList(QList<clsQuestionResults *> *questionList)
{
    m_questionList = questionList;
    m_imageDownloadIndex = 0;
    qCDebug(qxCategory) << "setQuestionList" << (questionList ? int(questionList->size()) : 0)
                        << m_imageDownloadIndex;
}

clsVellQuestionListView *clsQuizWithPreAuthoredResultsWindow::getQuestionListView() const
{
    return m_questionListView;
}

void clsQuizWithPreAuthoredResultsWindow::setImageVersionSource(clsQuestionImageDownloader::VersionSource source)
{
    m_imageVersionSource = std::move(source);
}

void clsQuizWithPreAuthoredResultsWindow::handleStartRetrieveQuestionImagesForPreAuthoredQuiz(
    QList<clsQuestionResults *> *questionList)
{
    qCDebug(qxCategory) << "handleStartRetrieveQuestionImagesForPreAuthoredQuiz"
                        << (questionList ? int(questionList->size()) : 0);
    // A reply of an earlier run still on the way goes with its downloader, so
    // it can neither land on the new list nor move the new run along.
    delete m_imageDownloader;
    m_imageDownloader = new clsQuestionImageDownloader(this, this, m_imageVersionSource);
    m_imageDownloader->setRunUserAgentCarriesVersion(true);
    connect(m_imageDownloader, &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession, this,
            &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);
    m_imageDownloader->handleStartRetrieveQuestionImagesForResumedClass(questionList);
}

void clsQuizWithPreAuthoredResultsWindow::handleContinueRetrieveQuestionImagesForPreAuthoredQuiz()
{
    qCDebug(qxCategory) << "handleContinueRetrieveQuestionImagesForPreAuthoredQuiz"
                        << (m_questionList ? int(m_questionList->size()) : 0)
                        << (m_imageDownloader ? m_imageDownloader->resumedImageIndex() : 0);
    if (!m_imageDownloader) {
        // No run was started: nothing is left to fetch.
        emit on_allQuestoinImagesDownloaded();
        return;
    }
    m_imageDownloader->handleContinueRetrieveQuestionImagesForResumedClass();
}

void clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionClicked(int newQuestionNumber)
{
    qCDebug(qxCategory) << "handleQuestionSelectionClicked" << m_instance << newQuestionNumber;
    if (questionAtNumber(newQuestionNumber) && m_questionImageWindow)
        m_questionImageWindow->raise();
}

void clsQuizWithPreAuthoredResultsWindow::handleQuestionSelectionDoubleClicked(int newQuestionNumber)
{
    qCDebug(qxCategory) << "handleQuestionSelectionDoubleClicked" << "instance:" << m_instance << newQuestionNumber;
    clsQuestionResults *question = questionAtNumber(newQuestionNumber);
    if (!question || question->m_image.isNull())
        return;
    if (m_instance != 0) {
        qCWarning(qxCategory) << "handleQuestionSelectionDoubleClicked" << "Should not get here!";
        return;
    }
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
    m_questionImageWindow->deleteLater();
    m_questionImageWindow = nullptr;
}

void clsQuizWithPreAuthoredResultsWindow::handleDestroyQuestionImageWindow()
{
    if (!m_questionImageWindow)
        return;
    qCDebug(qxCategory) << "handleDestroyQuestionImageWindow";
    m_questionImageWindow->disconnect(this);
    m_questionImageWindow->close();
    m_questionImageWindow->deleteLater();
    m_questionImageWindow = nullptr;
}
