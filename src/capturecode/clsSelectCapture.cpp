/*
 * Lets the user pick a screen or an application window from a grid of thumbnails and remembers the
 * choice. updateImages rebuilds the grids and checks the earlier choice or the toolbar's screen;
 * showExec then shows the dialog and blocks in a local event loop until a button or another way of
 * closing ends it, after which the getters give the result. The radio button ids tie it together:
 * ids below the size of m_screens index that list, and the ids from there on index
 * m_appWindowInfoList. Both lists must therefore stay in step with the buttons until the next
 * updateImages.
 */
#include "capturecode/clsSelectCapture.h"

#include "capturecode/IApplicationWindowList.h"
#include "capturecode/clsVellCaptureSelectionItemWidget.h"
#include "implementations/clsFontStyles.h"
#include "implementations/screenshot/IScreenshot.h"
#include "platforms/PMNotifier.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Three items of 190 and two gaps of 20 make a row of 610; with the grid's side margins of 20 that
// is 650, the minimum width given to the scrolled content.
constexpr int kSelectItemWidth = 190;
constexpr int kSelectItemHeight = 160;
constexpr int kSelectRowHeight = 180;
constexpr int kSelectGapWidth = 20;
constexpr int kSelectItemsPerRow = 3;
constexpr int kSelectScrollMargin = 50;
// The plain style draws the handle as white as the list and the groove below
// it grey, so the grey reads as a thumb at the bottom: the handle is drawn
// grey on a clear groove instead.
const QString kSelectScrollBarStyleSheet = QStringLiteral(
    "QScrollBar:vertical {background-color: transparent; width: 12px; margin: 0px;}"
    "QScrollBar::handle:vertical {background-color: #B6BABF; border-radius: 4px; margin: 2px; min-height: 30px;}"
    "QScrollBar::handle:vertical:hover {background-color: #7D7D7D;}"
    "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical {height: 0px; border: none; background: none;}"
    "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical {background: none;}");

// Note texts by the course's screenshot-visibility setting.
const struct
{
    // Compared for an exact match in updateImages. The notes are only marked for translation here
    // and are translated when they are put in the label.
    const char *setting;
    const char *note;
} kSelectCaptureNotes[] = {
    {"SHOW_ON_QUESTION_END",
     QT_TRANSLATE_NOOP("clsSelectCapture",
                       "Based on your course settings, captured images are sent to students when a poll ends.")},
    {"SHOW_NEVER",
     QT_TRANSLATE_NOOP("clsSelectCapture", "Based on your course settings, captured images are not sent to students.")},
};
const char *const kSelectCaptureDefaultNote = QT_TRANSLATE_NOOP(
    "clsSelectCapture", "Based on your course settings, captured images are sent to students when a poll starts.");

const QString kSelectCheckBoxStyleSheet =
    QStringLiteral("QCheckBox{color: #030D1A; font-family: 'Open Sans'; font-size: 13px; padding: 4px; border: 2px "
                   "solid transparent; border-radius: 4px;}");

// The context has to be the one used in the QT_TRANSLATE_NOOP marks above, or the lookup finds no
// translation and returns the source text.
QString selectCaptureTr(const char *text)
{
    return QCoreApplication::translate("clsSelectCapture", text);
}

// The height of a grid's container for count items: 250 for the first row,
// 210 for every further one.
int selectContainerHeight(int count)
{
    // The integer division counts the rows after the first: 3 items give 250, 4 give 460 and 7
    // give 670. A count of 0 also gives 250, since -1 / 3 truncates to 0.
    return ((count - 1) / kSelectItemsPerRow) * 210 + 250;
}

} // namespace

const QString clsSelectCapture::TEXT_WINDOW_TITLE =
    QCoreApplication::translate("clsSelectCapture", "Select Screen or Window to Capture");
const QString clsSelectCapture::MAIN_DLG_STYLESHEET =
    QStringLiteral("QDialog { background:#FFFFFF; border:1px solid #D8D8D8; border-bottom-right-radius: 6px; "
                   "border-bottom-left-radius: 6px; } QLabel { font-family: 'Open Sans'; } ");
