/*
 * Hosts a QML view of reaction bubbles in a frameless window that stays on top, and keeps that
 * window placed, shaped and movable. Height changes arrive through handleQmlHeightChange(), which
 * holds the bottom edge still and moves the top; saved positions refer to the bottom edge for the
 * same reason. Mouse input reaches the drag methods through the event filter on the view and
 * through the dialog's own handlers. Emoji pictures are downloaded one at a time, a finished reply
 * leading to the next request. m_requiredHeight, the part of the height in use, links resizing,
 * placement and restoring.
 */
#include "ui/reactions/MovingReactionDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMetaEnum>
#include <QMetaObject>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlError>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "api/reactions/clsVellReactions.h"
#include "config/clsSettings.h"
#include "implementations/clsFontStyles.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/customcontrols/TranslucentWindowShape.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/reactions/StudentReactionsProcessor.h"
#include "ui/reactions/UnicodeImageProvider.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsWindowPlacementValidator.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {
// The close button's square at the view's bottom-right corner.
constexpr int kMovingReactionCloseButtonSize = 16;

IMainToolbarWindow *movingReactionToolbar()
{
    return IMainToolbarWindow::active();
}
} // namespace

// settings may be null; the dialog then creates and owns a clsSettings, so the position code
// always has one to work with. An object passed in is not taken over.
MovingReactionDialog::MovingReactionDialog(clsSettings *settings)
    : QDialog(nullptr)
    , m_settings(settings)
{
    if (!m_settings) {
        m_ownSettings = std::make_unique<clsSettings>();
        m_settings = m_ownSettings.get();
    }

    // Window shape.
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    // Set before platformInit() asks for winId(): translucency and window flags have to be known
    // when the native window is created.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::NoDropShadowWindowHint);
    setMouseTracking(true);

    // Layout and view.
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_quickWidget = new QQuickWidget(this);
    m_quickWidget->setClearColor(Qt::transparent);

    // What the view reaches.
    m_processor = StudentReactionsProcessor::instance();
    // The context properties are in place before setSource(), so the first evaluation of the QML
    // bindings finds both names.
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("reactionDialog"), this);
    m_quickWidget->rootContext()->setContextProperty(QStringLiteral("StudentReactionsProcessor"), m_processor);

    // The view itself; the provider is in place before any picture is asked for.
    m_quickWidget->engine()->addImageProvider(QStringLiteral("unicodeimageprovider"), UnicodeImageProvider::instance());
    m_quickWidget->setSource(QUrl(QStringLiteral("qrc:/ui/reactions/movingreaction.qml")));
    // A qrc source loads synchronously, so the outcome is known here. After an error the dialog
    // goes on without a root object, and the methods that use the root check for that.
    if (m_quickWidget->status() != QQuickWidget::Ready) {
        for (const QQmlError &error : m_quickWidget->errors())
            qCWarning(qxCategory).noquote() << Q_FUNC_INFO << error.toString();
    }
    // The view takes its size from the root object, and the layout's fixed-size constraint below
    // passes that size on to the window.
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);
    m_layout->addWidget(m_quickWidget);
    m_quickWidget->show();
    // Mouse events over the view go to the view first; the filter lets the dialog follow a drag
    // there.
    m_quickWidget->installEventFilter(this);
    m_layout->setSizeConstraint(QLayout::SetFixedSize);
    // A shape taken from the drawn pixels would cut off arriving bubbles, so
    // the window takes the reach of its bubbles, on the toolbar's colour.
    m_shape = TranslucentWindowShape::follow(this, [this] { return bubblesReach(); });
    m_shape->setShapedHandler([this](bool shaped) { showBackdrop(shaped); });
    m_shape->setGrowsAtTop(true);

    // Panel set-up.
    platformInit();

    connectSignals();
    FocusFrameManager::instance()->registerWindow(this);
}

MovingReactionDialog::~MovingReactionDialog()
{
    // The focus frame is created without a parent that would delete it, so it is handed over
    // together with the window.
    FocusFrameManager::releaseWindow(this, m_focusFrame);
}

