#pragma once

#include <QDialog>
#include <QString>

#include "util/Decision.h"

class QDateTime;
class QKeyEvent;
class clsResumePromptForm;

// What both resume prompts share: the answer signal and slots, Escape as
// Cancel, the start time and the window set-up. An answer never accepts or
// rejects the prompt; it only hides it, before or after the answer is
// delivered as the prompt says.
class clsResumePrompt : public QDialog
{
    Q_OBJECT

public:
    static const QString STYLE_BUTTON_RESUME;
    static const QString STYLE_BUTTON_CANCEL;
    static const QString STYLE_LABEL_HEADING;
    static const QString STYLE_LABEL_EXPLAIN;
    static const QString STYLE_LABEL_STARTED_DATE_TIME;

    // Shows when the running meeting started, in local time.
    void setStartTimeUTC(const QDateTime &startTime);

signals:
    void on_decided(Decision::DECIDED_t finalDecision);

protected:
    enum class HideOrder { HideThenEmit, EmitThenHide };

    clsResumePrompt(QWidget *parent, HideOrder hideOrder);

    // Builds the form in the calling prompt's class context (so the answer
    // slots connect by name) and sets up the window.
    void buildPrompt(clsResumePromptForm *form, const char *explainText, bool withStartNew);
    // Hides the prompt and delivers the answer in the prompt's order.
    void answer(Decision::DECIDED_t decision);

    // Escape counts as Cancel.
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void on_btnResume_clicked();
    void on_btnCancel_clicked();

private:
    static constexpr int POPUP_LEVEL_OFFSET = 2;

    void logAutoDefaults() const;

    clsResumePromptForm *m_form = nullptr; // owned by the prompt as its ui
    HideOrder m_hideOrder;
};
