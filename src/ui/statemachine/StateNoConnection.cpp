#include "ui/statemachine/StateNoConnection.h"

#include "checkforupdate/NoConnection.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QDebug>
#include <QVariant>

StateNoConnection::StateNoConnection(NoConnection *noConnection, QuorixVariables *variables, AppSettings *appSettings,
                                     QObject *mainWindow, QState *parent)
    : QState(parent)
    , m_noConnection(noConnection)
    , m_variables(variables)
    , m_appSettings(appSettings)
    , m_mainWindow(mainWindow)
{
}

void StateNoConnection::onEntry(QEvent *event)
{
    qDebug() << "onEntry" << event;
    QState::onEntry(event);
    qDebug() << "onEntry" << this;
    qDebug() << "onEntry" << m_mainWindow;

    IMainWindow *window = dynamic_cast<IMainWindow *>(m_mainWindow);
    const int result = window ? window->m_updateState : 0;
    const bool pageLoaded = m_mainWindow && m_mainWindow->property("webPageLoaded").toBool();
    if (!m_noConnection) {
        qCWarning(qxCategory) << "StateNoConnection: no no-connection window";
        return;
    }
    if (pageLoaded || result != -1) {
        m_noConnection->sendClosedSignal();
        return;
    }
    m_shownForUpdateCheck = true;
    m_noConnection->showUI(window, m_variables, m_appSettings, true, false);
}