const QString clsSelectCapture::QLABEL_USER_NOTE_STYLESHEET = QStringLiteral(
    " QLabel { font-family: 'Open Sans'; border: 0px;  backgroud-color: #F8F8F8;  color: #030D1A;  text-align: "
    "center; font-size: 12px; line-height: 18px; }");
// The QWidget rule also matches the labels and radio button inside an item, so their borders are
// set to 0 to leave one frame around the whole item. handleRadioButtonToggled swaps this sheet
// with the selected one.
const QString clsSelectCapture::UNSELECTED_WIDGET_STYLESHEET = QStringLiteral(
    "  QWidget {background-color: #FFFFFF; border:1px solid #D8D8D8; border-radius: 6px;}  QRadioButton {border: 0;}  "
    "QLabel{border: 0;} ");
const QString clsSelectCapture::SELECTED_WIDGET_STYLESHEET = QStringLiteral(
    "  QWidget {background-color: #E0F1FF; border:2px solid #1565C0; border-radius: 6px;} QRadioButton {border: 0;} "
    "QLabel{border: 0;} ");
const QString clsSelectCapture::HEADER_LABEL_TOP_STYLESHEET = QStringLiteral(
    "  QLabel {  background-color: #F3F3F3;  padding: 0px 0px 0px 20px;  text-align: left;  font-family: 'Open Sans'; "
    " font-size: 14px; line-height: 20px; color: #030D1A;  border-bottom: 1px solid #D8D8D8; }");
const QString clsSelectCapture::HEADER_LABEL_STYLESHEET = QStringLiteral(
    "  QLabel {  background-color: #F3F3F3;  padding: 0px 0px 0px 20px;  text-align: left;  font-family: 'Open Sans'; "
    " font-size: 14px; line-height: 20px; color: #030D1A;  border-top:1px solid #D8D8D8;  border-bottom: 1px solid "
    "#D8D8D8; }");

clsSelectCapture::clsSelectCapture(IMainToolbarWindow *toolbar, IScreenshot *screenshot,
                                   IApplicationWindowList *mainWindow)
    : QDialog(nullptr)
    , m_toolbar(toolbar)
    , m_screenshot(screenshot)
    , m_mainWindow(mainWindow)
    , m_eventLoop(new QEventLoop(this))
{
    setWindowFlags((windowFlags() | Qt::WindowStaysOnTopHint) & ~Qt::WindowContextHelpButtonHint);
    // Needs only m_toolbar and the screens, so it can run before the child widgets exist. The
    // connections further down cannot: buildLayout creates the buttons and the button group they
    // use.
    calculateAndSetSize();
    setStyleSheet(MAIN_DLG_STYLESHEET);
    setWindowTitle(TEXT_WINDOW_TITLE);
    buildLayout();

    connect(m_btnCancel, &QPushButton::clicked, this, &clsSelectCapture::handleCancelButtonPressed);
    connect(m_btnSelect, &QPushButton::clicked, this, &clsSelectCapture::handleSelectButtonPressed);

    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setBecomesKeyOnlyIfNeeded(winId());
    notifier->raisePopupLevel(winId(), 2);

    connect(m_buttonGroup, &QButtonGroup::buttonToggled, this, &clsSelectCapture::handleRadioButtonToggled);
    // Screens can go away while the dialog waits in its event loop, so the list behind the ids has
    // to be told.
    connect(qApp, &QGuiApplication::screenRemoved, this, &clsSelectCapture::handleScreenRemoved);
}

clsSelectCapture::~clsSelectCapture() = default;

