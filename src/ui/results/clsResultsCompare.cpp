/*
 * Keeps a second question open in its own dialog and switches that dialog between two shapes: the
 * embedded results window, or a low bar with expand and close buttons. The constructor builds both
 * into one layout and connects the embedded window's signals, so collapse, list and accordion
 * changes arrive here as new size limits. Collapsing stores the size and maximum height that
 * expanding restores, and the toolbar's hidden flag is the record of which shape is current. An
 * event filter on the main results window hides the bar and brings it back together with those
 * results. Closing saves the size under a key for the user, and the next dialog reads it back.
 */
#include "ui/results/clsResultsCompare.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QSizePolicy>
#include <QStyle>
#include <QTimer>
#include <QVariant>
#include <algorithm>
#include <iterator>

#include "config/clsSettings.h"
#include "platforms/PMNotifier.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Starts at 1 and is only ever raised here, so no embedded window created by this class receives
// instance 0.
int clsResultsCompare::g_nextInstance = 1;
const char *const clsResultsCompare::TEXT_WINDOW_TITLE = QT_TRANSLATE_NOOP("clsResultsCompare", "Compare Question");

namespace {

// Used when there is no toolbar to ask, or when the size it gives is not positive.
constexpr int kCompareDefaultFontSize = 14;
// The bar's close button keeps the toolbar buttons' right margin; expand
// sits left of it.
constexpr int kCompareCloseRightOffset =
    clsResultsWindow::TOOLBAR_BUTTON_WIDTH + clsResultsWindow::TOOLBAR_BUTTON_RIGHT_MARGIN;
// Offsets run from the right edge to a button's left edge. With buttons 30 wide and a margin of
// 10, close would get 40 and expand 70, so the two touch without a gap.
constexpr int kCompareExpandRightOffset = kCompareCloseRightOffset + clsResultsWindow::TOOLBAR_BUTTON_WIDTH;

IMainToolbarWindow *compareActiveToolbar()
{
    return IMainToolbarWindow::active();
}

// Gives null when there is no active toolbar or it has no theme manager, so callers must check the
// result before using it.
clsVellTheme *compareCurrentTheme()
{
    IMainToolbarWindow *toolbar = compareActiveToolbar();
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    return themes ? themes->getCurrent() : nullptr;
}

// The toolbar fills thirteen sizes in one call and just the last is used here. The array is filled
// with the default first, so a size the call leaves alone is still usable.
int compareLabelFontSize()
{
    int sizes[13];
    std::fill(std::begin(sizes), std::end(sizes), kCompareDefaultFontSize);
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                          sizes[12]);
    }
    return sizes[12] > 0 ? sizes[12] : kCompareDefaultFontSize;
}

} // namespace

