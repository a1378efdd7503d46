#include "ui/toolbar/clsMainToolbarWindow.h"

void clsMainToolbarWindow::handleRespondentCountReset(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleRespondentCountChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleRespondentChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePresentGroupsCountChanged(int, int, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSubmitQuizMap(QMap<QString, QString>, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSubmitQuizCount(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMenuLostFocus()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainMoreMenuLostFocus()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::updateFocusFrame()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::updateFocusFrame(QWidget *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleCountdownTimeout()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainDuruvButtonClick(bool, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainPollingButtonClick()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainQuizzingButtonClick()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainAttendeesButtonClick()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainExitButtonClick()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainGroupsButtonClick()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainToolsButtonClick()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainMoreButtonClick()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMenuSettingChanged(QString, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleMainMoreMenuSettingChanged(QString, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setEnabledAllButtons(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::addActionButton(QString, QString, QString, QString, QString, QRect, QColor, QColor, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::deleteActionButton(QString, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setupMainToolbarButtons()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setSpinnerVisibility()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setButtonVisibility(QString, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::adjustCountdownRemaining(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::showQuizzingSetup()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::showGroupsWindow()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::showMainMoreMenu()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::getLabelStyleSheetForTheme(clsVellTheme *, QString &, QString &)
{
    QX_TOOLBAR_NOT_BUILT();
}
