#include "ui/toolbar/clsMainToolbarWindow.h"

const QString clsMainToolbarWindow::POLLING_LABEL_HEADER_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-size:%1px;'>%2</span>");
const QString clsMainToolbarWindow::POLLING_LABEL_STYLE_FORMAT =
    QStringLiteral("<span style='font-family:\"Open Sans\"; font-weight: 500; font-size:%1pt;'>%2</span>");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_ANONYMOUS = QStringLiteral("anonymous");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_COUNTDOWN = QStringLiteral("countdown");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_CAPTURE_SCREEN = QStringLiteral("captureScreen");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_MANAGE_SCREEN_CAPTURES = QStringLiteral("manageScreenCaptures");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_SELECT_SCREEN = QStringLiteral("selectScreen");
const QString clsMainToolbarWindow::SETTINGS_MENU_KEY_CONFIDENCE = QStringLiteral("confidence");
const QString clsMainToolbarWindow::SETTINGS_MENU_VALUE_ON = QStringLiteral("ON");
const QString clsMainToolbarWindow::SETTINGS_MENU_VALUE_OFF = QStringLiteral("OFF");
const QString clsMainToolbarWindow::SETTINGS_MENU_NAME_CAPTURE_SCREEN = QStringLiteral("Capture Screen");
const QString clsMainToolbarWindow::SETTINGS_MENU_NAME_MANAGE_SCREEN_CAPTURES = QStringLiteral("Manage Screen Captures");
const QString clsMainToolbarWindow::SETTINGS_MENU_NAME_SELECT_SCREEN = QStringLiteral("Select Screen");
const QString clsMainToolbarWindow::TT_COLLAPSE_MAIN = QStringLiteral("Collapse Toolbar");
const QString clsMainToolbarWindow::TT_EXPAND_MAIN = QStringLiteral("Expand Toolbar");
const QString clsMainToolbarWindow::ANNOUNCE_TOOLBAR_COLLAPSED = QStringLiteral("Toolbar Collapsed, button");
const QString clsMainToolbarWindow::ANNOUNCE_TOOLBAR_EXPANDED = QStringLiteral("Toolbar Expanded, button");
const QString clsMainToolbarWindow::TT_OPEN_RESULTS = QStringLiteral("Open Results Panel");
const QString clsMainToolbarWindow::TT_CLOSE_RESULTS = QStringLiteral("Close Results Panel");
const QString clsMainToolbarWindow::TT_OPEN_ROSTER = QStringLiteral("Open Roster");
const QString clsMainToolbarWindow::TT_CLOSE_ROSTER = QStringLiteral("Close Roster");
const QString clsMainToolbarWindow::TT_PARTICIPANTS = QStringLiteral("Participants");
const QString clsMainToolbarWindow::TT_OPEN_STUDENT_LIST = QStringLiteral("Open Student List");
const QString clsMainToolbarWindow::TT_CLOSE_STUDENT_LIST = QStringLiteral("Close Student List");
const QString clsMainToolbarWindow::TT_POLLING_OPTIONS = QStringLiteral("Polling Options");
const QString clsMainToolbarWindow::TT_BACK_TO_CLASS = QStringLiteral("Back to Class Toolbar");
const QString clsMainToolbarWindow::TT_LOCATION_ON = QStringLiteral("Turn off location requirement");
const QString clsMainToolbarWindow::TT_LOCATION_OFF = QStringLiteral("Turn on location requirement");
const QString clsMainToolbarWindow::TT_BLUETOOTH_ON = QStringLiteral("Turn off Bluetooth requirement");
const QString clsMainToolbarWindow::TT_BLUETOOTH_OFF = QStringLiteral("Turn on Bluetooth requirement");
const QString clsMainToolbarWindow::TEXT_TARGET_SAVE = QStringLiteral("Save");
const QString clsMainToolbarWindow::TEXT_TARGET_CANCEL = QStringLiteral("Cancel");
const QString clsMainToolbarWindow::STYLE_TARGET_LABEL = QStringLiteral(
    "QLabel { font-family: Montserrat; font-size: 17pt; font-weight: 500; color: #030d1a; text-align: center; }");
const QString clsMainToolbarWindow::STYLE_TARGET_SAVE = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 11px; font-weight: 600; background-color: #2e66ba; "
    "text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 14px; height: 27px; "
    "color: white; border-radius: 6px; border:1px solid #0C4691; border-bottom-width:3px;}"
    "QPushButton:hover, QPushButton:focus { background: #001A4B; border:1px solid #001A4B; "
    "border-bottom-width:3px;}");
const QString clsMainToolbarWindow::STYLE_TARGET_CANCEL = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 11px; background-color: white; color: #1565C0; "
    "border: none; }");
const QString clsMainToolbarWindow::MAIN_TOOLBAR_BTN_PREFIX[MAIN_BUTTON_COUNT] = {
    QStringLiteral("polling"), QStringLiteral("quizzing"), QStringLiteral("attendees"), QStringLiteral("groups"),
    QStringLiteral("tools"),   QStringLiteral("more"),     QStringLiteral("exit")};