void clsSelectCapture::buildLayout()
{
    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setBackgroundRole(QPalette::NoRole);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_scrollArea->verticalScrollBar()->setStyleSheet(kSelectScrollBarStyleSheet);
    m_scrollArea->setFocusPolicy(Qt::NoFocus);
    // The scroll area leaves the content's size alone; the size constraint on the content layout
    // below makes the content grow with its rows, and that gives the area something to scroll.
    m_scrollArea->setWidgetResizable(false);

    m_contentWidget = new QWidget;
    auto *contentLayout = new QVBoxLayout(m_contentWidget);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->setSpacing(0);
    contentLayout->setAlignment(Qt::AlignTop);
    contentLayout->setSizeConstraint(QLayout::SetMinimumSize);
    m_contentWidget->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    m_contentWidget->setMinimumSize(650, 560);
    m_contentWidget->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));

    auto *dialogLayout = new QVBoxLayout(this);
    dialogLayout->setContentsMargins(0, 0, 0, 0);
    dialogLayout->setSpacing(0);
    dialogLayout->setAlignment(Qt::AlignTop);

    m_noteLabel = new QLabel(this);
    m_noteLabel->setObjectName(QStringLiteral("noteLabel"));
    // updateImages overwrites this with the note that fits the visibility setting.
    m_noteLabel->setText(selectCaptureTr("This text will be replaced with proper text later."));
    m_noteLabel->setFixedHeight(LABEL_NOTE_TO_USER_HEIGHT);
    m_noteLabel->setContentsMargins(0, 0, 0, 0);
    m_noteLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_noteLabel->setStyleSheet(QLABEL_USER_NOTE_STYLESHEET);
    auto *noteBox = new QHBoxLayout;
    noteBox->addWidget(m_noteLabel);
    noteBox->setAlignment(Qt::AlignCenter);

    // Builds one section, a header above an empty grid, and stores the new widgets in the members
    // passed by reference. The grid is installed on its container, which is how addItem later
    // finds the parent for an item. Sections appear in the order of the calls, screens first.
    const auto makeGrid = [this, contentLayout](QLabel *&header, const QString &text, const QString &style, int height,
                                                QWidget *&container, QGridLayout *&grid, const QString &name) {
        header = new QLabel(text, m_contentWidget);
        header->setObjectName(name + QStringLiteral("Header"));
        header->setStyleSheet(style);
        header->setFixedHeight(height);
        contentLayout->addWidget(header);
        container = new QWidget(m_contentWidget);
        container->setObjectName(name + QStringLiteral("Container"));
        container->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        grid = new QGridLayout(container);
        grid->setSpacing(0);
        grid->setContentsMargins(20, 20, 20, 20);
        contentLayout->addWidget(container);
    };
    makeGrid(m_screenHeader, selectCaptureTr("Capture Your Whole Screen"), HEADER_LABEL_TOP_STYLESHEET,
             LABEL_CAPTURE_SCREEN_HEADER_HEIGHT, m_screenContainer, m_screenGrid, QStringLiteral("screen"));
    makeGrid(m_windowHeader, selectCaptureTr("Capture a Specific Window"), HEADER_LABEL_STYLESHEET,
             LABEL_CAPTURE_WINDOW_HEADER_HEIGHT, m_windowContainer, m_windowGrid, QStringLiteral("window"));

    auto *bottomBar = new QWidget(this);
    bottomBar->setFixedHeight(BOTTOM_LAYOUT_HEIGHT);
    auto *bottomLayout = new QHBoxLayout(bottomBar);
    bottomLayout->setContentsMargins(20, 0, 20, 0);
    bottomLayout->setSpacing(15);

    m_thumbnailCheckBox =
        new QCheckBox(selectCaptureTr("Show thumbnail of captured image when starting polls"), bottomBar);
    m_thumbnailCheckBox->setObjectName(QStringLiteral("thumbnailCheckBox"));
    m_thumbnailCheckBox->setChecked(true);
    // The basic sheet already has a transparent border of 2px, so the focus border changes colour
    // without shifting the text.
    m_thumbnailCheckBox->setStyleSheet(
        globalAccessibility ? kSelectCheckBoxStyleSheet + QStringLiteral(" QCheckBox:focus{border: 2px solid #0565C0;}")
                            : kSelectCheckBoxStyleSheet);

    m_btnSelect = new QPushButton(selectCaptureTr("Select"), bottomBar);
    m_btnSelect->setObjectName(QStringLiteral("btnSelect"));
    m_btnCancel = new QPushButton(selectCaptureTr("Cancel"), bottomBar);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    for (QPushButton *button : {m_btnSelect, m_btnCancel})
        button->setFixedSize(BOTTOM_LAYOUT_BUTTON_WIDTH, BOTTOM_LAYOUT_BUTTON_HEIGHT);
    QString selectStyle = clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET;
    QString cancelStyle = clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET;
    if (globalAccessibility) {
        selectStyle += QStringLiteral(" QPushButton:focus{border: 2px solid #FF8800;}");
        cancelStyle += QStringLiteral(" QPushButton:focus{border: 2px solid #0565C0;}");
    }
    m_btnSelect->setStyleSheet(selectStyle);
    m_btnCancel->setStyleSheet(cancelStyle);

    bottomLayout->addWidget(m_thumbnailCheckBox);
    bottomLayout->addWidget(m_btnCancel);
    bottomLayout->addWidget(m_btnSelect);

    // Given to the scroll area only after its layout is in place, as QScrollArea requires. The
    // area also becomes the owner of the content widget, which was created without a parent.
    m_scrollArea->setWidget(m_contentWidget);
    dialogLayout->addLayout(noteBox);
    dialogLayout->addWidget(m_scrollArea);
    dialogLayout->addWidget(bottomBar);

    m_buttonGroup = new QButtonGroup(this);
    // Exclusive across both grids, so checking a window unchecks a screen and the other way round.
    m_buttonGroup->setExclusive(true);
}

