#pragma once

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QString>
#include <QStringList>

#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/roster/clsRosterTable.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"

// The main window with the two attendance flags the roster reads.
class RosterFlagsMainWindow : public FakeMainWindow
{
public:
    bool getLateAttendanceFeatureFlag() const override { return lateFlag; }
    bool getRosterAccessFeatureFlag() const override { return accessFlag; }
    bool lateFlag = false;
    bool accessFlag = false;
};

// A registered toolbar with a theme manager and a flag-carrying main window.
class RosterRig
{
public:
    RosterRig()
    {
        toolbar.setResult(QStringLiteral("getThemeManager"), TestToolbar::address(&themes));
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &toolbar;
    }
    ~RosterRig()
    {
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
    }

    clsVellThemeManager themes;
    TestToolbar toolbar;
    RosterFlagsMainWindow mainWindow;
};

inline QJsonObject rosterAttendee(const QString &userId, const QString &first, const QString &last,
                                  const QString &status, double checkInDate = 0)
{
    QJsonObject o{{"firstName", first}, {"lastName", last}, {"attendanceStatus", status}};
    if (!userId.isNull())
        o.insert("userId", userId);
    if (checkInDate != 0)
        o.insert("checkInDate", checkInDate);
    return o;
}

inline QJsonDocument rosterInfo(const QJsonArray &participants, int checkedIn = 0, int notCheckedIn = 0)
{
    return QJsonDocument(QJsonObject{{"id", "att-1"},
                                     {"checkedInCount", checkedIn},
                                     {"notCheckedInCount", notCheckedIn},
                                     {"participants", participants}});
}

inline QJsonDocument rosterCheckInEvent(const QJsonArray &checkIns)
{
    return QJsonDocument(QJsonObject{{"attendanceId", "att-1"}, {"attendanceSessionCheckIns", checkIns}});
}

// The window's private intake slots, as the toolbar's connections reach them.
inline void deliverRosterInfo(clsRosterWindow &w, const QJsonDocument &doc)
{
    QMetaObject::invokeMethod(&w, "handleAttendanceInfoReceived", Qt::DirectConnection,
                              Q_ARG(QString, QStringLiteral("att-1")), Q_ARG(QJsonDocument, doc));
}

inline void deliverRosterCheckIn(clsRosterWindow &w, const QJsonDocument &doc)
{
    QMetaObject::invokeMethod(&w, "handleAttendanceSessionCheckedIn", Qt::DirectConnection, Q_ARG(QJsonDocument, doc));
}

// The rows as the view shows them (through the sort proxy), cells trimmed of
// nothing: each row's texts joined by '|'.
inline QStringList rosterViewRows(const clsRosterWindow &w)
{
    QStringList rows;
    const QAbstractItemModel *m = w.table()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < m->columnCount(); ++c)
            cells << m->index(r, c).data().toString();
        rows << cells.join('|');
    }
    return rows;
}
