/*
 * Shows saved feedback read-only beside an edit and a delete button. The text goes into a
 * QTextEdit inside a scroll area, both with their scroll bars switched off. A button click only
 * emits editFeedback or deleteFeedback; the text stays as it is until the owner calls
 * setFeedbackText().
 */
#include "ui/customcontrols/clsVellQuizFeedbackDisplay.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellQuizPanelSupport.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The returned layout has no parent until the caller passes it to addLayout(), which takes it
// over. The fixed spacer lowers the button by at least 5 pixels.
QVBoxLayout *feedbackButtonColumn(clsSvgActionButton *button)
{
    auto *column = new QVBoxLayout;
    column->addItem(new QSpacerItem(20, 5, QSizePolicy::Minimum, QSizePolicy::Fixed));
    column->addWidget(button, 0, Qt::AlignTop);
    return column;
}

} // namespace

clsVellQuizFeedbackDisplay::clsVellQuizFeedbackDisplay(QWidget *parent)
    : QWidget(parent)
{
    auto *mainLayout = new QHBoxLayout(this);
    mainLayout->setSpacing(10);

    // Made without a parent because setWidget() below hands it to the scroll area, which then owns
    // it.
    m_textEdit = new QTextEdit;
    m_textEdit->setReadOnly(true);
    m_textEdit->setStyleSheet(QStringLiteral("QTextEdit {font-family: 'Open Sans'; border: none;color: #030D1A;"
                                             "background-color : #FFFFFF;font-size: 16px; line-heght: 22px; }"));
    m_textEdit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A word wider than the view is broken inside, since there is no horizontal scroll bar to
    // reach its end.
    m_textEdit->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_textEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textEdit->verticalScrollBar()->hide();
    m_textEdit->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setContentsMargins(0, 0, 0, 0);
    // Lets the text edit follow the size of the area; otherwise it would keep a size of its own.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->verticalScrollBar()->hide();
    m_scrollArea->setWidget(m_textEdit);
    mainLayout->addWidget(m_scrollArea, 1);

    m_editButton = clsVellQuizPanelSupport::makeThemeButton(this, QStringLiteral("images/enabled/quiz-feedback-edit"));
    mainLayout->addLayout(feedbackButtonColumn(m_editButton));
    m_deleteButton =
        clsVellQuizPanelSupport::makeThemeButton(this, QStringLiteral("images/enabled/quiz-feedback-delete"));
    mainLayout->addLayout(feedbackButtonColumn(m_deleteButton));

    connect(m_editButton, &clsSvgActionButton::clicked, this, &clsVellQuizFeedbackDisplay::handleEditFeedback);
    connect(m_deleteButton, &clsSvgActionButton::clicked, this, &clsVellQuizFeedbackDisplay::handleDeleteFeedback);
}

void clsVellQuizFeedbackDisplay::setFeedbackText(QString text)
{
    m_textEdit->setText(text);
}

QString clsVellQuizFeedbackDisplay::feedbackPlainText() const
{
    return m_textEdit->toPlainText();
}

// Drops the button's checked flag, which editFeedback does not carry.
void clsVellQuizFeedbackDisplay::handleEditFeedback(bool)
{
    emit editFeedback();
}

void clsVellQuizFeedbackDisplay::handleDeleteFeedback(bool)
{
    emit deleteFeedback();
}