// Falls back to the primary screen when there is no toolbar or it has no screen yet. The result
// can still be null if the system reports no screen at all.
QScreen *clsSelectCapture::toolbarScreen() const
{
    QScreen *screen = m_toolbar ? m_toolbar->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

// Limits the size to the available area of the toolbar's screen, fixes it, and centres the dialog
// there. A 700x600 dialog in an available area of 1920x1040 at 0,0 goes to 610,220; on another
// screen the area's own origin is added.
void clsSelectCapture::placeCentred(QSize size)
{
    const QRect available = toolbarScreen() ? toolbarScreen()->availableGeometry() : QRect();
    if (available.width() < size.width()) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                      << "width is more than available screen width. Setting to avaialble screen width";
        size.setWidth(available.width());
    }
    if (available.height() < size.height()) {
        qCDebug(qxCategory).noquote()
            << Q_FUNC_INFO << "Height is more than available screen height. Setting to avaialble screen height";
        size.setHeight(available.height());
    }
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "size :" << size;
    setFixedSize(size);
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available).topLeft());
}

void clsSelectCapture::calculateAndSetSize()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "calculateAndSetSize";
    int height = SELECT_WINDOW_DEFAULT_HEIGHT;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        // One screen that is too low is enough for the smaller height, even if the toolbar is on a
        // taller one, so the height does not depend on which screen the dialog opens on.
        if (screen->availableGeometry().height() < SELECT_WINDOW_DEFAULT_HEIGHT) {
            height = SELECT_WINDOW_MIN_HEIGHT;
            qCDebug(qxCategory).noquote()
                << Q_FUNC_INFO
                << "Smallest Height among screens is less than the default widnow height. Setting height to " << height;
            break;
        }
    }
    placeCentred(QSize(SELECT_WINDOW_DEFAULT_WIDTH, height));
}

void clsSelectCapture::moveToCenter()
{
    // Starts from the current size, so this can reduce the dialog to fit a smaller screen but does
    // not enlarge it again.
    placeCentred(size());
}

void clsSelectCapture::readApplicationWindowImages()
{
    // Without a main window the list is emptied, and updateImages then offers screens only.
    if (!m_mainWindow) {
        m_appWindowInfoList.clear();
        return;
    }
    // Refreshed first, because the list fetched next is whatever the main window holds at that
    // moment.
    m_mainWindow->updateApplicationWindowList();
    m_appWindowInfoList = m_mainWindow->getAppWindowInfoList();
}

