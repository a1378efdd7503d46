/*
 * Builds the poll results window and passes events between its parts. The constructor creates the
 * toolbar, tray, question list, panes and grippers, connects them, and lays them out; the
 * destructor cuts those connections before it deletes anything. A selection in the list comes into
 * the window and leaves as on_changedSelectedQuestion, which the contents pane listens to, while
 * the pane's requests come back as slots here. Size changes go through updateLayout, which renews
 * the mask and the cached frame path that paintEvent draws. Many public methods simply hand their
 * arguments to the contents pane, the image downloader or a signal.
 */
#include "ui/results/clsResultsWindow.h"
#include "ui/results/clsResultsWindowFrame.h"
#include "ui/results/clsQuestionImageDownloader.h"

#include <QDateTime>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QSizePolicy>
#include <algorithm>
#include <iterator>

#include "api/globalLogText.h"
#include "data/clsQuestionResults.h"
#include "platforms/AccessibilityHelper.h"
#include "ui/customcontrols/clsEmptyPollingResultsView.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellPollAnswerEdit.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsQuestionList.h"
#include "ui/results/clsVellQuestionListView.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

// A QRect built from two points includes both corners, so this one is 375 - 16 + 1 = 360 wide and
// 33 - 8 + 1 = 26 high.
const QRect clsResultsWindow::RECT_TOOLBAR_LABEL(QPoint(16, 8), QPoint(375, 33));
// Only marked for translation here, since a static is initialised before a translator can be
// installed; setupToolbar passes the text through tr(). The context string has to stay the class
// name, or tr() would not find the entry.
const char *const clsResultsWindow::TEXT_TOOLBAR_LABEL = QT_TRANSLATE_NOOP("clsResultsWindow", "Poll Results");
const char *const clsResultsWindow::TEXT_TOOLBAR_TARGET =
    QT_TRANSLATE_NOOP("clsResultsWindow", "Select the region you want to mark as correct.");

namespace {

constexpr int kResultsWindowDefaultFontSize = 14;

// Asks the main toolbar for its scaled font sizes and keeps the last of the thirteen. Without a
// main toolbar the result is the default of 14.
int resultsWindowToolbarFontSize()
{
    // All entries are filled first, so the result is defined even when there is no toolbar to ask
    // or the call leaves an entry alone.
    int sizes[13];
    std::fill(std::begin(sizes), std::end(sizes), kResultsWindowDefaultFontSize);
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                          sizes[12]);
    }
    // A zero or negative size must not get through, because QFont would replace it with a default
    // of its own choosing instead of 14.
    return sizes[12] > 0 ? sizes[12] : kResultsWindowDefaultFontSize;
}

// One row of the button table in setupToolbar. Strings are plain literals and become QString when
// the row is used.
struct ResultsToolbarButtonDef
{
    // Group and name joined by a dot, as in "RESULTS.left". The toolbar knows the button by this
    // key, and the code that switches the arrows asks for the same text, so the two must change
    // together.
    const char *registeredName;
    const char *group;
    const char *name;
    // File stem shared by all states: "chevron-left" becomes images/enabled/chevron-left,
    // images/disabled/chevron-left and images/hover/chevron-left, so a new button needs an image
    // in each of the three folders.
    const char *image;
    QRect rect;
    // Handed to setFloatRight, in pixels. The large buttons step by their own width of 42: 62 for
    // right, 104 for left, 146 for compare or collapse.
    int rightOffset;
};

} // namespace

