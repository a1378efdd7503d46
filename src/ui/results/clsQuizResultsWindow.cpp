/*
 * Creates the panes of the quiz results window and controls which of them shows, how the window is
 * laid out and how its frame is painted. build() makes toolbar, tray handle, question list,
 * contents pane, cover, target grader and grippers, wires their signals and puts the panes into
 * one content row, where hiding one and showing another swaps them. The Variant chosen at
 * construction steers texts, size hint and share row. enableContentsView() trades cover for
 * contents, a tray click toggles the list and reports a width, and updateLayout() renews the mask
 * and frame path that paintEvent() draws. Most methods need build() to have run first.
 */
#include "ui/results/clsQuizResultsWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QSizePolicy>
#include <algorithm>

#include "data/clsQuestionResults.h"
#include "platforms/AccessibilityHelper.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/results/clsQuizCoverScreen.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsQuestionList.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/results/clsResultsWindowFrame.h"
#include "ui/results/clsVellQuestionListView.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/qxlog.h"

namespace {

// Narrowest mini toolbar; a narrower window still gets a toolbar this wide.
constexpr int kQuizToolbarMinWidth = 330;
// The target buttons are placed from this nominal toolbar width.
constexpr int kQuizToolbarNominalWidth = 480;

// One row of the button table in setupToolbar(). Group and name joined by a dot form the key the
// button is registered under.
struct QuizToolbarButtonDef
{
    const char *group;
    const char *name;
    // File stem shared by the enabled, disabled and hover image folders.
    const char *image;
    // Position for a toolbar of the nominal width; rightOffset then goes to setFloatRight() for
    // the same button.
    QRect rect;
    int rightOffset;
};

} // namespace

clsQuizResultsWindow::Variant clsQuizResultsWindow::classicVariant()
{
    // The values follow the field order of Variant by position. Neighbouring flags have the same
    // type, so swapping two of them still compiles; a new field must be added in the same place
    // here.
    return Variant{"clsQuizResultsWindow",
                   false,
                   0,
                   true,
                   true,
                   false,
                   QSize(clsResultsWindow::RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_QUIZ_WINDOW_DEFAULT_HEIGHT)};
}

// Delegates first, so m_variant is set before build() reads it. Virtual calls made from here
// resolve to this class, even when a derived object is being constructed.
clsQuizResultsWindow::clsQuizResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare)
    : clsQuizResultsWindow(parent, instance, compare, classicVariant())
{
    build();
}

// Leaves the toolbar and panes uncreated, so methods that use them must wait until the derived
// constructor has called build().
clsQuizResultsWindow::clsQuizResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare,
                                           const Variant &variant)
    : IClsQuizResultsWindow(parent, instance, compare)
    , m_variant(variant)
{
}

