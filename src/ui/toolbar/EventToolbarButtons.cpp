#include "ui/toolbar/EventToolbar.h"

#include <QAccessible>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/FocusFrameManager.h"
#include "ui/accessibility/SvgButtonAccessible.h"
#include "ui/customcontrols/clsCustomFocusFrame.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/groups/groupsModal.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/PreAuthoredQuizSelection.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

void EventToolbar::handleRespondentCountReset(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleRespondentCountChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleRespondentChanged(int, int, AnswerBody, QMap<QString, int>, QMap<QString, int>)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePresentGroupsCountChanged(int, int, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSubmitQuizMap(QMap<QString, QString>, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSubmitQuizCount(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMenuLostFocus()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainMoreMenuLostFocus()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::updateFocusFrame()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::updateFocusFrame(QWidget *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleCountdownTimeout()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainDuruvButtonClick(bool, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainPollingButtonClick()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainQuizzingButtonClick()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainAttendeesButtonClick()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainExitButtonClick()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainGroupsButtonClick()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainToolsButtonClick()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainMoreButtonClick()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMenuSettingChanged(QString, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleMainMoreMenuSettingChanged(QString, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setEnabledAllButtons(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::addActionButton(QString, QString, QString, QString, QString, QRect, QColor, QColor, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::deleteActionButton(QString, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setupMainToolbarButtons()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setSpinnerVisibility()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setButtonVisibility(QString, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::adjustCountdownRemaining(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::showQuizzingSetup()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::showGroupsWindow()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::showMainMoreMenu()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::getLabelStyleSheetForTheme(clsVellTheme *, QString &, QString &)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
