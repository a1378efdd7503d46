#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>

class QKeyEvent;

// A bare popup for trying out the keyboard handling of the popup lists: the
// lists' window set-up and placement, every key press logged in detail, hidden
// by Escape. No rows, nothing painted.
class clsTestCustomListBase : public QDialog
{
    Q_OBJECT

public:
    clsTestCustomListBase(QWidget *owner, QDialog *parent);

    // Frameless stay-on-top dialog without a system background when on; no
    // window flags at all when off.
    void setTopmost(bool topmost);
    bool isTopmost() const { return m_isTopmost; }

    void placeList(QPoint point);
    // Right edge at the anchor's horizontal middle, top 12 pixels above the
    // anchor's last row.
    void placeOverlapped(QRect anchor);

    QWidget *ownerWidget() const { return m_ownerWidget; }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *m_ownerWidget = nullptr;
    bool m_isTopmost = false;
};
