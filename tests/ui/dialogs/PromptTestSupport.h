#pragma once
// Lookups and checks shared by the prompt tests.

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QString>

#include <gtest/gtest.h>

#include "platforms/PMNotifier.h"
#include "support/NonActivatingPanel.h"

inline QPushButton *promptButton(QWidget &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

inline QLabel *promptLabel(QWidget &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QString::fromLatin1(name));
}

// Fixed size, window type and the flags and level a prompt must have; a
// prompt at a popup level stays on top whatever flags it gave itself.
inline void expectPromptWindow(QDialog &dialog, QSize size, Qt::WindowFlags requiredFlags, bool staysOnTop,
                               bool translucent, bool keyOnlyIfNeeded)
{
    EXPECT_EQ(dialog.size(), size);
    EXPECT_EQ(dialog.minimumSize(), size);
    EXPECT_EQ(dialog.maximumSize(), size);
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_EQ(flags & requiredFlags, requiredFlags);
    EXPECT_EQ(bool(flags & Qt::WindowStaysOnTopHint), staysOnTop);
    EXPECT_EQ(dialog.testAttribute(Qt::WA_TranslucentBackground), translucent);
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(dialog.winId()), PMNotifier::POPUP_BASE_LEVEL + 2);
    if (keyOnlyIfNeeded)
        expectNonActivatingPanel(&dialog);
    else
        EXPECT_FALSE(PMNotifier::getInstance()->becomesKeyOnlyIfNeeded(dialog.winId()));
}

// The rounded outline leaves the window's corner pixels transparent while
// its inside is painted opaque.
inline void expectTransparentCorners(QWidget &dialog)
{
    QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    dialog.render(&image);
    const int w = image.width() - 1;
    const int h = image.height() - 1;
    for (const QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
        EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(qAlpha(image.pixel(10, h / 2)), 255);
}
