/*
 * Supplies the common state and neutral defaults of the results windows. Many virtual handlers
 * here do nothing or return zero or null, so a concrete window overrides just those it supports.
 * The working parts are the cast by exact class, the calls passed on to the result pane and target
 * grader, and the teardown of layouts held as members. The pane and grader pointers start null and
 * are tested before each use, so these calls can come before a subclass has built either.
 */
#include "ui/results/IClsQuizResultsWindow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QWidget>

#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsQuizV2ResultsWindow.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/results/clsResultContents.h"
#include "util/qxlog.h"

// The label ends at 8 + 26 = 34, which leaves 8 pixels below it in the 42-pixel toolbar, the same
// as above it.
const QRect IClsQuizResultsWindow::RECT_TOOLBAR_LABEL(16, 8, 360, 26);

// Built at static initialisation, before any translation is loaded.
const QString IClsQuizResultsWindow::TEXT_TOOLBAR_LABEL =
    QCoreApplication::translate("IClsQuizResultsWindow", "Total Questions: %1");
const QString IClsQuizResultsWindow::TEXT_TOOLBAR_QUIZ_RESULTS_LABEL =
    QCoreApplication::translate("IClsQuizResultsWindow", "Quiz Results");
const QString IClsQuizResultsWindow::TEXT_TOOLBAR_TARGET =
    QCoreApplication::translate("IClsQuizResultsWindow", "Select the region you want to mark as correct.");
const QString IClsQuizResultsWindow::TEXT_SHARE_RESULTS_CHECKBOX =
    QCoreApplication::translate("IClsQuizResultsWindow", "Share results and feedback after the quiz ends.");

// Sets up just the check box and the outer layout. Toolbar, list, pane and grader stay null until
// a subclass assigns them.
IClsQuizResultsWindow::IClsQuizResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare)
    : QWidget(parent)
    , m_instance(instance)
    , m_compareWindow(compare)
    , m_checkBoxFont(QStringLiteral("Open Sans"), 14)
    , m_labelFont(QStringLiteral("Open Sans"), 14)
{
    m_shareCheckBox = new QCheckBox(this);
    // The window becomes the parent of a layout it holds by value. That works because members are
    // destroyed before the QWidget base, so the layout has detached itself by the time the base
    // deletes its children.
    setLayout(&m_mainLayout);
}

IClsQuizResultsWindow::~IClsQuizResultsWindow()
{
    // deleteLater waits for the event loop, so a manager or reply that is still delivering a
    // signal is not destroyed in the middle of it.
    if (m_imageNetworkManager)
        m_imageNetworkManager->deleteLater();
    if (m_imageReply)
        m_imageReply->deleteLater();
    m_imageNetworkManager = nullptr;
    m_imageReply = nullptr;

    // The layouts are members: unhook the nested ones so that no layout
    // deletes another as its child.
    for (QLayout *nested : {static_cast<QLayout *>(&m_contentLayout), static_cast<QLayout *>(&m_shareLayout)}) {
        // removeItem takes the entry out of the grid without deleting it, and does nothing if the
        // layout was never added. Clearing the parent then cuts the ownership link. Members die in
        // reverse order of declaration, so the grid goes before m_contentLayout and would
        // otherwise call delete on a member.
        m_gridLayout.removeItem(nested);
        nested->setParent(nullptr);
    }
    // The grid leaves the main layout by the same two steps. Neither deletes it; it is destroyed
    // with the other members once this body ends.
    m_mainLayout.removeItem(&m_gridLayout);
    m_gridLayout.setParent(nullptr);
}

QSize IClsQuizResultsWindow::sizeHint() const
{
    // QWidget would otherwise take the hint from the layout. Zero by zero is a valid size, so the
    // window asks for no room and its owner decides.
    return QSize(0, 0);
}

// Kind is tested before the flag: (true, 1) looks for the pre-authored window, (true, 0) for the
// second-generation one and (false, 0) for the classic one.
IClsQuizResultsWindow *IClsQuizResultsWindow::dynamicCastQuizResultsWindow(QWidget *widget, bool secondGeneration,
                                                                           int kind)
{
    if (!widget)
        return nullptr;
    // The exact class: the other two windows derive from the classic one and
    // must never be taken for it.
    const QMetaObject *wanted = kind == 1          ? &clsQuizWithPreAuthoredResultsWindow::staticMetaObject
                                : secondGeneration ? &clsQuizV2ResultsWindow::staticMetaObject
                                                   : &clsQuizResultsWindow::staticMetaObject;
    // metaObject() is virtual and describes the most derived class, so comparing addresses rejects
    // subclasses that qobject_cast alone would accept.
    if (widget->metaObject() != wanted)
        return nullptr;
    return qobject_cast<IClsQuizResultsWindow *>(widget);
}