void MovingReactionDialog::platformInit()
{
    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setBecomesKeyOnlyIfNeeded(winId());
    notifier->raisePopupLevel(winId(), 0);
    qCDebug(qxCategory).noquote() << "Running OSX platform init for NSPanel";
    // A non-activating floating panel: shown without taking the keyboard,
    // at the floating level.
    setAttribute(Qt::WA_ShowWithoutActivating);
    notifier->setWindowLevel(winId(), PMNotifier::FLOATING_LEVEL);
}

// event() emits on_screenChanged, so the dialog listens to itself here. The focus connection
// depends on globalAccessibility at this moment; setting the flag later adds no connection.
void MovingReactionDialog::connectSignals()
{
    qCDebug(qxCategory).noquote() << "Connecting event for active space changed";
    connect(PMNotifier::getInstance(), &PMNotifier::on_activeSpaceDidChange, this,
            &MovingReactionDialog::handleWorkspaceActiveSpaceDidChange);
    connect(this, &MovingReactionDialog::on_screenChanged, this, &MovingReactionDialog::handleScreenChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &MovingReactionDialog::handleScreenRemoved);
    if (globalAccessibility)
        connect(qApp, &QApplication::focusChanged, this, [this] { updateReactionsFocusFrame(); });
}

// ---------------------------------------------------------------------------
// Main-window operations

void MovingReactionDialog::onSetUserId(const QString &userId)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The id is part of the key under which the position is stored. A new id does not move the
    // window; the next showAndRaise() restores that user's position.
    if (userId == m_userId)
        return;
    qCInfo(qxCategory).noquote() << "User id was" << m_userId << "now" << userId << "visible:" << isVisible();
    m_userId = userId;
}

void MovingReactionDialog::display()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    showAndRaise();
}

void MovingReactionDialog::showAndRaise()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    show();
    // Comes after show(), when the layout has settled the width and height that the placement is
    // computed from.
    saveRestorePosition(false);
    // Making the window the main one has no equivalent on Linux window systems.
    raise();
    if (globalAccessibility)
        updateReactionsFocusFrame();
    qCDebug(qxCategory).noquote() << "level=" << PMNotifier::getInstance()->showLevel(winId());
}

// Drops the picture configuration too, so setConfigRequestParameters() has to supply it again
// before pictures can be fetched anew. The position is saved while the window is still shown.
void MovingReactionDialog::stopDisplay()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    forgetConfigurationAndClearView();
    saveRestorePosition(true);
    hide();
}

void MovingReactionDialog::clearAllReactionsFromUi()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    forgetConfigurationAndClearView();
}

// A download under way is not aborted. If no new configuration has arrived by then, its reply
// finds empty lists, stores no picture and ends the chain.
void MovingReactionDialog::forgetConfigurationAndClearView()
{
    m_imageIndex = 0;
    m_reactionsUnicodeList.clear();
    m_reactionsImageUrlList.clear();
    invokeViewFunction("clearAllReactions", false);
}

void MovingReactionDialog::setReactionsReceivingState(bool receiving)
{
    invokeViewFunction("setReactionsReceivingState", receiving);
}

// The dialog is exposed to QML as reactionDialog, so the view can listen to this signal and no QML
// function has to be invoked.
void MovingReactionDialog::setReactionsSubscriptionSuccessful()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    emit subscriptionSucceeded();
}

void MovingReactionDialog::resetQMLValues()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    emit resetValues();
}

void MovingReactionDialog::processStudentReactions(const QStringList &unicodes, const QStringList &counts)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    StudentReactionsProcessor::instance()->processStudentReactions(unicodes, counts);
}

// Calls a function of the root QML object that takes one argument. Untyped QML parameters arrive
// as QVariant, hence the wrapping. The direct connection runs the function before this method
// returns. Without a root object nothing happens.
void MovingReactionDialog::invokeViewFunction(const char *name, bool argument)
{
    QQuickItem *root = m_quickWidget->rootObject();
    if (!root)
        return;
    QMetaObject::invokeMethod(root, name, Qt::DirectConnection, Q_ARG(QVariant, QVariant(argument)));
}

// ---------------------------------------------------------------------------
// Position