// The order matters: setupToolbar needs m_toolbar, the connections need both of their ends, and
// the first updateLayout needs the panes. A caller that passes a compare window must pass that
// same object as the parent, because getCompareWindow returns the parent.
clsResultsWindow::clsResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare, clsResultsWindow *sibling)
    : QWidget(parent)
    , m_instance(instance)
    , m_compareWindow(compare)
    , m_siblingWindow(sibling)
{
    m_toolbarFont = QFont(QStringLiteral("Open Sans"), kResultsWindowDefaultFontSize);
    m_toolbarBoldFont = m_toolbarFont;
    clsResultsWindowFrame::readColors(clsResultsWindowFrame::currentTheme(), m_backgroundColor, m_frameColor);
    if (m_instance > 0)
        qCDebug(qxCategory) << "clsResultsWindow"
                            << "instance:" << m_instance;

    m_toolbar = new clsVellCustomToolbar(this);
    connect(m_toolbar, &clsVellCustomToolbar::on_actionButton, this, &clsResultsWindow::handleToolbarButton);
    setupToolbar();

    clsResultsWindowFrame::stackToolbarOverGrid(m_vLayout1, m_gridLayout1, m_hLayout1, m_toolbar, TOOLBAR_HEIGHT);

    m_trayHandle = new clsVellCustomTrayHandle(this, TRAY_TOP);
    m_trayHandle->move(m_trayHandle->x(), TRAY_TOP);
    setTrayAccessibleText(false);
    connect(m_trayHandle, &clsVellCustomTrayHandle::clicked, this, &clsResultsWindow::handleTrayClicked);

    // Starts hidden to agree with the collapsed state just announced for the tray;
    // handleTrayClicked logs a warning whenever the two disagree.
    m_questionListView = new clsVellQuestionListView(this, false, nullptr, false, 0);
    m_questionListView->hide();
    m_questionListView->move(m_questionListView->x(), TRAY_TOP);
    // The slot has a second, defaulted parameter, and a connection to a member function pointer
    // cannot fill in defaults. The lambda can, so a selection made in the list arrives with
    // bForceUpdate false.
    connect(m_questionListView, &clsVellQuestionListView::on_currentSelectionChanged, this,
            [this](int number) { handleQuestionSelectionChanged(number); });
    connect(m_questionListView, &clsVellQuestionListView::on_currentSelectionClicked, this,
            &clsResultsWindow::handleQuestionSelectionClicked);
    connect(m_questionListView, &clsVellQuestionListView::on_currentSelectionDoubleClicked, this,
            &clsResultsWindow::handleQuestionSelectionDoubleClicked);

    m_resultContents = new clsResultContents(this, this, false, nullptr, false, 0);
    m_emptyResultsView = new clsEmptyPollingResultsView(this);
    m_pollAnswerEditor = new clsVellPollAnswerEdit(this);
    m_resultContents->setCorrectAnswerEditorViewForPoll(m_pollAnswerEditor);
    connect(m_pollAnswerEditor, &clsVellPollAnswerEdit::answerSaved, this,
            &clsResultsWindow::handleAnswerSavedOnEditor);
    connect(m_pollAnswerEditor, &clsVellPollAnswerEdit::answerEditCancelled, this,
            &clsResultsWindow::handleAnswerEditCancelledOnEditor);

    // handleQuestionData is overloaded, so qOverload names the version whose parameters match the
    // signal; a bare member pointer would be ambiguous and not compile.
    connect(this, &clsResultsWindow::on_changedSelectedQuestion, m_resultContents,
            qOverload<clsQuestionResults *, int, bool>(&clsResultContents::handleQuestionData));
    connect(this, &clsResultsWindow::on_cancelChildActions, m_resultContents,
            &clsResultContents::handleCancelledAction);
    connect(this, &clsResultsWindow::on_targetGradingChanged, m_resultContents,
            &clsResultContents::handleTargetGradingChanged);
    connect(m_resultContents, &clsResultContents::on_questionDeleteRequested, this,
            &clsResultsWindow::handleQuestionDeleteStarted);
    connect(m_resultContents, &clsResultContents::on_questionDeleteCompleted, this,
            &clsResultsWindow::handleQuestionDeleteCompleted);
    connect(m_resultContents, &clsResultContents::on_questionGradedChanged, this,
            &clsResultsWindow::handleQuestionGradedChanged);
    connect(m_resultContents, &clsResultContents::on_targetQuestionStart, this,
            &clsResultsWindow::handleStartTargetGrading);
    connect(m_resultContents, &clsResultContents::on_changedAccordionResponseVisibility, this,
            &clsResultsWindow::handleAccordionResponseVisibilityChange);
    connect(m_resultContents, &clsResultContents::on_addCorrectAnswerButtonClickedOnPollResults, this,
            &clsResultsWindow::handleAddCorrectAnswerButtonClickedOnPollResults);
    connect(m_resultContents, &clsResultContents::on_editCorrectAnswerButtonClickedOnPollResults, this,
            &clsResultsWindow::handleEditCorrectAnswerButtonClickedOnPollResults);
    connect(m_resultContents, &clsResultContents::on_deleteCorrectAnswerButtonClickedOnPollResults, this,
            &clsResultsWindow::handleDeleteCorrectAnswerButtonClickedOnPollResults);
    // Goes from the list straight to the contents pane, so the pane hears of a coming selection
    // change without a slot of this window in between.
    connect(m_questionListView, &clsVellQuestionListView::on_selectionAboutToChange, m_resultContents,
            &clsResultContents::handleSelectionAboutToChange);

    setMouseTracking(true);
    m_targetGrader = new clsVellTargetGrader(this);

    // The list and the tray keep a fixed width while the panes expand. A box layout gives hidden
    // widgets no room, so the one visible pane receives everything to the right of the tray, and
    // hiding the list widens that pane.
    m_questionListView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_questionListView->setMinimumWidth(clsVellQuestionListView::listWidth());
    m_trayHandle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_hLayout1.addWidget(m_questionListView);
    m_hLayout1.addWidget(m_trayHandle);
    // The casts give the braced list a single element type; pointers to four different classes
    // would not deduce.
    for (QWidget *pane : {static_cast<QWidget *>(m_resultContents), static_cast<QWidget *>(m_targetGrader),
                          static_cast<QWidget *>(m_emptyResultsView), static_cast<QWidget *>(m_pollAnswerEditor)}) {
        pane->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        m_hLayout1.addWidget(pane);
    }

    // makeGrippers sets the three pointers, so it has to run before the loop and the grid that use
    // them.
    clsResultsWindowFrame::makeGrippers(this, m_rightGripper, m_bottomGripper, m_cornerGripper);
    for (clsVellSizeGripper *gripper : {m_rightGripper, m_bottomGripper, m_cornerGripper})
        m_resultContents->connectGripperToChartView(gripper);
    clsResultsWindowFrame::layOutGrid(m_gridLayout1, &m_hLayout1, nullptr, m_rightGripper, m_bottomGripper,
                                      m_cornerGripper);
    m_gridLayout1.setRowStretch(2, 0);
    setLayout(&m_vLayout1);

    connect(m_targetGrader, &clsVellTargetGrader::on_selectedAreaChanged, this,
            &clsResultsWindow::handleTargetAreaSelectionChanged);
    m_targetGrader->hide();
    m_rightGripper->show();
    m_bottomGripper->show();
    m_cornerGripper->show();

    // Gives the mask and the frame path a first value from the default size, so that both exist
    // before any resize event has arrived.
    updateLayout(sizeHint());

    m_networkManager = new BoundedNetworkAccessManager(this);
    m_imageDownloader = new clsQuestionImageDownloader(this, this);
    connect(m_imageDownloader, &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession, this,
            &clsResultsWindow::on_allQuestoinImagesDownloadedForResumedSession);
    connect(m_imageDownloader, &clsQuestionImageDownloader::on_questionImageDownloadedForQuestionFromPusherEvent, this,
            &clsResultsWindow::on_questionImageDownloadedForQuestionFromPusherEvent);
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &clsResultsWindow::handleNetworkRequestCompleted);
}