void clsSelectCapture::clearItems()
{
    // buttons() returns a list of its own, so removing buttons from the group does not disturb the
    // loop.
    for (QAbstractButton *button : m_buttonGroup->buttons())
        m_buttonGroup->removeButton(button);
    for (QGridLayout *grid : {m_screenGrid, m_windowGrid}) {
        while (QLayoutItem *item = grid->takeAt(0)) {
            // takeAt hands over the layout item but not its widget, so both are deleted, the
            // widget first because it is reached through the item. A spacer has no widget, and
            // deleting null does nothing.
            delete item->widget();
            delete item;
        }
        // Rows and columns of an earlier, larger list must not keep their size.
        for (int r = 0; r < grid->rowCount(); ++r)
            grid->setRowMinimumHeight(r, 0);
        for (int c = 0; c < grid->columnCount(); ++c)
            grid->setColumnMinimumWidth(c, 0);
    }
}

// Creates one selectable item, registers its radio button under radioId and puts it in the grid.
// index is the place within this grid, while radioId is unique over both grids. The item belongs
// to the grid's container until clearItems deletes it.
clsVellCaptureSelectionItemWidget *clsSelectCapture::addItem(QGridLayout *grid, int index, int radioId, QPixmap &image,
                                                             const QString &text)
{
    auto *item = new clsVellCaptureSelectionItemWidget(image, text, grid->parentWidget());
    m_buttonGroup->addButton(item->radioButton(), radioId);
    item->setFixedSize(kSelectItemWidth, kSelectItemHeight);
    item->setStyleSheet(UNSELECTED_WIDGET_STYLESHEET);

    const int row = index / kSelectItemsPerRow;
    // Items take the even columns and gaps the odd ones: index 4 goes to row 1, column 2, with its
    // gap in column 3. The last item of a row, in column 4, gets no gap.
    const int column = 2 * (index % kSelectItemsPerRow);
    grid->setColumnMinimumWidth(column, kSelectItemWidth);
    grid->setColumnStretch(column, 0);
    grid->setRowMinimumHeight(row, kSelectRowHeight);
    grid->setRowStretch(row, 0);
    grid->addWidget(item, row, column, Qt::AlignTop | Qt::AlignLeft);
    if (index % kSelectItemsPerRow != kSelectItemsPerRow - 1) {
        grid->setColumnMinimumWidth(column + 1, kSelectGapWidth);
        grid->setColumnStretch(column + 1, 0);
        grid->addItem(new QSpacerItem(kSelectGapWidth, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), row, column + 1);
    }
    return item;
}

// With one or two items a row still takes three items and two gaps.
void clsSelectCapture::addRowFillers(QGridLayout *grid, int count)
{
    // Brings a short first row up to 610: one item is 190 + 20 + 400, two are 190 + 20 + 190 + 20
    // + 190. With three or more the first row is already full, and an empty grid needs nothing.
    const int fill = count == 1 ? 400 : count == 2 ? 190 : 0;
    if (fill == 0)
        return;
    grid->setColumnStretch(4, 0);
    grid->addItem(new QSpacerItem(fill, 1, QSizePolicy::Fixed, QSizePolicy::Fixed), 0, 4);
}

