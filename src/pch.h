#pragma once
// Precompiled header: the heavy, stable Qt headers most sources include.
#include <QtCore>
#include <QtGui>
#include <QtWidgets>
#include <QtNetwork>
