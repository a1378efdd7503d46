/*
 * Switches between three child views of one answer and keeps the saved text in
 * m_correctAnswerText. The add and edit buttons lead to the editor, saving leads to the display
 * view, and cancelling or deleting to the view that fits the text left over. A changed answer or a
 * deletion goes out through on_answerKeyChanged, while text set or cleared by the host does not.
 */
#include "ui/customcontrols/clsVellQuizAnswerKey.h"

#include "ui/customcontrols/clsVellQuizAnswerDisplay.h"
#include "ui/customcontrols/clsVellQuizAnswerEdit.h"
#include "ui/customcontrols/clsVellQuizAnswerEmpty.h"
#include "util/qxlog.h"

#include <QVBoxLayout>

clsVellQuizAnswerKey::clsVellQuizAnswerKey(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    m_emptyView = new clsVellQuizAnswerEmpty(this);
    m_editorView = new clsVellQuizAnswerEdit(this);
    m_displayView = new clsVellQuizAnswerDisplay(this);
    layout->addWidget(m_emptyView);
    layout->addWidget(m_editorView);
    layout->addWidget(m_displayView);

    connect(m_emptyView, &clsVellQuizAnswerEmpty::addAnswerButtonClicked, this,
            &clsVellQuizAnswerKey::showAnswerEditorView);
    connect(m_editorView, &clsVellQuizAnswerEdit::answerSaved, this, &clsVellQuizAnswerKey::handleAnswerSavedOnEditor);
    connect(m_editorView, &clsVellQuizAnswerEdit::answerEditCancelled, this,
            &clsVellQuizAnswerKey::handleAnswerEditCancelledOnEditor);
    connect(m_displayView, &clsVellQuizAnswerDisplay::editAnswer, this, &clsVellQuizAnswerKey::showAnswerEditorView);
    connect(m_displayView, &clsVellQuizAnswerDisplay::deleteAnswer, this, &clsVellQuizAnswerKey::hanldeDeleteAnswer);

    // Without this call the three children would all appear together when the panel is first
    // shown.
    showAnswerEmptyView();
}

QString clsVellQuizAnswerKey::getCorrectAnswerText()
{
    return m_editorView->getAnswerText();
}

void clsVellQuizAnswerKey::setCorrectAnswerText(QString text)
{
    qCDebug(qxCategory).noquote() << "setCorrectAnswerText"
                                  << "correct answer text: " << text;
    loadViews(text);
    if (text.isEmpty())
        showAnswerEmptyView();
    else
        showAnswerDisplayView();
}

void clsVellQuizAnswerKey::handleAnswerSavedOnEditor()
{
    const QString edited = m_editorView->getAnswerText();
    if (edited != m_correctAnswerText) {
        // Emitted before the member changes, so a directly connected slot still reads the old
        // answer from savedAnswerText(). Going from "A" to "B" sends ("A", "B"); saving "B" again
        // sends nothing.
        emit on_answerKeyChanged(m_correctAnswerText, edited);
        m_correctAnswerText = edited;
    }
    m_displayView->setAnswerText(m_correctAnswerText);
    showAnswerDisplayView();
}

void clsVellQuizAnswerKey::handleAnswerEditCancelledOnEditor()
{
    // Puts the saved answer back into the editor, so abandoned typing does not return at the next
    // edit.
    loadViews(m_correctAnswerText);
    if (m_correctAnswerText.isEmpty())
        showAnswerEmptyView();
    else
        showAnswerDisplayView();
}

void clsVellQuizAnswerKey::hanldeDeleteAnswer()
{
    // Must come before loadViews(), which overwrites the previous answer that the signal carries.
    emit on_answerKeyChanged(m_correctAnswerText, QString());
    loadViews(QString());
    showAnswerEmptyView();
}

void clsVellQuizAnswerKey::clearAnswerKey()
{
    loadViews(QString());
    showAnswerEmptyView();
}

void clsVellQuizAnswerKey::loadViews(const QString &text)
{
    // On cancel, text refers to m_correctAnswerText itself; assigning a QString to itself leaves
    // it unchanged.
    m_correctAnswerText = text;
    m_displayView->setAnswerText(text);
    m_editorView->setAnswerText(text);
}

void clsVellQuizAnswerKey::showAnswerEditorView()
{
    showOnly(m_editorView);
}

void clsVellQuizAnswerKey::showAnswerDisplayView()
{
    showOnly(m_displayView);
}

void clsVellQuizAnswerKey::showAnswerEmptyView()
{
    showOnly(m_emptyView);
}

void clsVellQuizAnswerKey::showOnly(QWidget *view)
{
    // Hidden widgets take no room in the layout, so the one visible view gets the whole panel.
    for (QWidget *each : {static_cast<QWidget *>(m_emptyView), static_cast<QWidget *>(m_editorView),
                          static_cast<QWidget *>(m_displayView)})
        each->setVisible(each == view);
    update();
}
