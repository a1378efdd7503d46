#pragma once

#include <QTableView>

class QWidget;

// The participants window's table; the window sets it up.
class clsParticipantsTableView : public QTableView
{
    Q_OBJECT

public:
    explicit clsParticipantsTableView(QWidget *parent = nullptr);
};
