#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QMap>
#include <QPainterPath>
#include <QPair>
#include <QPen>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "ui/customcontrols/clsVellCustomList.h"
#include "ui/customcontrols/clsVellCustomListItem.h"

class IMainToolbarWindow;
class clsVellTheme;

// The owner-drawn drop-down selector: paints its current item's label in a
// rounded frame with a chevron and owns its popup list, which it fills,
// places over itself and shows on a click or on Space, Return or Enter.
// Items are addressed by key (exact, case-sensitive comparison).
class clsVellCustomCombo : public QWidget
{
    Q_OBJECT

public:
    clsVellCustomCombo(IMainToolbarWindow *toolbar = nullptr, bool parentIsToolbar = true, QWidget *parent = nullptr);
    ~clsVellCustomCombo() override;

    QPair<QString, clsVellCustomListItem> getCurrent() const;
    QString getCurrentKey() const;
    void setCategoryImage(int category, QString imagePath);
    void setBackgroundBrushEnabledColor();
    void setBackgroundBrushDisabledColor();
    void setListWidgetAccessibleName(const QString &name);
    void handleSpaceKey();
    void handleKeyUp();
    void handleKeyDown();
    void showHideListWidget(bool show, bool cancel);
    void applyThemeChange(clsVellTheme *theme);
    void updateFontSize();
    void updateRects();
    void updatePaths(QSize size);

    // Read access for the accessibility adapter and the owners.
    int currentIndex() const { return m_currentIndex; }
    const QStringList &itemKeys() const { return m_itemKeys; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QRect textRect() const { return m_textRect; }
    const QPainterPath &arrowPath() const { return m_arrowPath; }
    QFont comboFont() const { return m_font; }
    clsVellCustomList &listWidget() { return m_listWidget; }
    // Where the combo's and its popup's announcements go; the platform
    // accessibility layer by default.
    void setScreenReaderOutput(std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> output);

    QSize sizeHint() const override;

    // What sizeHint answers, widened to the longest label; owners set it
    // directly.
    QSize m_sizeHint;
    // The popup is open; read by the accessibility adapter.
    bool m_listShown = false;

public slots:
    void handleAddItem(QString itemValue, QString itemLabel = QString());
    void handleAddItem(QString itemValue, QString itemLabel, bool isHeader, int category,
                       QString imageSource = QString());
    bool handleSetCurrent(int itemIndex);
    void handleSetCurrent(QString itemKey);
    void handleSetNextAsCurrent();
    void handleSetPreviousAsCurrent();
    void handleComboSelection(int itemIndex);
    void handleRemoveItem(QString itemKey);
    void handleRemoveItem(int itemIndex);
    void cancelList();
    void handleListTabPressed(bool isBacktab);
    void handleListEscPressed();
    void handleThemeChange(clsVellTheme *newTheme);
    void show();

signals:
    void onSelectionChanged(QString questionTypeKey);
    void onComboSelectionChanged(QString questionTypeKey);

protected:
    bool event(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool isPosition(int index) const { return index >= 0 && index < m_itemKeys.size(); }
    void stepToNonHeader(bool forward);
    QRect anchorRect();
    void openList();
    void closeList(bool cancel);

    IMainToolbarWindow *m_mainToolbar = nullptr;
    bool m_parentIsToolbar = true;
    QWidget *m_parentWidget = nullptr;
    QStringList m_itemKeys;
    QMap<QString, clsVellCustomListItem> m_items;
    QMap<int, QString> m_categoryImages;
    // Width that shows every item's label whole, left of the chevron.
    int labelsWidth() const;
    // A combo already sized grows to a label added later.
    void growToLabels();
    int m_currentIndex = -1;
    QColor m_backgroundColor;
    QColor m_backgroundEnabledColor;
    QColor m_backgroundDisabledColor;
    QBrush m_backgroundBrush;
    QColor m_frameColor;
    QPen m_framePen;
    QColor m_arrowColor;
    QPen m_arrowPen;
    QPainterPath m_arrowPath;
    QColor m_textColor;
    QPen m_textPen;
    QFont m_font;
    QRect m_textRect;
    clsVellCustomList m_listWidget;
    std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> m_screenReader =
        clsVellCustomListBase::defaultScreenReaderOutput();
};
