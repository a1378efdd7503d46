/*
 * Passes the parent on to QTableView and adds no behaviour.
 */
#include "ui/participants/clsParticipantsTableView.h"

#include <QWidget>

clsParticipantsTableView::clsParticipantsTableView(QWidget *parent)
    : QTableView(parent)
{
}
