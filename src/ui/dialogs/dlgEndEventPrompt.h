#pragma once

#include <QString>

#include "ui/dialogs/clsEndSessionPrompt.h"

class QPaintEvent;
class QShowEvent;

namespace Ui {
class dlgEndEventPrompt;
}

// Asks whether to end the running event: Do Not End, End Event, or End Event
// with Feedback. The event toolbar builds one and reuses it for every exit
// attempt, reading m_exitChoice after each modal run.
class dlgEndEventPrompt : public clsEndSessionPrompt
{
    Q_OBJECT

public:
    static const int WINDOW_BORDER_CORNER_RADIUS;
    static const QString TEXT_DETAILS_FOR_WITHOUT_EXIT_BUTTON;

    explicit dlgEndEventPrompt(QWidget *parent = nullptr);
    ~dlgEndEventPrompt() override;

    // Offers the feedback button when the main window's event-feedback flag
    // is on; called before each showing.
    void updateUIPerFF();

public slots:
    // Escape: the toolbar reads the stored choice of this reused prompt, so a
    // dismissal must read as Do Not End, not as the previous run's answer.
    void reject() override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void logAutoDefaults() const;

    Ui::dlgEndEventPrompt *ui = nullptr;
    QString m_textDetailsWithExitButton;
    QString m_textDetailsWithoutExitButton;
};
