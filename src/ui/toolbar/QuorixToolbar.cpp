#include "ui/toolbar/QuorixToolbar.h"

#include "config/QuorixSettings.h"
#include "implementations/IDesignStyle.h"
#include "implementations/VoteEventsQtSignals.h"
#include "interfaces/IVoteEvents.h"
#include "interfaces/IVoteSessionStack.h"
#include "platforms/CocoaAlwaysOnTop.h"
#include "util/qxlog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLocale>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QStackedLayout>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>

namespace {

QString quorixToolbarGeometryText(const QRect &r)
{
    return QStringLiteral("%1, %2 %3x%4").arg(r.left()).arg(r.top()).arg(r.width()).arg(r.height());
}

QString quorixToolbarSizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString quorixToolbarSizeText(const QSizeF &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

} // namespace

QuorixToolbar::QuorixToolbar(QApplication * /*application*/, IVoteSessionStack *voteSessionStack,
                             SessionsParameters * /*sessionsParameters*/, QuorixSettings *settings,
                             ActionList * /*actionList*/, VoteTimer * /*voteTimer*/,
                             BaseManagementEventsQt * /*baseEvents*/, IDesignStyle *designStyle, QWidget *parent)
    : QDialog(parent, Qt::WindowFlags())
    , m_voteSessionStack(voteSessionStack)
    , m_settings(settings)
    , m_designStyle(designStyle)
{
    // Layouts, pages and the timer.
    m_topLayout = new QHBoxLayout(this);
    m_pageWidget = new QWidget(this);
    m_stackedLayout = new QStackedLayout;
    m_topLayout->addLayout(m_stackedLayout);
    m_stackedWidget = new QStackedWidget(this);
    m_pageLayout = new QHBoxLayout(m_pageWidget);
    m_topmostTimer = new QTimer(this);
    originalPosition = pos();

    // A frameless dialog above other windows.
    qCDebug(qxCategory) << "alwwwwwwww";
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // The native window is created next, and its alpha channel only when it
    // is created.
    setAttribute(Qt::WA_TranslucentBackground);
    // Floating, borderless, non-activating, key only when needed.
    CocoaAlwaysOnTop(this, 3);

    qCDebug(qxCategory) << "pos()=" << pos() << "originalPosition=" << originalPosition;

    setObjectName(QStringLiteral("QuorixToolbarGUI"));

    setupWindow();

    if (m_settings && !m_settings->getToolBarSize())
        switchSmallStyle();

    setDefaultSizeAndPosition();

    m_displayWin = true;
    m_minimized = false;
    m_sceenCount = int(QGuiApplication::screens().size());
    m_topmostTimer->start(m_topmostInterval);

    connect(m_topmostTimer, &QTimer::timeout, this, qOverload<>(&QuorixToolbar::sendTopForRunning));
    if (m_settings) {
        connect(m_settings, &QuorixSettings::settingsUpdatedSignal, this, &QuorixToolbar::updateToolBarSize);
        connect(m_settings, &QuorixSettings::resetLocationSignal, this, &QuorixToolbar::resetLocationSlot);
    }
    // Votes arrive on the base station's listener thread: queued to here.
    auto *events =
        m_voteSessionStack ? dynamic_cast<VoteEventsQtSignals *>(m_voteSessionStack->getVoteEvents()) : nullptr;
    if (events)
        connect(events, &VoteEventsQtSignals::voteAnswerReceivedSignal, this, &QuorixToolbar::newVoteReceived);
}

QuorixToolbar::~QuorixToolbar() = default;

void QuorixToolbar::setupWindow()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("QuorixToolbar"));
    resize(25, 29);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Minimum);
    setWindowTitle(QStringLiteral("QuorixBox"));
    setWindowIcon(QIcon(QStringLiteral(":/images/QuorixLogo.png")));
    setStyleSheet(QString());
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    setAccessibleTexts();
    QMetaObject::connectSlotsByName(this);

    m_stackedLayout->insertWidget(0, m_pageWidget);
    m_pageLayout->addWidget(m_stackedWidget, 0, Qt::AlignCenter);
    m_stackedWidget->hide();
    removeSpaces(m_topLayout);
    removeSpaces(m_stackedLayout);
    removeSpaces(m_pageLayout);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void QuorixToolbar::setAccessibleTexts()
{
    const QString text = QCoreApplication::translate("QuorixToolbar", "QuorixLite main Toolbar");
    setAccessibleName(text);
    setAccessibleDescription(text);
}

