#pragma once

#include <QAccessible>
#include <QBrush>
#include <QByteArray>
#include <QColor>
#include <QDialog>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPen>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QEvent;
class QMouseEvent;
class QPaintEvent;
class QShowEvent;
class QPainter;

// Base of the owner-drawn popup lists. The popup is a dialog that is never
// run modally: its owner fills it, sizes and places it, shows and hides it.
// The base keeps the row keys (with a case-insensitive index), lays the rows
// out for the popup size, paints the frame, row backgrounds, hover highlight,
// keyboard focus ring and separators, and leaves each row's content to the
// subclass.
class clsVellCustomListBase : public QDialog
{
    Q_OBJECT

public:
    // What the popups tell the screen reader, and whether anyone listens. The
    // default passes everything to the platform accessibility layer.
    class ScreenReaderOutput
    {
    public:
        virtual ~ScreenReaderOutput() = default;
        virtual bool isAssistiveClientActive() const;
        virtual void postEvent(QWidget *widget, QAccessible::Event type, int child);
        virtual void postFocusChanged(QWidget *widget);
        virtual void postAnnouncement(QWidget *widget, const QByteArray &utf8Text);
    };
    static std::shared_ptr<ScreenReaderOutput> defaultScreenReaderOutput();

    clsVellCustomListBase(QWidget *ownerWidget, QDialog *parent);
    ~clsVellCustomListBase() override;

    // Frameless, stays-on-top dialog with no system background when on; no
    // window flags at all when off. Where no compositor runs, a topmost list
    // takes the outline of its rounded frame as its shape, so its corners
    // show what lies below instead of black.
    void setTopmost(bool on);

    // Appends a row key. A key already present (in any letter case) is
    // refused: returns false and nothing changes.
    bool addItemKey(QString key);
    // Removes a row key with its geometry; later rows move up by one.
    void removeItemKey(QString key);

    // Read access for subclasses' owners and tests.
    int rowCount() const { return m_keys.size(); }
    const QStringList &keys() const { return m_keys; }
    const QList<QRect> &hitRects() const { return m_hitRects; }
    const QList<QPainterPath> &rowPaths() const { return m_rowPaths; }
    QRect listRect() const { return m_listRect; }
    int hoverIndex() const { return m_hoverIndex; }
    int keyboardIndex() const { return m_keyboardIndex; }
    bool keyboardNavigation() const { return m_keyboardNavigation; }

public slots:
    virtual void clearList();
    virtual void placeList(QPoint topLeft);
    virtual void updateRects();
    virtual void sizeList(QSize size);
    virtual int findHitRect(QPoint p);
    virtual int findIndex(QString key) const;
    virtual void resetItemRectList() = 0;
    virtual void appendItemRect(QRect rowRect) = 0;
    virtual void paintItem(int row, QPainter &painter) = 0;

signals:
    void on_lostFocus();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // A popup opens above the window it was opened from.
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Closes the popup as the user dismissed it: the owners hear it as the
    // lost focus they already close it on, then it hides if still shown.
    void dismiss();

    // Whether the keyboard focus ring is drawn around the hover row.
    bool focusRingShown() const;
    // Asks the owning toolbar (or the active one) to hide its own focus
    // frame while the list draws its ring.
    void hideToolbarFocusFrame();

    QWidget *m_ownerWidget = nullptr;
    int m_hoverIndex = -1;
    int m_keyboardIndex = -1;
    bool m_keyboardNavigation = false;
    QStringList m_keys;
    QMap<QString, int> m_keyIndex; // lower-cased key -> row

    QPen m_framePen;
    QPen m_focusRingPen;
    QBrush m_backgroundBrush;
    QColor m_backgroundColor;
    QColor m_frameColor;
    QColor m_focusRingColor;
    QColor m_itemTextColor;
    QColor m_hoverColor;
    QColor m_rowColor;
    QFont m_itemFont;
    QFont m_currentItemFont;

    QList<QPainterPath> m_rowPaths;
    QList<QRect> m_hitRects;
    QRect m_listRect;

    const int m_topMargin = 3;
    const int m_bottomMargin = 1;
    const int m_sideMargin = 1;
    const int m_pathOffset = -1;
    const int m_pathBottomTrim = 0;

private:
    // While shown the popup holds the pointer and the keyboard, in the
    // application at once and at the window system once its window is on
    // screen, with or without a window manager: a click outside it closes it
    // and goes no further, and Escape reaches it although the presentation
    // keeps the keyboard focus.
    void holdInput();
    void holdInputAtWindowSystem();
    void releaseInput();
    // Another window of the application opening while the popup is shown
    // takes the instructor's attention, as a focus it took would.
    static bool opensOverPopups(QObject *watched, const QEvent *event);
    void stopWatchingUnlessNeeded();

    bool m_watchingApplication = false;
    bool m_heldAtWindowSystem = false;
    // A press outside closed the popup: its release is the popup's too.
    bool m_swallowNextRelease = false;
    bool m_shapeFollowed = false;
};
