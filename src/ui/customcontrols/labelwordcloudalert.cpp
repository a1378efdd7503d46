/*
 * Fills the number of dropped words into a message template taken from the form, and hides the
 * strip when there is nothing to report or its button is clicked.
 */
#include "ui/customcontrols/labelwordcloudalert.h"

#include "ui_labelwordcloudalert.h"

namespace {

const QString kDroppedWordsPlaceholder = QStringLiteral("X WORDS");

} // namespace

labelwordcloudalert::labelwordcloudalert(QWidget *parent)
    : QLabel(parent)
    , ui(new Ui::labelwordcloudalert)
{
    ui->setupUi(this);
    m_template = ui->textLabel->text();
}

labelwordcloudalert::~labelwordcloudalert()
{
    delete ui;
}

QString labelwordcloudalert::messageText() const
{
    return ui->textLabel->text();
}

void labelwordcloudalert::handleUpdateDroppedWords(int count)
{
    if (count < 1) {
        hide();
        return;
    }
    const QString words = count == 1 ? tr("1 word") : tr("%1 words").arg(count);
    // Each update starts from the stored template, so the placeholder is still there to replace
    // when a count of 5 is followed by 3.
    QString text = m_template;
    text.replace(kDroppedWordsPlaceholder, words);
    ui->textLabel->setText(text);
    show();
}

void labelwordcloudalert::on_pushButton_clicked()
{
    hide();
}
