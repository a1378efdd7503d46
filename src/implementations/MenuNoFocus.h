#pragma once

#include <QMenu>

// The menu class of the action table's menus.
class MenuNoFocus : public QMenu
{
    Q_OBJECT

public:
    explicit MenuNoFocus(QWidget *parent = nullptr);

protected:
    void showEvent(QShowEvent *event) override;
};
