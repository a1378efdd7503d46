#pragma once
// The feedback panel of pre-authored quiz results: an empty view, the editor
// and the saved feedback, one at a time. A saved change goes out as the new
// text followed by a request to upload it.

#include "ui/customcontrols/clsVellQuizFeedbackBase.h"

#include <QString>

class clsVellQuizFeedbackDisplay;
class clsVellQuizFeedbackEdit;
class clsVellQuizFeedbackEmpty;

class clsVellQuizWithPreAuthoredFeedback : public clsVellQuizFeedbackBase
{
    Q_OBJECT
public:
    clsVellQuizWithPreAuthoredFeedback(QWidget *parent, bool largeLayout);

    clsVellQuizFeedbackEmpty *emptyView() const { return m_emptyView; }
    clsVellQuizFeedbackEdit *editorView() const { return m_editorView; }
    clsVellQuizFeedbackDisplay *displayView() const { return m_displayView; }
    QString savedFeedbackText() const { return m_feedbackText; }

    QString getText() override;
    void setText(QString text) override;

public slots:
    void handleTextChanged() override;
    void handleFeedbackSavedOnEditor();
    void handleFeedbackEditCancelledOnEditor();
    void hanldeDeleteFeedback();

private slots:
    void showFeedbackEditorView();
    void showFeedbackDisplayView();
    void showFeedbackEmptyView();

private:
    void showOnly(QWidget *view);
    void loadViews(const QString &text);

    clsVellQuizFeedbackEmpty *m_emptyView = nullptr;
    clsVellQuizFeedbackEdit *m_editorView = nullptr;
    clsVellQuizFeedbackDisplay *m_displayView = nullptr;
    QString m_feedbackText;
};
