#pragma once

#include <QString>

// One item of a custom combo, copied freely.
class clsVellCustomListItem
{
public:
    QString key;
    QString label;
    bool isHeader = false;
    QString imageSource;
    int category = -1;
};
