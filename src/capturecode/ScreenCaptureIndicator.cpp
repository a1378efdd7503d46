/*
 * Builds a frameless, always-on-top panel whose children sit at fixed positions, and fills it with
 * a header, a name and a scaled thumbnail. The constructor lays out the children and applies the
 * styles; after that the setters replace the texts and the picture, and the two size methods
 * resize the window but leave the children where they are. close() merely hides the panel, so one
 * instance and its native window serve capture after capture, and show() raises its popup level
 * again each time. The frame and its fill are drawn by paintEvent.
 */
#include "capturecode/ScreenCaptureIndicator.h"

#include "capturecode/clsAspectRatioPixmapLabel.h"
#include "platforms/PMNotifier.h"
#include "ui/customcontrols/TranslucentWindowShape.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {

const QString kIndicatorDialogStyleSheet = QStringLiteral(
    "QDialog { background:#ffffff; border:1px solid #D8D8D8; border-radius: 6px; } QLabel { font-family: 'Open Sans'; "
    "color: #030D1A;} QPushButton { background-color: white; border: none; } ");

} // namespace

const QString ScreenCaptureIndicator::Top_Header_Desktop_Captured =
    QCoreApplication::translate("ScreenCaptureIndicator", "Desktop Captured");
const QString ScreenCaptureIndicator::Top_Header_Window_Captured =
    QCoreApplication::translate("ScreenCaptureIndicator", "Window Captured");

ScreenCaptureIndicator::ScreenCaptureIndicator(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
    , m_ui(std::make_unique<Form>())
{
    // The flags and the translucency come before the first winId() below, because that call
    // creates the native window and both have to be known by then.
    setWindowFlags(windowFlags() | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Closed while only the floating toolbars are up, it was the last window
    // to close, and the application quit in the middle of a class.
    setAttribute(Qt::WA_QuitOnClose, false);

    setupForm();
    setStyleSheet(kIndicatorDialogStyleSheet);
    m_ui->topTextLabel->setStyleSheet(
        QStringLiteral("QLabel { font-family: 'Open Sans'; font-size: 12px; line-heght: 18px; }"));
    m_ui->bottomTextLabel->setStyleSheet(
        QStringLiteral("QLabel { font-family: 'Open Sans'; font-size: 14px; line-heght: 20px; }"));

    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->raisePopupLevel(winId(), 2);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "level=" << notifier->showLevel(winId());

    connect(m_ui->closeButton, &QPushButton::clicked, this, &ScreenCaptureIndicator::close);
    // Its rounded frame's corners are clear: without a compositor they would show black.
    TranslucentWindowShape::follow(this);
}

ScreenCaptureIndicator::~ScreenCaptureIndicator() = default;

// No layout is used, so the children do not move when the window is resized. The header row ends
// at y 28, inside the small height of 38, while the thumbnail starts at y 38: at the small size
// the picture and the name are cut off by the window edge without being hidden.
void ScreenCaptureIndicator::setupForm()
{
    setObjectName(QStringLiteral("ScreenCaptureIndicator"));
    setWindowTitle(QCoreApplication::translate("ScreenCaptureIndicator", "Dialog"));
    resize(WINDOW_NORMAL_WIDTH, WINDOW_NORMAL_HEIGHT);
    setMinimumSize(WINDOW_SMALL_WIDTH, WINDOW_SMALL_HEIGHT);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    m_ui->closeButton = new QPushButton(this);
    m_ui->closeButton->setObjectName(QStringLiteral("closeButton"));
    m_ui->closeButton->setGeometry(165, 15, 10, 10);
    QIcon closeIcon;
    closeIcon.addFile(QStringLiteral(":/resources/themes/common/images/enabled/x-close-black.svg"), QSize(),
                      QIcon::Normal, QIcon::Off);
    m_ui->closeButton->setIcon(closeIcon);
    m_ui->closeButton->setIconSize(QSize(10, 10));
    // A push button in a dialog is an auto-default button unless told otherwise, and Enter could
    // then press it and dismiss the panel.
    m_ui->closeButton->setAutoDefault(false);

    m_ui->imageLabel = new QLabel(this);
    m_ui->imageLabel->setObjectName(QStringLiteral("imageLabel"));
    m_ui->imageLabel->setGeometry(15, 38, 160, 110);
    m_ui->imageLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    m_ui->imageLabel->setScaledContents(false);
    m_ui->imageLabel->setAlignment(Qt::AlignCenter);

    m_ui->topTextLabel = new QLabel(this);
    m_ui->topTextLabel->setObjectName(QStringLiteral("topTextLabel"));
    m_ui->topTextLabel->setGeometry(16, 10, 131, 18);
    m_ui->topTextLabel->setText(QCoreApplication::translate("ScreenCaptureIndicator", "Desktop Captured"));

    m_ui->bottomTextLabel = new QLabel(this);
    m_ui->bottomTextLabel->setObjectName(QStringLiteral("bottomTextLabel"));
    m_ui->bottomTextLabel->setGeometry(15, 158, 161, 20);
    m_ui->bottomTextLabel->setSizeIncrement(1, 0);
    m_ui->bottomTextLabel->setText(QCoreApplication::translate("ScreenCaptureIndicator", "TextLabel"));
}

void ScreenCaptureIndicator::setScreenShotImage(const QPixmap &image)
{
    // The label does the aspect-kept scaling; it is never shown itself.
    clsAspectRatioPixmapLabel scaler;
    // The scaler needs the label's size before it is asked for the picture. A 1920x1080 image at a
    // device pixel ratio of 1 becomes 160x90 in the 160x110 label, which centres it with 10 pixels
    // free above and below.
    scaler.resize(m_ui->imageLabel->size());
    scaler.setPixmap(image);
    m_ui->imageLabel->setPixmap(scaler.scaledPixmap());
}

void ScreenCaptureIndicator::setScreenShotName(const QString &name, bool isWindow)
{
    m_ui->topTextLabel->setText(isWindow ? Top_Header_Window_Captured : Top_Header_Desktop_Captured);
    m_ui->bottomTextLabel->setText(name);
}

void ScreenCaptureIndicator::useNormalSize()
{
    resize(WINDOW_NORMAL_WIDTH, WINDOW_NORMAL_HEIGHT);
}

void ScreenCaptureIndicator::useSmallSize()
{
    resize(WINDOW_SMALL_WIDTH, WINDOW_SMALL_HEIGHT);
}

// QWidget::close is not virtual, so this hiding version is reached through this class; a call
// through a QWidget pointer would really close the window.
bool ScreenCaptureIndicator::close()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "close";
    // Hidden, not closed: a close destroys the native window, and the next
    // capture would wait on the window system to make it again.
    hide();
    return true;
}

void ScreenCaptureIndicator::show()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "show";
    PMNotifier *notifier = PMNotifier::getInstance();
    const int level = notifier->showLevel(winId());
    notifier->raisePopupLevel(winId(), 2);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "level=" << level;
    QDialog::show();
}

void ScreenCaptureIndicator::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int penWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    painter.setPen(QPen(palette().brush(foregroundRole()), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(palette().brush(backgroundRole()));
    // A stroke straddles its path by half the pen width, so the rectangle is drawn in by that much
    // to keep the outer half inside the widget. With a pen of 1, a 190x188 panel gets a 189x187
    // path starting at 0.5,0.5.
    const qreal inset = penWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), WINDOW_BORDER_CORNER_RADIUS,
                            WINDOW_BORDER_CORNER_RADIUS, Qt::AbsoluteSize);
}