const QString clsMainToolbarWindow::SVG_RESOURCE_ENABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/enabled/toolbar-polling-v2"), QStringLiteral("images/enabled/toolbar-quizzing-v2"),
    QStringLiteral("images/enabled/toolbar-attendees-v3"), QStringLiteral("images/enabled/toolbar-groups"),
    QStringLiteral("images/enabled/toolbar-tools"), QStringLiteral("images/enabled/toolbar-main-more"),
    QStringLiteral("images/enabled/toolbar-x-left-v2")};
const QString clsMainToolbarWindow::SVG_RESOURCE_DISABLED_V3[MAIN_BUTTON_COUNT] = {
    QStringLiteral("images/disabled/toolbar-polling-v2"), QStringLiteral("images/disabled/toolbar-quizzing-v2"),
    QStringLiteral("images/disabled/toolbar-attendees-v3"), QStringLiteral("images/disabled/toolbar-groups"),
    QStringLiteral("images/disabled/toolbar-tools"), QStringLiteral("images/disabled/toolbar-main-more"),
    QStringLiteral("images/disabled/toolbar-x-v2")};
const QString clsMainToolbarWindow::TOOLTIP_TEXT[MAIN_BUTTON_COUNT] = {
    QStringLiteral("Polling"), QStringLiteral("Quizzing"), QStringLiteral("Attendees"), QStringLiteral("Groups"),
    QStringLiteral("Tools"),   QStringLiteral("More"),     QStringLiteral("End Class Session")};
const QString clsMainToolbarWindow::TOOLTIP_EMPTY;
const QString clsMainToolbarWindow::InstructorRemoteJsonKey = QStringLiteral("instructorRemote");
const QString clsMainToolbarWindow::EnableKeyboardShortcutsJsonKey = QStringLiteral("enableKeyboardShortcuts");
const QString clsMainToolbarWindow::WELCOME_MSG_WELCOME = QStringLiteral("WELCOME");
const QString clsMainToolbarWindow::WELCOME_MSG_QUIZZING = QStringLiteral("QUIZZING");

clsMainToolbarWindow::clsMainToolbarWindow(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                           IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarBase(actionList, controller, screenshot, designStyle, mainWindow, parent),
      m_targetLabel(this),
      m_targetCancelButton(this),
      m_targetSaveButton(this)
{
    QX_TOOLBAR_NOT_BUILT();
    g_singleton = this;
}

clsMainToolbarWindow::~clsMainToolbarWindow()
{
    if (g_singleton == this)
        g_singleton = nullptr;
}

void clsMainToolbarWindow::setFocusPolicyOnMainToolbarButtons()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::removeFocusPolicyOnMainToolbarButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

bool clsMainToolbarWindow::eventFilter(QObject *, QEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::keyPressEvent(QKeyEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::paintEvent(QPaintEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::resizeEvent(QResizeEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::closeEvent(QCloseEvent *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::init()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::initQuizResultWindow()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::cleanUpQuizResultWindow()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::cleanUp()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::cleanUpGroups()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::cleanUpEventsQr()
{
    QX_TOOLBAR_NOT_BUILT();
}

int clsMainToolbarWindow::getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::updateDisplayScalingFactorAndFontSize()
{
    QX_TOOLBAR_NOT_BUILT();
}

clsUPixmap clsMainToolbarWindow::dequeuePixmap()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::onSetUserId(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleTriggerScreenCaptureWarning()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleThemeChange(clsVellTheme *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePreScreenCapture(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleScreenCaptureAgain()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleScreenCapture(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePostScreenCapture(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleGripperMouseDown(SizeGripperTypes::_GripperType)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleGripperMouseMove(SizeGripperTypes::_GripperType, QPoint)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleGripperMouseUp(SizeGripperTypes::_GripperType, QPoint)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleContinueShowScreenShotIndicatorDlg()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::modifyActionButton(QString, QString, clsVellTheme *, QString, QString, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::applyTheme(clsVellTheme *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::drawDivider(QPainter &, int, int)
{
    QX_TOOLBAR_NOT_BUILT();
}

QString clsMainToolbarWindow::captureCurrentScreen(bool)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

int clsMainToolbarWindow::dumpCapturedScreens()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::resetQuestionData()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::resetQuizQuestionDataOnly()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::setPreAuthoredQuizActivityId(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::showScreenShotIndicatorDlg(QPixmap const &)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::showScreenShotSelectionDlg()
{
    QX_TOOLBAR_NOT_BUILT();
}

bool clsMainToolbarWindow::multipleOptionsAvailableForScreenShot()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::isSelectedAppWindowClosed()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::resetScreenShotSelections()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::scaleScreenShotToMinimumWidth(QPixmap &)
{
    QX_TOOLBAR_NOT_BUILT();
}
