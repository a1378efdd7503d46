/*
 * Builds the feedback editor from the shared parts and wires their signals to its own slots.
 * Typing, loading and clearing change the text box, whose textChanged leads to the shared handler
 * for limit, counter and buttons. Save and cancel only emit a signal, so the owner reads the text
 * or restores the earlier one.
 */
#include "ui/customcontrols/clsVellQuizFeedbackEdit.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// Only marks the text for translation; tr() in the constructor looks it up, so the context here
// must equal the class name.
const char *const clsVellQuizFeedbackEdit::FEEDBACK_CAPTION = QT_TRANSLATE_NOOP("clsVellQuizFeedbackEdit", "Feedback");

clsVellQuizFeedbackEdit::clsVellQuizFeedbackEdit(QWidget *parent)
    : QWidget(parent)
{
    auto *mainLayout = new QVBoxLayout(this);
    mainLayout->setContentsMargins(10, 10, 10, 10);
    mainLayout->setSpacing(0);
    setMaximumHeight(QWIDGETSIZE_MAX);

    m_parts = clsVellQuizPanelSupport::buildQuizEditor(
        this, mainLayout, tr(FEEDBACK_CAPTION),
        QStringLiteral("QLabel { font-family: 'Open Sans';font-weight: 600;font-size: 12px;line-height: 20px;"
                       "color: #000000;}"),
        QStringLiteral("QGroupBox {line-height: 14px;border-radius: 6px;color: #616366;border: 1px solid grey;"
                       "padding: 5px 5px 5px 5px;background-color: #FFFFFF;}"));
    m_parts.edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_parts.edit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_parts.edit->verticalScrollBar()->hide();

    connect(m_parts.edit, &QPlainTextEdit::textChanged, this, &clsVellQuizFeedbackEdit::handleTextChanged);
    connect(m_parts.clear, &QPushButton::clicked, this, &clsVellQuizFeedbackEdit::handleClearEditorClicked);
    connect(m_parts.row.cancel, &QPushButton::clicked, this, &clsVellQuizFeedbackEdit::handleCancelButtonClicked);
    connect(m_parts.row.save, &QPushButton::clicked, this, &clsVellQuizFeedbackEdit::handleSaveButtonClicked);
    // An untouched editor sends no textChanged, so the first call is made by hand: it sets the
    // counter to 1000 and leaves Save disabled.
    handleTextChanged();
}

QString clsVellQuizFeedbackEdit::getFeedbackText()
{
    return m_parts.edit->toPlainText();
}

void clsVellQuizFeedbackEdit::setFeedbackText(QString text)
{
    // Signals stay on here, so text above the limit is cut by handleTextChanged() at once.
    m_parts.edit->setPlainText(text);
}

void clsVellQuizFeedbackEdit::handleTextChanged()
{
    clsVellQuizPanelSupport::handleQuizEditorTextChanged(m_parts, MAX_NUM_CHARS_FEEDBACK);
}

void clsVellQuizFeedbackEdit::handleCancelButtonClicked(bool)
{
    emit feedbackEditCancelled();
}

void clsVellQuizFeedbackEdit::handleSaveButtonClicked(bool)
{
    emit feedbackSaved();
}

void clsVellQuizFeedbackEdit::handleClearEditorClicked(bool)
{
    m_parts.edit->clear();
}
