#include "ui/roster/clsAttendanceEmptyView.h"

#include <QLabel>
#include <QLayoutItem>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

TEST(AttendanceEmptyView, FormHasCentredTextsWithFixedGapAndEqualStretch)
{
    QWidget parent;
    clsAttendanceEmptyView *view = new clsAttendanceEmptyView(&parent);
    EXPECT_EQ(view->parent(), &parent);
    EXPECT_EQ(view->objectName(), "clsAttendanceEmptyView");
    EXPECT_EQ(view->size(), QSize(410, 300));
    EXPECT_EQ(view->windowTitle(), "Form");

    QVBoxLayout *layout = view->formLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->objectName(), "verticalLayout");
    EXPECT_EQ(layout->spacing(), 0);
    ASSERT_EQ(layout->count(), 5);

    struct SpacerCase
    {
        int index;
        QSize size;
        QSizePolicy::Policy vertical;
    };
    for (const SpacerCase &c :
         {SpacerCase{0, {20, 40}, QSizePolicy::Expanding}, SpacerCase{2, {20, 20}, QSizePolicy::Fixed},
          SpacerCase{4, {20, 40}, QSizePolicy::Expanding}}) {
        QSpacerItem *spacer = layout->itemAt(c.index)->spacerItem();
        ASSERT_NE(spacer, nullptr) << c.index;
        EXPECT_EQ(spacer->sizeHint(), c.size) << c.index;
        EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum) << c.index;
        EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), c.vertical) << c.index;
    }

    EXPECT_EQ(layout->itemAt(1)->widget(), view->titleLabel());
    EXPECT_EQ(layout->itemAt(3)->widget(), view->descriptionLabel());
    EXPECT_EQ(view->titleLabel()->objectName(), "label");
    EXPECT_EQ(view->descriptionLabel()->objectName(), "label_2");
    EXPECT_EQ(view->titleLabel()->text(), "No students have joined\nthis course yet.");
    EXPECT_EQ(view->descriptionLabel()->text(),
              "Your course is available in Quorix Student, but no\none has joined yet. Let your students "
              "know that this\ncourse is ready to join.");
    EXPECT_EQ(view->titleLabel()->alignment(), Qt::AlignCenter);
    EXPECT_EQ(view->descriptionLabel()->alignment(), Qt::AlignCenter);

    // Laid out, the stretch above and below the texts is equal.
    view->show();
    view->resize(410, 500);
    layout->activate();
    const QRect above = layout->itemAt(0)->geometry();
    const QRect below = layout->itemAt(4)->geometry();
    EXPECT_EQ(above.height(), below.height());
    EXPECT_GT(above.height(), 40);
    EXPECT_EQ(layout->itemAt(2)->geometry().height(), 20);
}
