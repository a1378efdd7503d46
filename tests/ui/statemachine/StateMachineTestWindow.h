/*
 * Records what the state machine asks of its main window and application, so that tests can
 * compare it afterwards. Status writes go to one list and calls to another as text, both in order
 * of arrival, while quit requests are counted. The machine drives these objects through properties
 * and slots, and tests emit the window's signals to drive the machine in turn.
 */
#pragma once
// A main window as the state machine sees it: the IMainWindow services, the
// signals and slots it connects by name, and the "scanStatus" and
// "webPageLoaded" properties. setScanStatus answers 4 and 5 with
// riskRefusedSignal(), as the real window does once it has told the page.

#include "api/ICloudMainWindow.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QWidget>

// QWidget has to stay the first base, since moc expects the QObject-derived class there.
class StateMachineTestWindow : public QWidget, public ICloudMainWindow
{
    Q_OBJECT
    Q_PROPERTY(unsigned int scanStatus READ getScanStatus WRITE setScanStatus)
    Q_PROPERTY(bool webPageLoaded MEMBER webPageLoaded)

public:
    unsigned int getScanStatus() const { return scanStatuses.isEmpty() ? 0 : scanStatuses.last(); }
    void setScanStatus(unsigned int status)
    {
        // Stored before the signal goes out, so a slot that runs directly and writes a further
        // status adds it after this one: 4, then 3.
        scanStatuses << status;
        if (status == 4 || status == 5)
            emit riskRefusedSignal();
    }

    QString getCurrentRolloutKey() const override { return QString(); }
    // Methods with an empty body leave no entry in calls, so a test cannot tell from the list
    // whether they ran.
    void preUpdateInitContinue() override {}
    void callbackFromRolloutReadBLEFeatureFlagForStartCourse(bool) override {}
    void checkAndShowOptionalUpdateNotificationAfterLogin(QJsonDocument) override {}
    IToolbarEventSink *getToolbar() override { return m_mainToolbar; }
    void handleResumeDesktopTimer() override {}
    // QWidget::show() is not virtual, so a call through this class only adds an entry and leaves
    // visibility alone, while a call through a QWidget pointer really shows the window and adds
    // none. The same goes for hide().
    void show() override { calls << QStringLiteral("show"); }
    void hide() override { calls << QStringLiteral("hide"); }
    void mainWindowInit() override { calls << QStringLiteral("mainWindowInit"); }
    void postUpdateInClassActivitiesInit() override {}
    bool isInClassActivitiesInitDone() const override { return false; }
    void loadWebViewWithInitialUrl() override { calls << QStringLiteral("loadWebViewWithInitialUrl"); }
    void handleCloseApplication() override {}

    QList<unsigned int> scanStatuses;
    QStringList calls;
    bool webPageLoaded = false;

public slots:
    // The argument becomes part of the entry, for example "closeSplash(1)", so a comparison covers
    // the value too.
    void closeSplash(unsigned int bits) { calls << QStringLiteral("closeSplash(%1)").arg(bits); }
    void newCourse() { calls << QStringLiteral("newCourse"); }
    void archivedCourses() { calls << QStringLiteral("archivedCourses"); }
    void closeMainWindow() { calls << QStringLiteral("closeMainWindow"); }
    void toggleMiniMaximizeMainWindow() { calls << QStringLiteral("toggleMiniMaximizeMainWindow"); }
    void whatsNew() { calls << QStringLiteral("whatsNew"); }
    void checkForUpdate() { calls << QStringLiteral("checkForUpdate"); }
    void QuorixHelp() { calls << QStringLiteral("QuorixHelp"); }
    void debugLogging() { calls << QStringLiteral("debugLogging"); }
    void visitQuorixDotCom() { calls << QStringLiteral("visitQuorixDotCom"); }
    void sendQuorixFeedback() { calls << QStringLiteral("sendQuorixFeedback"); }
    void aboutApplication() { calls << QStringLiteral("aboutApplication"); }

signals:
    void scanNeededSignal();
    void riskAcceptedSignal();
    void riskRefusedSignal();
};

// Stands in for the application: counts quit() calls.
class StateMachineQuitRecorder : public QObject
{
    Q_OBJECT
public:
    int quits = 0;

public slots:
    void quit() { ++quits; }
};
