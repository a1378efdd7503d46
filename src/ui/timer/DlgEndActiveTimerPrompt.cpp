/*
 * Shows a frameless question box with two buttons and reports the answer through signals. The
 * constructor builds the widgets, styles them and fixes the window's size, then turns the window
 * into a floating panel. Each answer emits its signal first and then ends the dialog, so what
 * follows is up to the receiver. Because the window background is translucent, the visible frame
 * and fill come from paintEvent.
 */
#include "ui/timer/DlgEndActiveTimerPrompt.h"
#include "ui/customcontrols/TranslucentWindowShape.h"
#include "ui/timer/TimerPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

// With no parent, nothing deletes the prompt automatically. Its creator has to, as the timer
// window does with deleteLater.
DlgEndActiveTimerPrompt::DlgEndActiveTimerPrompt(QWidget * /*parent*/)
    : QDialog(nullptr)
    , m_ui(std::make_unique<Form>())
{
    // Must run first: it creates the widgets styled below and sets the 519 by 175 size that
    // setFixedSize then freezes.
    setupForm();
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    m_ui->lblHeading->setStyleSheet(clsFontStyles::QLABEL_EVENT_HEADING_STYLESHEET);
    m_ui->lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    m_ui->lblDetails->setTextInteractionFlags(Qt::LinksAccessibleByKeyboard | Qt::LinksAccessibleByMouse
                                              | Qt::TextSelectableByMouse);
    // A link in the details text would be opened by the desktop instead of being reported through
    // linkActivated.
    m_ui->lblDetails->setOpenExternalLinks(true);
    m_ui->btnNo->setStyleSheet(clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET_V2);
    m_ui->btnYes->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);

    // The attribute and the window flags are set before makeFloatingPanel, which asks for winId()
    // and so creates the native window. Changing the flags afterwards could replace that window
    // and lose its panel settings.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint);
    setFixedSize(size());
    TranslucentWindowShape::follow(this);

    TimerPanel::makeFloatingPanel(this, Q_FUNC_INFO);
    connect(PMNotifier::getInstance(), &PMNotifier::on_activeSpaceDidChange, this,
            &DlgEndActiveTimerPrompt::handleWorkspaceActiveSpaceDidChange);
}

DlgEndActiveTimerPrompt::~DlgEndActiveTimerPrompt() = default;

// Positions are absolute, with a margin of 20 on both sides. The labels end at 20 + 479 = 499, and
// so does the right button, at 402 + 97; the left one ends at 285 + 107 = 392, leaving a gap of
// 10. A longer translation does not move anything. The child widgets belong to the dialog, so Form
// holds plain pointers.
void DlgEndActiveTimerPrompt::setupForm()
{
    setObjectName(QStringLiteral("DlgEndActiveTimerPrompt"));
    resize(519, 175);
    setWindowTitle(tr("Dialog"));

    m_ui->lblHeading = new QLabel(this);
    m_ui->lblHeading->setObjectName(QStringLiteral("lblHeading"));
    m_ui->lblHeading->setGeometry(20, 20, 479, 30);
    m_ui->lblHeading->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui->lblHeading->setWordWrap(true);
    m_ui->lblHeading->setText(tr("End timer?"));

    m_ui->lblDetails = new QLabel(this);
    m_ui->lblDetails->setObjectName(QStringLiteral("lblDetails"));
    m_ui->lblDetails->setGeometry(20, 60, 479, 44);
    m_ui->lblDetails->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_ui->lblDetails->setWordWrap(true);
    m_ui->lblDetails->setText(tr("<html><head/><body><p>Looks like you have a timer running. Would you like to end "
                                 "this timer?</p></body></html>"));

    m_ui->btnNo = new QPushButton(this);
    m_ui->btnNo->setObjectName(QStringLiteral("btnNo"));
    m_ui->btnNo->setGeometry(285, 120, 107, 36);
    m_ui->btnNo->setAutoDefault(false);
    m_ui->btnNo->setToolTip(tr("No, I don't want to close the class session at this time."));
    m_ui->btnNo->setText(tr("Do Not End"));

    m_ui->btnYes = new QPushButton(this);
    m_ui->btnYes->setObjectName(QStringLiteral("btnYes"));
    m_ui->btnYes->setGeometry(402, 120, 97, 36);
    m_ui->btnYes->setAutoDefault(false);
    m_ui->btnYes->setDefault(true);
    m_ui->btnYes->setToolTip(QString());
    m_ui->btnYes->setText(tr("End Timer"));

    // The two buttons reach their slots; the end-with-exit slot has no
    // control in this form.
    connect(m_ui->btnNo, &QPushButton::clicked, this, &DlgEndActiveTimerPrompt::on_btnNo_clicked);
    // The slots are connected by hand. Their names also fit Qt's on_<object>_<signal> pattern, so
    // adding connectSlotsByName would run each of them twice per click.
    connect(m_ui->btnYes, &QPushButton::clicked, this, &DlgEndActiveTimerPrompt::on_btnYes_clicked);
}

void DlgEndActiveTimerPrompt::showAndRaise()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    show();
    // Making the panel the platform's main window has no counterpart here.
    raise();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "level=" << PMNotifier::getInstance()->showLevel(winId());
}

void DlgEndActiveTimerPrompt::on_btnNo_clicked()
{
    m_decision = 0;
    // Emitted while the prompt is still open. The timer window connects with a queued connection,
    // so its handler runs only after this slot has closed the prompt.
    emit on_endCancelled();
    reject();
    close();
}

void DlgEndActiveTimerPrompt::on_btnYes_clicked()
{
    m_decision = 1;
    emit on_continueEnd(false);
    accept();
    close();
}

void DlgEndActiveTimerPrompt::on_btnEndWithExit_clicked()
{
    m_decision = 2;
    // True marks an end with exit; the other paths to on_continueEnd send false.
    emit on_continueEnd(true);
    accept();
    close();
}

// Ends the timer just as "End Timer" does, but leaves m_decision as it was.
void DlgEndActiveTimerPrompt::handleEndEvent()
{
    emit on_continueEnd(false);
    accept();
    close();
}

void DlgEndActiveTimerPrompt::handleWorkspaceActiveSpaceDidChange()
{
    TimerPanel::orderFrontOnSpaceChange(this, "DlgEndActiveTimerPrompt", Q_FUNC_INFO);
}

void DlgEndActiveTimerPrompt::keyPressEvent(QKeyEvent *event)
{
    // The dialog's own handling (Escape rejects, Return presses the default
    // button) is deliberately not run.
    TimerPanel::handleKeyPress(event, Q_FUNC_INFO);
}

void DlgEndActiveTimerPrompt::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int penWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    QPen pen(palette().brush(QPalette::Current, QPalette::WindowText), penWidth);
    painter.setPen(pen);
    painter.setBrush(palette().brush(QPalette::Current, QPalette::Window));
    // The outline is drawn centred on its path, so the rectangle is pulled in by half the pen.
    // With a pen of 1, the 519 by 175 window gets a 518 by 174 path starting at (0.5, 0.5), and
    // the stroke is not cut off at the edges.
    const qreal half = penWidth / 2.0;
    painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), WINDOW_BORDER_CORNER_RADIUS,
                            WINDOW_BORDER_CORNER_RADIUS);
}
