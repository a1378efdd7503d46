#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "Network Error" dialog without the logo, in a painted rounded frame; owners
// create it once and show it again after each failure. Escape closes it
// without a signal.
class dlgErrorRetryOnTop : public QDialog
{
    Q_OBJECT

public:
    explicit dlgErrorRetryOnTop(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setContext(const QString &context);
    void setDetails(const QString &details);
    // An empty tooltip keeps the one shown before.
    void setRetryBtn(const QString &text, const QString &tooltip);
    void setCancelBtn(const QString &text, const QString &tooltip);

signals:
    void on_clickedRetry();
    void on_clickedCancel();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void on_btnRetryWait_clicked();
    void on_btnCancel_clicked();

private:
    void setupForm();

    QLabel *m_lblContext = nullptr;
    QLabel *m_lblDetails = nullptr;
    QPushButton *m_btnRetryWait = nullptr;
    QPushButton *m_btnCancel = nullptr;

    QString m_title;
    QString m_context;
    QString m_details;
    QString m_retryBtnText;
    QString m_retryBtnTooltip;
    QString m_cancelBtnText;
    QString m_cancelBtnTooltip;
};
