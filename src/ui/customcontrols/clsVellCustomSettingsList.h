#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

#include "ui/customcontrols/clsVellCustomListBase.h"

class QFocusEvent;
class QHideEvent;
class QKeyEvent;
class QMouseEvent;
class QPainter;
class QShowEvent;

// The toolbars' owner-drawn popup menu of settings. Each row has a key, a
// label at the left, an optional SVG icon in front of it and a list of values
// of which the selected one is drawn at the right; activating a row steps it
// to its next value and reports key and value. A row without label shows its
// value alone and, with a single value, serves as a command. Disabled rows are
// drawn grey and refuse activation. In accessibility mode the popup takes the
// keyboard and tells the screen reader which row the keyboard is on.
class clsVellCustomSettingsList : public clsVellCustomListBase
{
    Q_OBJECT

public:
    // Delay between gaining focus and announcing the first row, so the screen
    // reader has finished with the window itself.
    static constexpr int FOCUS_ANNOUNCEMENT_DELAY_MS = 100;

    explicit clsVellCustomSettingsList(QDialog *ownerToolbar);
    ~clsVellCustomSettingsList() override;

    // Logs how the platform notifier sees the native window.
    void platformInit();
    // Gives the native window (when there is one) a neutral accessibility
    // role, so the popup is not announced as a dialog.
    void overrideDialogAccessibility();

    void addItem(QString key, QString label, QStringList values, QString iconPath = QString());

    void placeAndSize(QRect anchor, int width, bool accessibility);
    void placeOverlapped(QRect anchor);
    void placeBelowWithRightEdgeAlignment(QRect anchor, int gap, const QRect &screen);

    bool selectItem(QString key, int index);
    bool selectItem(QString key, QString value);
    bool getSettingValue(QString key, QString &value);
    bool isSettingPresent(QString key);
    void setItemEnabled(QString key, bool enabled);
    bool getItemEnabled(QString key) const;

    bool toggleShowState();
    void setShowState(bool show);
    qint64 getElapsedSinceLastStateChange();
    void resetHoverAndKeyboardIndex();

    void announceFocusedItemForScreenReader(bool speak);
    void handleSpaceKey();
    void handleKeyUp();
    void handleKeyDown();

    // Rows as the accessibility layer reads them.
    int menuItemCount() const;
    QString menuItemLabel(int row) const;
    QString menuItemValue(int row) const;
    bool menuItemEnabled(int row) const;
    QRect menuItemRect(int row) const;
    QString getKeyboardFocusedLabel() const;
    QString getKeyboardFocusedValue() const;

    // Where the screen-reader events and announcements go (the base's
    // default: the platform accessibility layer).
    void setScreenReaderOutput(std::shared_ptr<ScreenReaderOutput> output);
    void setFocusAnnouncementDelayMs(int delayMs) { m_focusAnnouncementDelayMs = delayMs; }

public slots:
    void clearList() override;
    void resetItemRectList() override;
    void appendItemRect(QRect rowRect) override;
    void paintItem(int row, QPainter &painter) override;
    virtual void cycleOption(int row);

    void handleAssertHiddenState();
    void show();

signals:
    void on_settingChanged(QString itemKey, QString settingValue);
    void on_tabPressed(bool isBacktab);
    void on_show();
    void on_hide();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    QColor m_enabledValueColor;
    QColor m_disabledValueColor;
    QFont m_valueFont;
    QMap<QString, qint32> m_keyToRow;
    QList<qint32> m_selectedOptions;
    QStringList m_labels;
    QList<QStringList> m_options;
    QList<QRect> m_iconRects;
    QList<QRect> m_labelRects;
    QList<QRect> m_valueRects;
    QList<bool> m_enabledFlags;
    QStringList m_iconPaths;
    bool m_showState = false;
    qint64 m_lastStateChangeMs = 0;

private:
    bool isRow(int row) const { return row >= 0 && row < m_labels.size(); }
    // The point size the rows paint with: the class toolbar's scaled one.
    static int rowFontSize();
    // The least popup width, from `width` on, whose rows show each label and
    // every value of its row whole in the fonts they paint with.
    int widthShowingRows(int width) const;
    // The row's selected value; empty for an invalid row or selection.
    QString selectedValue(int row) const;
    // Mouse release and Space: cycle an enabled row and report it.
    void activateRow(int row);
    // After Up or Down moved the keyboard row.
    void followKeyboardRow();
    // The popup's top edge below an anchor: over its bottom edge, or below it
    // with the accessibility switch on (the popup then has a title bar).
    int topBelowAnchor(const QRect &anchor, int x) const;
    void announceAfterFocusIn();

    std::shared_ptr<ScreenReaderOutput> m_screenReader;
    int m_focusAnnouncementDelayMs = FOCUS_ANNOUNCEMENT_DELAY_MS;
};