clsResultsCompare::clsResultsCompare(int questionNumber, bool isQuestionListViewVisible,
                                     clsResultsWindow *mainResultsWindow)
    : QDialog(nullptr)
    , m_mainResultsWindow(mainResultsWindow)
    , m_sizeBeforeCollapse(-1, -1)
{
    // Flags and minimum size.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    // Later steps rely on this limit: Qt raises any smaller size given to resize(), so a saved
    // size below 456 x 341 still opens at the minimum.
    setMinimumSize(COMPARE_MIN_WIDTH, COMPARE_MIN_HEIGHT);

    // Colours, title, layout.
    applyThemeChange(compareCurrentTheme());
    // Without a theme the colour stays invalid and no style sheet is set. Each channel is written
    // as two hex digits, so red 255, green 255, blue 240 gives #fffff0.
    if (m_backgroundColor.isValid()) {
        m_styleSheet = QString::asprintf("background-color: #%02x%02x%02x;", m_backgroundColor.red(),
                                         m_backgroundColor.green(), m_backgroundColor.blue());
        setStyleSheet(m_styleSheet);
    }
    setWindowTitle(tr(TEXT_WINDOW_TITLE));
    // The layout is a member, not a heap object. It is destroyed before the QDialog base deletes
    // its children and unregisters itself then, so it is not deleted twice.
    m_layout.setSpacing(0);
    m_layout.setContentsMargins(0, 0, 0, 0);
    setLayout(&m_layout);

    // The bar shown while collapsed.
    m_toolbar = new clsVellCustomToolbar(this);
    m_toolbar->setMinimumHeight(clsResultsWindow::TOOLBAR_HEIGHT);
    setupToolbar();
    connect(m_toolbar, &clsVellCustomToolbar::on_actionButton, this, &clsResultsCompare::handleToolbarButton);
    // Hidden explicitly because isCollapsed() reads this flag: the dialog starts out expanded.
    m_toolbar->hide();
    m_layout.addWidget(m_toolbar);

    // The embedded results window.
    const int instance = g_nextInstance++;
    m_resultsWindow = new clsResultsWindow(this, instance, this, mainResultsWindow);
    connect(m_resultsWindow, &clsResultsWindow::on_changedQuestionListVisibility, this,
            &clsResultsCompare::handleQuestionListVisibilityChange);
    m_layout.addWidget(m_resultsWindow);

    // The question to show.
    IMainToolbarWindow *toolbar = compareActiveToolbar();
    // Runs after the visibility signal is connected, so a change of the question list announced
    // during this call already adjusts the minimum width.
    m_resultsWindow->handleQuestionListUpdateAndSetCurrentQuestion((toolbar ? toolbar->sessionQuestions() : nullptr),
                                                                   questionNumber, isQuestionListViewVisible);

    // Window level.
    PMNotifier *notifier = PMNotifier::getInstance();
    // winId() creates the native window if there is none yet, so its level can be set before the
    // dialog is first shown. The window flags are set earlier for the same reason: changing them
    // later could replace that native window.
    if (globalAccessibility) {
        if (toolbar)
            notifier->setWindowLevel(winId(), notifier->showLevel(toolbar->winId()));
    } else {
        notifier->setBecomesKeyOnlyIfNeeded(winId());
        notifier->raisePopupLevel(winId(), 0);
    }

    // Keys, collapse and accordions.
    connect(this, &clsResultsCompare::on_keyDownArrow, m_resultsWindow, &clsResultsWindow::handleKeyDownArrow);
    connect(this, &clsResultsCompare::on_keyUpArrow, m_resultsWindow, &clsResultsWindow::handleKeyUpArrow);
    connect(m_resultsWindow, &clsResultsWindow::on_collapseCompareWindow, this, &clsResultsCompare::handleCollapse);
    connect(m_resultsWindow, &clsResultsWindow::on_changedAccordionResponseVisibility, this,
            &clsResultsCompare::handleAccordionResponseVisibilityChange);
    // Lets eventFilter() see the results being hidden and shown, which the collapsed bar follows.
    if (m_mainResultsWindow)
        m_mainResultsWindow->installEventFilter(this);

    // Saved size, then centred.
    clsSettings settings;
    // With nothing stored the default of 472 x 375 is used. A stored value that does not convert
    // to a size gives -1 x -1, which the check below rejects, leaving the size as it was.
    const QSize saved = settings
                            .getDirectValue(userKey(clsSettings::UI_COMPAREWINDOW_SIZE),
                                            QSize(COMPARE_DEFAULT_WIDTH, COMPARE_DEFAULT_HEIGHT))
                            .toSize();
    if (saved.width() > 0 && saved.height() > 0)
        resize(saved);
    else
        qCDebug(qxCategory) << "clsResultsCompare"
                            << "ignoring saved size" << saved;
    // Centring comes first because placeBesideResults() acts only if the centred window overlaps
    // the results, and it leaves the window centred when neither side has room.
    moveToCenter();
    placeBesideResults();
}

clsResultsCompare::~clsResultsCompare()
{
    qCDebug(qxCategory) << "virtual clsResultsCompare::~clsResultsCompare()";
    // The layout made this window a child of the dialog, so it goes with the dialog at the latest.
    // Clearing the pointer makes the guarded methods skip it from here on.
    if (m_resultsWindow) {
        m_resultsWindow->deleteLater();
        m_resultsWindow = nullptr;
    }
}

// Reading and saving both build their keys here, so a size saved at closing is found again for the
// same user.
QString clsResultsCompare::userKey(const QString &keyTemplate) const
{
    IMainToolbarWindow *toolbar = compareActiveToolbar();
    return clsSettings::userKey(keyTemplate, toolbar ? toolbar->getUserId() : QString());
}

