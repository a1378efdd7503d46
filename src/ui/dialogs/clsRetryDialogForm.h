#pragma once

#include "util/IRetryDialog.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

// Texts, buttons and their handling shared by the "Network Error" retry dialogs;
// each dialog picks its form, window flags and popup level.
class clsRetryDialogForm : public QDialog, public IRetryDialog
{
    Q_OBJECT

public:
    void setTitle(const QString &title) override;
    void setContext(const QString &context) override;
    void setDetails(const QString &details) override;
    // An empty tooltip keeps the one shown before. Without a retry button
    // setRetryBtn only keeps the texts.
    void setRetryBtn(const QString &text, const QString &tooltip) override;
    void setCancelBtn(const QString &text, const QString &tooltip) override;
    // Both buttons back to the form's own texts and tooltips: a reused
    // dialog telling of something else keeps nothing of the buttons before.
    void restoreFormButtons();

    // The retry dialog of that class name ("dlgErrorRetryOnTop",
    // "dlgErrorRetryOnTopStopPoll", "dlgErrorRetryOnTopStartPoll",
    // "dlgErrorRetry", "dlgErrorRetryNetworkRequest"), or null for any other
    // name: the factory the class session is given.
    static QDialog *createRetryDialog(const char *dialogClass, QWidget *parent);

signals:
    void on_clickedRetry();
    void on_clickedCancel();

protected:
    enum class RetryButton { Shown, None };

    explicit clsRetryDialogForm(QWidget *parent);

    // Logo above the texts and the buttons centred below them. Without a
    // retry button the logo is hidden and a single Close button remains.
    void buildLogoForm(const QString &objectName, const QSize &size, RetryButton retry);
    QLabel *createContextLabel();
    QLabel *createDetailsLabel();
    QPushButton *createRetryButton(const QString &text);
    QPushButton *createCancelButton();
    // Called last in the constructor: the popup level needs the native window.
    void finishForm(int popupLevelOffset);
    // For dialogs where Escape and close requests count as Cancel.
    void rejectAsCancel();

    QLabel *m_lblContext = nullptr;
    QLabel *m_lblDetails = nullptr;
    QPushButton *m_btnRetryWait = nullptr;
    QPushButton *m_btnCancel = nullptr;

private slots:
    // Found by connectSlotsByName through the object names; no button reaches
    // the retry slot where the form has none.
    void on_btnRetryWait_clicked();
    void on_btnCancel_clicked();

private:
    QString m_title;
    QString m_context;
    QString m_details;
    QString m_retryBtnText;
    QString m_retryBtnTooltip;
    QString m_cancelBtnText;
    QString m_cancelBtnTooltip;
    // The buttons as the form built them.
    QString m_formRetryText;
    QString m_formRetryTooltip;
    QString m_formCancelText;
    QString m_formCancelTooltip;
    // Set while rejectAsCancel runs: a Cancel handler that rejects or closes
    // the dialog again must not emit a second Cancel.
    bool m_rejectingAsCancel = false;
};