// Works from the outside in: connections first, then the children, then the grippers, and the
// layouts last. ~QWidget would delete the children too, but only after the members of this class
// are gone, while their slots and the layouts rely on those members. The toolbar is left to
// ~QWidget; its connections to this window are already cut by then.
clsResultsWindow::~clsResultsWindow()
{
    qCDebug(qxCategory) << "~clsResultsWindow"
                        << "instance:" << m_instance;
    // Children emit while Qt tears them down; none of that may reach this
    // half-destroyed window.
    for (QObject *child : children())
        child->disconnect(this);
    // This is the other direction: after it no signal of this window reaches a pane or an outside
    // listener during the deletions below.
    disconnect(this, nullptr, nullptr, nullptr);

    // Deleting through QObject pointers works because ~QObject is virtual, and a null entry would
    // be harmless. Each widget leaves m_hLayout1 as it dies, so the layout must still be alive
    // here.
    QObject *owned[] = {m_networkManager,   m_imageDownloader,  m_trayHandle,       m_resultContents,
                        m_emptyResultsView, m_pollAnswerEditor, m_questionListView, m_targetGrader};
    for (QObject *object : owned)
        delete object;
    // The array held copies, so the loop left the members pointing at deleted objects. Nulling
    // them makes the checks in methods such as isTrayHandlePulledOut and isQuestionListVisible
    // answer false if something still calls them.
    m_networkManager = nullptr;
    m_imageDownloader = nullptr;
    m_trayHandle = nullptr;
    m_resultContents = nullptr;
    m_emptyResultsView = nullptr;
    m_pollAnswerEditor = nullptr;
    m_questionListView = nullptr;
    m_targetGrader = nullptr;
    handleDestroyQuestionImageWindow();
    delete m_rightGripper;
    delete m_bottomGripper;
    delete m_cornerGripper;
    m_rightGripper = m_bottomGripper = m_cornerGripper = nullptr;

    // The layouts are members: unhook them so that none deletes another.
    m_gridLayout1.removeItem(&m_hLayout1);
    // removeItem takes the layout out of the grid's items but leaves its QObject parent as it was,
    // and a parent deletes its children. Members die in reverse order of declaration, so
    // m_gridLayout1 goes first and would otherwise try to delete m_hLayout1, which was never
    // allocated on the heap.
    m_hLayout1.setParent(nullptr);
    m_vLayout1.removeItem(&m_gridLayout1);
    m_gridLayout1.setParent(nullptr);
}

