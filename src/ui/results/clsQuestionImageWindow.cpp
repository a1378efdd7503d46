/*
 * Shows one question's full image in a separate window that stays on top, and can swap in another
 * question's image while it is open. The constructor sets up colours, title, layout, size,
 * position and picture in that order, with several steps relying on earlier ones. Theme changes
 * re-read the colours and rebuild the style sheet from them. Closing tells the opener and writes
 * the size under the same per-user key the constructor reads.
 */
#include "ui/results/clsQuestionImageWindow.h"

#include "config/clsSettings.h"
#include "data/clsQuestionResults.h"
#include "platforms/PMNotifier.h"
#include "ui/customcontrols/WindowCloseCorner.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPoint>
#include <QRect>
#include <QResizeEvent>
#include <QScreen>
#include <QSize>
#include <QStyle>
#include <QVariant>

const QString clsQuestionImageWindow::TEXT_WINDOW_TITLE = QObject::tr("Question %1 - Image");

namespace {

// Asked for afresh at each use rather than cached. It can be null, and both callers provide for
// that.
IMainToolbarWindow *questionImageActiveToolbar()
{
    return IMainToolbarWindow::active();
}

} // namespace

// The dialog has no parent, so it does not close along with its opener. Both opener windows are
// held through QPointer and may go away first. Since it deletes itself on close, it must be
// created with new.
clsQuestionImageWindow::clsQuestionImageWindow(int questionNumber, clsQuestionResults *questionData,
                                               QWidget *resultsWindow, QWidget *quizWindow, bool openedFromQuizWindow)
    : QDialog(nullptr)
    , m_resultsWindow(resultsWindow)
    , m_quizWindow(quizWindow)
    , m_openedFromQuizWindow(openedFromQuizWindow)
    , m_imageLabel(nullptr)
    , m_settings(std::make_unique<clsSettings>())
{
    // The opener forgets the window once it is closed; nobody else holds it.
    setAttribute(Qt::WA_DeleteOnClose);

    // Flags.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);

    // Colours.
    IMainToolbarWindow *toolbar = questionImageActiveToolbar();
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    readThemeColors(themes ? themes->getCurrent() : nullptr);
    // Without a theme the colour was never assigned and is invalid; building a sheet from it would
    // paint a made-up colour.
    if (m_backgroundColor.isValid())
        applyBackground();
    else
        qCWarning(qxCategory) << "clsQuestionImageWindow"
                              << "no theme, default background";

    // Title.
    setWindowTitle(titleFor(questionNumber));

    // Layout.
    m_layout.setSpacing(0);
    m_layout.setContentsMargins(0, 0, 0, 0);
    m_layout.addWidget(&m_imageLabel);
    // Layout and label are members, yet Qt treats them as children of the dialog. That works
    // because members are destroyed before the QDialog base and take themselves off the parent, so
    // the base does not delete them again.
    setLayout(&m_layout);

    // A panel above other windows.
    PMNotifier *notifier = PMNotifier::getInstance();
    // winId() creates the native window if there is none yet, so the window flags are set before
    // this point; changing them later could replace the window and its id.
    notifier->setBecomesKeyOnlyIfNeeded(winId());
    notifier->raisePopupLevel(winId(), 0);

    // Saved size, then centred.
    const QSize defaultSize(QUESTIONIMAGE_WINDOW_MIN_WIDTH, QUESTIONIMAGE_WINDOW_MIN_HEIGHT);
    // With nothing stored the default of 610 x 434 comes back. A stored value that does not
    // convert to a size becomes -1 x -1, which the check below turns away.
    const QSize saved =
        m_settings->getDirectValue(userKey(clsSettings::UI_QUESTIONIMAGEWINDOW_SIZE), defaultSize).toSize();
    if (saved.width() > 0 && saved.height() > 0)
        resize(saved);
    else
        qCDebug(qxCategory) << "clsQuestionImageWindow"
                            << "ignoring saved size" << saved;
    // Has to follow the resize, because it centres the size the window has at that moment.
    moveToCenter();

    // Minimum size from the image's proportions. An image without width
    // has none, so the fixed minimum stands in.
    m_image = fullImageOf(questionData);
    int minimumHeight = QUESTIONIMAGE_WINDOW_MIN_HEIGHT;
    // Scales the height to the 610 minimum width: a 1920 x 1080 image gives 610 * 1080 / 1920 =
    // 343, a 1000 x 2000 one gives 1220. The product is formed in 64 bits so a very tall image
    // cannot overflow it, and the width check prevents a division by zero.
    if (m_image.width() > 0)
        minimumHeight = int(qint64(QUESTIONIMAGE_WINDOW_MIN_WIDTH) * m_image.height() / m_image.width());
    else
        qCWarning(qxCategory) << "clsQuestionImageWindow"
                              << "no image for question" << questionNumber;
    setMinimumSize(QUESTIONIMAGE_WINDOW_MIN_WIDTH, minimumHeight);

    // The picture.
    m_imageLabel.setPixmap(m_image);

    // No key closes the window: without a title bar this is its way out.
    WindowCloseCorner::attach(this);
}

clsQuestionImageWindow::~clsQuestionImageWindow() = default;

QString clsQuestionImageWindow::titleFor(int questionNumber)
{
    return TEXT_WINDOW_TITLE.arg(questionNumber);
}

QPixmap clsQuestionImageWindow::fullImageOf(const clsQuestionResults *questionData)
{
    return questionData ? questionData->m_image.toPixmap() : QPixmap();
}