bool MovingReactionDialog::saveRestorePosition(bool bSave)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "bSave=" << bSave;
    const QRect defaultRect(0, 0, width() + REACTIONS_UI_MARGIN_WITH_SCREEN_EDGE,
                            height() + REACTIONS_UI_MARGIN_WITH_SCREEN_EDGE);

    // Without a user id there is no key: a save is refused, a restore uses the default corner, and
    // both return false.
    if (m_userId.isEmpty()) {
        if (bSave) {
            qCWarning(qxCategory).noquote() << "Failing to save, no userid";
        } else {
            const QPoint point = clsWindowPlacementValidator::getDefaultPlacement(
                this, defaultRect, clsWindowPlacementValidator::PLACEMENT_BOTTOM_RIGHT, -1);
            move(point);
            qCInfo(qxCategory).noquote() << "No last user: default position" << point;
        }
        return false;
    }

    const QString key = clsSettings::UI_REACTIONS_ANCHOR_POSITION + m_userId;
    qCInfo(qxCategory).noquote() << "Position key:" << key << "save:" << bSave;
    if (bSave) {
        // The anchor is the lower left corner, because the height changes with the bubbles while
        // the bottom edge stays. A window with top 500 and height 300 saves y = 800.
        const QPoint savingPos(frameGeometry().left(), frameGeometry().top() + height());
        qCDebug(qxCategory).noquote() << "MovingReactionDialog savingPos=" << savingPos;
        m_settings->setDirectValue(key, savingPos);
        return true;
    }

    const QPoint savedPos = m_settings->getDirectValue(key, QPoint()).toPoint();
    qCDebug(qxCategory).noquote() << "savedPos=" << savedPos << "width: " << width()
                                  << " m_requiredHeight: " << m_requiredHeight;
    // The fallback value is a null point, so (0, 0) stands for no saved position.
    if (!savedPos.isNull()) {
        // The check covers the part in use, m_requiredHeight above the anchor. With anchor y 800,
        // a required height of 200 and a window height of 300, the rectangle starts at 600. If the
        // validator leaves that unchanged, the window goes to 600 + 200 - 300 = 500, which puts
        // its bottom at 800 again.
        const QPoint topLeft(savedPos.x(), savedPos.y() - m_requiredHeight);
        const QRect proposed(topLeft, QPoint(savedPos.x() + width(), savedPos.y()));
        const QPoint validated = clsWindowPlacementValidator::validatePlacement(
            this, proposed, clsWindowPlacementValidator::PLACEMENT_BOTTOM_RIGHT, false);
        const QPoint newPos(validated.x(), validated.y() + m_requiredHeight - height());
        move(newPos);
        qCInfo(qxCategory).noquote() << "Moving to" << newPos << "topLeft is: " << topLeft << " saved was" << savedPos;
    } else {
        const QPoint point = clsWindowPlacementValidator::getDefaultPlacement(
            this, defaultRect, clsWindowPlacementValidator::PLACEMENT_BOTTOM_RIGHT, -1);
        move(point);
        qCDebug(qxCategory).noquote() << "savedPos is Null - no saved position: default position" << point;
    }
    return true;
}

// h becomes the height of the window, realHeight the part of it that placement counts. While the
// clear animation runs, the window is resized but neither repositioned nor saved.
void MovingReactionDialog::handleQmlHeightChange(int h, bool clearAnimationRunning, int realHeight)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << h << clearAnimationRunning << realHeight << size();
    QRect newGeometry = geometry();
    qCDebug(qxCategory).noquote() << "Current geometry is: newGeometry: " << newGeometry;
    // Holds the bottom edge still: with y 500, height 300 and h 400 the top moves to 500 + 300 -
    // 400 = 400.
    newGeometry.setTop(newGeometry.y() + height() - h);
    qCDebug(qxCategory).noquote() << "New geometry is: " << newGeometry;
    // The earlier setFixedHeight() still caps the height; unless the cap is lifted, setGeometry()
    // cannot make the window taller.
    setMaximumHeight(QWIDGETSIZE_MAX);
    setGeometry(newGeometry);
    setFixedHeight(h);
    m_requiredHeight = realHeight;
    // At once: the window grew or shrank at its top, the old shape is offset.
    // A shape that shrinks waits there for the window manager's new size.
    if (m_shape)
        m_shape->apply();
    if (!clearAnimationRunning)
        repositionAfterDragFinished();
}