// Meant to run once per window: each call creates a new set of panes and connections.
void clsQuizResultsWindow::build()
{
    clsResultsWindowFrame::readColors(clsResultsWindowFrame::currentTheme(), m_backgroundColor, m_frameColor);
    // The flow handlers test this pointer before reading the list's size; it stays null until
    // takeQuestionList() stores one.
    m_questionList = nullptr;
    if (m_instance > 0)
        qCDebug(qxCategory) << m_variant.className << "instance:" << m_instance;

    m_toolbar = new clsVellCustomToolbar(this);
    connect(m_toolbar, &clsVellCustomToolbar::on_actionButton, this, &clsQuizResultsWindow::handleToolbarButton);
    // Needs m_toolbar, so it follows the creation above. The call is virtual and reaches an
    // override when build() runs from a derived constructor.
    setupToolbar();

    clsResultsWindowFrame::stackToolbarOverGrid(m_mainLayout, m_gridLayout, m_contentLayout, m_toolbar, TOOLBAR_HEIGHT);

    m_trayHandle = new clsVellCustomTrayHandle(this, TRAY_TOP);
    m_trayHandle->move(m_trayHandle->x(), TRAY_TOP);
    m_trayHandle->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // The tray starts collapsed and the spoken text has to agree; handleTrayClicked() changes it
    // with each toggle.
    AccessibilityHelper::setupAccessibility(m_trayHandle, tr("Question list tray, collapsed"), QString());
    connect(m_trayHandle, &clsVellCustomTrayHandle::clicked, this, &clsQuizResultsWindow::handleTrayClicked);

    const bool secondGeneration = m_variant.secondGeneration;
    const int kind = m_variant.kind;
    m_questionListView = new clsVellQuestionListView(this, true, this, secondGeneration, kind);
    // Hidden to match the collapsed handle. handleTrayClicked() compares the two states and logs a
    // warning when they differ.
    m_questionListView->hide();
    m_questionListView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_questionListView->setMinimumWidth(clsVellQuestionListView::listWidth());
    m_questionListView->move(m_trayHandle->x(), TRAY_TOP);
    // The lambda lets bForceUpdate take its default of false. A direct connection to the member
    // function could not use a default argument.
    connect(m_questionListView, &clsVellQuestionListView::on_currentSelectionChanged, this,
            [this](int questionNumber) { handleQuestionSelectionChanged(questionNumber); });

    m_resultContents = new clsResultContents(nullptr, this, true, this, secondGeneration, kind);
    m_resultContents->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Stays out of sight until enableContentsView(true) shows it.
    m_resultContents->hide();

    m_quizCoverScreen = new clsQuizCoverScreen(nullptr, this, true, this, secondGeneration, kind);
    m_quizCoverScreen->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // The list goes in ahead of its handle, and the panes added further down follow both.
    m_contentLayout.addWidget(m_questionListView);
    m_contentLayout.addWidget(m_trayHandle);
    // Without its own row the check box is still set up below, and the grid gets a null share
    // layout.
    if (m_variant.placesShareRow) {
        m_shareLayout.setContentsMargins(20, 16, 20, 16);
        m_shareLayout.addWidget(m_shareCheckBox);
    }
    m_shareCheckBox->setEnabled(true);
    m_shareCheckBox->setFont(m_checkBoxFont);
    m_shareCheckBox->setText(TEXT_SHARE_RESULTS_CHECKBOX);
    m_shareCheckBox->setStyleSheet(QStringLiteral("QCheckBox {color: #000000;}"));

    // The handler is overloaded, so qOverload names the version whose three parameters match the
    // signal.
    connect(this, &clsQuizResultsWindow::on_changedSelectedQuestion, m_resultContents,
            qOverload<clsQuestionResults *, int, bool>(&clsResultContents::handleQuestionData));
    connect(this, &clsQuizResultsWindow::on_cancelChildActions, m_resultContents,
            &clsResultContents::handleCancelledAction);
    connect(this, &clsQuizResultsWindow::on_targetGradingChanged, m_resultContents,
            &clsResultContents::handleTargetGradingChanged);
    // Deletion runs from the contents pane through this window: the start repaints the list, and
    // the completion ends in on_questionDeletionCompleted.
    connect(m_resultContents, &clsResultContents::on_questionDeleteRequested, this,
            &clsQuizResultsWindow::handleQuestionDeleteStarted);
    connect(m_resultContents, &clsResultContents::on_questionDeleteCompleted, this,
            &clsQuizResultsWindow::handleQuestionDeleteCompleted);
    connect(m_resultContents, &clsResultContents::on_questionGradedChanged, this,
            &clsQuizResultsWindow::handleQuestionGradedChanged);
    connect(m_resultContents, &clsResultContents::on_targetQuestionStart, this,
            &clsQuizResultsWindow::handleStartTargetGrading);
    // Goes from the list straight to the contents pane, with no handler of this window in between.
    connect(m_questionListView, &clsVellQuestionListView::on_selectionAboutToChange, m_resultContents,
            &clsResultContents::handleSelectionAboutToChange);

    // With tracking on, Qt delivers mouse moves even while no button is pressed.
    setMouseTracking(true);

    m_targetGrader = new clsVellTargetGrader(this);
    // Contents, cover and grader share the row with expanding policies. Qt layouts give hidden
    // widgets no space, so the visible one takes the room and swapping needs only hide and show.
    m_contentLayout.addWidget(m_resultContents);
    m_contentLayout.addWidget(m_quizCoverScreen);
    m_contentLayout.addWidget(m_targetGrader);
    m_targetGrader->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    // Sets the three gripper members, so it has to come before the grid that places them and
    // before showGrippers(), which does not test for null.
    clsResultsWindowFrame::makeGrippers(this, m_rightGripper, m_bottomGripper, m_cornerGripper);
    // The share row sits between the content and the grippers.
    clsResultsWindowFrame::layOutGrid(m_gridLayout, &m_contentLayout,
                                      m_variant.placesShareRow ? &m_shareLayout : nullptr, m_rightGripper,
                                      m_bottomGripper, m_cornerGripper);

    connect(m_targetGrader, &clsVellTargetGrader::on_selectedAreaChanged, this,
            &clsQuizResultsWindow::handleTargetAreaSelectionChanged);
    m_targetGrader->hide();
    m_rightGripper->show();
    m_bottomGripper->show();
    m_cornerGripper->show();

    // No resize event has arrived yet, so the size hint supplies the first mask and frame path. It
    // runs after the panes exist, because it also renews their geometry.
    updateLayout(sizeHint());

    m_networkManager = new BoundedNetworkAccessManager(this);
    // The manager's finished signal covers all requests sent through it, so single replies need no
    // connection of their own.
    connect(m_networkManager, &QNetworkAccessManager::finished, this,
            &clsQuizResultsWindow::handleNetworkRequestCompleted);
    // Connected last, so setting up the box above cannot trigger a share. toggled also fires when
    // code changes the tick, which is why clearQuizShare() blocks signals.
    connect(m_shareCheckBox, &QCheckBox::toggled, this, &clsQuizResultsWindow::handleQuizShare);
}

