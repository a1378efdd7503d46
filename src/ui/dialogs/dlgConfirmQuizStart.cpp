#include "ui/dialogs/dlgConfirmQuizStart.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRect>
#include <QString>
#include <QTimer>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsPromptFrame.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"

namespace Ui {
class dlgConfirmQuizStart
{
public:
    QPushButton *btnYes = nullptr;
    QPushButton *btnNo = nullptr;
    QLabel *lblHeadline = nullptr;
    QLabel *lblDetails = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("dlgConfirmQuizStart"));
        dialog->resize(519, 211);

        QFont normalWeight;
        normalWeight.setWeight(QFont::Normal);

        btnYes = clsPromptFrame::createButton(dialog, "btnYes", QRect(404, 155, 95, 36));
        btnYes->setDefault(true);
        btnNo = clsPromptFrame::createButton(dialog, "btnNo", QRect(341, 155, 46, 36));
        btnNo->setFont(normalWeight);

        lblHeadline = new QLabel(dialog);
        lblHeadline->setObjectName(QStringLiteral("lblHeadline"));
        lblHeadline->setGeometry(QRect(20, 30, 479, 20));
        lblHeadline->setFont(normalWeight);
        lblHeadline->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);

        lblDetails = new QLabel(dialog);
        lblDetails->setObjectName(QStringLiteral("lblDetails"));
        lblDetails->setGeometry(QRect(20, 60, 479, 40));
        lblDetails->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        lblDetails->setWordWrap(true);

        const auto tr = [](const char *text) { return QCoreApplication::translate("dlgConfirmQuizStart", text); };
        dialog->setWindowTitle(tr("Dialog"));
        btnYes->setToolTip(QString());
        btnYes->setText(tr("Continue"));
        btnNo->setToolTip(QString());
        btnNo->setText(tr("Cancel"));
        lblHeadline->setText(tr("Are you sure you want to continue with this quiz?"));
        lblDetails->setText(tr("This quiz has /number/ questions, which is not supported for students with Remotes "
                               "as they are limited to 99 questions."));

        QMetaObject::connectSlotsByName(dialog);
    }
};
} // namespace Ui

namespace {
// Above the set-up window that opens it.
constexpr int CONFIRM_QUIZ_START_POPUP_OFFSET = 2;
} // namespace

dlgConfirmQuizStart::dlgConfirmQuizStart(int numberOfQuestions, QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
    , ui(new Ui::dlgConfirmQuizStart)
{
    ui->setupUi(this);
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    ui->btnYes->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);
    ui->btnNo->setStyleSheet(clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET);
    ui->lblHeadline->setStyleSheet(clsFontStyles::QLABEL_HEADING_STYLESHEET);
    ui->lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);

    ui->lblDetails->setText(
        ui->lblDetails->text().replace(QStringLiteral("/number/"), QString::number(numberOfQuestions)));

    setFixedSize(size());
    PMNotifier::getInstance()->raisePopupLevel(winId(), CONFIRM_QUIZ_START_POPUP_OFFSET);
}

dlgConfirmQuizStart::~dlgConfirmQuizStart()
{
    delete ui;
}

void dlgConfirmQuizStart::on_btnYes_clicked()
{
    emit on_confirmed();
    closeLater();
}

void dlgConfirmQuizStart::on_btnNo_clicked()
{
    emit on_cancelled();
    closeLater();
}

// The click is still being delivered to a child: close and delete afterwards.
void dlgConfirmQuizStart::closeLater()
{
    setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, this, &QWidget::close);
}

bool dlgConfirmQuizStart::isNeededFor(int numberOfQuestions, IMainToolbarWindow *toolbar)
{
    const bool usbBaseConnected = IMainWindow::g_singleton && IMainWindow::g_singleton->m_isUsbBaseConnected;
    const bool mobileOnly = toolbar && toolbar->isMobileOnly();
    return usbBaseConnected && !mobileOnly && numberOfQuestions > WARNING_TRIGGER_ON_QUESTION_NUMBER;
}

void dlgConfirmQuizStart::ask(int numberOfQuestions, QWidget *parent, std::function<void()> onConfirmed)
{
    auto *dialog = new dlgConfirmQuizStart(numberOfQuestions, parent);
    dialog->setModal(true);
    QObject::connect(dialog, &dlgConfirmQuizStart::on_confirmed, parent, std::move(onConfirmed));
    dialog->show();
}
