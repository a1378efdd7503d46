#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "ui/customcontrols/clsVellCustomListBase.h"

class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QSvgRenderer;

// The keyed popup list: rows with a key, a label, an enabled flag and an
// optional header style with an image; the current row carries a check mark.
// Mouse and keyboard choose a row (on_itemSelected, then the list hides);
// Escape and Tab dismiss it. Keyboard moves are announced to screen readers
// through the list's accessible description and accessibility events.
class clsVellCustomList : public clsVellCustomListBase
{
    Q_OBJECT

public:
    // Delay between gaining the focus and announcing the keyboard row.
    static constexpr int FOCUS_ANNOUNCEMENT_DELAY_MS = 100;

    clsVellCustomList(QWidget *ownerWidget, QDialog *parent);
    ~clsVellCustomList() override;

    bool setSelectionCheckMark(QString path);
    void addItem(QString key, QString label, bool isHeader, QString imageSource);
    bool updateItemLabel(QString key, QString label);
    void removeItem(QString key);
    void removeAllItems();
    void clearList() override;
    void selectIndex(int row);
    QString getItemKey(int row) const;
    void setItemEnabled(QString key, bool enabled);
    bool getItemEnabled(QString key) const;
    void placeSelectionOver(QRect anchor);
    bool assertScreenPlacement(QPoint &topLeft);
    void resetHoverAndKeyboardIndex();
    void handleKeyUp();
    void handleKeyDown();
    void handleSpaceKey();
    void handleEscapeKey();
    QString getKeyboardSelectedLabel();
    bool isKeyboardSelectedItemEnabled() const;
    void dumpRects();
    void overrideDialogAccessibility();

    int selectedIndex() const { return m_selectedIndex; }
    QString itemLabel(int row) const { return m_itemLabels.value(row); }
    bool isHeaderRow(int row) const { return m_headerFlags.value(row); }
    QString imageSource(int row) const { return m_imageSources.value(row); }
    QRect textRect(int row) const { return m_textRects.value(row); }
    QRect checkMarkRect(int row) const { return m_checkMarkRects.value(row); }
    std::optional<QRect> imageRect(int row) const { return m_imageRects.value(row); }

    // Shortens the focus-in announcement delay.
    void setFocusAnnouncementDelay(int ms) { m_focusAnnouncementDelayMs = ms; }
    // Where announcements go; the platform accessibility layer by default.
    void setScreenReaderOutput(std::shared_ptr<ScreenReaderOutput> output) { m_screenReader = std::move(output); }

signals:
    void on_itemSelected(int itemIndex);
    void on_tabPressed(bool isBacktab);
    void on_escPressed();

public slots:
    void resetItemRectList() override;
    void appendItemRect(QRect rowRect) override;
    void paintItem(int row, QPainter &painter) override;

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool isRow(int row) const { return row >= 0 && row < m_keys.size(); }
    bool rowEnabled(int row) const { return m_itemEnabled.value(row); }
    // Updates the accessible description for the keyboard row; posts the
    // accessibility events when a client is active, or always when told to.
    void announceKeyboardRow(bool postWithoutAsking);
    void moveKeyboardRow(bool up);
    void chooseRow(int row);

    int m_selectedIndex = -1;
    QSvgRenderer *m_checkMarkRenderer = nullptr;
    QStringList m_itemLabels;
    QList<QRect> m_textRects;
    QList<QRect> m_checkMarkRects;
    QList<std::optional<QRect>> m_imageRects;
    QStringList m_imageSources;
    QList<bool> m_headerFlags;
    QList<bool> m_itemEnabled;
    QColor m_disabledTextColor;
    int m_focusAnnouncementDelayMs = FOCUS_ANNOUNCEMENT_DELAY_MS;
    std::shared_ptr<ScreenReaderOutput> m_screenReader = defaultScreenReaderOutput();
};
