/*
 * Passes its own class name and verbose tracing to the base constructor.
 */
#include "ui/quiz/TestTableModel.h"

TestTableModel::TestTableModel(QObject *parent)
    : TableModel("TestTableModel", true, parent)
{
}