// Rebuilds both grids from the current screens and windows and restores the selection. It must run
// before showExec for the dialog to have anything to offer. Items are deleted and made anew on
// each call, so pointers to them must not be kept across it.
void clsSelectCapture::updateImages()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "updateImages";
    // An acceptance from an earlier round must not count for the new list.
    m_selectionAccepted = false;
    const bool wasVisible = isVisible();
    // The screens are captured below, so a visible dialog is taken down first and shown again once
    // the new list is ready.
    if (wasVisible)
        hide();

    readApplicationWindowImages();
    clearItems();
    m_screens.clear();
    for (QScreen *screen : QGuiApplication::screens())
        m_screens.append(screen);

    QScreen *const toolbarOn = toolbarScreen();
    clsVellCaptureSelectionItemWidget *fallback = nullptr;
    clsVellCaptureSelectionItemWidget *choice = nullptr;
    for (int i = 0; i < m_screens.size(); ++i) {
        QScreen *screen = m_screens.at(i);
        QPixmap image;
        // A screen that could not be captured gets no item, but it keeps its entry in m_screens
        // and its grid cell. The ids of the other screens thus still equal their positions in the
        // list.
        if (!m_screenshot || !m_screenshot->takeScreenShotOfScreen(screen, image))
            continue;
        const QString text = screen->name().isEmpty() ? selectCaptureTr("Desktop %1").arg(i + 1) : screen->name();
        clsVellCaptureSelectionItemWidget *item = addItem(m_screenGrid, i, i, image, text);
        if (screen == toolbarOn)
            fallback = item;
        // Compared by name rather than by pointer. If several screens share the name, the last one
        // in the list is taken.
        if (m_selectedScreen && screen->name() == m_selectedScreen->name())
            choice = item;
    }
    m_screenContainer->resize(width(), selectContainerHeight(int(m_screens.size())));
    addRowFillers(m_screenGrid, int(m_screens.size()));

    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "appCount=" << m_appWindowInfoList.size();
    m_windowHeader->setVisible(!m_appWindowInfoList.isEmpty());
    for (int j = 0; j < m_appWindowInfoList.size(); ++j) {
        AppWindowInfo &info = m_appWindowInfoList[j];
        // Window ids start after all listed screens, including those without a thumbnail: with two
        // screens, the third window gets id 4. handleSelectButtonPressed subtracts the same
        // number.
        clsVellCaptureSelectionItemWidget *item =
            addItem(m_windowGrid, j, int(m_screens.size()) + j, info.image, info.applicationName);
        // The window is recognised by its id, not by its old index, because the refreshed list may
        // have another order. A window that is gone simply matches nothing.
        if (m_selectedWindowIndex >= 0 && info.windowId == m_selectedAppWindowInfo.windowId)
            choice = item;
    }
    m_windowContainer->resize(width(), selectContainerHeight(int(m_appWindowInfoList.size())));
    addRowFillers(m_windowGrid, int(m_appWindowInfoList.size()));

    // The remembered choice wins over the toolbar's screen. If neither has an item, nothing is
    // checked, and Select then falls back to the toolbar's screen. Checking the button also runs
    // handleRadioButtonToggled, which gives the item its selected look.
    if (clsVellCaptureSelectionItemWidget *checked = choice ? choice : fallback) {
        checked->radioButton()->setChecked(true);
        m_scrollArea->ensureWidgetVisible(checked, kSelectScrollMargin, kSelectScrollMargin);
    }

    const char *note = kSelectCaptureDefaultNote;
    for (const auto &entry : kSelectCaptureNotes) {
        if (m_sceenShotVisibilitySetting == QLatin1String(entry.setting))
            note = entry.note;
    }
    m_noteLabel->setText(selectCaptureTr(note));

    if (wasVisible) {
        show();
        scrollCheckedIntoViewFromTop();
    }
    moveToCenter();
    // Emitted last, so a receiver finds the new items, the selection and the position in place.
    emit on_updateImagesDone();
}

void clsSelectCapture::scrollCheckedIntoViewFromTop()
{
    // Only a shown list knows its viewport's size: scrolling for the sliver
    // a hidden one has left the list opened part way down.
    m_scrollArea->verticalScrollBar()->setValue(0);
    if (QAbstractButton *checked = m_buttonGroup->checkedButton()) {
        // The radio button sits inside its item, so the parent is scrolled to in order to show the
        // whole thumbnail and not just the button.
        QWidget *item = checked->parentWidget() ? checked->parentWidget() : checked;
        m_scrollArea->ensureWidgetVisible(item, kSelectScrollMargin, kSelectScrollMargin);
    }
}

// A change of selection arrives here twice, once for the button that is unchecked and once for the
// one that is checked, and each call restyles its own item.
void clsSelectCapture::handleRadioButtonToggled(QAbstractButton *button, bool isChecked)
{
    QWidget *item = button ? button->parentWidget() : nullptr;
    if (!item)
        return;
    if (!isChecked) {
        item->setStyleSheet(UNSELECTED_WIDGET_STYLESHEET);
        return;
    }
    item->setStyleSheet(SELECTED_WIDGET_STYLESHEET);
    m_scrollArea->ensureWidgetVisible(button, kSelectScrollMargin, kSelectScrollMargin);
    // The item comes after its button, so the whole item has the last word on the scroll position.
    m_scrollArea->ensureWidgetVisible(item, kSelectScrollMargin, kSelectScrollMargin);
}

