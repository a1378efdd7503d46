#pragma once
// The class toolbar is the window in front; leaving asks for the chart to close.

#include <QState>

class Controller;
class IScreenshot;

class StateToolBarShown : public QState
{
    Q_OBJECT
public:
    // No pointer is owned.
    StateToolBarShown(Controller *controller, IScreenshot *screenshot, QObject *mainWindow, QState *parent = nullptr);

signals:
    void closeChartRequest();

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    Controller *m_controller = nullptr;
    IScreenshot *m_screenshot = nullptr;
    QObject *m_mainWindow = nullptr;
};