// Cuts the connections first and releases the panes second. A pane that Qt deletes as a child
// before its deferred delete comes due is not deleted twice, since a destroyed QObject drops its
// pending events. The question list is left alone.
clsQuizResultsWindow::~clsQuizResultsWindow()
{
    // Children still emit while Qt tears them down; none of that may reach
    // this half-destroyed window.
    for (QObject *child : children())
        child->disconnect(this);

    // Takes the pointer by reference, so the member itself becomes null and later null tests see
    // that the pane is gone. A pane that is already null is skipped.
    auto release = [](auto *&pane) {
        if (pane) {
            pane->deleteLater();
            pane = nullptr;
        }
    };
    release(m_trayHandle);
    release(m_resultContents);
    release(m_questionListView);
    release(m_targetGrader);
    release(m_rightGripper);
    release(m_bottomGripper);
    release(m_cornerGripper);
}

// Besides serving Qt's layouts, this size feeds the first updateLayout() in build().
QSize clsQuizResultsWindow::sizeHint() const
{
    return m_variant.sizeHint;
}

bool clsQuizResultsWindow::isQuizV2ResultsWindow()
{
    return false;
}

bool clsQuizResultsWindow::isPreAuthoredResultsWindow()
{
    return false;
}

// With a total shown, a count of "12" is put into the label's placeholder; otherwise the count is
// ignored. setupToolbar() passes an empty count, so no number appears until a later update writes
// one.
QString clsQuizResultsWindow::toolbarLabelText(const QString &count) const
{
    return m_variant.labelShowsQuestionTotal ? TEXT_TOOLBAR_LABEL.arg(count) : TEXT_TOOLBAR_QUIZ_RESULTS_LABEL;
}

