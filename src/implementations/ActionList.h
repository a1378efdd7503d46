#pragma once

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>

class MenuNoFocus;
class QAction;
class QActionGroup;
class QToolBar;
class QuorixVariables;

// The application's one table of user commands: 42 actions addressed by a
// stable index. Whoever reacts to a command connects to, triggers, enables
// or retitles an entry; the table holds no command logic of its own.
class ActionList : public QObject
{
    Q_OBJECT

public:
    enum ActionIndex {
        startStopPolling = 0,
        sppStartStopPolling,
        showHideChart,
        anonymousPolling,
        loanClicker,
        next,
        prev,
        presentationPrev,
        presentationNext,
        rightArrow,
        leftArrow,
        upArrow,
        downArrow,
        increaseTimer,
        decreaseTimer,
        horizontalBars,
        selectNextAnswer,
        showSettings,
        minimizeApplication,
        newCourse,
        archivedCourses,
        quitApplication,
        closeMainWindow,
        miniMaximizeMainWindow,
        toggleStopwatchMode,
        maximizeToolbar,
        minimizeToolbar,
        showCourseWidget,
        scanFrequency,
        showCreateCourseWidget,
        whatsNew,
        checkForUpdate,
        QuorixHelp,
        debugLogging,
        visitQuorixDotCom,
        sendQuorixFeedback,
        aboutApplication,
        rollCall,
        runAllDemographics,
        selectDemographicsQuestion,
        activeSessionStatistics,
        separator,
        ACTION_COUNT
    };
    Q_ENUM(ActionIndex)

    // Key of the exclusive group holding maximizeToolbar and minimizeToolbar.
    static constexpr int TOOLBAR_SIZE_GROUP = 0;

    ActionList(QuorixVariables *variables, QObject *parent = nullptr);
    ~ActionList() override;

    void createActions();
    // Builds the toolbar menu and its demographics submenu.
    void createMenu();

    QMap<int, QAction *> actionList;
    QActionGroup *demographicsGroup = nullptr;
    QList<int> toolbarMenuIndexes;
    QMap<int, QActionGroup *> actionGroups;
    MenuNoFocus *toolbarMenu = nullptr;
    MenuNoFocus *demographicsMenu = nullptr;
    QToolBar *gradebookToolbar = nullptr;

    QString startStopPollingText;
    QString startStopPollingToolTip;
    // The state machine gives the chart action this text in both chart states.
    QString showHideChartText;
    QString showHideChartToolTip;

public slots:
    void hideToolbarMenuShortcuts();
    void showToolbarMenuShortcuts();
    void triggerSettingsAction();

private:
    QAction *addAction(int index, const QString &text, const char *objectName);

    QObject *m_parent = nullptr;
    QuorixVariables *m_variables = nullptr;
    QMap<int, QKeySequence> savedShortcuts;
};