// Draws a picture of the window's size, opaque where bubbles or the close button can appear and
// transparent elsewhere. m_shape obtains it through the function given in the constructor. Without
// a root object the picture stays wholly transparent.
QImage MovingReactionDialog::bubblesReach() const
{
    QImage reach(size(), QImage::Format_ARGB32_Premultiplied);
    reach.fill(Qt::transparent);
    QQuickItem *root = m_quickWidget->rootObject();
    if (!root)
        return reach;
    // A bubble stays centred in the column and at most as wide as it while
    // it grows in, so the column with round ends holds every bubble place.
    QPainterPath outline;
    // The parts overlap: all of them count, not their odd overlaps.
    outline.setFillRule(Qt::WindingFill);
    // The ends are round, as wide as the column; the anchor alone, lower
    // than that, takes its circle, which the taller column's top end holds:
    // a shape that grows only gains pixels, so none shows what lies behind
    // it while the window manager's frame still has the old shape.
    const qreal w = root->width();
    const qreal h = root->height();
    // With w 60 and h 300, d is 60 and the column fills the width with ends of radius 30. With h
    // 40, d is 40 and the outline is a circle spanning x 10 to 50.
    const qreal d = qMin(w, h);
    outline.addRoundedRect(QRectF((w - d) / 2, 0, d, h), d / 2, d / 2);
    // The button's rectangle is in its own coordinates and has to be mapped to the root's before
    // it joins the outline.
    if (auto *close = root->findChild<QQuickItem *>(QStringLiteral("circularCloseButton"))) {
        outline.addEllipse(close->mapRectToItem(root, close->boundingRect()));
    }
    // Cleared bubbles fall below the Clear button, behind the anchor.
    auto *stack = root->findChild<QQuickItem *>(QStringLiteral("emojiStack"));
    if (stack && root->property("clearAnimationRunning").toBool()) {
        const qreal bubble = root->property("reactionCircleDiameter").toReal();
        // With the stack's lower edge at 200, a diameter of 40 and a bufferDimension of 10, top is
        // 230 and the circle reaches down to 270.
        const qreal top = stack->mapToItem(root, QPointF(0, stack->height())).y() + bubble
                          - root->property("bufferDimension").toReal();
        outline.addEllipse(QRectF((w - bubble) / 2, top, bubble, bubble));
    }
    QPainter painter(&reach);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outline, Qt::black);
    return reach;
}

// While shaped, the view is drawn on an opaque colour: white, or the theme's toolbar background
// when toolbar, theme and a valid colour are all there. Otherwise the view is cleared to
// transparent and m_shape gets an invalid QColor.
void MovingReactionDialog::showBackdrop(bool shaped)
{
    QColor backdrop = Qt::transparent;
    if (shaped) {
        backdrop = Qt::white;
        IMainToolbarWindow *toolbar = movingReactionToolbar();
        clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
        if (clsVellTheme *theme = themes ? themes->getCurrent() : nullptr) {
            const QColor themed = theme->getColor(QStringLiteral("toolbar/main/background"));
            if (themed.isValid())
                backdrop = themed;
        }
        // A theme colour may carry transparency; full alpha keeps what lies behind the window from
        // shining through.
        backdrop.setAlpha(255);
    }
    m_shape->setBackdrop(shaped ? backdrop : QColor());
    // m_shape is told on each call, the view just when the colour differs, which spares it a
    // needless update.
    if (backdrop == m_backdrop)
        return;
    m_backdrop = backdrop;
    m_quickWidget->setClearColor(backdrop);
}

