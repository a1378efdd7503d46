#include "ui/toolbar/clsMainToolbarWindow.h"

void clsMainToolbarWindow::handleAllQuestoinImagesDownloadedForResumedSession()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleScreenRemoved(QScreen *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSocketDisconnectError()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSystemSleep()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSystemWake()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAllQuestionsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAllQuestionsReceivedForQuizzingAfterReconnection(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAllParticipantsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleActivityAllQuestionsReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleActivityAllQuestionsReceivedForCommonPart(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString, int, QJsonObject, QString, QJsonArray)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t, QString, QDateTime)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleScreenChange()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleRestoreToolbarSavedDisplayMode()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleRestoreToolbarDefaultDisplayMode()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::resetOpenRetryDelay()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::advanceOpenRetryDelay()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::startPollingForResumedSession()
{
    QX_TOOLBAR_NOT_BUILT();
}