// Shows the dialog and returns only when the choice is made or the dialog is closed. Events go on
// being handled meanwhile, so other slots, such as handleScreenRemoved, can run before it returns.
void clsSelectCapture::showExec()
{
    show();
    scrollCheckedIntoViewFromTop();
    if (globalAccessibility)
        activateWindow();
    const auto logButtons = [this] {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_btnCancel->autoDefault()=" << m_btnCancel->autoDefault();
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_btnSelect->autoDefault()=" << m_btnSelect->autoDefault();
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_btnCancel->isDefault()=" << m_btnCancel->isDefault();
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_btnSelect->isDefault()=" << m_btnSelect->isDefault();
    };
    logButtons();
    for (QPushButton *button : {m_btnCancel, m_btnSelect}) {
        // Auto-default lets Enter press whichever of the two buttons has the focus, while neither
        // starts out as the dialog's default.
        button->setAutoDefault(true);
        button->setDefault(false);
    }
    logButtons();
    // A call made while an earlier one is still waiting just brings the dialog up again and
    // returns at once; the running loop keeps waiting for the one choice.
    if (m_eventLoop->isRunning())
        return;
    m_eventLoop->exec();
}

// Common end of Select and Cancel. Closing the dialog leads through QDialog to done(), which would
// record a cancel; m_closingByButton stops it from overwriting the result stored here. The loop is
// ended last, so the dialog is already closed when showExec returns.
void clsSelectCapture::finishChoice(bool accepted)
{
    m_selectionAccepted = accepted;
    m_closingByButton = true;
    close();
    m_closingByButton = false;
    m_eventLoop->quit();
}

void clsSelectCapture::handleSelectButtonPressed()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    const int id = m_buttonGroup->checkedId();
    // The test for a negative id covers the case where nothing is checked, and it keeps -1 from
    // being used as an index below.
    if (id < 0 || id < m_screens.size()) {
        // A listed screen unplugged meanwhile leaves the toolbar's screen.
        QScreen *listed = id < 0 ? nullptr : m_screens.at(id).data();
        m_selectedScreen = listed ? listed : toolbarScreen();
        // Choosing a screen clears the window choice, and the other branch clears the screen, so
        // the getters never report both.
        m_selectedWindowIndex = -1;
        m_selectedAppWindowInfo = AppWindowInfo();
    } else {
        m_selectedScreen = nullptr;
        // With two screens, id 4 gives window index 2. value() returns a default entry instead of
        // failing if the index is outside the list.
        m_selectedWindowIndex = id - int(m_screens.size());
        m_selectedAppWindowInfo = m_appWindowInfoList.value(m_selectedWindowIndex);
    }
    finishChoice(true);
}

void clsSelectCapture::handleCancelButtonPressed()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_btnCancel->hasFocus()=" << m_btnCancel->hasFocus();
    finishChoice(false);
}

void clsSelectCapture::handleSelectButtonClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleSelectButtonClicked";
    handleSelectButtonPressed();
}

void clsSelectCapture::handleCancelButtonClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    handleCancelButtonPressed();
}

void clsSelectCapture::handleToggleThumbnailPreviewCheckbox()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleToggleThumbnailPreviewCheckbox";
    m_thumbnailCheckBox->setChecked(!m_thumbnailCheckBox->isChecked());
}

// Clicks the button at a position in the group's list and wraps at both ends: with five buttons,
// position 5 becomes 0 and -1 becomes 4. With no buttons it does nothing.
void clsSelectCapture::clickButtonAt(int position)
{
    const QList<QAbstractButton *> buttons = m_buttonGroup->buttons();
    if (buttons.isEmpty())
        return;
    if (position < 0)
        position = int(buttons.size()) - 1;
    else if (position >= buttons.size())
        position = 0;
    buttons.at(position)->click();
}