void QuorixToolbar::removeSpaces(QLayout *layout)
{
    if (layout)
        layout->setSpacing(0);
}

// --- Placement ---

void QuorixToolbar::refreshDesktopBounds()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return;
    const QRect desktop = screens.first()->virtualGeometry();
    m_desktopTopLeftX = desktop.left();
    m_desktopTopLeftY = desktop.top();
    m_desktopBottomLeftX = desktop.left();
    m_desktopBottomLeftY = desktop.bottom();
    m_desktopTopRightX = desktop.right();
    m_desktopTopRightY = desktop.top();
    m_desktopBottomRightX = desktop.right();
    m_desktopBottomRightY = desktop.bottom();
    m_desktopRight = desktop.right();
    m_desktopTop = desktop.top();
    m_desktopWidth = desktop.right() - desktop.left() + 1;
}

QPoint QuorixToolbar::getDefaultPosition() const
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return QPoint(0, 0);
    return QPoint(screens.first()->virtualGeometry().left() + DEFAULT_LEFT_OFFSET, DEFAULT_TOP);
}

bool QuorixToolbar::sanityCheckCoordinateAndChokeToLimit(int &x, int &y)
{
    refreshDesktopBounds();
    const int left = m_desktopTopLeftX;
    const int bottom = m_desktopBottomLeftY;
    if (x < left || x > m_desktopRight || y < m_desktopTop || y > bottom) {
        const QPoint fallback = getDefaultPosition();
        x = fallback.x();
        y = fallback.y();
        return true;
    }
    return false;
}

bool QuorixToolbar::validateCoordinateAndChokeToLimit(int &x, int &y, int width, int height)
{
    refreshDesktopBounds();
    const int left = m_desktopTopLeftX;
    const int bottom = m_desktopBottomLeftY;
    // Partly off the desktop is fine while one edge in each direction is on it.
    const bool horizontal = (left <= x && x <= m_desktopRight) || (left <= x + width && x + width <= m_desktopRight);
    const bool vertical = (m_desktopTop <= y && y <= bottom) || (m_desktopTop <= y + height && y + height <= bottom);
    if (!horizontal || !vertical) {
        const QPoint fallback = getDefaultPosition();
        x = fallback.x();
        y = fallback.y();
        return true;
    }
    return false;
}

void QuorixToolbar::validateToolbarPosition()
{
    int x = pos().x();
    int y = pos().y();
    if (validateCoordinateAndChokeToLimit(x, y, width(), height()))
        move(x, y);
}

void QuorixToolbar::moveIfOffScreen()
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int right = screens.isEmpty() ? 0 : screens.first()->virtualGeometry().right();
    const QRect frame = frameGeometry();
    if (right < frame.right()) {
        originalPosition = pos();
        move(right - frame.width(), frame.top());
    }
}

void QuorixToolbar::setDefaultSizeAndPosition()
{
    QPoint position = getDefaultPosition();
    if (m_settings) {
        int x = m_settings->getToolBarLeft();
        int y = m_settings->getToolBarTop();
        // (0, 0) is what an unset position reads as.
        if (x != 0 || y != 0) {
            sanityCheckCoordinateAndChokeToLimit(x, y);
            position = QPoint(x, y);
        }
    }
    move(position);
    originalPosition = pos();
}

