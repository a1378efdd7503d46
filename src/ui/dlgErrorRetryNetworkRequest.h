#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// "Network Error" dialog with the logo: a failed request of the pre-authored quiz dialog.
// The raising code sets the texts and decides what Retry and Cancel mean.
class dlgErrorRetryNetworkRequest : public QDialog
{
    Q_OBJECT

public:
    explicit dlgErrorRetryNetworkRequest(QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setContext(const QString &context);
    void setDetails(const QString &details);
    // An empty tooltip keeps the one shown before.
    void setRetryBtn(const QString &text, const QString &tooltip);
    void setCancelBtn(const QString &text, const QString &tooltip);

signals:
    void on_clickedRetry();
    void on_clickedCancel();

public slots:
    // Escape and close requests count as Cancel.
    void reject() override;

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
