#pragma once

#include <QDialog>
#include <QVBoxLayout>

class QCloseEvent;
class QQuickWidget;
class QShowEvent;

// Says that switching students' reactions on or off failed and offers
// "Try Again" and "Cancel"; reports the choice by signal and closes. The
// toolbar and its windows are hidden while it is shown.
class ReactionsErrorDialog : public QDialog
{
    Q_OBJECT

public:
    // isErrorWhileTurningReactionOn: the failed request switched reactions on.
    explicit ReactionsErrorDialog(bool isErrorWhileTurningReactionOn);
    ~ReactionsErrorDialog() override;

    QQuickWidget *quickWidget() const { return m_quickWidget; }

    Q_INVOKABLE void handleCancelClicked();
    Q_INVOKABLE void handleRetryClicked();

signals:
    void on_cancelClicked();
    void on_retryClicked();

public slots:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Escape answers as "Cancel" does: a dialog hidden without an answer
    // would leave the toolbar hidden.
    void reject() override;

private:
    // Popup level 1001: above the toolbar's floating panels.
    static constexpr int POPUP_LEVEL_OFFSET = 0;

    QVBoxLayout m_layout;
    QQuickWidget *m_quickWidget = nullptr;
};
