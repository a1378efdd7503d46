/*
 * Checks that SvgRendererShare hands out one parsed renderer per resource path while somebody
 * holds it, and a new one on each call for an ordinary file. Pointer comparison shows sharing,
 * rendered images show content, and a QPointer shows when a renderer is really destroyed. The last
 * test goes through real buttons that use the same image.
 */
#include "SvgSwatches.h"
#include "support/DeferredDeletes.h"
#include "ui/customcontrols/SvgRendererShare.h"
#include "ui/customcontrols/clsSvgActionButton.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

const QString kCheck = QStringLiteral(":/resources/themes/common/images/correct-answer-check.svg");
const QString kStart = QStringLiteral(":/resources/themes/common/images/enabled/activity-start.svg");

QImage drawn(QSvgRenderer *renderer)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer->render(&painter, QRectF(image.rect()));
    return image;
}

QImage grabbed(clsSvgActionButton &button)
{
    // Both calls are needed for comparable grabs, since setRect() doesn't change the widget's
    // size.
    button.setRect(QRect(0, 0, 40, 30));
    button.resize(40, 30);
    return button.grab().toImage();
}

} // namespace

TEST(SvgRendererShare, AResourceImageIsParsedOnceWhileHeldAndAgainAfterItsLastHolderLetsGo)
{
    ASSERT_TRUE(QFile::exists(kCheck));
    // A QPointer watches without owning, so leaving the block drops the last shared reference.
    QPointer<QSvgRenderer> first;
    {
        const QSharedPointer<QSvgRenderer> a = SvgRendererShare::renderer(kCheck);
        const QSharedPointer<QSvgRenderer> b = SvgRendererShare::renderer(kCheck);
        ASSERT_TRUE(a->isValid());
        EXPECT_EQ(a, b);
        EXPECT_NE(SvgRendererShare::renderer(kStart), a) << "each path has its own";
        QSvgRenderer own(kCheck);
        EXPECT_EQ(drawn(a.data()), drawn(&own));
        first = a.data();
    }
    ASSERT_FALSE(first.isNull()) << "released by deferred deletion, a paint may still use it";
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(SvgRendererShare::renderer(kCheck)->isValid());
}

TEST(SvgRendererShare, AnImageFromAFileIsReadAnewEachTime)
{
    SvgSwatches swatches;
    const QString path = swatches.solid(QStringLiteral("swatch"), Qt::red);
    const QSharedPointer<QSvgRenderer> before = SvgRendererShare::renderer(path);
    // The same name overwrites the same path. `before` was parsed while the file was red and must
    // stay red.
    EXPECT_EQ(swatches.solid(QStringLiteral("swatch"), Qt::blue), path);
    const QSharedPointer<QSvgRenderer> after = SvgRendererShare::renderer(path);
    EXPECT_NE(before, after);
    EXPECT_EQ(drawn(before.data()).pixelColor(12, 12), QColor(Qt::red));
    EXPECT_EQ(drawn(after.data()).pixelColor(12, 12), QColor(Qt::blue));
    EXPECT_FALSE(SvgRendererShare::shares(path));
    EXPECT_TRUE(SvgRendererShare::shares(QStringLiteral("qrc:/resources/x.svg")));
}

TEST(SvgRendererShare, AButtonKeepsDrawingAnImageAnotherButtonHasLetGoOf)
{
    clsSvgActionButton kept(nullptr, kCheck);
    auto *other = new clsSvgActionButton(nullptr, kCheck);
    // Changing the source and then deleting the button gives up the image in both ways; the flush
    // carries out pending deletions before `kept` draws.
    other->setSource(kStart);
    delete other;
    flushDeferredDeletes();
    clsSvgActionButton fresh(nullptr, kCheck);
    clsSvgActionButton start(nullptr, kStart);
    const QImage image = grabbed(kept);
    EXPECT_EQ(image, grabbed(fresh));
    EXPECT_NE(image, grabbed(start)) << "the images differ";
}