// Serves drags, height changes and removed screens alike. With height 400 and m_requiredHeight
// 300, emptyTop is 100: the validator sees a rectangle that starts 100 lower, and its answer is
// shifted back up by 100 for the whole window. The unused strip may thus lie beyond the screen
// edge while the used part is checked. The result is saved at once.
void MovingReactionDialog::repositionAfterDragFinished()
{
    qCDebug(qxCategory).noquote() << "m_requiredHeight: " << m_requiredHeight;
    const int emptyTop = height() - m_requiredHeight;
    QRect currentGeo = geometry();
    currentGeo.setTop(currentGeo.top() + emptyTop);
    qCDebug(qxCategory).noquote() << "currentGeo used for placement validation: " << currentGeo;
    const QPoint validated = clsWindowPlacementValidator::validatePlacement(
        this, currentGeo, clsWindowPlacementValidator::PLACEMENT_CLAMPED, false);
    move(validated.x(), validated.y() - emptyTop);
    saveRestorePosition(true);
}

// Moves the window as told, without validating or saving the new position.
void MovingReactionDialog::handleMoveWindow(int x, int y)
{
    move(x, y);
    qCDebug(qxCategory).noquote() << "Reaction Window Moving : " << x << "," << y;
    emit dialogPosChanged();
}

// ---------------------------------------------------------------------------
// Dragging

void MovingReactionDialog::beginDrag(const QPointF &globalPosition)
{
    // The start height is kept as well, since the height can change during a drag and moveDrag()
    // makes up for the difference. A null start cursor means that no drag is going on.
    m_dragStartCursor = globalPosition.toPoint();
    m_dragStartPos = pos();
    m_dragStartHeight = height();
    emit dragStarted();
    // Counting stays paused until endDrag() resumes it, so a drag that has begun must also end
    // there.
    clsVellClassInfo::pauseReactionsCountEventProcessing();
}

void MovingReactionDialog::moveDrag(const QPointF &globalPosition, Qt::MouseButtons buttons)
{
    // The comparison is exact: a move with a further button held is ignored, as is one without a
    // drag begun before it.
    if (buttons != Qt::LeftButton || m_dragStartCursor.isNull())
        return;
    const QPoint cursor = globalPosition.toPoint();
    // With start y 500, start height 300, the cursor 10 lower and the height now 350, y becomes
    // 500 + 10 + 300 - 350 = 460. The bottom edge is then at 810, 10 below where it began.
    move(m_dragStartPos.x() + (cursor.x() - m_dragStartCursor.x()),
         m_dragStartPos.y() + (cursor.y() - m_dragStartCursor.y()) + m_dragStartHeight - height());
}

// The same release can arrive through the event filter and again through mouseReleaseEvent(). The
// first call clears the start cursor, so a second one finds no drag and neither saves nor resumes
// again.
void MovingReactionDialog::endDrag()
{
    if (!m_dragStartCursor.isNull()) {
        repositionAfterDragFinished();
        clsVellClassInfo::resumeReactionsCountEventProcessing();
        emit dragFinished();
    }
    m_dragStartCursor = QPoint();
    m_dragStartPos = QPoint();
}

void MovingReactionDialog::mousePressEvent(QMouseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The view passes on the close button's press as well; its release never
    // comes here, so a drag begun by it would never end.
    const bool onCloseButton = m_pressOnCloseButton;
    // eventFilter() sets the flag before the view passes the press on to this handler. Clearing it
    // here makes it count for one press.
    m_pressOnCloseButton = false;
    if (event->button() != Qt::LeftButton || onCloseButton)
        return;
    beginDrag(event->globalPosition());
}

void MovingReactionDialog::mouseMoveEvent(QMouseEvent *event)
{
    moveDrag(event->globalPosition(), event->buttons());
}

void MovingReactionDialog::mouseReleaseEvent(QMouseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (event->button() != Qt::LeftButton)
        return;
    endDrag();
}

