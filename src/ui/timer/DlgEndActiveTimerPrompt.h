#pragma once
// Asks whether to end a countdown that is still running or paused before the
// desktop timer closes. It only reports the answer and closes itself; the
// timer window acts on it.

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLabel;
class QPaintEvent;
class QPushButton;

class DlgEndActiveTimerPrompt : public QDialog
{
    Q_OBJECT

public:
    static constexpr int WINDOW_BORDER_CORNER_RADIUS = 6;

    // The form's widgets, as laid out at construction.
    struct Form
    {
        QLabel *lblHeading = nullptr;
        QLabel *lblDetails = nullptr;
        QPushButton *btnNo = nullptr;
        QPushButton *btnYes = nullptr;
    };

    // Always a top-level window: the parent is not used.
    explicit DlgEndActiveTimerPrompt(QWidget *parent = nullptr);
    ~DlgEndActiveTimerPrompt() override;

    void showAndRaise();
    const Form &form() const { return *m_ui; }

signals:
    // bEnd is false from "End Timer".
    void on_continueEnd(bool bEnd);
    void on_endCancelled();

public slots:
    void handleWorkspaceActiveSpaceDidChange();

private slots:
    void on_btnEndWithExit_clicked();
    void on_btnNo_clicked();
    void on_btnYes_clicked();
    void handleEndEvent();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setupForm();

    std::unique_ptr<Form> m_ui;
    // 0 "Do Not End", 1 "End Timer", 2 end with exit.
    int m_decision = 0;
};
