#pragma once

#include <QComboBox>

class ComboBoxNoFocus : public QComboBox
{
    Q_OBJECT

public:
    explicit ComboBoxNoFocus(QWidget *parent = nullptr);

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
};