// Does nothing if the toolbar is null, the widget is absent or it is not a QLabel, since
// qobject_cast returns null in each case.
void clsQuizResultsWindow::setToolbarLabel(const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(m_toolbar ? m_toolbar->getWidget(QStringLiteral("label1")) : nullptr))
        label->setText(text);
}

void clsQuizResultsWindow::setupToolbar()
{
    m_toolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // A window 200 wide gets a toolbar of 330, one 600 wide gets 600.
    m_toolbar->resize(std::max(width(), kQuizToolbarMinWidth), TOOLBAR_HEIGHT);

    auto *label = new QLabel(toolbarLabelText(QString()));
    label->setFont(m_labelFont);
    label->setStyleSheet(QStringLiteral("QLabel {background-color:none; color: #000000;}"));
    // The key "label1" is how setToolbarLabel(), updateTotalQuestionNumber() and fitLabel() find
    // this label, so it must change in all of them together.
    m_toolbar->addWidget(QStringLiteral("label1"), label, RECT_TOOLBAR_LABEL);

    // With button width W and right margin M, select starts at 480 - 3W - 16 and delete at 480 -
    // 2W - 16 + M. The starts lie W + M apart, which leaves a gap of M between the two.
    const int selectOffset = 2 * SIZE_TARGET_BUTTON_WIDTH + 16;
    const int deleteOffset = SIZE_TARGET_BUTTON_WIDTH + 16 - MARGIN_TARGET_BUTTON_RIGHT;
    const QSize targetSize(SIZE_TARGET_BUTTON_WIDTH, SIZE_TARGET_BUTTON_HEIGHT);
    // The arrows touch: left starts at 376 and is 42 wide, so it ends at 418, where right begins.
    // Their offsets count from the left edge to the nominal width: 376 + 104 and 418 + 62 both
    // give 480.
    const QuizToolbarButtonDef defs[] = {
        {"RESULTS", "left", "chevron-left", QRect(376, 0, 42, 42), 104},
        {"RESULTS", "right", "chevron-right", QRect(418, 0, 42, 42), 62},
        {"_TARGET", "select", "target-selection",
         QRect(QPoint(kQuizToolbarNominalWidth - SIZE_TARGET_BUTTON_WIDTH - selectOffset, MARGIN_TARGET_BUTTON_TOP),
               targetSize),
         selectOffset},
        {"TARGET", "delete", "target-delete",
         QRect(QPoint(kQuizToolbarNominalWidth - SIZE_TARGET_BUTTON_WIDTH - deleteOffset, MARGIN_TARGET_BUTTON_TOP),
               targetSize),
         deleteOffset},
    };
    for (const QuizToolbarButtonDef &def : defs) {
        const QString group = QString::fromLatin1(def.group);
        const QString name = QString::fromLatin1(def.name);
        const QString image = QString::fromLatin1(def.image);
        clsSvgActionButton *button =
            makeActionButton(group, name, QStringLiteral("images/enabled/") + image,
                             QStringLiteral("images/disabled/") + image, QStringLiteral("images/hover/") + image);
        // Gives keys such as "RESULTS.left", which setLeftRightNavDisabled() looks up literally.
        const QString registered = group + QLatin1Char('.') + name;
        m_toolbar->addActionButton(registered, button, def.rect);
        m_toolbar->setFloatRight(registered, def.rightOffset);
        // Starting states go by name alone, which works because no two rows share one. Back starts
        // disabled, and the two target buttons start hidden.
        if (name == QLatin1String("left")) {
            button->setEnabled(false);
        } else if (name == QLatin1String("select")) {
            button->setActiveSource(
                clsResultsWindowFrame::resource(QStringLiteral("images/activated/target-selection")));
            button->setVisibility(false);
        } else if (name == QLatin1String("delete")) {
            button->setVisibility(false);
            button->setEnabled(false);
        }
    }
}

