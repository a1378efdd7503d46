#pragma once

#include "api/implementations/IRosterWindow.h"

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPainterPath>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <atomic>
#include <future>
#include <vector>

#include "ui/roster/LMSEntry.h"

class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QStandardItem;
class QStandardItemModel;
class QVBoxLayout;
class TableWidgetItem;
class clsAttendanceEmptyView;
class clsRosterSortProxyModel;
class clsRosterTable;
class clsSvgActionButton;
class clsVellTheme;

// The roster panel of a class session: the course's students with their
// attendance status, check-in time and access state.
class clsRosterWindow : public QWidget, public IRosterWindow
{
    Q_OBJECT
public:
    explicit clsRosterWindow(QWidget *parent);
    ~clsRosterWindow() override;

    QSize sizeHint() const override;

    void updateRosterTableHeaderLables();
    void updateLayout(QSize size);
    void applyThemeChange(clsVellTheme *theme);
    void setItem(int row, int column, TableWidgetItem *item);
    clsSvgActionButton *makeActionButton(QString group, QString name, QString imageKey, QString disabledImageKey,
                                         QString hoverImageKey);

    // Attendee data.
    void processAttendanceSessionCheckedIn(QJsonDocument jsonDoc) override;
    bool updateStudentsList();
    void clearAll();
    bool loadRosterTableData(bool force);

    static QString getUserIdFromJsonObject(QJsonObject object);
    static QString attendeeAccessStatusMappingForUI(const QString &status);
    static QString attendanceStatusMappingFromServerToUI(QString status);
    static QBrush getBrush(QString status, bool &isAbsent, bool &isLate, bool &isPresent);
    static bool isNonRegisteredClicker(QString firstName, QString lastName);

    // Intervals, shortened by tests.
    void setTryLockTimeout(int ms) { m_tryLockTimeout = ms; }
    void setRosterWaitInterval(int ms) { m_rosterWaitInterval = ms; }

    // Read-only views for the toolbar and tests.
    QStringList headerLabels() const { return m_headerLabels; }
    QStandardItemModel *model() const { return m_model; }
    clsRosterTable *table() const { return m_table; }
    clsAttendanceEmptyView *emptyView() const { return m_emptyView; }
    QPainterPath windowPath() const { return m_windowPath; }
    QList<LMSEntry> students() const;
    QList<LMSEntry> unlistedStudents() const;
    QList<LMSEntry> nonRegisteredClickers() const;
    QList<LMSEntry> unlistedClickers() const;
    QMap<QString, int> studentIndex() const;
    QMap<QString, int> nonRegisteredClickerIndex() const;
    int checkedInCount() const;
    int notCheckedInCount() const;
    bool isTableDirty() const { return m_bTableDirty; }
    // Holds the table lock as the listener thread does (tests only call it
    // to make a rebuild wait).
    QMutex &tableMutex() { return m_tableMutex; }

    static const QString FIRST_COLUMN_PREFIX;
    static const QString SECOND_COLUMN_PREFIX_NON_ABSCENT;
    static const QString THIRD_COLUMN_PREFIX;
    static const QString FOURTH_COLUMN_PREFIX;
    static const QString STATUS_LATE_UI;
    static const QString STATUS_PRESENT_UI;
    static const QString STATUS_ABSENT_UI;
    static const QString ATTENDANCE_STATUS_LATE_LOWERCASE;
    static const QString ATTENDANCE_STATUS_PRESENT_LOWERCASE;
    static const QString ATTENDANCE_STATUS_ABSENT_LOWERCASE;
    static const QString ACCESS_STATUS_NONE_UI;
    static const QString JSON_KEY_ATTENDEE_ACCESS;
    static const QString ACCESS_ACTIVE;
    static const QString ACCESS_EXPIRING_SOON;
    static const QString ACCESS_EXPIRED;
    static const QString ACCESS_UPGRADE;
    static const int TRY_LOCK_TIMEOUT_VALUE;
    static const int ROSTER_WAIT_INTERVAL_MS;
    static const int ROSTER_WAIT_CYCLES;

signals:
    void on_attendanceCountsReceived(int attendeesCount, int absentCount, bool geolocationSuspended,
                                     bool geolocationSet);
    void on_loadRosterTableData();
    void on_escapeKeyPressed();

public slots:
    void handleShowHide(bool showRoster);
    void handleThemeChange(clsVellTheme *newTheme);

private slots:
    void handleAttendanceInfoReceived(QString attendanceId, QJsonDocument jsonDoc);
    void handleAttendanceInfoFailed();
    void handleAttendanceSessionCheckedIn(QJsonDocument jsonDoc);
    void handleLoadRosterTableData();
    void handleClassSessionStarted(QString classSessionId);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initRosterTable();
    void readThemeColors(clsVellTheme *theme);
    QString emptyViewStyleSheet() const;
    void rebuildIfDirtyUnderTableLock();
    // The table when it has rows, else the empty form.
    void showTableOrEmptyView();
    void resetAttendeeData();
    void startListUpdateWorker();
    // Emits the counters as they stand; on the window's own thread, so the
    // toolbar meets them in the order they changed.
    void reportCheckInCounts();

