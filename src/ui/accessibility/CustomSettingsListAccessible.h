#pragma once
// Screen-reader view of the settings popup: a popup menu whose rows are menu
// items. The row interfaces are kept between queries, so the screen reader
// gets the same object for the same row.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QString>

class QObject;
class QWidget;
class SettingsMenuItemAccessible;
class clsVellCustomSettingsList;

class CustomSettingsListAccessible : public QAccessibleWidget
{
public:
    explicit CustomSettingsListAccessible(QWidget *widget);
    ~CustomSettingsListAccessible() override;

    static QAccessibleInterface *factory(const QString &className, QObject *object);

    QAccessibleInterface *focusChild() const override;
    QAccessibleInterface *parent() const override;
    QAccessibleInterface *child(int index) const override;
    int childCount() const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QString text(QAccessible::Text t) const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;

    clsVellCustomSettingsList *settingsList() const;
    QString getSettingsListDescription() const;
    // The keyboard row's label and value, as the screen reader says them.
    QString getCurrentItemAnnouncement() const;

private:
    void releaseChildCache();

    // One entry per row; null until the row is first asked for.
    mutable QList<SettingsMenuItemAccessible *> m_childCache;
};
