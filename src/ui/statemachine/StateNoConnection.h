#pragma once
// First start-up state: when the launch update check could not reach the
// update service and the web application has not loaded, the "Couldn't
// connect" window asks for a retry; otherwise the state is left at once.

#include <QState>

class AppSettings;
class NoConnection;
class QuorixVariables;

class StateNoConnection : public QState
{
    Q_OBJECT
public:
    // No pointer is owned. The main window is read for its update-check
    // result (IMainWindow) and its "webPageLoaded" property.
    StateNoConnection(NoConnection *noConnection, QuorixVariables *variables, AppSettings *appSettings,
                      QObject *mainWindow, QState *parent = nullptr);

    // This state showed the window with its update-check retry.
    bool shownForUpdateCheck() const { return m_shownForUpdateCheck; }

protected:
    void onEntry(QEvent *event) override;

private:
    NoConnection *m_noConnection = nullptr;
    QuorixVariables *m_variables = nullptr;
    AppSettings *m_appSettings = nullptr;
    QObject *m_mainWindow = nullptr;
    bool m_shownForUpdateCheck = false;
};
