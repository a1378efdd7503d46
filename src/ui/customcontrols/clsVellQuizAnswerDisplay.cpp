#include "ui/customcontrols/clsVellQuizAnswerDisplay.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellQuizPanelSupport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

const char *const clsVellQuizAnswerDisplay::CORRECT_ANSWER_DETAILS_LABEL_TEXT =
    QT_TRANSLATE_NOOP("clsVellQuizAnswerDisplay", "We'll grade this question based on the answer you enter. You can "
                                                  "also select student responses to mark them correct.");

clsVellQuizAnswerDisplay::clsVellQuizAnswerDisplay(QWidget *parent)
    : QWidget(parent)
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(10, 10, 10, 10);
    mainLayout->setSpacing(0);

    m_detailsLabel = new QLabel(tr(CORRECT_ANSWER_DETAILS_LABEL_TEXT), this);
    m_detailsLabel->setFixedHeight(40);
    m_detailsLabel->setWordWrap(true);
    m_detailsLabel->setStyleSheet(QStringLiteral("QLabel {font-family: 'Open Sans';font-size: 12px;line-height: 20px;"
                                                 "color: #666666;background-color: #FFFFFF;border: none;}"));
    mainLayout->addWidget(m_detailsLabel);
    mainLayout->addSpacing(40);

    auto *row = new QHBoxLayout;
    m_answerLabel = new QLabel(this);
    m_answerLabel->setStyleSheet(QStringLiteral("QLabel {font-family: 'Open Sans'; font-weight: 600;font-size: 16px; "
                                                "line-heght: 22px;background-color: #FFFFFF;color: #030D1A; }"));
    m_answerLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_answerLabel->setWordWrap(true);
    m_answerLabel->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    row->addWidget(m_answerLabel, 1);

    m_editButton = clsVellQuizPanelSupport::makeThemeButton(this, QStringLiteral("images/enabled/quiz-feedback-edit"));
    auto *editColumn = new QVBoxLayout;
    editColumn->addWidget(m_editButton, 0, Qt::AlignTop);
    row->addLayout(editColumn);

    m_deleteButton =
        clsVellQuizPanelSupport::makeThemeButton(this, QStringLiteral("images/enabled/quiz-feedback-delete"));
    auto *deleteColumn = new QVBoxLayout;
    deleteColumn->addWidget(m_deleteButton, 0, Qt::AlignTop);
    row->addLayout(deleteColumn);
    mainLayout->addLayout(row);

    connect(m_editButton, &clsSvgActionButton::clicked, this, &clsVellQuizAnswerDisplay::handleEditAnswer);
    connect(m_deleteButton, &clsSvgActionButton::clicked, this, &clsVellQuizAnswerDisplay::handleDeleteAnswer);
}

void clsVellQuizAnswerDisplay::setAnswerText(QString text)
{
    m_answerLabel->setText(text);
}

QString clsVellQuizAnswerDisplay::answerText() const
{
    return m_answerLabel->text();
}

void clsVellQuizAnswerDisplay::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setPen(QPen(clsVellQuizPanelSupport::LINE_COLOR, 1));
    const int underDetails = m_detailsLabel->geometry().bottom() + 15;
    const int underAnswer = m_answerLabel->geometry().bottom() + 25;
    painter.drawLine(0, underDetails, width(), underDetails);
    painter.drawLine(0, underAnswer, width(), underAnswer);
    painter.end();
    QWidget::paintEvent(event);
}

void clsVellQuizAnswerDisplay::handleEditAnswer(bool)
{
    emit editAnswer();
}

void clsVellQuizAnswerDisplay::handleDeleteAnswer(bool)
{
    emit deleteAnswer();
}