QSize clsResultsWindow::sizeHint() const
{
    return QSize(RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_WINDOW_DEFAULT_HEIGHT);
}

QSize clsResultsWindow::minimumSizeHint() const
{
    return QSize(RESULTS_WINDOW_MIN_WIDTH, RESULTS_WINDOW_MIN_HEIGHT);
}

// m_compareWindow serves only as a yes or no here. Returning the parent instead needs no
// conversion from clsResultsCompare to QWidget.
QWidget *clsResultsWindow::getCompareWindow() const
{
    // A compare window passes itself as parent and as compare window.
    return m_compareWindow ? parentWidget() : nullptr;
}

// Called once from the constructor, when m_toolbar exists but is not yet in a layout. Replaces the
// provisional fonts with the scaled size and adds the label and the buttons this instance uses.
void clsResultsWindow::setupToolbar()
{
    const int fontSize = resultsWindowToolbarFontSize();
    m_toolbarFont = QFont(QStringLiteral("Open Sans"), fontSize);
    m_toolbarBoldFont = m_toolbarFont;
    m_toolbarBoldFont.setWeight(QFont::Weight(600));

    m_toolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Never narrower than the reference width: a window 100 wide gets a toolbar of 360, one 640
    // wide gets 640. The int() gives std::max a temporary, so the constant itself is not bound to
    // a reference.
    m_toolbar->resize(std::max(width(), int(TOOLBAR_REFERENCE_WIDTH)), TOOLBAR_HEIGHT);

    auto *label = new QLabel(tr(TEXT_TOOLBAR_LABEL));
    label->setFont(m_toolbarBoldFont);
    label->setStyleSheet(QStringLiteral("QLabel {background-color:none; color: #000000;}"));
    m_toolbar->addWidget(QStringLiteral("label1"), label, RECT_TOOLBAR_LABEL);

    // Compare and collapse may share one place because an instance receives only one of them. Both
    // corners count, so 334 to 375 is 42 pixels, the full toolbar height, and the two target
    // buttons are 20 by 20.
    const ResultsToolbarButtonDef defs[] = {
        {"RESULTS.compare", "RESULTS", "compare", "compare", QRect(QPoint(334, 0), QPoint(375, 41)), 146},
        {"RESULTS.collapse", "RESULTS", "collapse", "collapse", QRect(QPoint(334, 0), QPoint(375, 41)), 146},
        {"RESULTS.left", "RESULTS", "left", "chevron-left", QRect(QPoint(376, 0), QPoint(417, 41)), 104},
        {"RESULTS.right", "RESULTS", "right", "chevron-right", QRect(QPoint(418, 0), QPoint(459, 41)), 62},
        {"_TARGET.select", "_TARGET", "select", "target-selection", QRect(QPoint(408, 10), QPoint(427, 29)), 52},
        {"TARGET.delete", "TARGET", "delete", "target-delete", QRect(QPoint(428, 10), QPoint(447, 29)), 32},
    };
    for (const ResultsToolbarButtonDef &def : defs) {
        // The main window can open a compare window and the other instances can only collapse it,
        // so each instance skips one row and ends up with five of the six buttons.
        const QString name = QString::fromLatin1(def.name);
        if ((name == QLatin1String("compare") && m_instance != 0)
            || (name == QLatin1String("collapse") && m_instance == 0))
            continue;
        const QString image = QString::fromLatin1(def.image);
        clsSvgActionButton *button =
            makeActionButton(QString::fromLatin1(def.group), name, QStringLiteral("images/enabled/") + image,
                             QStringLiteral("images/disabled/") + image, QStringLiteral("images/hover/") + image);
        const QString registered = QString::fromLatin1(def.registeredName);
        m_toolbar->addActionButton(registered, button, def.rect);
        m_toolbar->setFloatRight(registered, def.rightOffset);
        // The arrows start disabled because no question list has been handed over yet. The two
        // target buttons start invisible, as target grading is off at construction, and delete is
        // disabled as well.
        if (name == QLatin1String("left") || name == QLatin1String("right")) {
            button->setEnabled(false);
        } else if (name == QLatin1String("select")) {
            // Only this button gets a fourth image, for its activated state, on top of the three
            // that each row supplies.
            button->setActiveSource(
                clsResultsWindowFrame::resource(QStringLiteral("images/activated/target-selection")));
            button->setVisibility(false);
        } else if (name == QLatin1String("delete")) {
            button->setVisibility(false);
            button->setEnabled(false);
        }
    }
}

