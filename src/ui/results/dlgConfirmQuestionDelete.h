#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QShowEvent;

// Asks before the shown question is deleted from the course: Delete or
// Cancel. Either answer deletes the dialog once the click has been handled;
// Escape only hides it, and its parent deletes it then.
class dlgConfirmQuestionDelete : public QDialog
{
    Q_OBJECT

public:
    explicit dlgConfirmQuestionDelete(QWidget *parent = nullptr);

signals:
    void on_cancelled();
    void on_confirmed();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void on_btnDelete_clicked();
    void on_btnCancel_clicked();

private:
    void setupUi();
    void closeLater();

    QLabel *m_lblHeadline = nullptr;
    QLabel *m_lblDetails = nullptr;
    QPushButton *m_btnCancel = nullptr;
    QPushButton *m_btnDelete = nullptr;
};