// Names are compared in lower case, so "Left" and "left" get the same accessible text. A name
// outside the three known ones passes on an empty text.
clsSvgActionButton *clsQuizResultsWindow::makeActionButton(QString group, QString name, QString normalImage,
                                                           QString disabledImage, QString hoverImage)
{
    clsSvgActionButton *button = clsResultsWindowFrame::makeButton(group, name, normalImage, disabledImage, hoverImage);
    QString accessibleName;
    const QString lower = name.toLower();
    if (lower == QLatin1String("left"))
        accessibleName = tr("Previous Question");
    else if (lower == QLatin1String("right"))
        accessibleName = tr("Next Question");
    else if (lower == QLatin1String("compare"))
        accessibleName = tr("Open Compare Window");
    AccessibilityHelper::setAccessibleText(button, accessibleName, QString());
    return button;
}

// Runs from build(), on each resize and after a tray click. If the mask is not applied, that is
// only logged, and the path and geometry are still renewed.
void clsQuizResultsWindow::updateLayout(QSize newSize)
{
    if (!clsResultsWindowFrame::applyMask(this, newSize))
        qCDebug(qxCategory) << QStringLiteral("virtual void %1::updateLayout(QSize)").arg(m_variant.className)
                            << "do not call setMask if globalAccessibility as ON";
    // Computed from the same size as the mask, so the painted frame and the window's outline
    // agree.
    m_framePath = clsResultsWindowFrame::framePath(newSize);
    // The casts give the differing pane types one common pointer type, which the braced list
    // needs.
    for (QWidget *widget : {static_cast<QWidget *>(m_trayHandle), static_cast<QWidget *>(m_resultContents),
                            static_cast<QWidget *>(m_quizCoverScreen), static_cast<QWidget *>(m_targetGrader)}) {
        if (widget)
            widget->updateGeometry();
    }
    update();
}

// Passes the event directly to QWidget and adds no handling of its own.
void clsQuizResultsWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void clsQuizResultsWindow::resizeEvent(QResizeEvent *event)
{
    // Uses the event's new size, so the next paint already has a fitting path.
    updateLayout(event->size());
    QWidget::resizeEvent(event);
}

void clsQuizResultsWindow::paintEvent(QPaintEvent *event)
{
    // Draws the path kept by updateLayout() instead of computing it on every paint.
    clsResultsWindowFrame::paintFrame(this, m_framePath, m_frameColor, m_backgroundColor);
    QWidget::paintEvent(event);
}

void clsQuizResultsWindow::setTrayAccessibleText(bool expanded)
{
    clsResultsWindowFrame::setTrayAccessibleText(m_trayHandle, expanded);
}

// The new state is the opposite of the handle's own state; toggleValue is only logged. The signal
// carries the width to use: with a frame of 900 and a list of 200, closing reports 700, while
// opening reports the current frame width.
void clsQuizResultsWindow::handleTrayClicked(bool toggleValue)
{
    // Sent before anything moves, so the contents pane hears of the cancellation while the old
    // layout still stands.
    emit on_cancelChildActions();
    const bool pulledOut = m_trayHandle->isPulledOut();
    const bool newPulledOut = !pulledOut;
    const bool listVisible = m_questionListView->isVisible();
    // A mismatch is only logged; the handle's state decides what happens next.
    if (pulledOut != listVisible)
        qCWarning(qxCategory) << "handleTrayClicked" << pulledOut << "!=" << listVisible;
    // Measured before the list is hidden. It stays 0 if the list was not visible, so closing then
    // subtracts nothing.
    int listWidth = 0;
    if (listVisible) {
        listWidth = m_questionListView->frameSize().width();
        qCDebug(qxCategory) << "handleTrayClicked(): m_questionListView->frameSize()="
                            << m_questionListView->frameSize();
    }
    qCDebug(qxCategory) << "clicked tray:" << toggleValue << "pullout:" << pulledOut << "list vis:" << listVisible;

    m_trayHandle->handlePull(newPulledOut, true);
    m_questionListView->setVisible(newPulledOut);
    const int width = frameSize().width();
    qCDebug(qxCategory) << "handleTrayClicked(): after calling m_questionListView->setVisible(pulledOut) frameSize()="
                        << frameSize();
    if (newPulledOut)
        emit on_changedQuestionListVisibility(true, width);
    else
        emit on_changedQuestionListVisibility(false, width - listWidth);
    updateLayout(frameSize());
    setTrayAccessibleText(newPulledOut);
}