// Adds to the frame helper's button the name a screen reader speaks. The match on the button name
// ignores case; a name outside the four below leaves the accessible name empty.
clsSvgActionButton *clsResultsWindow::makeActionButton(QString group, QString name, QString enabledImage,
                                                       QString disabledImage, QString hoverImage)
{
    clsSvgActionButton *button =
        clsResultsWindowFrame::makeButton(group, name, enabledImage, disabledImage, hoverImage);

    QString accessibleName;
    if (name.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0)
        accessibleName = tr("Previous Question");
    else if (name.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        accessibleName = tr("Next Question");
    else if (name.compare(QLatin1String("compare"), Qt::CaseInsensitive) == 0)
        accessibleName = tr("Open Compare Window");
    else if (name.compare(QLatin1String("collapse"), Qt::CaseInsensitive) == 0)
        accessibleName = tr("Collapse Compare Window");
    AccessibilityHelper::setAccessibleText(button, accessibleName, QString());
    return button;
}

// Everything that depends on the window size is renewed here: the mask, the frame path and the
// panes' geometry. Called from the constructor, from resizeEvent and after a tray click, and
// always with the size to use, since the window's own size may not be that one yet.
void clsResultsWindow::updateLayout(QSize newSize)
{
    qCDebug(qxCategory) << "updateLayout(newSize=" << newSize << ")";
    if (!clsResultsWindowFrame::applyMask(this, newSize))
        qCDebug(qxCategory) << "do not call setMask if globalAccessibility as ON";
    // Computed even when the mask was not applied, because paintEvent draws the frame from this
    // path in either case.
    m_framePath = clsResultsWindowFrame::framePath(newSize);

    for (QWidget *widget : {static_cast<QWidget *>(m_trayHandle), static_cast<QWidget *>(m_resultContents),
                            static_cast<QWidget *>(m_targetGrader), static_cast<QWidget *>(m_emptyResultsView),
                            static_cast<QWidget *>(m_pollAnswerEditor)}) {
        // updateGeometry only tells the layout that size hints may have changed; the layout then
        // places the widgets later. The check covers members that are still, or again, null.
        if (widget)
            widget->updateGeometry();
    }
    update();
}

void clsResultsWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void clsResultsWindow::resizeEvent(QResizeEvent *event)
{
    qCDebug(qxCategory) << "m_vLayout1.minimumSize()=" << m_vLayout1.minimumSize()
                        << "minimumSizeHint()=" << minimumSizeHint() << "minimumSize()=" << minimumSize()
                        << "resizeEvent->size()=" << event->size();
    // Done before anything is repainted, so that the next paint finds a mask and a path made for
    // the new size.
    updateLayout(event->size());
    QWidget::resizeEvent(event);
}

// Draws from the cached path and colors and computes nothing, so whoever changes either must also
// call update(). Qt paints the child widgets afterwards, on top of the frame.
void clsResultsWindow::paintEvent(QPaintEvent *event)
{
    clsResultsWindowFrame::paintFrame(this, m_framePath, m_frameColor, m_backgroundColor);
    QWidget::paintEvent(event);
}

void clsResultsWindow::setTrayAccessibleText(bool expanded)
{
    clsResultsWindowFrame::setTrayAccessibleText(m_trayHandle, expanded);
}

// Flips the tray and the list together. The tray's own state decides; toggleValue is only logged.
// If tray and list had drifted apart, the click brings them back in step, as both are set from
// !pulledOut.
void clsResultsWindow::handleTrayClicked(bool toggleValue)
{
    qCDebug(qxCategory) << "handleTrayClicked" << toggleValue << "frameSize:" << frameSize();
    emit on_cancelChildActions();
    // Read before handlePull changes it; the rest of the method works from this old value.
    const bool pulledOut = m_trayHandle->isPulledOut();
    const bool listVisible = m_questionListView->isVisible();
    if (listVisible != pulledOut)
        qCWarning(qxCategory) << "handleTrayClicked" << pulledOut << "!=" << listVisible;
    // Stays 0 unless the list is on screen, so a list that was already hidden takes nothing off
    // the reported width.
    int listWidth = 0;
    if (listVisible) {
        listWidth = m_questionListView->frameSize().width();
        qCDebug(qxCategory) << "handleTrayClicked(): m_questionListView->frameSize()="
                            << m_questionListView->frameSize();
        qCDebug(qxCategory) << "handleTrayClicked(): m_questionListView->size()=" << m_questionListView->size();
    }
    qCDebug(qxCategory) << "handleTrayClicked():"
                        << "pullout:" << pulledOut << "list vis:" << listVisible << " list width:" << listWidth;
    m_trayHandle->handlePull(!pulledOut, true);
    m_questionListView->setVisible(!pulledOut);
    // Closing reports the width without the list: a window 700 wide with a list of 200 emits false
    // and 500. Opening emits true and the present 700, with nothing added for the list.
    emit on_changedQuestionListVisibility(!pulledOut, frameSize().width() - (pulledOut ? listWidth : 0));
    // frameSize() is read again because a listener may have resized the window during the signal
    // above.
    updateLayout(frameSize());
    setTrayAccessibleText(!pulledOut);
}

bool clsResultsWindow::isTrayHandlePulledOut() const
{
    return m_trayHandle && m_trayHandle->isPulledOut();
}

// Unlike a click on the tray, this emits neither on_cancelChildActions nor
// on_changedQuestionListVisibility, so a caller that cares about the width has to deal with it
// itself.
void clsResultsWindow::closeTrayAndHideQuestionView()
{
    m_trayHandle->handlePull(false, true);
    m_questionListView->hide();
}

// Qt counts a widget as visible only when its ancestors are too, so this is false for a hidden
// window even with the tray pulled out. isTrayHandlePulledOut keeps its answer in that case.
bool clsResultsWindow::isQuestionListVisible() const
{
    return m_questionListView && m_questionListView->isVisible();
}

// Hiding first cancels what the panes have in progress, so nothing half done is waiting at the
// next show. Showing restores the list beside a pulled-out tray and then picks the pane: the empty
// view for a list of length 0, otherwise the question pane.
void clsResultsWindow::handleShowHide(bool showResults, bool isQuizzing)
{
    Q_UNUSED(isQuizzing);
    qCDebug(qxCategory) << "clsResultsWindow"
                        << "handleShowHide"
                        << "instance:" << m_instance << showResults << "pullout:" << isTrayHandlePulledOut();
    if (!showResults) {
        emit on_cancelChildActions();
        hide();
        return;
    }
    show();
    if (clsResultsQuestionList::reshowPulledOutList(m_trayHandle, m_questionListView))
        m_questionListView->update();
    if (m_questionListView->listLength() == 0) {
        handleShowHideEmptyPollingResults(true);
    } else {
        m_resultContents->refresh();
        m_trayHandle->setEnabled(true);
        // showQuestionPane hides nothing, so these two have to go first or two panes would share
        // the row. An answer editor left open is closed by this as well.
        m_emptyResultsView->hide();
        m_pollAnswerEditor->hide();
        showQuestionPane();
    }
    update();
}

// Picks between the grader and the contents but does not hide the one it leaves out; code that
// changes m_targetGradingEnabled has to see to that.
void clsResultsWindow::showQuestionPane()
{
    if (m_targetGradingEnabled)
        m_targetGrader->show();
    else
        m_resultContents->show();
}

void clsResultsWindow::handleThemeChange(clsVellTheme *newTheme)
{
    clsResultsWindowFrame::readColors(newTheme, m_backgroundColor, m_frameColor);
    qCDebug(qxCategory) << "backgroundColor=" << m_backgroundColor << "frameColor=" << m_frameColor;
    update();
}

// Turns a cancel from outside into the signal the constructor connected to the contents pane, the
// same one a tray click or hiding the window sends.
void clsResultsWindow::handleCancelledAction()
{
    emit on_cancelChildActions();
}

clsVellSizeGripper *clsResultsWindow::getResultsGripper(SizeGripperTypes::_GripperType kind)
{
    return clsResultsWindowFrame::gripperOfKind(kind, m_rightGripper, m_bottomGripper, m_cornerGripper);
}

int clsResultsWindow::numOfBarsIfAccordionExpanded()
{
    if (!m_resultContents || !m_resultContents->chartView())
        return 0;
    return m_resultContents->chartView()->numOfBarsIfAccordionExpanded();
}

// Both the contents pane and the grader are told, since clearing the question in one alone could
// leave the other with the old pointer. The single check is enough because the constructor and
// destructor create and clear both together.
void clsResultsWindow::setResultContentsQuestionResultsToNull(clsQuestionResults *questionData)
{
    if (!m_resultContents)
        return;
    m_resultContents->setQuestionResultsToNull(questionData);
    m_targetGrader->setQuestionResultsToNull(questionData);
}

void clsResultsWindow::handleHilightNextResponseOnResultsChart()
{
    if (m_resultContents)
        m_resultContents->handleHilightNextResponseOnResultsChart();
}

void clsResultsWindow::handleHilightPreviousResponseOnResultsChart()
{
    if (m_resultContents)
        m_resultContents->handleHilightPreviousResponseOnResultsChart();
}

void clsResultsWindow::handleSelectNextCorrectAnswer()
{
    if (m_resultContents)
        m_resultContents->handleSelectNextCorrectAnswer();
}

void clsResultsWindow::setupBarChartFocusPolicy()
{
    if (m_resultContents)
        m_resultContents->setupBarChartFocusPolicy();
}

void clsResultsWindow::handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap)
{
    if (m_resultContents)
        m_resultContents->handleExcludedWordMapUpdate(excludedWordMap);
}

