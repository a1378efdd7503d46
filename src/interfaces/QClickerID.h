#pragma once
// A clicker remote identifier as text.

#include <QString>

using QClickerID = QString;