void clsResultsCompare::setupToolbar()
{
    m_labelFont = QFont(QStringLiteral("Open Sans"), compareLabelFontSize());
    m_labelFont.setWeight(QFont::Weight(600));

    m_toolbar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_toolbar->resize(std::max(width(), int(COMPARE_MIN_WIDTH)), clsResultsWindow::TOOLBAR_HEIGHT);

    // Translated in the context of clsResultsWindow, so the bar shares the caption and translation
    // of the full window's toolbar.
    auto *label = new QLabel(QCoreApplication::translate("clsResultsWindow", clsResultsWindow::TEXT_TOOLBAR_LABEL));
    label->setFont(m_labelFont);
    label->setStyleSheet(QStringLiteral("QLabel {background-color:none; color: #000000;}"));
    m_toolbar->addWidget(QStringLiteral("label1"), label, clsResultsWindow::RECT_TOOLBAR_LABEL);

    clsSvgActionButton *expand =
        makeActionButton(QStringLiteral("RESULTS"), QStringLiteral("expand"), QStringLiteral("images/enabled/expand"),
                         QStringLiteral("images/disabled/expand"), QStringLiteral("images/hover/expand"));
    // The left edge follows from the same offset that setFloatRight() receives, so the initial
    // place and the floating place are described by one number.
    const auto buttonRect = [](int rightOffset) {
        return QRect(480 - rightOffset, 0, clsResultsWindow::TOOLBAR_BUTTON_WIDTH,
                     clsResultsWindow::TOOLBAR_BUTTON_HEIGHT);
    };
    m_toolbar->addActionButton(QStringLiteral("RESULTS.expand"), expand, buttonRect(kCompareExpandRightOffset));
    m_toolbar->setFloatRight(QStringLiteral("RESULTS.expand"), kCompareExpandRightOffset);

    clsSvgActionButton *closeButton =
        makeActionButton(QStringLiteral("RESULTS"), QStringLiteral("close"),
                         QStringLiteral("images/enabled/x-close-black"), QString(), QString());
    m_toolbar->addActionButton(QStringLiteral("RESULTS.close"), closeButton, buttonRect(kCompareCloseRightOffset));
    m_toolbar->setFloatRight(QStringLiteral("RESULTS.close"), kCompareCloseRightOffset);
}

// A null string means "leave this out", which differs from an empty one: the close button passes
// null for its disabled and hover images, and their setters are not called. Without a theme every
// image resolves to a null string, but the button is still made.
clsSvgActionButton *clsResultsCompare::makeActionButton(QString group, QString key, QString enabledImage,
                                                        QString disabledImage, QString hoverImage)
{
    clsVellTheme *theme = compareCurrentTheme();
    auto resource = [theme](const QString &image) { return theme ? theme->getResource(image) : QString(); };
    auto *button = new clsSvgActionButton(nullptr, resource(enabledImage));
    if (!disabledImage.isNull())
        button->setDisabledSource(resource(disabledImage));
    if (!hoverImage.isNull())
        button->setHoverSource(resource(hoverImage));
    if (!group.isNull())
        button->m_groupPrefix = group;
    if (!key.isNull())
        button->m_prefix = key;
    return button;
}

void clsResultsCompare::moveToCenter()
{
    // Prefers the screen that shows the main results, then the primary one. With no screen at all
    // the window keeps its geometry.
    QScreen *screen = nullptr;
    if (m_mainResultsWindow)
        screen = m_mainResultsWindow->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    QSize newSize = size();
    if (newSize.width() > available.width()) {
        qCDebug(qxCategory) << "width is more than available screen width. Setting to avaialble screen width";
        newSize.setWidth(available.width());
    }
    if (newSize.height() > available.height()) {
        qCDebug(qxCategory) << "Height is more than available screen height. Setting to avaialble screen height";
        newSize.setHeight(available.height());
    }
    qCDebug(qxCategory) << "size :" << newSize;
    // For a 472 x 375 window on an available area of 1920 x 1040 at the origin, this gives the
    // position 724, 333.
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, newSize, available));
}

void clsResultsCompare::setResultContentsQuestionResultsToNull(clsQuestionResults *questionData)
{
    if (m_resultsWindow)
        m_resultsWindow->setResultContentsQuestionResultsToNull(questionData);
}

void clsResultsCompare::handleQuestionListUpdate(QList<clsQuestionResults *> *questionList)
{
    if (m_resultsWindow)
        m_resultsWindow->handleQuestionListUpdate(questionList);
}

void clsResultsCompare::handleQuestionListReset()
{
    if (m_resultsWindow)
        m_resultsWindow->handleQuestionListReset();
}

