#include "ui/results/dlgConfirmQuestionDelete.h"

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsPromptFrame.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRect>
#include <QShowEvent>
#include <QTimer>

namespace {
// Above the results window and the toolbar it opens over.
constexpr int CONFIRM_QUESTION_DELETE_POPUP_OFFSET = 2;
} // namespace

dlgConfirmQuestionDelete::dlgConfirmQuestionDelete(QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
{
    setupUi();
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    m_lblHeadline->setStyleSheet(clsFontStyles::QLABEL_HEADING_STYLESHEET);
    m_lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    m_btnDelete->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);
    m_btnCancel->setStyleSheet(clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET
                               + QStringLiteral("QPushButton:focus {background-color: #FFFFFF;}"));
    m_btnDelete->setAccessibleName(QStringLiteral("Delete"));
    m_btnDelete->setAccessibleDescription(QStringLiteral("Delete this question"));
    m_btnCancel->setAccessibleName(QStringLiteral("Cancel"));
    m_btnCancel->setAccessibleDescription(QStringLiteral("Cancel - do not delete this question"));

    clsPromptFrame::logAutoDefault("ui->btnDelete->autoDefault=", m_btnDelete);
    clsPromptFrame::logAutoDefault("ui->btnCancel->autoDefault=", m_btnCancel);
    m_btnDelete->setAutoDefault(true);
    m_btnCancel->setAutoDefault(true);
    clsPromptFrame::logAutoDefault("ui->btnDelete->autoDefault=", m_btnDelete);
    clsPromptFrame::logAutoDefault("ui->btnCancel->autoDefault=", m_btnCancel);

    setFixedSize(size());
    PMNotifier::getInstance()->raisePopupLevel(winId(), CONFIRM_QUESTION_DELETE_POPUP_OFFSET);
}

void dlgConfirmQuestionDelete::setupUi()
{
    setObjectName(QStringLiteral("dlgConfirmQuestionDelete"));
    resize(513, 200);
    const auto tr = [](const char *text) { return QCoreApplication::translate("dlgConfirmQuestionDelete", text); };
    setWindowTitle(tr("Dialog"));

    QFont bold;
    bold.setWeight(QFont::Bold);
    bold.setKerning(true);
    m_lblHeadline = new QLabel(this);
    m_lblHeadline->setObjectName(QStringLiteral("lblHeadline"));
    m_lblHeadline->setGeometry(QRect(20, 20, 473, 20));
    m_lblHeadline->setFont(bold);
    m_lblHeadline->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    m_lblHeadline->setText(tr("Are you sure you want to delete this question?"));

    m_lblDetails = clsPromptFrame::createWrappedLabel(this, "lblDetails", QRect(20, 50, 473, 41));
    QFont kerned = m_lblDetails->font();
    kerned.setKerning(true);
    m_lblDetails->setFont(kerned);
    m_lblDetails->setText(tr("The question will be permanently removed from your course, and you and your students "
                             "will no longer be able to access this data."));

    m_btnCancel = clsPromptFrame::createButton(this, "btnCancel", QRect(340, 144, 61, 36));
    m_btnCancel->setText(tr("Cancel"));
    m_btnCancel->setToolTip(tr("Cancel - do not delete this question"));
    m_btnDelete = clsPromptFrame::createButton(this, "btnDelete", QRect(414, 144, 79, 36));
    m_btnDelete->setText(tr("Delete"));
    m_btnDelete->setToolTip(tr("Delete this question"));
    m_btnDelete->setDefault(true);

    QMetaObject::connectSlotsByName(this);
}

void dlgConfirmQuestionDelete::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (globalAccessibility)
        m_btnDelete->setFocus(Qt::OtherFocusReason);
}

void dlgConfirmQuestionDelete::on_btnDelete_clicked()
{
    qCDebug(qxCategory) << "on_btnDelete_clicked";
    emit on_confirmed();
    closeLater();
}

void dlgConfirmQuestionDelete::on_btnCancel_clicked()
{
    qCDebug(qxCategory) << "on_btnCancel_clicked";
    emit on_cancelled();
    closeLater();
}

// The click is still being delivered to a child: close and delete afterwards.
void dlgConfirmQuestionDelete::closeLater()
{
    setAttribute(Qt::WA_DeleteOnClose);
    QTimer::singleShot(0, this, &QWidget::close);
}