void QuorixToolbar::resetLocationSlot()
{
    const QPoint position = getDefaultPosition();
    move(position);
    if (m_settings) {
        m_settings->setToolBarLeft(position.x());
        m_settings->setToolBarTop(position.y());
    }
}

void QuorixToolbar::windowClosing()
{
    if (!m_settings)
        return;
    const QRect frame = frameGeometry();
    m_settings->setToolBarLeft(frame.left());
    m_settings->setToolBarTop(frame.top());
}

void QuorixToolbar::storeCurrentPosition()
{
    originalPosition = pos();
}

void QuorixToolbar::moveBackToOriginalPosition()
{
    int x = originalPosition.x();
    int y = originalPosition.y();
    sanityCheckCoordinateAndChokeToLimit(x, y);
    originalPosition = QPoint(x, y);
    move(originalPosition);
}

void QuorixToolbar::moveBackToDefaultPosition()
{
    move(getDefaultPosition());
}

// --- Staying on top ---

void QuorixToolbar::keepOnDesktop()
{
    if (!m_displayWin)
        return;
    update();
    validateToolbarPosition();
}

void QuorixToolbar::sendTopForRunning()
{
    keepOnDesktop();
}

void QuorixToolbar::sendTopForRunning(bool /*ignored*/)
{
    keepOnDesktop();
}

void QuorixToolbar::sendTop(bool /*ignored*/)
{
    keepOnDesktop();
}

void QuorixToolbar::initAlwaysOnTop()
{
    keepOnDesktop();
    m_topmostTimer->start(m_topmostInterval);
}

void QuorixToolbar::setTopmostInterval(int ms)
{
    m_topmostInterval = ms;
    if (m_topmostTimer->isActive())
        m_topmostTimer->start(m_topmostInterval);
}

void QuorixToolbar::changeWindowsWindowFlags() {}

// --- Properties ---

void QuorixToolbar::setDisplayWin(bool displayWin)
{
    m_displayWin = displayWin;
    if (!displayWin) {
        hide();
        return;
    }
    update();
    validateToolbarPosition();
    QMetaObject::invokeMethod(this, &QuorixToolbar::changeWindowsWindowFlags, Qt::QueuedConnection);
}

void QuorixToolbar::setPolling(bool polling)
{
    m_polling = polling;
}

void QuorixToolbar::setMinimized(bool minimized)
{
    m_minimized = minimized;
    qCDebug(qxCategory).noquote() << "setMinimized()" << (minimized ? "true" : "false");
    if (minimized)
        m_pageWidget->hide();
    setWidgetLayout(m_layout);
    reapplyStyle();
}

// --- Layouts ---

void QuorixToolbar::setWidgetLayout(const int &layout)
{
    m_layout = layout;
    switch (layout) {
    case 1:
        m_stackedLayout->setCurrentIndex(0);
        break;
    case 2:
    case 3:
        qCDebug(qxCategory) << (layout == 2 ? "toolbar searching" : "toolbar connecting");
        m_stackedLayout->setCurrentIndex(0);
        if (!m_minimized)
            m_pageWidget->hide();
        break;
    case 4:
        originalPosition = pos();
        m_polling = true;
        if (m_minimized)
            m_pageWidget->show();
        reapplyStyle();
        m_stackedWidget->setCurrentIndex(0);
        m_stackedWidget->show();
        QMetaObject::invokeMethod(this, &QuorixToolbar::moveIfOffScreen, Qt::QueuedConnection);
        break;
    case 5:
        m_polling = false;
        m_stackedWidget->hide();
        m_pageWidget->show();
        reapplyStyle();
        break;
    case 6:
        m_stackedLayout->setCurrentIndex(0);
        if (!m_minimized)
            m_stackedWidget->hide();
        m_polling = false;
        reapplyStyle();
        break;
    case 7:
        originalPosition = pos();
        break;
    case 8:
        qCDebug(qxCategory) << "Showing 'Closing' on' toolbar";
        m_stackedLayout->setCurrentIndex(0);
        if (!m_minimized)
            m_pageWidget->hide();
        originalPosition = QPoint(0, 0);
        break;
    default:
        if (pos() != originalPosition)
            moveBackToOriginalPosition();
        m_polling = false;
        // There is no page 1: page 0 stays current.
        m_stackedLayout->setCurrentIndex(1);
        m_stackedWidget->hide();
        if (!m_minimized)
            m_pageWidget->show();
        reapplyStyle();
        break;
    }
}