void clsResultsCompare::handleQuestionListVisibilityChange(bool questionListVisible, int newWidth)
{
    Q_UNUSED(newWidth);
    // Qt widens a window that is below a new minimum, so one 472 wide grows to 630 when the list
    // appears. Hiding the list lowers the limit to 456 but does not narrow the window.
    setMinimumWidth(questionListVisible ? COMPARE_MIN_WIDTH_WITH_LIST : COMPARE_MIN_WIDTH);
    repaint();
}

void clsResultsCompare::handleThemeChange(clsVellTheme *newTheme)
{
    applyThemeChange(newTheme);
    repaint();
}

// A null theme keeps the colours already held.
void clsResultsCompare::applyThemeChange(clsVellTheme *newTheme)
{
    if (!newTheme)
        return;
    m_backgroundColor = newTheme->getColor(QStringLiteral("window/results/background"));
    m_frameColor = newTheme->getColor(QStringLiteral("toolbar/window/border"));
    qCDebug(qxCategory) << "backgroundColor=" << m_backgroundColor << "frameColor=" << m_frameColor;
}

// Expects an expanded window: a second call while collapsed would record the bar's own size as the
// one to return to.
void clsResultsCompare::handleCollapse()
{
    m_sizeBeforeCollapse = size();
    m_maximumHeightBeforeCollapse = maximumHeight();
    m_positionBeforeBarMove.reset();
    if (m_resultsWindow)
        m_resultsWindow->hide();
    // Both limits must change before the resize, since the expanded minimum of 456 x 341 would
    // otherwise keep the window from shrinking to the bar.
    setMinimumSize(COMPARE_COLLAPSED_WIDTH, clsResultsWindow::TOOLBAR_HEIGHT);
    setMaximumHeight(clsResultsWindow::TOOLBAR_HEIGHT);
    resize(COMPARE_COLLAPSED_WIDTH, clsResultsWindow::TOOLBAR_HEIGHT);
    m_toolbar->show();
    // The bar is placed now with the frame known so far, and once more when the window system
    // reports it.
    m_barAwaitsWindowSystem = true;
    moveBarClearOfResults();
}

void clsResultsCompare::placeBarOnWindowSystemReport(const QEvent *event)
{
    // Only the window system's own report counts, and only once it has the
    // bar's height: the user's later moves of the bar are left alone.
    if (!m_barAwaitsWindowSystem || !event->spontaneous() || !isCollapsed()
        || height() != clsResultsWindow::TOOLBAR_HEIGHT)
        return;
    // Lowered before the move, because moving raises another move event that leads back into this
    // method.
    m_barAwaitsWindowSystem = false;
    moveBarClearOfResults();
}

void clsResultsCompare::moveBarClearOfResults()
{
    if (!m_mainResultsWindow || !m_mainResultsWindow->isVisible())
        return;
    // Global coordinates, so this can be compared with the bar's frame. QRect's right() and
    // bottom() are the last pixel inside, hence the + 1 wherever the first pixel outside is meant.
    const QRect results(m_mainResultsWindow->mapToGlobal(QPoint(0, 0)), m_mainResultsWindow->size());
    QRect bar = frameGeometry();
    // A frame read while the window manager is still framing the window can
    // be nonsense (negative sizes, so it meets nothing); the window's own
    // area is then the best known.
    if (!bar.contains(geometry()))
        bar = geometry();
    QScreen *screen = m_mainResultsWindow->screen();
    // Collapsing keeps the top-left corner, so a window opened on the right still has it just
    // beyond the results. With results at 100, 100 and 600 wide, the window opened at x 708; the
    // band covers x 700 to 747 and starts at y 60, which leaves room for a frame.
    const QRect besideBand(results.right() + 1, results.top() - COMPARE_FRAME_ALLOWANCE,
                           COMPARE_COLLAPSED_GAP + COMPARE_FRAME_ALLOWANCE, results.height());
    // Opened left of them at its expanded width.
    const int openedWidth = m_sizeBeforeCollapse.isValid() ? m_sizeBeforeCollapse.width() : bar.width();
    // On the left, the corner lies a whole expanded width away. With results starting at x 1000
    // and a width of 472, the window opened at 520 and the band covers 480 to 527.
    const QRect besideLeftBand(results.left() - COMPARE_COLLAPSED_GAP - COMPARE_FRAME_ALLOWANCE - openedWidth,
                               results.top() - COMPARE_FRAME_ALLOWANCE, COMPARE_COLLAPSED_GAP + COMPARE_FRAME_ALLOWANCE,
                               results.height());
    const bool besideAsOpened =
        m_openedBesideResults && (besideBand.contains(bar.topLeft()) || besideLeftBand.contains(bar.topLeft()));
    // A bar that neither covers the results nor sits where the window opened beside them stays
    // where it is.
    if ((!bar.intersects(results) && !besideAsOpened) || !screen)
        return;
    const QRect available = screen->availableGeometry();
    // Lines the bar up with the results' left edge, shifted as needed to stay on screen: a bar 242
    // wide on a screen 1920 wide starts at x 1678 at most.
    const int left = std::clamp(results.left(), available.left(), available.right() + 1 - bar.width());
    // Below is tried first, then above. For results from y 100 to 499 and a bar 40 high, the tops
    // are 508 and 52. If neither place fits entirely, the bar is not moved.
    for (const int top :
         {results.bottom() + 1 + COMPARE_COLLAPSED_GAP, results.top() - COMPARE_COLLAPSED_GAP - bar.height()}) {
        const QRect place(QPoint(left, top), bar.size());
        if (!available.contains(place))
            continue;
        // Kept from the first move only: the second placement after a collapse must not replace
        // the expanded window's position with the bar's.
        if (!m_positionBeforeBarMove)
            m_positionBeforeBarMove = pos();
        move(place.topLeft());
        // Read back rather than copied from the target, so handleExpand() compares pos() with a
        // value from the same source.
        m_barPosition = pos();
        return;
    }
}