void clsResultsWindow::handleAccordionResponseVisibilityChange(bool responseVisibility, int numOfAccordions,
                                                               int heightDelta)
{
    emit on_changedAccordionResponseVisibility(responseVisibility, numOfAccordions, heightDelta);
}

// The contents pane needs only the question's id and type; the other ids are just logged.
void clsResultsWindow::handlePollQuestionStart(QString courseId, QString meetingId, QString activityId,
                                               QString attendanceId, QString questionId, unsigned int questionType,
                                               QString sessionId)
{
    qCDebug(qxCategory) << "handlePollQuestionStart" << courseId << meetingId << activityId << attendanceId
                        << questionId << questionType << sessionId;
    m_resultContents->handlePollQuestionStart(questionId, questionType);
}

void clsResultsWindow::handlePollQuestionStop(QString questionId)
{
    qCDebug(qxCategory) << "handlePollQuestionStop" << questionId;
    m_resultContents->handlePollQuestionStop(questionId);
}

void clsResultsWindow::handlePollQuestionSuccessfullyStopped(QString questionId)
{
    qCDebug(qxCategory) << "handlePollQuestionSuccessfullyStopped" << questionId;
    m_resultContents->handlePollQuestionSuccessfullyStopped(questionId);
}

void clsResultsWindow::handleQuizQuestionStop(QString questionId)
{
    qCDebug(qxCategory) << "handleQuizQuestionStop" << questionId;
}