QWidget *IClsQuizResultsWindow::getGripper(SizeGripperTypes::_GripperType kind)
{
    // Until the result pane exists there is no gripper to give, so callers have to expect null.
    return m_resultContents ? m_resultContents->getGripper(kind) : nullptr;
}

clsVellSizeGripper *IClsQuizResultsWindow::getResultsGripper(SizeGripperTypes::_GripperType)
{
    return nullptr;
}

bool IClsQuizResultsWindow::isQuestionListVisible() const
{
    return false;
}

int IClsQuizResultsWindow::getInstance() const
{
    return m_instance;
}

clsResultsCompare *IClsQuizResultsWindow::getCompareWindow() const
{
    return m_compareWindow;
}

clsQuestionImageWindow *IClsQuizResultsWindow::getQuestionImageWindow()
{
    return m_questionImageWindow;
}

void IClsQuizResultsWindow::setQuestionImageWindow(clsQuestionImageWindow *window)
{
    // Just the pointer is replaced; a window set earlier is neither closed nor deleted here.
    m_questionImageWindow = window;
}

void IClsQuizResultsWindow::resetToInitialState() {}

void IClsQuizResultsWindow::setResultContentsQuestionResultsToNull(clsQuestionResults *questionData)
{
    // Pane and grader are tested separately, since either can be missing while the other still
    // holds the record. Call this before the record is freed.
    if (m_resultContents)
        m_resultContents->setQuestionResultsToNull(questionData);
    if (m_targetGrader)
        m_targetGrader->setQuestionResultsToNull(questionData);
}

void IClsQuizResultsWindow::closeTrayAndHideQuestionView() {}

void IClsQuizResultsWindow::showContentsView(bool show)
{
    // Goes through the virtual method, so a subclass that overrides enableContentsView also
    // changes what this call does.
    enableContentsView(show);
}

void IClsQuizResultsWindow::setupBarChartFocusPolicy()
{
    if (m_resultContents)
        m_resultContents->setupBarChartFocusPolicy();
}

// The values are dropped here: the session, quiz name and point members keep their defaults unless
// a subclass stores them.
void IClsQuizResultsWindow::setQuizConfigurations(QString, int, QString, int, double) {}
void IClsQuizResultsWindow::enableQuestionListViewQuizButtons() {}
void IClsQuizResultsWindow::disableQuestionListViewQuizButtons() {}
void IClsQuizResultsWindow::turnOffQuizShareIfOn() {}
void IClsQuizResultsWindow::handleQuestionListUpdate(QList<clsQuestionResults *> *, int) {}
void IClsQuizResultsWindow::handleStartRetrieveQuestionImagesForPreAuthoredQuiz(QList<clsQuestionResults *> *) {}
void IClsQuizResultsWindow::handleContinueRetrieveQuestionImagesForPreAuthoredQuiz() {}
void IClsQuizResultsWindow::handleQuestionListUpdateAndSetCurrentQuestion(QList<clsQuestionResults *> *, int, bool) {}
void IClsQuizResultsWindow::handleQuestionListReset() {}
void IClsQuizResultsWindow::handleShowHide(bool, bool) {}
void IClsQuizResultsWindow::handlePollQuestionDataPreUpload(int, QString, int, QString) {}
void IClsQuizResultsWindow::handleChangedQuestionData(clsQuestionResults *) {}
void IClsQuizResultsWindow::handleCancelledAction() {}

// This query and the next two answer 0 rather than a negative failure value, so the result alone
// does not tell a missing list from a first index or an empty count.
int IClsQuizResultsWindow::handleGetIndex(clsQuestionResults *)
{
    return 0;
}

int IClsQuizResultsWindow::handleGetLast(bool)
{
    return 0;
}

int IClsQuizResultsWindow::handleGetQuestionCount(bool)
{
    return 0;
}

