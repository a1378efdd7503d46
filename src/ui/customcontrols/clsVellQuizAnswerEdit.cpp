#include "ui/customcontrols/clsVellQuizAnswerEdit.h"

#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

const char *const clsVellQuizAnswerEdit::CORRECT_ANSWER_CAPTION =
    QT_TRANSLATE_NOOP("clsVellQuizAnswerEdit", "Correct Answer");
const char *const clsVellQuizAnswerEdit::CORRECT_ANSWER_DETAILS_LABEL_TEXT =
    QT_TRANSLATE_NOOP("clsVellQuizAnswerEdit", "We'll grade this question based on the answer you enter. You can "
                                               "also select student responses to mark them correct.");

clsVellQuizAnswerEdit::clsVellQuizAnswerEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(10, 10, 10, 10);
    mainLayout->setSpacing(0);

    m_detailsLabel = new QLabel(tr(CORRECT_ANSWER_DETAILS_LABEL_TEXT), this);
    m_detailsLabel->setWordWrap(true);
    m_detailsLabel->setStyleSheet(QStringLiteral("QLabel {font-family: 'Open Sans';font-size: 12px;line-height: 20px;"
                                                 "color: #666666;background-color: #FFFFFF;border: none;}"));
    mainLayout->addWidget(m_detailsLabel);
    mainLayout->addSpacing(25);

    m_parts = clsVellQuizPanelSupport::buildQuizEditor(
        this, mainLayout, tr(CORRECT_ANSWER_CAPTION),
        QStringLiteral("QLabel { font-family: 'Open Sans';font-weight: 600;font-size: 12px;color: #000000;"
                       "background-color: #FFFFFF;}"),
        QStringLiteral("QGroupBox {line-height: 14px;border-radius: 6px;color: #616366;background-color: #FFFFFF;"
                       "border: 1px solid grey;padding: 5px 5px 5px 5px;}"));

    connect(m_parts.edit, &QPlainTextEdit::textChanged, this, &clsVellQuizAnswerEdit::handleTextChanged);
    connect(m_parts.clear, &QPushButton::clicked, this, &clsVellQuizAnswerEdit::handleClearAnswerClicked);
    connect(m_parts.row.cancel, &QPushButton::clicked, this, &clsVellQuizAnswerEdit::handleCancelButtonClicked);
    connect(m_parts.row.save, &QPushButton::clicked, this, &clsVellQuizAnswerEdit::handleSaveButtonClicked);
    handleTextChanged();
}

QString clsVellQuizAnswerEdit::getAnswerText()
{
    return m_parts.edit->toPlainText();
}

void clsVellQuizAnswerEdit::setAnswerText(QString text)
{
    m_parts.edit->setPlainText(text);
}

void clsVellQuizAnswerEdit::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setPen(QPen(clsVellQuizPanelSupport::LINE_COLOR, 1));
    const int y = m_detailsLabel->geometry().bottom() + 10;
    painter.drawLine(0, y, width(), y);
    painter.end();
    QWidget::paintEvent(event);
}

void clsVellQuizAnswerEdit::handleTextChanged()
{
    clsVellQuizPanelSupport::handleQuizEditorTextChanged(m_parts, MAX_NUM_CHARS_ANSWER);
}

void clsVellQuizAnswerEdit::handleCancelButtonClicked(bool)
{
    emit answerEditCancelled();
}

void clsVellQuizAnswerEdit::handleSaveButtonClicked(bool)
{
    emit answerSaved();
}

void clsVellQuizAnswerEdit::handleClearAnswerClicked(bool)
{
    m_parts.edit->clear();
}
