#pragma once
// What the empty answer and empty feedback views share: the form with its
// title, description and add button, and the separator under the
// description.

#include "ui/customcontrols/clsVellQuizPanelSupport.h"

#include <QWidget>

class QLabel;
class QPaintEvent;
class QPushButton;

class clsVellQuizEmptyView : public QWidget
{
    Q_OBJECT
public:
    clsVellQuizEmptyView(QWidget *parent, clsVellQuizPanelSupport::EmptyKind kind);

    QLabel *labelTitle = nullptr;
    QLabel *labelDescription = nullptr;

protected:
    void paintEvent(QPaintEvent *event) override;

    clsVellQuizPanelSupport::EmptyForm m_form;

private:
    int m_lineOverhang = 0;
};
