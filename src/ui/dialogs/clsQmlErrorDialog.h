#pragma once

#include <QDialog>
#include <QString>

class QQuickWidget;
class QVBoxLayout;

// Frameless dialog that hosts one QML view with a title, a message and an OK
// button. The view reaches the dialog through a context property and calls
// handleOkayClicked(); the creator connects on_OkayClicked() and deletes the
// dialog through the event loop.
class clsQmlErrorDialog : public QDialog
{
    Q_OBJECT

public:
    QQuickWidget *quickWidget() const { return m_quickWidget; }

    // Called by the QML OK button.
    Q_INVOKABLE void handleOkayClicked();

    // The attendance switch error dialog of that class name ("LocationErrorDialog",
    // "BleAttendanceErrorDialog"), or null for any other name: the factory the
    // class session is given.
    static QDialog *createSwitchErrorDialog(const char *dialogClass);

signals:
    void on_OkayClicked();

public slots:
    // Escape and close requests answer the dialog as OK does: its creator
    // brings the hidden class toolbar back only on that answer.
    void reject() override;

protected:
    clsQmlErrorDialog(const QString &qmlSource, const QString &contextPropertyName);

private:
    // Modal level: above the class toolbar, below prompts and retry dialogs.
    static constexpr int POPUP_LEVEL_OFFSET = 0;
    QVBoxLayout *m_layout = nullptr;
    QQuickWidget *m_quickWidget = nullptr;
    // Set while OK closes the dialog, so the close is not answered twice.
    bool m_closingAfterOkay = false;
};
