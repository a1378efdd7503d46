#pragma once
// Screen-reader view of the SVG-drawn buttons. A button that sits inside an
// answer bar names the bar chart as its parent, since the bars report no
// children of their own.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include <memory>

#include "ui/customcontrols/clsVellCustomListBase.h"

class QAbstractButton;
class QObject;
class QWidget;

class SvgButtonAccessible : public QAccessibleWidget
{
public:
    explicit SvgButtonAccessible(QWidget *widget);

    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QAccessibleInterface *parent() const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    QAbstractButton *button() const;
    QString getButtonDescription() const;
    // Makes the screen reader read the button again (after its focus frame
    // moved onto it or its texts changed).
    void notifyAccessibilityUpdate();

    // Where notifyAccessibilityUpdate posts, for every button; the platform
    // accessibility layer by default.
    static void setScreenReaderOutput(std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> output);

private:
    static std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> &screenReaderOutput();
};