// Positions are taken in the list of shown items, so a screen without a
// thumbnail leaves no hole in the cycle.
void clsSelectCapture::handleNextKeyClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleNextKeyClicked";
    // With nothing checked indexOf gives -1, so the step lands on the first item.
    const int current = int(m_buttonGroup->buttons().indexOf(m_buttonGroup->checkedButton()));
    clickButtonAt(current + 1);
}

void clsSelectCapture::handlePreviousKeyClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handlePreviousKeyClicked";
    const int current = int(m_buttonGroup->buttons().indexOf(m_buttonGroup->checkedButton()));
    // Both the first item, 0, and no checked item, -1, go to the last one; subtracting from -1 is
    // thus avoided.
    clickButtonAt(current < 1 ? -1 : current - 1);
}

void clsSelectCapture::handleScreenRemoved(QScreen *screen)
{
    if (!screen)
        return;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screen removed:" << screen->name();
    if (m_selectedScreen == screen)
        m_selectedScreen = nullptr;
    for (int i = 0; i < m_screens.size(); ++i) {
        if (m_screens.at(i) != screen)
            continue;
        // The entry is cleared but not removed, since removal would shift the ids of the later
        // screens and of all windows. Select then finds null and uses the toolbar's screen.
        m_screens[i] = nullptr;
        // button() returns null for a screen that never got a thumbnail.
        if (QAbstractButton *button = m_buttonGroup->button(i))
            button->setEnabled(false);
    }
}

// Forgets the remembered choice, so the next updateImages checks the toolbar's screen. The buttons
// on display keep their state until then.
void clsSelectCapture::resetAllSelections()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_selectedScreen = nullptr;
    m_selectedWindowIndex = -1;
    m_selectedAppWindowInfo = AppWindowInfo();
}

void clsSelectCapture::setScreenShotVisibilitySetting(const QString &setting)
{
    // Only stored here; the note on display changes with the next updateImages.
    m_sceenShotVisibilitySetting = setting;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_sceenShotVisibilitySetting: " << setting;
}

void clsSelectCapture::setShowScreenCaptureIndicator(bool show)
{
    // The check box itself holds this setting, so a change by the user and one made here are read
    // back in the same way.
    m_thumbnailCheckBox->setChecked(show);
}

bool clsSelectCapture::getShowScreenCaptureIndicator() const
{
    return m_thumbnailCheckBox->isChecked();
}

// Null when a window was chosen, when nothing has been chosen yet, or when the chosen screen has
// been removed. Callers have to check it before use.
QScreen *clsSelectCapture::getSelectedScreenForScreenShot() const
{
    return m_selectedScreen;
}

unsigned int clsSelectCapture::getSelectedApplicationWindowId() const
{
    // 0 stands for no window chosen, so the stored entry is not consulted in that case.
    return m_selectedWindowIndex < 0 ? 0u : m_selectedAppWindowInfo.windowId;
}

QString clsSelectCapture::getSelectApplicationName() const
{
    return m_selectedWindowIndex < 0 ? QString() : m_selectedAppWindowInfo.applicationName;
}

void clsSelectCapture::keyPressEvent(QKeyEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "event=" << event;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("event->key()=%1").arg(event->key());
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // With the focus elsewhere, say on a radio button, Enter is consumed here, because QDialog
    // would look for a default button to press. The other keys go on to QDialog, where Escape
    // rejects the dialog and so ends up in done().
    if (enter && !m_btnCancel->hasFocus() && !m_btnSelect->hasFocus()) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Stop passing Enter key";
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void clsSelectCapture::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "clsSelectCapture::close()";
    // Emitted before the base class handles the event, so receivers run while the dialog has not
    // yet been taken down by it.
    emit on_closed();
    QDialog::closeEvent(event);
}

// Every way of closing the dialog ends showExec's wait; any but Select
// counts as Cancel, so the toolbar is never left waiting hidden.
void clsSelectCapture::done(int result)
{
    QDialog::done(result);
    // After a button press finishChoice has stored the result and ends the loop itself. If the
    // loop is not running, nobody is waiting and the stored result is left alone.
    if (m_closingByButton || !m_eventLoop->isRunning())
        return;
    m_selectionAccepted = false;
    m_eventLoop->quit();
}
