/*
 * Switches one panel between an empty view, an editor and a display view, and keeps the last saved
 * feedback in m_feedbackText. The views' add, edit, save, cancel and delete signals end in slots
 * here, and showOnly() makes the switch. A changed save or a delete emits on_textChanged and then
 * on_updateNeeded, while setText() and a cancel emit neither.
 */
#include "ui/customcontrols/clsVellQuizWithPreAuthoredFeedback.h"

#include "ui/customcontrols/clsVellQuizFeedbackDisplay.h"
#include "ui/customcontrols/clsVellQuizFeedbackEdit.h"
#include "ui/customcontrols/clsVellQuizFeedbackEmpty.h"

#include <QVBoxLayout>

// All three views are made up front and stay for the panel's life; setText() then decides which
// one is seen.
clsVellQuizWithPreAuthoredFeedback::clsVellQuizWithPreAuthoredFeedback(QWidget *parent, bool largeLayout)
    : clsVellQuizFeedbackBase(parent, largeLayout)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    m_emptyView = new clsVellQuizFeedbackEmpty(this);
    m_editorView = new clsVellQuizFeedbackEdit(this);
    m_displayView = new clsVellQuizFeedbackDisplay(this);
    layout->addWidget(m_emptyView);
    layout->addWidget(m_editorView);
    layout->addWidget(m_displayView);

    connect(m_emptyView, &clsVellQuizFeedbackEmpty::addFeedbackButtonClicked, this,
            &clsVellQuizWithPreAuthoredFeedback::showFeedbackEditorView);
    connect(m_editorView, &clsVellQuizFeedbackEdit::feedbackSaved, this,
            &clsVellQuizWithPreAuthoredFeedback::handleFeedbackSavedOnEditor);
    connect(m_editorView, &clsVellQuizFeedbackEdit::feedbackEditCancelled, this,
            &clsVellQuizWithPreAuthoredFeedback::handleFeedbackEditCancelledOnEditor);
    connect(m_displayView, &clsVellQuizFeedbackDisplay::editFeedback, this,
            &clsVellQuizWithPreAuthoredFeedback::showFeedbackEditorView);
    connect(m_displayView, &clsVellQuizFeedbackDisplay::deleteFeedback, this,
            &clsVellQuizWithPreAuthoredFeedback::hanldeDeleteFeedback);
}

// Returns what the editor holds now, which can be an unsaved draft; savedFeedbackText() gives the
// stored text.
QString clsVellQuizWithPreAuthoredFeedback::getText()
{
    return m_editorView->getFeedbackText();
}

void clsVellQuizWithPreAuthoredFeedback::setText(QString text)
{
    loadViews(text);
    if (text.isEmpty())
        showFeedbackEmptyView();
    else
        showFeedbackDisplayView();
}

void clsVellQuizWithPreAuthoredFeedback::handleTextChanged()
{
    // The editor's own Save announces the text; typing announces nothing.
}

void clsVellQuizWithPreAuthoredFeedback::handleFeedbackSavedOnEditor()
{
    const QString edited = m_editorView->getFeedbackText();
    // Saving an unchanged text announces nothing. The member is set before the signals, so a slot
    // reading savedFeedbackText() gets the new text.
    if (edited != m_feedbackText) {
        m_feedbackText = edited;
        emit on_textChanged(m_feedbackText);
        emit on_updateNeeded();
    }
    m_displayView->setFeedbackText(m_feedbackText);
    showFeedbackDisplayView();
}

void clsVellQuizWithPreAuthoredFeedback::handleFeedbackEditCancelledOnEditor()
{
    // Writes the saved text over the draft in the editor; if nothing was saved, this leads back to
    // the empty view.
    setText(m_feedbackText);
}

void clsVellQuizWithPreAuthoredFeedback::hanldeDeleteFeedback()
{
    m_feedbackText = QString();
    emit on_textChanged(m_feedbackText);
    emit on_updateNeeded();
    setText(m_feedbackText);
}

void clsVellQuizWithPreAuthoredFeedback::loadViews(const QString &text)
{
    m_feedbackText = text;
    m_displayView->setFeedbackText(text);
    m_editorView->setFeedbackText(text);
}

void clsVellQuizWithPreAuthoredFeedback::showFeedbackEditorView()
{
    showOnly(m_editorView);
}

void clsVellQuizWithPreAuthoredFeedback::showFeedbackDisplayView()
{
    showOnly(m_displayView);
}

void clsVellQuizWithPreAuthoredFeedback::showFeedbackEmptyView()
{
    showOnly(m_emptyView);
}

void clsVellQuizWithPreAuthoredFeedback::showOnly(QWidget *view)
{
    // The casts give the list one element type, as the three pointers have different classes.
    for (QWidget *each : {static_cast<QWidget *>(m_emptyView), static_cast<QWidget *>(m_editorView),
                          static_cast<QWidget *>(m_displayView)})
        each->setVisible(each == view);
}