bool MovingReactionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_quickWidget) {
        // For a view of 100 by 300 the square spans x 84 to 99 and y 284 to 299. It is worked out
        // afresh for each event because the view's size changes.
        const QRect closeButtonRect(m_quickWidget->width() - kMovingReactionCloseButtonSize,
                                    m_quickWidget->height() - kMovingReactionCloseButtonSize,
                                    kMovingReactionCloseButtonSize, kMovingReactionCloseButtonSize);
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto *mouseEvent = static_cast<QMouseEvent *>(event);
            moveDrag(mouseEvent->globalPosition(), mouseEvent->buttons());
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouseEvent = static_cast<QMouseEvent *>(event);
            if (!closeButtonRect.contains(mouseEvent->position().toPoint()) && mouseEvent->button() == Qt::LeftButton)
                endDrag();
            break;
        }
        case QEvent::MouseButtonPress: {
            auto *mouseEvent = static_cast<QMouseEvent *>(event);
            qCDebug(qxCategory).noquote() << "QEvent::MouseButtonPress";
            // Noted for mousePressEvent(), which runs later and decides whether a drag begins.
            m_pressOnCloseButton = closeButtonRect.contains(mouseEvent->position().toPoint());
            if (m_pressOnCloseButton)
                qCDebug(qxCategory).noquote() << "closeButtonRect.contains(mouseEvent->pos())";
            break;
        }
        default:
            break;
        }
    }
    // The base class decides on the result, so handling a mouse event above does not keep it from
    // the view.
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Emoji pictures

void MovingReactionDialog::setImageNetworkAccessManager(QNetworkAccessManager *manager)
{
    // Replies of a replaced manager must no longer reach this dialog; the old manager is
    // disconnected but not deleted here. A null manager is accepted, and
    // handleStartRetrieveImages() then creates one.
    if (m_imageNetworkAccessManager)
        disconnect(m_imageNetworkAccessManager, nullptr, this, nullptr);
    m_imageNetworkAccessManager = manager;
    if (manager)
        connect(manager, &QNetworkAccessManager::finished, this,
                &MovingReactionDialog::handleImageNetworkRequestCompleted);
}

// Sorts the parameters into two lists that are paired by index: the first text with a brace
// belongs to the first address, the second to the second. New entries are appended to what the
// lists already hold; forgetConfigurationAndClearView() empties them.
void MovingReactionDialog::setConfigRequestParameters(QList<QStringList> parameters)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    for (const QStringList &row : parameters) {
        for (const QString &parameter : row) {
            qCDebug(qxCategory).noquote() << "parameters are-- " << ToolbarLogScrub::text(parameter);
            if (parameter.contains(QLatin1Char('{'))) {
                qCDebug(qxCategory).noquote() << "emoji code is " << ToolbarLogScrub::text(parameter);
                m_reactionsUnicodeList.append(parameter);
            }
            if (parameter.contains(QLatin1String("https:"))) {
                qCDebug(qxCategory).noquote() << "URL is " << ToolbarLogScrub::text(parameter);
                m_reactionsImageUrlList.append(parameter);
            }
        }
    }
    handleStartRetrieveImages();
}

void MovingReactionDialog::handleStartRetrieveImages()
{
    // A download of an earlier configuration still under way is left to
    // finish on its own; its reply no longer moves the chain on.
    m_imageReply = nullptr;
    m_imageIndex = 0;
    // requestImageAtIndex() reads the list without a check, so an empty list has to stop here.
    if (m_reactionsImageUrlList.isEmpty())
        return;
    if (!m_imageNetworkAccessManager)
        setImageNetworkAccessManager(new BoundedNetworkAccessManager(this));
    requestImageAtIndex();
}

// Needs a manager and an m_imageIndex within the address list; the two callers check the range.
// The reply is remembered so that its completion can be told from that of an abandoned download.
void MovingReactionDialog::requestImageAtIndex()
{
    const QString imageUrl = m_reactionsImageUrlList.at(m_imageIndex);
    qCDebug(qxCategory).noquote() << "handleStartRetrieveImages"
                                  << "imageUrl=" << ToolbarLogScrub::text(imageUrl);
    QNetworkRequest request{QUrl(imageUrl)};
    request.setRawHeader(QByteArrayLiteral("User-Agent"), clsVellConnectionManager::VELL_API_CLIENT_TAG_NAME.toUtf8());
    m_imageReply = m_imageNetworkAccessManager->get(request);
    connect(m_imageReply, &QNetworkReply::errorOccurred, this, &MovingReactionDialog::handleImageNetworkReplyError);
}

