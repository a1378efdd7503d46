#pragma once
// The quiz list model of the quiz list preview: the sample rows of
// TableModel, with every read traced as well.

#include "ui/quiz/TableModel.h"

class TestTableModel : public TableModel
{
    Q_OBJECT

public:
    explicit TestTableModel(QObject *parent = nullptr);
};