// Sets both halves of the tray to closed without looking at the present state, and emits no
// visibility signal.
void clsQuizResultsWindow::closeTrayAndHideQuestionView()
{
    m_trayHandle->handlePull(false, true);
    m_questionListView->hide();
}

bool clsQuizResultsWindow::isQuestionListVisible() const
{
    // isVisible() is also false while the window itself is hidden, even if the list would show
    // again with it.
    return m_questionListView && m_questionListView->isVisible();
}

clsVellSizeGripper *clsQuizResultsWindow::getResultsGripper(SizeGripperTypes::_GripperType kind)
{
    return clsResultsWindowFrame::gripperOfKind(kind, m_rightGripper, m_bottomGripper, m_cornerGripper);
}

void clsQuizResultsWindow::handleThemeChange(clsVellTheme *newTheme)
{
    // Goes through the virtual method so a derived window can take in more of the theme, then
    // repaints at once with the new colours.
    applyThemeChange(newTheme);
    repaint();
}

void clsQuizResultsWindow::applyThemeChange(clsVellTheme *newTheme)
{
    clsResultsWindowFrame::readColors(newTheme, m_backgroundColor, m_frameColor);
}

// False puts the cover over the results; true removes the cover or the target grader and brings
// the results back.
void clsQuizResultsWindow::enableContentsView(bool enable)
{
    if (!enable) {
        m_resultContents->hide();
        showGrippers();
        m_quizCoverScreen->showCover();
        return;
    }
    m_targetGrader->hide();
    qCDebug(qxCategory) << "enableContentsView"
                        << "hide a quiz cover";
    // Must come before the arrows are set: setLeftRightNavEnabled() asks the cover whether it is
    // shown and passes that on.
    m_quizCoverScreen->hideCover();
    if (m_questionList)
        setLeftRightNavEnabled(m_questionList->size());
    showResultsChrome();
    m_resultContents->show();
}

void clsQuizResultsWindow::showGrippers()
{
    for (clsVellSizeGripper *gripper : {m_rightGripper, m_bottomGripper, m_cornerGripper})
        gripper->show();
}

void clsQuizResultsWindow::showResultsChrome()
{
    m_trayHandle->show();
    // Rewritten from the stored total, because the label may hold another text when the results
    // return.
    setToolbarLabel(toolbarLabelText(QString::number(m_numberOfQuestions)));
    m_toolbar->setGroupVisibility(QStringLiteral("TARGET"), false);
    m_toolbar->setGroupVisibility(QStringLiteral("RESULTS"), true);
    // Follows the text change, so the fit is made for the new label.
    m_toolbar->fitLabel(QStringLiteral("label1"));
    showGrippers();
}

void clsQuizResultsWindow::handleShowHide(bool showResults, bool isQuizzing)
{
    Q_UNUSED(isQuizzing);
    qCDebug(qxCategory) << m_variant.className << "handleShowHide"
                        << "instance:" << m_instance << showResults << "pullout:" << m_trayHandle->isPulledOut()
                        << m_trayHandle->isVisible();
    if (!showResults) {
        // Cancellation goes out before the window disappears, and the contents pane is asked to
        // check and send feedback after that.
        emit on_cancelChildActions();
        hide();
        m_resultContents->handleCheckAndSendQuestionFeedback();
        return;
    }
    // Comes first because Qt reports a child as visible only while its window is shown too.
    show();
    if (clsResultsQuestionList::reshowPulledOutList(m_trayHandle, m_questionListView))
        m_questionListView->repaint();
    m_resultContents->refresh();
    repaint();
}
