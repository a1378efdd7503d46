#pragma once

#include <QFont>
#include <QSize>
#include <QString>
#include <QWidget>
#include <QtGlobal>

#include "api/clsQuestionTypes.h"

class QMoveEvent;
class QPaintEvent;
class QResizeEvent;
class QSvgRenderer;
class clsResultContents;

// One count of a target question in a results pane header: a legend image,
// the count and, beside its twin, its share of the pair in brackets. The two
// counters of a pair keep their buddy labels at least as wide as themselves
// so that the columns stay aligned.
class clsVellPairedCounter : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SIZE_LEGEND_WIDTH = 12;
    static constexpr int SIZE_LEGEND_HEIGHT = 12;
    static constexpr int MARGIN_POST_LEGEND = 10;
    static constexpr int MARGIN_POST_COUNT = 8;
    static constexpr int MARGIN_SUPER_LEGEND = 7;
    static constexpr int MARGIN_PRE_SECOND_COUNTER = 8;

    static const QString BUDDY_LABEL_CORRECT;
    static const QString BUDDY_LABEL_INCORRECT;
    static const QString BUDDY_LABEL_RESPONSES;

    clsVellPairedCounter(QWidget *parent, clsResultContents *owner);
    ~clsVellPairedCounter() override;

    void setBuddy(QWidget *buddy, bool writesText);
    void setTwin(clsVellPairedCounter *twin);
    void setLeadSpace(int leadSpace);
    void applyMinimumWidth(int width);

    QSize sizeHint() const override;

    // The theme image key of a response type's legend.
    static QString legendResourceName(clsQuestionTypes::POLL_RESPONSE_t type);

    clsResultContents *getOwner() const { return m_owner; }
    clsVellPairedCounter *getTwin() const { return m_twin; }
    qint64 getCount() const { return m_count; }
    clsQuestionTypes::POLL_RESPONSE_t getResponseType() const { return m_responseType; }
    const QString &getCountText() const { return m_countText; }
    const QString &getPercentText() const { return m_percentText; }

    // Lower bound of the width; the pane may set it directly.
    int m_minimumWidth = 0;

public slots:
    void handleUpdateCount(long count);
    void handleUpdateResponseType(clsQuestionTypes::POLL_RESPONSE_t type);
    void handleTwinCountChanged(int twinCount);

signals:
    void on_twinCountChanged(int count);

protected:
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rebuildText();
    bool showsPercentage() const;
    void loadLegend();

    clsResultContents *m_owner = nullptr;
    QWidget *m_buddy = nullptr;
    bool m_writesBuddyText = false;
    clsVellPairedCounter *m_twin = nullptr;
    int m_leadSpace = 0;
    QSvgRenderer *m_legendRenderer = nullptr;
    clsQuestionTypes::POLL_RESPONSE_t m_responseType = clsQuestionTypes::POLL_RESPONSE_UNGRADED;
    qint64 m_count = 0;
    QString m_countText;
    QString m_percentText;
    QFont m_countFont;
    QFont m_percentFont;
    QSize m_countTextSize{-1, -1};
    QSize m_percentTextSize{-1, -1};
    QSize m_sizeHint{0, 0};
};