// --- Styles ---

void QuorixToolbar::applyStyleSheet(const QString &sheet)
{
    setStyleSheet(sheet);
}

void QuorixToolbar::reapplyStyle()
{
    style()->unpolish(this);
    style()->polish(this);
}

void QuorixToolbar::switchNormalStyle() {}

void QuorixToolbar::switchSmallStyle()
{
    applyStyleSheet(m_designStyle ? m_designStyle->getSmallStyleSheet() : QString());
}

void QuorixToolbar::switchNoneSppSmallStyle()
{
    switchSmallStyle();
}

void QuorixToolbar::switchNoneSppNormalStyle()
{
    applyStyleSheet(m_designStyle ? m_designStyle->getNormalStyleSheet() : QString());
}

void QuorixToolbar::switchSppNormalStyle()
{
    applyStyleSheet(m_designStyle ? m_designStyle->getSppNormalStyleSheet() : QString());
}

void QuorixToolbar::switchSppSmallStyle()
{
    applyStyleSheet(m_designStyle ? m_designStyle->getSppSmallStyleSheet() : QString());
}

void QuorixToolbar::updateToolBarSize()
{
    // A small style stays until another style switch.
    if (m_settings && !m_settings->getToolBarSize())
        switchSmallStyle();
}

// --- Slots without effect ---

void QuorixToolbar::newVoteReceived(const QString & /*clickerID*/) {}

void QuorixToolbar::desktopDisplayResized(int /*screen*/) {}

void QuorixToolbar::desktopDisplayWorkAreaResized(int /*screen*/) {}

void QuorixToolbar::reInit() {}

void QuorixToolbar::retranslate() {}

void QuorixToolbar::gotSc()
{
    qCDebug(qxCategory) << "gotSc here";
}

// --- Screens ---

void QuorixToolbar::logScreens(int newScreenCount)
{
    qCDebug(qxCategory) << "Number of screens:" << newScreenCount;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        qCDebug(qxCategory) << "Primary screen:" << primary->name();
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        qCDebug(qxCategory) << "Information for screen:" << screen->name();
        qCDebug(qxCategory).noquote() << "  Available geometry:"
                                      << quorixToolbarGeometryText(screen->availableGeometry());
        qCDebug(qxCategory).noquote() << "  Available size:" << quorixToolbarSizeText(screen->availableSize());
        qCDebug(qxCategory).noquote() << "  Available virtual geometry:"
                                      << quorixToolbarGeometryText(screen->availableVirtualGeometry());
        qCDebug(qxCategory).noquote() << "  Available virtual size:"
                                      << quorixToolbarSizeText(screen->availableVirtualSize());
        qCDebug(qxCategory) << "  Depth:" << screen->depth() << "bits";
        qCDebug(qxCategory).noquote() << "  Geometry:" << quorixToolbarGeometryText(screen->geometry());
        qCDebug(qxCategory) << "  Logical DPI:" << screen->logicalDotsPerInch();
        qCDebug(qxCategory) << "  Logical DPI X:" << screen->logicalDotsPerInchX();
        qCDebug(qxCategory) << "  Logical DPI Y:" << screen->logicalDotsPerInchY();
        qCDebug(qxCategory) << "  Physical DPI:" << screen->physicalDotsPerInch();
        qCDebug(qxCategory) << "  Physical DPI X:" << screen->physicalDotsPerInchX();
        qCDebug(qxCategory) << "  Physical DPI Y:" << screen->physicalDotsPerInchY();
        qCDebug(qxCategory).noquote() << "  Physical size:" << quorixToolbarSizeText(screen->physicalSize()) << "mm";
        qCDebug(qxCategory) << "  Refresh rate:" << screen->refreshRate() << "Hz";
        qCDebug(qxCategory).noquote() << "  Size:" << quorixToolbarSizeText(screen->size());
        qCDebug(qxCategory).noquote() << "  Virtual geometry:" << quorixToolbarGeometryText(screen->virtualGeometry());
        qCDebug(qxCategory).noquote() << "  Virtual size:" << quorixToolbarSizeText(screen->virtualSize());
    }
}

