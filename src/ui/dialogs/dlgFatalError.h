#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "Fatal Error" message of the floating toolbars; the toolbar connects the
// dismissal to its exit handling. Escape closes it without the signal.
class dlgFatalError : public QDialog
{
    Q_OBJECT

public:
    explicit dlgFatalError(QWidget *parent = nullptr);

    void setHeader(const QString &header);
    void setBody(const QString &body);

signals:
    void on_fatalErrorDialogDismissed(bool);

private slots:
    void on_btnOK_clicked();

private:
    // Offset of this dialog's popup level from the class toolbar's.
    static constexpr int POPUP_LEVEL_OFFSET = 2;
    void setupForm();

    QLabel *m_lblHeader = nullptr;
    QLabel *m_lblBody = nullptr;
    QPushButton *m_btnOK = nullptr;
};