// Keeps five of the values and hands them to the list view from the members, so both hold the same
// settings. The ids and the question map are only logged.
void clsResultsWindow::handleQuizzingStarting(int quizType, QString courseId, QString meetingId, QString activityId,
                                              QString attendanceId, QMap<int, QString> quizQuestionMap,
                                              QString sessionId, int questionType, QString quizName,
                                              int numberOfQuestions, double pointsPerQuestion)
{
    qCDebug(qxCategory) << "handleQuizzingStarting" << quizType << courseId << meetingId << activityId << attendanceId
                        << quizQuestionMap.size() << sessionId << questionType << quizName << numberOfQuestions
                        << pointsPerQuestion;
    m_quizSessionId = sessionId;
    m_quizQuestionType = questionType;
    m_quizName = quizName;
    m_quizNumberOfQuestions = numberOfQuestions;
    m_quizPointsPerQuestion = pointsPerQuestion;
    m_questionListView->setQuizConfigurations(m_quizSessionId, m_quizQuestionType, m_quizName, m_quizNumberOfQuestions,
                                              m_quizPointsPerQuestion);
}

void clsResultsWindow::handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions,
                                                  int questionType, QString quizName, int numberOfQuestions,
                                                  double pointsPerQuestion)
{
    emit on_allQuestionsReceived(isQuizzing, activityId, questions, questionType, quizName, numberOfQuestions,
                                 pointsPerQuestion);
}