void QuorixToolbar::desktopDisplayScreenCountChanged(int newScreenCount)
{
    refreshDesktopBounds();
    logScreens(newScreenCount);
    qCDebug(qxCategory).noquote()
        << QStringLiteral("QuorixToolbar::desktopDisplayResolutionChanged(): newScreenCount=%1, m_sceenCount=%2, "
                          "x=%3, y=%4")
               .arg(newScreenCount)
               .arg(m_sceenCount)
               .arg(pos().x())
               .arg(pos().y());
    qCDebug(qxCategory).noquote() << QStringLiteral(
                                         "QuorixToolbar::desktopDisplayResolutionChanged(): m_desktopTopLeftX=%1, "
                                         "m_desktopTopLeftY=%2, m_desktopBottomLeftX=%3, m_desktopBottomLeftY=%4")
                                         .arg(m_desktopTopLeftX)
                                         .arg(m_desktopTopLeftY)
                                         .arg(m_desktopBottomLeftX)
                                         .arg(m_desktopBottomLeftY);
    qCDebug(qxCategory).noquote() << QStringLiteral(
                                         "QuorixToolbar::desktopDisplayResolutionChanged(): m_desktopTopRightX=%1, "
                                         "m_desktopTopRightY=%2, m_desktopBottomRightX=%3, m_desktopBottomRightY=%4")
                                         .arg(m_desktopTopRightX)
                                         .arg(m_desktopTopRightY)
                                         .arg(m_desktopBottomRightX)
                                         .arg(m_desktopBottomRightY);
    m_sceenCount = newScreenCount;
    const QPoint position = getDefaultPosition();
    move(position);
    originalPosition = position;
    qCDebug(qxCategory).noquote() << QStringLiteral("QuorixToolbar::desktopDisplayResolutionChanged(): x=%1, y=%2")
                                         .arg(position.x())
                                         .arg(position.y());
}

// --- Events ---

bool QuorixToolbar::event(QEvent *event)
{
    const bool activation = event->type() == QEvent::WindowActivate || event->type() == QEvent::WindowDeactivate;
    if (!activation || windowState() == Qt::WindowMinimized)
        return QWidget::event(event);
    reapplyStyle();
    if (event->type() == QEvent::WindowDeactivate && m_displayWin) {
        update();
        validateToolbarPosition();
    }
    QWidget::event(event);
    return true;
}

void QuorixToolbar::keyPressEvent(QKeyEvent *event)
{
    // Never closes on Escape; no key does anything.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
    else
        event->accept();
}

void QuorixToolbar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void QuorixToolbar::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton) {
        move(event->globalPosition().toPoint() - m_dragOffset);
        event->accept();
    }
    update();
}

void QuorixToolbar::mouseReleaseEvent(QMouseEvent * /*event*/)
{
    qCDebug(qxCategory) << "Release";
    originalPosition = pos();
}

void QuorixToolbar::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_designStyle)
        return;
    // Lets a style sheet's background show on the translucent dialog.
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void QuorixToolbar::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        setAccessibleTexts();
    QDialog::changeEvent(event);
}
