#include "util/IMainToolbarWindow.h"

#include <QDateTime>

#include "util/globalAccessibility.h"

const QString IMainToolbarWindow::TOOLS_MENU_TIMER_KEY = QStringLiteral("Timer");
const QString IMainToolbarWindow::TOOLS_MENU_REACTIONS_KEY = QStringLiteral("Reactions");
const QString IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_SHOW = QStringLiteral("SHOW");
const QString IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_HIDE = QStringLiteral("HIDE");
const QString IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_ON = QStringLiteral("ON");
const QString IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_OFF = QStringLiteral("OFF");
const int IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU;
const int IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU_WITH_TITLEBAR;
const int IMainToolbarWindow::INITIAL_CONFIDENCE_COUNTDOWN;

IMainToolbarWindow::CourseKindReader IMainToolbarWindow::g_courseKindReader = nullptr;

IMainToolbarWindow *clsMainToolbarWindowStatics::g_singleton = nullptr;

// The subclasses set their own window flags; the base shows and creates nothing.
IMainToolbarWindow::IMainToolbarWindow(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                       IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : QDialog(parent)
    , m_actionList(actionList)
    , m_controller(controller)
    , m_screenshot(screenshot)
    , m_designStyle(designStyle)
    , m_classEndedTime(QDateTime::currentMSecsSinceEpoch())
    , m_mainWindow(mainWindow)
    , m_uiAccessibilityMode(globalAccessibility)
{
}

IMainToolbarWindow::~IMainToolbarWindow()
{
    // The tools menu and the focus frame are top-level popups without this
    // toolbar as parent; they go through the event loop.
    m_toolsMenu.release();
    m_focusFrame.release();
}
