#pragma once

#include <QPixmap>
#include <QString>
#include <QtGlobal>

// One listed application window, copied by value into the chooser and the
// toolbars. The reserved fields are never filled; copies carry them empty.
struct AppWindowInfo
{
    QString applicationName;
    QString reservedText1;
    QString reservedText2;
    qint32 reservedNumber = 0;
    QString reservedText3;
    QString reservedText4;
    quint32 windowId = 0;
    QString reservedText5;
    QString reservedText6;
    // The window's picture taken when the list was built.
    QPixmap image;
};