// Reading and saving both go through here so that they meet at the same key. The user id is looked
// up per call, so a size saved on closing belongs to whoever is the user at that time.
QString clsQuestionImageWindow::userKey(const QString &keyTemplate) const
{
    IMainToolbarWindow *toolbar = questionImageActiveToolbar();
    return clsSettings::userKey(keyTemplate, toolbar ? toolbar->getUserId() : QString());
}

// A null theme leaves both colours as they were. The style sheet is not touched; that takes
// applyBackground afterwards.
void clsQuestionImageWindow::readThemeColors(clsVellTheme *theme)
{
    if (!theme)
        return;
    m_backgroundColor = theme->getColor(QStringLiteral("window/results/background"));
    m_frameColor = theme->getColor(QStringLiteral("toolbar/window/border"));
}

void clsQuestionImageWindow::applyBackground()
{
    // Two padded hex digits per channel: red 255, green 128, blue 0 gives "background-color:
    // #ff8000;". Alpha is not carried over.
    m_styleSheet = QString::asprintf("background-color: #%02x%02x%02x;", m_backgroundColor.red(),
                                     m_backgroundColor.green(), m_backgroundColor.blue());
    setStyleSheet(m_styleSheet);
}

void clsQuestionImageWindow::moveToCenter()
{
    // A pointer is null here if that window was not given or has since been destroyed; the primary
    // screen then stands in.
    QWidget *opener = m_openedFromQuizWindow ? m_quizWindow.data() : m_resultsWindow.data();
    QScreen *screen = opener ? opener->screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        qCWarning(qxCategory) << "moveToCenter"
                              << "no screen";
        return;
    }
    const QRect available = screen->availableGeometry();
    qCDebug(qxCategory) << "moveToCenter"
                        << "screen->availableGeometry()=" << available << "screen->geometry()=" << screen->geometry();

    // Shrinks to the space left free by task bars and the like, each direction by itself. A 2000 x
    // 900 window in a 1920 x 1040 area at the origin becomes 1920 x 900 and is placed at x 0, y
    // 70.
    QSize size = this->size();
    if (size.width() > available.width()) {
        qCDebug(qxCategory) << "Width is more than available screen width. Setting to avaialble screen width";
        size.setWidth(available.width());
    }
    if (size.height() > available.height()) {
        qCDebug(qxCategory) << "Height is more than available screen height. Setting to avaialble screen height";
        size.setHeight(available.height());
    }
    qCDebug(qxCategory) << "size :" << size;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, available));
}

void clsQuestionImageWindow::handleShowQuestionImage(int questionNumber, clsQuestionResults *questionData)
{
    // Returns before anything changes, so the former title and picture stay together.
    if (!questionData) {
        qCWarning(qxCategory) << "handleShowQuestionImage"
                              << "no question" << questionNumber;
        return;
    }
    setWindowTitle(titleFor(questionNumber));
    m_image = fullImageOf(questionData);
    if (m_image.isNull())
        qCWarning(qxCategory) << "handleShowQuestionImage"
                              << "no image for question" << questionNumber;
    // Also done for a null image, so m_image and the label stay in step with the new title.
    m_imageLabel.setPixmap(m_image);
    raise();
}

void clsQuestionImageWindow::handleThemeChange(clsVellTheme *newTheme)
{
    // Reads the new colours first, since applyBackground builds the sheet from m_backgroundColor.
    applyThemeChange(newTheme);
    // The new colours would change nothing without the sheet built from them.
    if (newTheme)
        applyBackground();
    update();
}

// Updates the stored colours alone; a caller that wants the window to look different goes through
// handleThemeChange.
void clsQuestionImageWindow::applyThemeChange(clsVellTheme *newTheme)
{
    if (!newTheme) {
        qCWarning(qxCategory) << "applyThemeChange"
                              << "no theme";
        return;
    }
    readThemeColors(newTheme);
    qCDebug(qxCategory) << "applyThemeChange"
                        << "backgroundColor=" << m_backgroundColor << "frameColor=" << m_frameColor;
}

// The picture on show is held in m_image, so changes to the list do not affect it.
void clsQuestionImageWindow::handleQuestionListUpdate(QList<clsQuestionResults *> *questionList)
{
    Q_UNUSED(questionList);
}

void clsQuestionImageWindow::handleQuestionListReset() {}

void clsQuestionImageWindow::keyPressEvent(QKeyEvent *event)
{
    // Swallowed, Escape included: only the title bar closes the window.
    qCDebug(qxCategory).noquote() << "keyPressEvent" << event->count() << QString::asprintf("%x", event->key())
                                  << event->modifiers();
    // The base class handler is left out on purpose, as QDialog closes itself on Escape.
    event->accept();
}

void clsQuestionImageWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
}

void clsQuestionImageWindow::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory) << "closeEvent";
    // Slots connected directly run before the settings are saved, so they may drop their pointer
    // but must not delete the window: the lines below still use it.
    emit on_closed();

    // size() leaves out the window frame, which matches the resize() that restores it;
    // frameGeometry() would make the window grow each time it is reopened.
    m_settings->setDirectValue(userKey(clsSettings::UI_QUESTIONIMAGEWINDOW_SIZE), size());
    m_settings->setDirectValue(userKey(clsSettings::UI_QUESTIONIMAGEWINDOW_POSITION), pos());
    qCDebug(qxCategory) << "closeEvent"
                        << "saved" << frameGeometry();
    QDialog::closeEvent(event);
}
