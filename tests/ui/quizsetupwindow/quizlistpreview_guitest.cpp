// The quiz list preview dialog: its screen over the sample rows, choosing
// rows, focus handling of the preview, and buttons that reach no host.

#include "support/TestPreAuthoredQuizDialog.h"
#include "ui/quiz/TestTableModel.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QtTest/QTest>

#include <memory>

namespace {

class QuizListPreview : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        dialog = std::make_unique<TestPreAuthoredQuizDialog>();
        ASSERT_EQ(dialog->quickWidget()->status(), QQuickWidget::Ready);
        root = dialog->quickWidget()->rootObject();
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        table = item("quizTable");
        ASSERT_NE(table, nullptr);
    }

    QQuickItem *item(const char *name) const { return root->findChild<QQuickItem *>(QString::fromLatin1(name)); }

    static void collectRadios(QQuickItem *from, QList<QQuickItem *> &found)
    {
        for (QQuickItem *child : from->childItems()) {
            if (child->objectName() == QLatin1String("startQuizRadio"))
                found.append(child);
            collectRadios(child, found);
        }
    }

    // Delegates the table let go of are only deleted later and still carry
    // their rows and places, so they go first.
    QQuickItem *rowRadio(int row) const
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QList<QQuickItem *> radios;
        collectRadios(root, radios);
        for (QQuickItem *radio : radios) {
            QQuickItem *cell = radio->parentItem();
            if (cell && cell->property("column").toInt() == 0 && cell->property("row").toInt() == row)
                return radio;
        }
        return nullptr;
    }

    // Scrolls the row to the table's top and waits until it is built there.
    QQuickItem *rowAtTop(int row)
    {
        table->setProperty("contentY", 69.0 * row);
        EXPECT_TRUE(waitUntil([&] {
            QQuickItem *radio = rowRadio(row);
            return radio && radio->mapToItem(table, QPointF(0, 0)).y() >= 0;
        }));
        return rowRadio(row);
    }

    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(dialog->quickWidget(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
    }

    QString caption() const { return item("nextText")->property("text").toString(); }

    QList<int> checkedRows() const
    {
        const TestTableModel *model = dialog->tableModel();
        QList<int> rows;
        for (int row = 0; row < model->rowCount(); ++row) {
            if (model->data(model->index(row, 0), TableModel::IsCheckedRole).toBool())
                rows.append(row);
        }
        return rows;
    }

    std::unique_ptr<TestPreAuthoredQuizDialog> dialog;
    QQuickItem *root = nullptr;
    QQuickItem *table = nullptr;
};

TEST_F(QuizListPreview, OpensAtTheShorterHeightsOverTheSampleRows)
{
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Quorix Duruv - Select Quiz"));
    EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(dialog->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(dialog->parentWidget(), nullptr);
    EXPECT_EQ(QSizeF(root->width(), root->height()), QSizeF(540, 540));
    EXPECT_EQ(table->height(), 120);
    EXPECT_EQ(dialog->tableModel()->rowCount(), 16);
    EXPECT_EQ(dialog->tableModel()->data(dialog->tableModel()->index(0, 1), TableModel::QuizNameRole).toString(),
              QStringLiteral("Quiz 1 - DNA & RNA"));
    EXPECT_TRUE(item("createQuizRadio")->property("checked").toBool());
    EXPECT_EQ(caption(), QStringLiteral("Next"));
    EXPECT_TRUE(checkedRows().isEmpty());
}

// The buttons reach no host: the dialog stays open and the choice as it was.
TEST_F(QuizListPreview, ChoosingRowsRunsBetweenScreenAndModelOnly)
{
    // A press into the table first resets it to the top (focus by any
    // means), so the row is checked the way a second press would.
    QQuickItem *radio = rowAtTop(4);
    ASSERT_NE(radio, nullptr);
    radio->setProperty("checked", true);
    EXPECT_EQ(caption(), QStringLiteral("Start Quiz"));
    EXPECT_EQ(root->property("selectedQuiz").toInt(), 4);
    EXPECT_EQ(checkedRows(), QList<int>{4});

    click(item("nextButton"));
    click(item("cancelButton"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(checkedRows(), QList<int>{4});
    EXPECT_EQ(caption(), QStringLiteral("Start Quiz"));

    click(item("createQuizRadio"));
    EXPECT_EQ(caption(), QStringLiteral("Next"));
    EXPECT_TRUE(checkedRows().isEmpty());
    click(item("nextButton"));
    EXPECT_TRUE(dialog->isVisible());
}

// Focus by any means: the table resets and shows the top; a row's button
// below the view scrolls one row, the last row's never does.
TEST_F(QuizListPreview, FocusResetsTheTableAndScrollsWithoutKeyboard)
{
    dialog->tableModel()->setRowChecked(2);
    QQuickItem *below = rowAtTop(5);
    ASSERT_NE(below, nullptr);
    QMetaObject::invokeMethod(table, "forceActiveFocus");
    ASSERT_TRUE(table->hasActiveFocus());
    EXPECT_EQ(table->property("contentY").toReal(), 0.0);
    EXPECT_TRUE(checkedRows().isEmpty());

    // Row 1 starts at 69 and ends past the 120-high view.
    // Wait for the rebuilt row to be laid out below the first.
    ASSERT_TRUE(waitUntil([&] { return rowRadio(1) && rowRadio(1)->mapToItem(table, QPointF(0, 0)).y() > 69; }));
    QMetaObject::invokeMethod(rowRadio(1), "forceActiveFocus");
    ASSERT_TRUE(rowRadio(1)->hasActiveFocus());
    // The view scrolls on the focus change's own turn of the event loop.
    EXPECT_TRUE(waitUntil([&] { return table->property("contentY").toReal() == 69.0; }))
        << table->property("contentY").toReal();

    // The last row placed so that it passes the view's bottom; the table
    // keeps its focus, so it is not reset.
    const qreal lastTop = 69.0 * 15 - 60;
    table->setProperty("contentY", lastTop);
    ASSERT_TRUE(waitUntil([&] { return rowRadio(15) && rowRadio(15)->mapToItem(table, QPointF(0, 0)).y() > 69; }));
    QMetaObject::invokeMethod(rowRadio(15), "forceActiveFocus");
    ASSERT_TRUE(rowRadio(15)->hasActiveFocus());
    EXPECT_EQ(table->property("contentY").toReal(), lastTop);

    // The focus indicator follows pointer input too.
    QQuickItem *indicator = item("focusIndicator");
    QMetaObject::invokeMethod(item("cancelButton"), "forceActiveFocus");
    dialog->quickWidget()->quickWindow()->update();
    EXPECT_TRUE(waitUntil([&] { return indicator->isVisible() && indicator->height() == 45; }));
}

} // namespace
