#pragma once

#include <QDialog>
#include <QPointer>

class QPaintEvent;
class QShowEvent;

namespace Ui {
class dlgBleAttendanceUnavailableInMeeting;
}

// Tells the instructor during a class that Bluetooth proximity could not be
// turned back on. Shown without blocking; it deletes itself when closed.
class dlgBleAttendanceUnavailableInMeeting : public QDialog
{
    Q_OBJECT

public:
    static const int WINDOW_BORDER_CORNER_RADIUS;

    // The widget is not made the Qt parent; it only helps find a screen.
    explicit dlgBleAttendanceUnavailableInMeeting(QWidget *parent = nullptr);
    ~dlgBleAttendanceUnavailableInMeeting() override;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_btnOk_clicked();

private:
    static constexpr int POPUP_LEVEL_OFFSET = 2;

    Ui::dlgBleAttendanceUnavailableInMeeting *ui = nullptr;
    QPointer<QWidget> m_parentWidget;
};
