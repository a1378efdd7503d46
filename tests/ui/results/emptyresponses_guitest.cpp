/*
 * Builds the empty-responses view and the SVG button toolbar and checks texts, styles, layout and
 * ownership of child widgets. The view's labels and inner layout are looked up by object name, so
 * those names are part of what the tests hold fixed.
 */
#include "ui/customcontrols/clsVellEmptyResponsesView.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TEST(EmptyResponsesView, ShowsBothTextsAsStoredWithoutWrapping)
{
    clsVellEmptyResponsesView view(nullptr);
    auto *header = view.findChild<QLabel *>("header");
    auto *description = view.findChild<QLabel *>("description");
    ASSERT_TRUE(header && description);

    EXPECT_EQ(header->text(), QString::fromUtf8("There aren\u2019t any responses yet."));
    // With word wrap off, the two line breaks in the text alone make its three lines. The spaces
    // next to them belong to the stored text and are compared too.
    EXPECT_EQ(description->text(),
              "We'll grade this question based on the answer you enter in\n the answer key. You can also select "
              "student responses to \nmark them correct.");
    EXPECT_FALSE(description->wordWrap());
    EXPECT_EQ(header->alignment(), Qt::AlignCenter);
    EXPECT_EQ(description->alignment(), Qt::AlignCenter);
    // Only this run of declarations is compared, including its order and spacing; the style sheet
    // may hold more around it.
    EXPECT_TRUE(header->styleSheet().contains("font-family: 'Montserrat';font-weight: 600;font-size: 20px;"));
    EXPECT_TRUE(description->styleSheet().contains("font-family: 'Open Sans';font-weight: 400;font-size: 14px;"));

    EXPECT_EQ(view.objectName(), "clsVellEmptyResponsesView");
    EXPECT_EQ(view.windowTitle(), "Form");
    EXPECT_EQ(view.size(), QSize(430, 320));
    EXPECT_EQ(view.locale(), QLocale(QLocale::English, QLocale::UnitedStates));
}

TEST(EmptyResponsesView, LaysTheLabelsOutBetweenFixedSpacers)
{
    clsVellEmptyResponsesView view(nullptr);
    auto *inner = view.findChild<QVBoxLayout *>("verticalLayout_2");
    ASSERT_NE(inner, nullptr);
    ASSERT_EQ(inner->count(), 5);
    EXPECT_EQ(inner->contentsMargins().left(), 0);
    EXPECT_EQ(inner->contentsMargins().right(), 0);

    struct Item
    {
        const char *label; // null for a spacer
        QSize spacer;
        QSizePolicy::Policy vertical;
    };
    // Expected order from top to bottom. Label entries leave the spacer size empty because it is
    // not checked for them.
    const Item items[] = {
        {nullptr, {25, 20}, QSizePolicy::Fixed},   {"header", {}, QSizePolicy::Fixed},
        {nullptr, {15, 15}, QSizePolicy::Fixed},   {"description", {}, QSizePolicy::Fixed},
        {nullptr, {15, 40}, QSizePolicy::Minimum},
    };
    for (int i = 0; i < inner->count(); ++i) {
        QLayoutItem *item = inner->itemAt(i);
        // A layout item gives null from widget() when it is a spacer and from spacerItem() when it
        // holds a widget, so each branch asserts its pointer before using it.
        if (items[i].label) {
            ASSERT_NE(item->widget(), nullptr) << i;
            EXPECT_EQ(item->widget()->objectName(), items[i].label);
            EXPECT_EQ(item->widget()->sizePolicy().verticalPolicy(), items[i].vertical);
        } else {
            ASSERT_NE(item->spacerItem(), nullptr) << i;
            EXPECT_EQ(item->spacerItem()->sizeHint(), items[i].spacer) << i;
            EXPECT_EQ(item->spacerItem()->sizePolicy().verticalPolicy(), items[i].vertical) << i;
        }
    }
    auto *header = view.findChild<QLabel *>("header");
    auto *description = view.findChild<QLabel *>("description");
    EXPECT_EQ(header->minimumHeight(), 30);
    EXPECT_EQ(header->maximumHeight(), 30);
    EXPECT_EQ(description->minimumHeight(), 60);
    EXPECT_EQ(description->maximumHeight(), 90);

    // At its size the whole description shows on three lines.
    view.show();
    // The height is read after show(), once the layout has been applied.
    EXPECT_GE(description->height(), description->fontMetrics().lineSpacing() * 3);
}

TEST(SvgButtonToolbar, OwnsTheButtonsPlacedInIt)
{
    QWidget window;
    auto *toolbar = new clsVellSvgButtonToolbar(&window);
    // QPointer turns null by itself when its object is destroyed, so it can be asked after the
    // toolbar is gone whether the button went with it.
    QPointer<QAbstractButton> button = new QPushButton(toolbar);
    EXPECT_EQ(toolbar->findChildren<QAbstractButton *>(), QList<QAbstractButton *>({button.data()}));
    // Deleting a child by hand also removes it from its parent, so the window does not delete the
    // toolbar a second time.
    delete toolbar;
    EXPECT_TRUE(button.isNull());
}

} // namespace