void clsResultsCompare::placeBesideResults()
{
    if (!m_mainResultsWindow || !m_mainResultsWindow->isVisible())
        return;
    QScreen *screen = m_mainResultsWindow->screen();
    const QRect results(m_mainResultsWindow->mapToGlobal(QPoint(0, 0)), m_mainResultsWindow->size());
    // A window that already clears the results keeps its centred place.
    if (!screen || !geometry().intersects(results))
        return;
    const QRect available = screen->availableGeometry();
    // The inner maximum keeps the clamp's bounds in order when the window is taller than the
    // available area; its top then goes to the top of that area.
    const int top =
        std::clamp(results.top(), available.top(), std::max(available.top(), available.bottom() + 1 - height()));
    // Right is tried before left. For results at x 100, 600 wide, and a window 472 wide, the
    // candidates are 708 and -380; on a screen starting at 0 only the first can fit.
    for (const int left :
         {results.right() + 1 + COMPARE_COLLAPSED_GAP, results.left() - COMPARE_COLLAPSED_GAP - width()}) {
        const QRect place(QPoint(left, top), size());
        if (available.contains(place)) {
            move(place.topLeft());
            // Remembered for the collapse, where a bar beside the results would otherwise count as
            // already clear of them.
            m_openedBesideResults = true;
            return;
        }
    }
    qCDebug(qxCategory) << "placeBesideResults"
                        << "no room beside the results; centred";
}

void clsResultsCompare::handleExpand()
{
    // Cancels a placement still pending from the collapse, so a late report cannot move the
    // expanded window.
    m_barAwaitsWindowSystem = false;
    m_toolbar->hide();
    setMinimumSize(COMPARE_MIN_WIDTH, COMPARE_MIN_HEIGHT);
    // The height limit has to be lifted before the resize, which would otherwise stay capped at
    // the bar's height.
    setMaximumHeight(m_maximumHeightBeforeCollapse);
    // Expanding a dialog that never collapsed keeps its size.
    if (m_sizeBeforeCollapse.isValid())
        resize(m_sizeBeforeCollapse);
    // A bar the instructor has not moved since expands where it collapsed.
    if (m_positionBeforeBarMove && pos() == m_barPosition)
        move(*m_positionBeforeBarMove);
    m_positionBeforeBarMove.reset();
    if (m_resultsWindow)
        m_resultsWindow->show();
}

// Showing responses raises the minimum height to 441, or to 521 from two accordions on. A positive
// delta is taken off the current height, down to that minimum: at 600 with one accordion, a delta
// of 120 gives 480, while 200 gives 441 rather than 400. A zero or negative delta takes nothing
// off.
void clsResultsCompare::handleAccordionResponseVisibilityChange(bool responseVisible, int numOfAccordions,
                                                                int heightDelta)
{
    int newMinimumHeight = COMPARE_MIN_HEIGHT;
    if (responseVisible)
        newMinimumHeight = numOfAccordions < 2 ? COMPARE_MIN_HEIGHT_ONE_ACCORDION : COMPARE_MIN_HEIGHT_MORE_ACCORDIONS;
    int newHeight = height();
    if (heightDelta > 0)
        newHeight -= heightDelta;
    newHeight = std::max(newHeight, newMinimumHeight);
    // Set before the resize: when the limit falls from 521 to 341, the old one would still hold
    // the window up.
    setMinimumHeight(newMinimumHeight);
    resize(width(), newHeight);
}

