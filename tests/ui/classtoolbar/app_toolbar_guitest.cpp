// Buttons the class toolbar's feature flags leave out stay as image-less
// stand-ins, which must not try to read an image file.
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include "support/LogCapture.h"

#include <QPixmap>

#include <gtest/gtest.h>

TEST(AppToolbarStart, AButtonWithoutImagesReadsNoFileWhenBuiltOrPainted)
{
    LogCapture log(LogCapture::Warnings);
    clsMainToolbarSvgButton button(static_cast<IMainToolbarWindow *>(nullptr), QString(), QString(),
                                   QRect(0, 0, 48, 48), QRegion(0, 0, 48, 48), QString());
    button.resize(48, 48);
    button.grab();
    EXPECT_FALSE(log.anyContains(QStringLiteral("Cannot open file")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("No file name specified")));
}
