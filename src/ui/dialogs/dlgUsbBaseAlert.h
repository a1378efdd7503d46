#pragma once

#include <QDialog>

class Controller;
class QKeyEvent;

namespace Ui {
class dlgUsbBaseAlert;
}

namespace DecisionOnErr {
enum DECIDED_ON_ERR_t : int {
    // Start the course without the USB base.
    DECIDED_ON_ERR_CONTINUE = 0,
    // Do not start the course.
    DECIDED_ON_ERR_CANCEL = 1,
};
} // namespace DecisionOnErr

// Tells the instructor that the attached USB base is in use by another
// application before a course starts: Continue Anyway or Cancel Start Class.
// Run modally by the main window, which reads m_decision afterwards; any
// ending other than Continue Anyway leaves the decision at cancel.
class dlgUsbBaseAlert : public QDialog
{
    Q_OBJECT

public:
    dlgUsbBaseAlert(Controller *controller, QWidget *parent = nullptr);
    ~dlgUsbBaseAlert() override;

    DecisionOnErr::DECIDED_ON_ERR_t m_decision = DecisionOnErr::DECIDED_ON_ERR_CANCEL;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private slots:
    void handleBtnContinueWithoutUSBClicked();
    void handleBtnCancelClicked();

private:
    static constexpr int POPUP_LEVEL_OFFSET = 2;

    Ui::dlgUsbBaseAlert *ui = nullptr;
    Controller *m_controller = nullptr;
};
