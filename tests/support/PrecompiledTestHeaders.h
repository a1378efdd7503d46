#pragma once
// Library headers nearly every test program parses, precompiled once for all
// of them in the clang build (QX_TEST_PRECOMPILED_HEADER): parsing them was
// about half of each test program's compile. Only headers from outside the
// project belong here, so an edit of ours never rebuilds every test.
#include <QtCore>
#include <QtGui>
#include <QtNetwork>
#include <QtTest>
#include <QtWebEngineCore>
#include <QtWebEngineWidgets>
#include <QtWidgets>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
