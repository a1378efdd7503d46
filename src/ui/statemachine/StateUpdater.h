#pragma once
// Second start-up state: shows the update offer for a required update and
// waits for it; otherwise completes the start-up that was held back while the
// update service was unreachable, and is left at once.

#include <QState>
#include <QString>

class AppSettings;
class NoConnection;
class QuorixVariables;
class StateNoConnection;
class UpdaterGUI;

class StateUpdater : public QState
{
    Q_OBJECT
public:
    // No pointer is owned. noConnectionState tells whether the no-connection
    // window was put in its update-check retry. The main window is reached
    // through IMainWindow and its slot closeSplash(unsigned int).
    StateUpdater(UpdaterGUI *updaterWindow, NoConnection *noConnection, const StateNoConnection *noConnectionState,
                 QuorixVariables *variables, AppSettings *appSettings, QObject *mainWindow, QState *parent = nullptr);

    // Where the update descriptor would be fetched; without a host (the
    // default) it has no usable address and nothing is fetched.
    QString descriptorUrl() const { return m_descriptorUrl; }

protected:
    void onEntry(QEvent *event) override;
    void onExit(QEvent *event) override;

private:
    void completeHeldBackStartUp();

    UpdaterGUI *m_updaterWindow = nullptr;
    NoConnection *m_noConnection = nullptr;
    const StateNoConnection *m_noConnectionState = nullptr;
    QuorixVariables *m_variables = nullptr;
    AppSettings *m_appSettings = nullptr;
    QObject *m_mainWindow = nullptr;
    // Scheme and host of the update-descriptor endpoint.
    QString m_updateServiceHost;
    QString m_descriptorUrl;
};