void IClsQuizResultsWindow::handleSelectLastQuestion() {}
void IClsQuizResultsWindow::handleSelectNextQuestion() {}
void IClsQuizResultsWindow::handleSelectPreviousQuestion() {}
void IClsQuizResultsWindow::handleRefreshQuestionListView() {}
// Both overloads are virtual. A subclass that overrides just one hides the other from calls made
// through the subclass type, though calls through this base still reach both.
void IClsQuizResultsWindow::handleQuizzingStarting(QString, int, QString, int, double) {}
void IClsQuizResultsWindow::handleQuizzingStarting(int, QString, QString, QString, QString, IntToStringMap, QString,
                                                   int, QString, int, double)
{
}
void IClsQuizResultsWindow::handlePollQuestionStop(QString) {}
void IClsQuizResultsWindow::handleQuizQuestionStop(QString) {}
void IClsQuizResultsWindow::handleExcludedWordMapUpdate(const clsExcludedWordMap *) {}
void IClsQuizResultsWindow::handleSaveTargetGrading() {}
void IClsQuizResultsWindow::handleCancelTargetGrading() {}
void IClsQuizResultsWindow::handleStartTargetGrading(clsQuestionResults *) {}
void IClsQuizResultsWindow::handleThemeChange(clsVellTheme *) {}
void IClsQuizResultsWindow::handleHilightNextResponseOnResultsChart() {}
void IClsQuizResultsWindow::handleHilightPreviousResponseOnResultsChart() {}
void IClsQuizResultsWindow::handleSelectNextCorrectAnswer() {}
void IClsQuizResultsWindow::handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double) {}
void IClsQuizResultsWindow::handleDestroyQuestionImageWindow() {}
void IClsQuizResultsWindow::handleTrayClicked(bool) {}
void IClsQuizResultsWindow::handleToolbarButton(QString) {}
void IClsQuizResultsWindow::handleQuestionSelectionChanged(int, bool) {}
void IClsQuizResultsWindow::handleQuestionDeleteStarted(clsQuestionResults *) {}
void IClsQuizResultsWindow::handleQuestionDeleteCompleted(clsQuestionResults *, bool) {}
void IClsQuizResultsWindow::handleQuestionGradedChanged(bool, int, int) {}
void IClsQuizResultsWindow::handleTargetAreaSelectionChanged(int) {}
void IClsQuizResultsWindow::handleQuestionGradedChangedFromSibling(int, bool, int) {}
void IClsQuizResultsWindow::handleKeyDownArrow() {}
void IClsQuizResultsWindow::handleKeyUpArrow() {}
void IClsQuizResultsWindow::handleQuizShare(bool) {}
void IClsQuizResultsWindow::handleNetworkRequestCompleted(QNetworkReply *) {}
void IClsQuizResultsWindow::handleQuizShareRequestFinished() {}

void IClsQuizResultsWindow::handleQuizShareRequestError(QNetworkReply::NetworkError errorCode)
{
    // The meta-enum turns the code into its name, so the log reads TimeoutError rather than 4.
    // Logging is all that happens: the share check box keeps its state.
    qCWarning(qxCategory) << "handleQuizShareRequestError"
                          << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(errorCode);
}

void IClsQuizResultsWindow::setupToolbar() {}
void IClsQuizResultsWindow::updateLayout(QSize) {}

// The base makes no button, so code that calls this without an override gets null.
clsSvgActionButton *IClsQuizResultsWindow::makeActionButton(QString, QString, QString, QString, QString)
{
    return nullptr;
}

void IClsQuizResultsWindow::setLeftRightNavEnabled(int) {}
void IClsQuizResultsWindow::setLeftRightNavDisabled() {}
void IClsQuizResultsWindow::enableContentsView(bool) {}
void IClsQuizResultsWindow::enableTargetGrading(bool) {}
void IClsQuizResultsWindow::updateTotalQuestionNumber(int) {}
void IClsQuizResultsWindow::applyThemeChange(clsVellTheme *) {}
// QWidget's own handler would ignore the event and let it travel to the parent. This empty one
// leaves it accepted, so mouse moves stop at this window.
void IClsQuizResultsWindow::mouseMoveEvent(QMouseEvent *) {}
void IClsQuizResultsWindow::paintEvent(QPaintEvent *) {}
// The layout set in the constructor still follows the window's size, because Qt informs layouts of
// a resize separately from this handler.
void IClsQuizResultsWindow::resizeEvent(QResizeEvent *) {}
