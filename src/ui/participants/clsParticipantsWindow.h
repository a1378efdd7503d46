#pragma once

#include "ui/roster/LMSEntry.h"

#include <QColor>
#include <QJsonDocument>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPainterPath>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QJsonObject;
class QKeyEvent;
class QLabel;
class QMouseEvent;
class QPaintEvent;
class QResizeEvent;
class QSpacerItem;
class QStandardItemModel;
class QVBoxLayout;
class TableSortFilterProxyModel;
class clsParticipantsTableView;
class clsVellTheme;

// The panel of a toolbar that lists the students who joined the current
// class session, in one sortable column, or an empty-state message while
// nobody has joined. Lives on the GUI thread; the toolbar feeds it the roster
// reply and the session join and leave events.
class clsParticipantsWindow : public QWidget
{
    Q_OBJECT

public:
    static const QString JSON_OBJECT_USERID_KEY;
    static const QString JSON_OBJECT_NAME_KEY;
    static const QString FIRST_COLUMN_PREFIX;
    static const QString NO_STUDENT_EMPTY_TITLE;
    static const QString NO_STUDENT_EMPTY_DESC;
    static const QString NO_PARTICIPANT_EMPTY_TITLE;
    static const QString NO_PARTICIPANT_EMPTY_DESC;

    explicit clsParticipantsWindow(QWidget *parent);
    ~clsParticipantsWindow() override;

    // Empties the participants (the roster entry count stays) and shows the
    // empty state; emits nothing.
    void clearAll();

    QSize sizeHint() const override;

    // Read access for the toolbars and tests.
    int participantCount() const { return m_participantCount; }
    int rosterEntryCount() const { return m_rosterEntryCount; }
    bool isReloadPending() const { return m_reloadPending; }
    int joinedDocumentCount() const { return m_joinedDocuments.size(); }
    const QString &classSessionId() const { return m_classSessionId; }
    clsParticipantsTableView *tableView() const { return m_tableView; }
    TableSortFilterProxyModel *proxyModel() const { return m_proxyModel; }
    QStandardItemModel *itemModel() const { return m_itemModel; }
    QLabel *emptyTitleLabel() const { return m_titleLabel; }
    QLabel *emptyDescriptionLabel() const { return m_descriptionLabel; }
    QVBoxLayout *emptyStateLayout() const { return m_emptyLayout; }
    QSpacerItem *emptyTopSpacer() const { return m_topSpacer; }
    QSpacerItem *emptyBottomSpacer() const { return m_bottomSpacer; }
    const QPainterPath &outline() const { return m_outline; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor frameColor() const { return m_frameColor; }

signals:
    void on_participantsCountsReceived(int participantsCount);
    void on_escapeKeyPressed();

public slots:
    void handleShowHide(bool show);
    void handleThemeChange(clsVellTheme *newTheme);

    // The toolbars connect these with member pointers, so they are public.
    void handleCourseRosterReceived(QString courseId, QJsonDocument rosterJsonDoc);
    void handleClassSessionJoined(QJsonDocument jsonDoc);
    void handleClassSessionLeft(QJsonDocument jsonDoc);
    void handleClassInfoReceived(QString classSessionId, QJsonDocument classInfoDoc);
    void handleClassSessionStarted(QString classSessionId);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // Records kept by value, with each user id's index in the list.
    struct ParticipantGroup
    {
        QList<LMSEntry> entries;
        QMap<QString, int> indexOfUser;

        void clear();
        void append(const LMSEntry &entry);
    };

    void readThemeColors(clsVellTheme *theme);
    void applyStyleSheets();
    void setupTable();
    void setupEmptyLabels();
    void assembleLayouts();

    bool loadParticipantsTableData();
    void showEmptyState();
    void showTableState();
    void fillTableRows();
    void rebuildGroups();
    void readClassInfoParticipants();
    void mergeJoinedObject(const QJsonObject &student);
    // The group that lists the user, searched in the order the joins use.
    ParticipantGroup *groupListing(const QString &userId);
    void clearGroups();
    void loadWithReloadMark();
    void updateLayout(const QSize &size);

    static LMSEntry entryFor(const QString &userId, const QString &name);
    static bool isClickerOnly(const LMSEntry &entry);
    static QString cellTextOf(const LMSEntry &entry);

    QColor m_backgroundColor;
    QColor m_frameColor;
    QString m_styleSheet;
    QPainterPath m_outline;

    QVBoxLayout *m_layout = nullptr;
    QVBoxLayout *m_emptyLayout = nullptr;
    QSpacerItem *m_topSpacer = nullptr;
    QSpacerItem *m_bottomSpacer = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_descriptionLabel = nullptr;
    clsParticipantsTableView *m_tableView = nullptr;
    TableSortFilterProxyModel *m_proxyModel = nullptr;
    QStandardItemModel *m_itemModel = nullptr;
    QStringList m_headerLabels;

    ParticipantGroup m_classInfoStudents;
    ParticipantGroup m_joinedStudents;
    ParticipantGroup m_classInfoClickers;
    ParticipantGroup m_joinedClickers;

    QString m_classSessionId;
    QJsonDocument m_classInfoDoc;
    bool m_classInfoUnread = false;
    QList<QJsonDocument> m_joinedDocuments;

    int m_rosterEntryCount = 0;
    int m_participantCount = 0;
    bool m_reloadPending = false;
    QMutex m_groupsMutex;
};
