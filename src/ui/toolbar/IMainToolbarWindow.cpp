/*
 * Holds the toolbar base's static data, its constructor and destructor, and the default way to
 * answer course kind questions. A query goes from the toolbar through the replaceable
 * g_courseKindReader to readCourseKind(), which reads the class information's course settings.
 * Callers that need the running toolbar get it from active(), which narrows the main window's
 * registered sink.
 */
#include "ui/toolbar/IMainToolbarWindow.h"

#include <QDateTime>

#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSettings.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"

const QString IMainToolbarWindow::TOOLS_MENU_TIMER_KEY = QStringLiteral("Timer");
const QString IMainToolbarWindow::TOOLS_MENU_REACTIONS_KEY = QStringLiteral("Reactions");
const QString IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_SHOW = QStringLiteral("SHOW");
const QString IMainToolbarWindow::TOOLS_MENU_TIMER_VALUE_HIDE = QStringLiteral("HIDE");
const QString IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_ON = QStringLiteral("ON");
const QString IMainToolbarWindow::TOOLS_MENU_REACTIONS_VALUE_OFF = QStringLiteral("OFF");
// These repeat the in-class constexpr constants without an initialiser: before C++17 such a
// definition is needed once a constant is bound to a reference, and from C++17 on it is redundant
// but allowed.
const int IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU;
const int IMainToolbarWindow::GAP_BETWEEN_MAIN_TOOLS_BUTTONS_AND_TOOLS_MENU_WITH_TITLEBAR;
const int IMainToolbarWindow::INITIAL_CONFIDENCE_COUNTDOWN;

namespace {
// The toolbars ask the course kind of the class information they hold.
bool readCourseKind(const QPointer<clsVellClassInfo> &classInfo, IMainToolbarWindow::CourseKindQuery query)
{
    if (!classInfo)
        return false;
    const clsVellCourseSettings &settings = classInfo->courseSettings();
    switch (query) {
    case IMainToolbarWindow::CourseKindQuery::MobileOnly:
        return settings.isMobileOnly();
    case IMainToolbarWindow::CourseKindQuery::RemoteOnly:
        return settings.isRemoteOnly();
    case IMainToolbarWindow::CourseKindQuery::AttendanceOnly:
        return settings.isAttendanceOnly();
    }
    // Reached only by a value outside the three enumerators, since each of them returns inside the
    // switch.
    return false;
}
} // namespace

IMainToolbarWindow::CourseKindReader IMainToolbarWindow::g_courseKindReader = &readCourseKind;

IMainToolbarWindow *clsMainToolbarWindowStatics::g_singleton = nullptr;

IMainToolbarWindow *IMainToolbarWindow::active()
{
    // fromSink() casts dynamically, so an unregistered toolbar and a sink of another type both
    // give null.
    return fromSink(ICloudMainWindow::registeredToolbar());
}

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
