#pragma once
// The keys of the floating toolbars' action buttons that code looks up by
// name (the rows themselves come from their layout tables), spelled once for
// both toolbars. Functions rather than constants, so that file-scope tables in
// other sources may use them without depending on the order of static
// initialisation.

#include <QString>
#include <QStringList>

struct ToolbarButtonKeys
{
    static QString pollingStart() { return QStringLiteral("POLLING.start"); }
    static QString pollingResults() { return QStringLiteral("POLLING.results"); }
    static QString pollingMenu() { return QStringLiteral("POLLING.menu"); }

    static QString pollActStop() { return QStringLiteral("POLLACT.stop"); }
    static QString pollActResults() { return QStringLiteral("POLLACT.results"); }
    static QString pollActMenu() { return QStringLiteral("POLLACT.menu"); }
    static QString pollActSpinUp() { return QStringLiteral("POLLACT.spinup"); }
    static QString pollActSpinDown() { return QStringLiteral("POLLACT.spindown"); }

    static QString quizOpenStop() { return QStringLiteral("QUIZOPEN.stop"); }
    static QString quizOpenSpinUp() { return QStringLiteral("QUIZOPEN.spinup"); }
    static QString quizOpenSpinDown() { return QStringLiteral("QUIZOPEN.spindown"); }

    static QString attendanceRoster() { return QStringLiteral("ATTENDANCEACT.roster"); }
    static QString attendanceLocation() { return QStringLiteral("ATTENDANCEACT.location"); }
    static QString attendanceBluetooth() { return QStringLiteral("ATTENDANCEACT.bluetooth"); }

    // The results buttons of the polling rows (waiting, then running).
    static QStringList pollResults() { return {pollingResults(), pollActResults()}; }
    // The results buttons of the quiz rows (started, open, ended).
    static QStringList quizResults()
    {
        return {QStringLiteral("QUIZZING.results"), QStringLiteral("QUIZOPEN.results"),
                QStringLiteral("QUIZENDED.results")};
    }
    // The polling rows' menu buttons.
    static QStringList pollMenus() { return {pollingMenu(), pollActMenu()}; }
};