// Buttons are matched by their bare key, "expand", and not by the "RESULTS.expand" they are
// registered under.
void clsResultsCompare::handleToolbarButton(QString buttonName)
{
    if (buttonName == QLatin1String("expand"))
        handleExpand();
    else if (buttonName == QLatin1String("close"))
        close();
    else if (buttonName == QLatin1String("select"))
        qCDebug(qxCategory) << "handleToolbarButton"
                            << "no action currently";
    else
        qCDebug(qxCategory) << "compare window toolbar unhandled:" << buttonName;
}

void clsResultsCompare::hideQuestionMenu()
{
    if (m_resultsWindow && m_resultsWindow->resultContents())
        m_resultsWindow->resultContents()->handleMenuLostFocus();
}

// The base handler is not called, so Enter does not press a default button, and Escape goes
// through close() and therefore through closeEvent(). Held-down arrow keys count once, because
// repeats emit nothing.
void clsResultsCompare::keyPressEvent(QKeyEvent *event)
{
    qCDebug(qxCategory) << "keyPressEvent" << event->count() << QString::asprintf("%x", unsigned(event->key()))
                        << event->modifiers();
    if (!event->isAutoRepeat()) {
        if (event->key() == Qt::Key_Up)
            emit on_keyUpArrow();
        else if (event->key() == Qt::Key_Down)
            emit on_keyDownArrow();
    }
    // Every key stops here; Escape closes the window, as its title bar's
    // close button does where a window manager draws one.
    event->accept();
    if (event->key() == Qt::Key_Escape)
        close();
}

// An open question menu is dismissed when the window moves, before anything else happens.
void clsResultsCompare::moveEvent(QMoveEvent *event)
{
    hideQuestionMenu();
    QDialog::moveEvent(event);
    placeBarOnWindowSystemReport(event);
}

void clsResultsCompare::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    placeBarOnWindowSystemReport(event);
}

bool clsResultsCompare::isCollapsed() const
{
    // Tests the toolbar's own hidden flag rather than isVisible(), which would be false whenever
    // the dialog is hidden. The answer must hold for a hidden bar too, as setVisible() and
    // eventFilter() ask for it then.
    return m_toolbar && !m_toolbar->isHidden();
}

void clsResultsCompare::setVisible(bool visible)
{
    // The request is noted instead of carried out, and eventFilter() fulfils it when the results
    // appear. An expanded window is shown at once, whatever the results do.
    if (visible && isCollapsed() && m_mainResultsWindow && !m_mainResultsWindow->isVisible()) {
        m_waitingForResults = true;
        return;
    }
    if (visible)
        m_waitingForResults = false;
    QDialog::setVisible(visible);
}

bool clsResultsCompare::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_mainResultsWindow && isCollapsed()) {
        // Notes the wait only if the bar was on screen, so a bar hidden for another reason does
        // not come back with the results.
        if (event->type() == QEvent::Hide && isVisible()) {
            hide();
            m_waitingForResults = true;
        } else if (event->type() == QEvent::Show && m_waitingForResults) {
            // The results are on screen once their show has been handled.
            QTimer::singleShot(0, this, [this] {
                // Checked again because the window may have been closed since the timer was set.
                // show() then passes through setVisible(), which waits once more if the results
                // have vanished meanwhile.
                if (m_waitingForResults)
                    show();
            });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void clsResultsCompare::closeEvent(QCloseEvent *event)
{
    // Cleared first, so that a show already queued by eventFilter() does not reopen a closed
    // window.
    m_waitingForResults = false;
    qCDebug(qxCategory) << "clsResultsCompare::close()";
    // Sent before the size is saved. A directly connected receiver must not delete the dialog on
    // the spot, since the rest of this method still uses it.
    emit on_closed();
    hideQuestionMenu();
    clsSettings settings;
    settings.setDirectValue(userKey(clsSettings::UI_COMPAREWINDOW_SIZE), size());
    settings.setDirectValue(userKey(clsSettings::UI_COMPAREWINDOW_POSITION), pos());
    qCDebug(qxCategory) << "closeEvent"
                        << "saved" << frameGeometry();
    QDialog::closeEvent(event);
}
