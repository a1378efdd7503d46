#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QPaintEvent;
class QShowEvent;

namespace Ui {
class dlgBleAttendanceUnavailable;
}

// Tells the instructor that a class with Bluetooth attendance cannot start
// because advertising cannot work, and offers Cancel or Review Settings. Run
// modally for one class start; the caller reads m_reviewSettingsChosen.
class dlgBleAttendanceUnavailable : public QDialog
{
    Q_OBJECT

public:
    static const QString TEXT_HEADING_DEFAULT;
    static const QString TEXT_DETAILS_DEFAULT;
    static const QString URL_BLE_ATTENDANCE_FAQ;
    // One paragraph with the "See FAQs" link to %1.
    static const QString TEXT_FAQ_HTML;
    static const int WINDOW_BORDER_CORNER_RADIUS;

    // The widget is not made the Qt parent; it only helps find a screen.
    explicit dlgBleAttendanceUnavailable(QWidget *parent = nullptr);
    ~dlgBleAttendanceUnavailable() override;

    // An empty text shows the default heading or message.
    void setReasonHeading(const QString &reasonHeading);
    void setReasonMessage(const QString &reasonMessage);

    bool m_reviewSettingsChosen = false;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_btnCancel_clicked();
    void on_btnReviewSettings_clicked();

private:
    static constexpr int POPUP_LEVEL_OFFSET = 2;

    Ui::dlgBleAttendanceUnavailable *ui = nullptr;
    QPointer<QWidget> m_parentWidget;
};