// Logging is all that happens here: finished() still follows a failed reply, and
// handleImageNetworkRequestCompleted() deals with the failure.
void MovingReactionDialog::handleImageNetworkReplyError(QNetworkReply::NetworkError error)
{
    qCDebug(qxCategory).noquote() << "MovingReactionDialog QNetworkReply::NetworkError error="
                                  << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(error);
}

void MovingReactionDialog::handleImageNetworkRequestCompleted(QNetworkReply *networkReply)
{
    // Released through the event loop, whichever way the download ended.
    networkReply->deleteLater();
    // A reply from an abandoned download does not match. Going on with it would store its picture
    // under the wrong text and advance the chain twice.
    if (networkReply != m_imageReply)
        return;
    m_imageReply = nullptr;
    const bool success = networkReply->error() == QNetworkReply::NoError;
    if (!success)
        qCCritical(qxCategory).noquote() << "handleImageNetworkRequestCompleted"
                                         << "network request completed failed:"
                                         << ToolbarLogScrub::text(networkReply->errorString());
    qCDebug(qxCategory).noquote() << "finished:" << networkReply->isFinished()
                                  << "bytesAvailable:" << networkReply->bytesAvailable()
                                  << "error:" << networkReply->error();
    // One failure ends the chain: the remaining addresses are not tried, and the backup pictures
    // are loaded.
    if (!success) {
        UnicodeImageProvider::instance()->loadBackupEmojiImages();
        emit emojiPicturesChanged();
        return;
    }
    if (networkReply->bytesAvailable() > 0) {
        const QByteArray svg = networkReply->readAll();
        // There may be fewer texts than addresses, or the lists may have been cleared since the
        // request. The picture is then dropped.
        if (m_imageIndex < m_reactionsUnicodeList.size()) {
            UnicodeImageProvider::instance()->addSvg(m_reactionsUnicodeList.at(m_imageIndex), svg);
            emit emojiPicturesChanged();
        }
    }
    // An empty body comes here as well and merely skips its picture. The next step starts from the
    // event loop, after the manager's signal has returned.
    QTimer::singleShot(0, this, &MovingReactionDialog::handleContinueRetrieveImagesForReactionsUI);
}

void MovingReactionDialog::handleContinueRetrieveImagesForReactionsUI()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << m_reactionsImageUrlList.size() << m_imageIndex;
    // With three addresses the last index is 2, and 2 + 1 >= 3 ends the chain. The backup pictures
    // are loaded after a complete run too. Cleared lists also end here, since 0 + 1 >= 0.
    if (m_imageIndex + 1 >= m_reactionsImageUrlList.size()) {
        UnicodeImageProvider::instance()->loadBackupEmojiImages();
        emit emojiPicturesChanged();
        return;
    }
    ++m_imageIndex;
    requestImageAtIndex();
}

// ---------------------------------------------------------------------------
// Clear and close

void MovingReactionDialog::sendClearReactionsApi()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Once the object is known it is used directly, so its signals are not connected a second
    // time.
    if (m_reactions) {
        m_reactions->clearReactions();
        return;
    }
    IMainToolbarWindow *toolbar = movingReactionToolbar();
    if (!toolbar) {
        qCCritical(qxCategory).noquote() << "Toolbar is null";
        return;
    }
    clsVellReactions *reactions = toolbar->getReactions();
    if (!reactions)
        return;
    m_reactions = reactions;
    // Connected before the request goes out, so its completion cannot be missed.
    connect(m_reactions, &clsVellReactions::on_clearReactionsRequestComplete, this,
            &MovingReactionDialog::handleClearReactionsRequestComplete);
    // Forgets the object when it is destroyed; the next call then asks the toolbar again instead
    // of using a dangling pointer.
    connect(m_reactions, &QObject::destroyed, this, [this] { m_reactions = nullptr; });
    m_reactions->clearReactions();
}

// A failed request is logged and goes no further; listeners hear of success alone.
void MovingReactionDialog::handleClearReactionsRequestComplete(bool success)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("success=%1").arg(success ? 1 : 0);
    if (success)
        emit sendClearReactionsApiSucceeded();
}