    // The four attendee lists, and an attendee's place in them as one key.
    enum class RosterList { Students, NonRegisteredClickers, UnlistedStudents, UnlistedClickers };
    static quint64 rowKey(RosterList list, qsizetype position);

    // Data operations; callers hold m_dataMutex.
    LMSEntry entryFromJson(const QJsonObject &object, bool fromCheckIn) const;
    QString accessStateOf(const QJsonObject &object, const QString &userId) const;
    // Counts each attendee once, in the latest status heard of them.
    void countCheckIns(const QJsonArray &checkIns, bool lateFlag);
    // The counters of an attendance info, with every kept check-in counted
    // over the statuses it gives its participants.
    void countFromInfo(const QJsonObject &info, bool lateFlag);
    // The key of the entry the check-in wrote.
    quint64 applyCheckIn(const QJsonObject &checkIn);
    void loadParticipants();
    // Under the data lock: the lists from the attendance info met last, if it is new.
    void refillFromNewInfo();

    // Row writing (GUI thread, from list copies).
    struct KeyedEntry
    {
        quint64 key;
        LMSEntry entry;
    };
    void rebuildAllRows(bool lateFlag, bool accessFlag);
    void fitRowHeights();
    void updateChangedRows(const std::vector<KeyedEntry> &changed, bool lateFlag, bool accessFlag);
    int writeRows(const std::vector<KeyedEntry> &entries, int row, bool firstGroup, bool lateFlag, bool accessFlag);
    QList<QStandardItem *> newRowCells() const;
    void fillRowCells(const QList<QStandardItem *> &cells, const LMSEntry &e, int row, bool firstGroup, bool lateFlag,
                      bool accessFlag) const;
    QString firstGroupStatus(const LMSEntry &e, bool lateFlag) const;
    QString secondGroupStatus(const LMSEntry &e, bool lateFlag) const;

    QMutex m_tableMutex;
    mutable QMutex m_dataMutex;
    QString m_styleSheet;
    QPainterPath m_windowPath;
    QColor m_backgroundColor;
    QColor m_borderColor;
    QVBoxLayout *m_layout = nullptr;
    clsAttendanceEmptyView *m_emptyView = nullptr;
    QStringList m_headerLabels;
    QStandardItemModel *m_model = nullptr;
    std::atomic<bool> m_bTableDirty{false};
    clsRosterSortProxyModel *m_proxyModel = nullptr;
    clsRosterTable *m_table = nullptr;

    std::atomic<bool> m_bNewAttendanceInfo{false};
    std::atomic<bool> m_bRosterLoaded{false};
    QList<LMSEntry> m_students;
    QMap<QString, int> m_studentIndex;
    QList<LMSEntry> m_unlistedStudents;
    QMap<QString, int> m_unlistedStudentIndex;
    QList<LMSEntry> m_nonRegisteredClickers;
    QMap<QString, int> m_nonRegisteredClickerIndex;
    QList<LMSEntry> m_unlistedClickers;
    QMap<QString, int> m_unlistedClickerIndex;
    QString m_attendanceId;
    QJsonDocument m_attendanceInfo;
    // GUI thread: a roster came from the cloud in this class.
    bool m_rosterInfoReceived = false;
    QList<QJsonDocument> m_pendingCheckIns;
    // How many of m_pendingCheckIns the lists hold; the entries they changed
    // since the table last took them; the lists refilled since then.
    qsizetype m_appliedCheckIns = 0;
    QSet<quint64> m_changedEntries;
    bool m_listsRefilled = true;
    qint32 m_checkedInCount = 0;
    qint32 m_notCheckedInCount = 0;
    // By user id, whether an attendee is among the present: as the latest
    // attendance info's participants stand, and as the counters now hold
    // them (the latest check-in over that). An attendee in neither counter
    // yet is in neither map.
    QHash<QString, bool> m_infoPresence;
    QHash<QString, bool> m_countedPresence;

    // GUI thread: the first cell of each attendee's row, by list key, so a
    // check-in changes its row alone; the first group's row count and the
    // flags the rows were written with.
    QHash<quint64, QStandardItem *> m_rowCells;
    int m_firstGroupRows = 0;
    bool m_rowsLateFlag = false;
    bool m_rowsAccessFlag = false;

    int m_tryLockTimeout = TRY_LOCK_TIMEOUT_VALUE;
    int m_rosterWaitInterval = ROSTER_WAIT_INTERVAL_MS;
    // List-update workers; joined before the window goes away so none
    // outlives the data it works on.
    std::vector<std::future<void>> m_workers;
};