void clsResultsWindow::handleNetworkRequestCompleted(QNetworkReply *networkReply)
{
    if (!networkReply)
        return;
    // An error does not end the method, because a failed HTTP request can still carry a body,
    // which is logged below like that of a successful one.
    if (networkReply->error() != QNetworkReply::NoError)
        qCCritical(qxCategory) << "handleNetworkRequestCompleted"
                               << "network request completed failed:" << loggedReplyError(*networkReply);
    const qint64 available = networkReply->bytesAvailable();
    qCDebug(qxCategory) << "handleNetworkRequestCompleted"
                        << "finished:" << networkReply->isFinished() << "bytes available:" << available
                        << "error:" << networkReply->error();
    if (available > 0)
        qCDebug(qxCategory) << "handleNetworkRequestCompleted" << networkReply->readAll();
}

void clsResultsWindow::handleStartRetrieveQuestionImagesForResumedClass(QList<clsQuestionResults *> *questionList)
{
    m_imageDownloader->handleStartRetrieveQuestionImagesForResumedClass(questionList);
}

void clsResultsWindow::handleStartRetrieveQuestionImageForQuestionFromPusherEvent(clsQuestionResults *question)
{
    m_imageDownloader->handleStartRetrieveQuestionImageForQuestionFromPusherEvent(question);
}