// Listeners hear of the click before the toolbar switches the setting off. Without an active
// toolbar the signal is all that goes out.
void MovingReactionDialog::handleOkayClicked()
{
    emit on_OkayClicked();
    if (IMainToolbarWindow *toolbar = movingReactionToolbar())
        toolbar->changeToolsMenuReactionSettingToOff();
}

void MovingReactionDialog::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "entered";
    event->accept();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "ended";
}

// ---------------------------------------------------------------------------
// Screens, spaces, keys and focus

bool MovingReactionDialog::event(QEvent *event)
{
    if (event->type() == QEvent::ScreenChangeInternal) {
        qCDebug(qxCategory).noquote() << "QEvent::ScreenChangeInternal";
        // The signal goes out before the base class handles the event, which it still does below.
        emit on_screenChanged();
    }
    return QDialog::event(event);
}

void MovingReactionDialog::handleScreenChanged()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The delay gives the new arrangement time to settle. Several changes in a row start several
    // timers, and checkScreenChange() returns early for those that find the same screen index.
    QTimer::singleShot(m_screenSettleDelayMs, this, &MovingReactionDialog::checkScreenChange);
}

void MovingReactionDialog::checkScreenChange()
{
    // A screen that is not in the list gives -1, which is taken as index 0.
    const int index = qMax(0, QGuiApplication::screens().indexOf(screen()));
    if (index == m_screenIndex)
        return;
    qCDebug(qxCategory).noquote() << "screen number" << index << "screen name"
                                  << (screen() ? screen()->name() : QString());
    m_screenIndex = index;
    const QSize previous = size();
    if (previous.isValid()) {
        // Setting the size the window already has would change nothing, so the detour through 1 by
        // 1 forces a real resize.
        setFixedSize(1, 1);
        setFixedSize(previous);
    }
}

void MovingReactionDialog::handleScreenRemoved(QScreen *screen)
{
    qCDebug(qxCategory).noquote() << ", screen removed: screen->name()=" << (screen ? screen->name() : QString());
    QTimer::singleShot(m_screenSettleDelayMs, this, &MovingReactionDialog::handleCheckPosition);
}

// Runs after the settling delay, checks the window's place against the remaining screens and saves
// the result.
void MovingReactionDialog::handleCheckPosition()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    repositionAfterDragFinished();
}

void MovingReactionDialog::handleWorkspaceActiveSpaceDidChange()
{
    // A hidden window must not be ordered to the front when the active space changes.
    if (!isVisible()) {
        qCDebug(qxCategory).noquote() << "MovingReactionDialog not visible";
        return;
    }
    qCDebug(qxCategory).noquote() << "MovingReactionDialog visible"
                                  << "Order front:" << winId();
    PMNotifier::getInstance()->_orderFrontRegardless(winId());
}

// The base class is not called, because QDialog would close on Escape. The event is marked as
// ignored, so the key counts as unhandled here.
void MovingReactionDialog::keyPressEvent(QKeyEvent *event)
{
    qCDebug(qxCategory).noquote() << "event->key(): " << event->key() << " event->text() :" << event->text();
    if (event->key() == Qt::Key_Escape)
        qCDebug(qxCategory).noquote() << "Do not honour key Qt::Key_Escape press event: " << event->key();
    event->ignore();
}

// Runs when the dialog is shown and, if connected, on focus changes. The frame is created at the
// first need and surrounds the whole dialog while the focus is on it or on one of its children;
// otherwise it is hidden.
void MovingReactionDialog::updateReactionsFocusFrame()
{
    if (!globalAccessibility)
        return;
    if (!isVisible()) {
        if (m_focusFrame)
            m_focusFrame->hideFrame();
        return;
    }
    if (!m_focusFrame) {
        m_focusFrame = new clsCustomFocusFrame(nullptr);
        m_focusFrame->setAnimationEnabled(false);
    }
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus))) {
        m_focusFrame->setWidget(this);
        m_focusFrame->showFrame();
    } else {
        m_focusFrame->hideFrame();
    }
}
