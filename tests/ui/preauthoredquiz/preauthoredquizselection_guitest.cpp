// The pre-authored quiz selection screen, hosted like the dialog hosts it but
// with a recording host: the choice and the right-hand button, the reset
// before each showing, the layout heights, keyboard scrolling and the focus
// indicator.

#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/TableModel.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"

#include <QGuiApplication>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordingQuizControl : public QObject
{
    Q_OBJECT

public:
    Q_INVOKABLE void handleCancelClicked() { calls << QStringLiteral("cancel"); }
    Q_INVOKABLE void handleNextClicked() { calls << QStringLiteral("next"); }
    Q_INVOKABLE void handleStartQuizClicked(int quizNum) { calls << QStringLiteral("start %1").arg(quizNum); }
    Q_INVOKABLE bool getWasLastInteractionKeyboard() { return keyboard; }
    Q_INVOKABLE bool getGlobalAccessibility() { return false; }

    QStringList calls;
    bool keyboard = false;

signals:
    void setQuickStartQuizDefault();
    void globalAccessibilityChanged();
};

bool selectionScreenIsShort()
{
    int lowest = 0;
    const auto screens = QGuiApplication::screens();
    for (int i = 0; i < screens.size(); ++i) {
        const int height = screens.at(i)->geometry().height();
        if (i == 0 || height < lowest)
            lowest = height;
    }
    return lowest < 772;
}

class SelectionScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // No GL offscreen: the software scene graph renders, polishes and synchronises.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        widget = std::make_unique<QQuickWidget>();
        QQmlContext *context = widget->rootContext();
        context->setContextProperty(QStringLiteral("mainWindow"), widget->quickWindow());
        context->setContextProperty(QStringLiteral("quizControl"), &control);
        context->setContextProperty(QStringLiteral("tableModel"), &model);
        widget->setSource(QUrl(PreAuthoredQuizDialog::QML_SOURCE));
        widget->setResizeMode(QQuickWidget::SizeViewToRootObject);
        ASSERT_EQ(widget->status(), QQuickWidget::Ready) << widget->errors().size();
        root = widget->rootObject();
        widget->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(widget.get()));
    }

    // Fills the model with `count` quizzes and resets the screen, as the
    // dialog does before it shows the list.
    void showQuizzes(int count)
    {
        QList<QStringList> rows;
        for (int i = 0; i < count; ++i)
            rows.append({QString::number(i + 1), QStringLiteral("Quiz %1").arg(i), QStringLiteral("3 Questions"),
                         QStringLiteral("6.00")});
        model.setQuizzes(rows);
        emit control.setQuickStartQuizDefault();
        QCoreApplication::processEvents();
    }

    QQuickItem *item(const char *name) const { return root->findChild<QQuickItem *>(QString::fromLatin1(name)); }

    // Items of the visual tree with the object name; table cells are not
    // QObject children of the screen.
    static void collectItems(QQuickItem *from, const QString &name, QList<QQuickItem *> &found)
    {
        for (QQuickItem *child : from->childItems()) {
            if (child->objectName() == name)
                found.append(child);
            collectItems(child, name, found);
        }
    }

    // The row's radio button among the table's live cells; null while the row is not built.
    QQuickItem *rowRadio(int row) const
    {
        QList<QQuickItem *> radios;
        collectItems(root, QStringLiteral("startQuizRadio"), radios);
        for (QQuickItem *radio : radios) {
            QQuickItem *cell = radio->parentItem();
            if (cell && cell->property("column").toInt() == 0 && cell->property("row").toInt() == row)
                return radio;
        }
        return nullptr;
    }

    // The row's cell is built and placed inside the table's visible area.
    bool rowInView(int row) const
    {
        QQuickItem *radio = rowRadio(row);
        QQuickItem *table = item("quizTable");
        if (!radio || !table)
            return false;
        const QPointF top = radio->mapToItem(table, QPointF(0, 0));
        return top.y() >= 0 && top.y() + radio->height() <= table->height();
    }

    void click(QQuickItem *target)
    {
        ASSERT_NE(target, nullptr);
        const QPointF centre = target->mapToScene(QPointF(target->width() / 2, target->height() / 2));
        QTest::mouseClick(widget.get(), Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        QCoreApplication::processEvents();
    }

    QString caption() const { return item("nextText")->property("text").toString(); }

    QList<int> checkedRows() const
    {
        QList<int> rows;
        for (int row = 0; row < model.rowCount(); ++row) {
            if (model.data(model.index(row, 0), TableModel::IsCheckedRole).toBool())
                rows.append(row);
        }
        return rows;
    }

    RecordingQuizControl control;
    TableModel model;
    std::unique_ptr<QQuickWidget> widget;
    QQuickItem *root = nullptr;
};

} // namespace

TEST_F(SelectionScreen, RowChoiceStartsThatQuizAndTheQuickStartChoiceLeadsToNext)
{
    showQuizzes(6);
    QQuickItem *table = item("quizTable");
    ASSERT_NE(table, nullptr);
    EXPECT_TRUE(item("createQuizRadio")->property("checked").toBool());
    EXPECT_EQ(caption(), QStringLiteral("Next"));
    EXPECT_TRUE(checkedRows().isEmpty());

    table->setProperty("contentY", 3 * 69);
    ASSERT_TRUE(waitUntil([&] { return rowInView(3); }));
    click(rowRadio(3));
    EXPECT_EQ(caption(), QStringLiteral("Start Quiz"));
    EXPECT_EQ(checkedRows(), QList<int>{3});
    EXPECT_FALSE(item("createQuizRadio")->property("checked").toBool());
    click(item("nextButton"));
    EXPECT_EQ(control.calls, QStringList{"start 3"});

    click(item("createQuizRadio"));
    EXPECT_EQ(caption(), QStringLiteral("Next"));
    EXPECT_TRUE(checkedRows().isEmpty());
    EXPECT_EQ(root->property("selectedQuiz").toInt(), 3); // kept, but the caption decides
    click(item("nextButton"));
    click(item("cancelButton"));
    EXPECT_EQ(control.calls, (QStringList{"start 3", "next", "cancel"}));

    // The next showing starts over: quick-start chosen, table at its top.
    click(rowRadio(3) ? rowRadio(3) : rowRadio(4));
    showQuizzes(6);
    EXPECT_TRUE(item("createQuizRadio")->property("checked").toBool());
    EXPECT_EQ(caption(), QStringLiteral("Next"));
    EXPECT_EQ(table->property("contentY").toReal(), 0.0);
    EXPECT_TRUE(checkedRows().isEmpty());
}

TEST_F(SelectionScreen, HeightsFollowTheLowestScreen)
{
    const bool isShort = selectionScreenIsShort();
    EXPECT_EQ(root->property("isShorterHeight").toBool(), isShort);
    EXPECT_EQ(root->width(), 540);
    EXPECT_EQ(root->height(), isShort ? 540 : 725);
    EXPECT_EQ(item("quizTable")->height(), isShort ? 120 : 280);

    // The dialog takes the screen's size as its own.
    TestToolbar toolbar;
    PreAuthoredQuizDialog dialog(&toolbar);
    EXPECT_EQ(dialog.size(), QSize(540, isShort ? 540 : 725));
}

// The quick start's description is drawn inside its box: on the screen's
// pixels, nothing dark lies right of the box's border in the box's rows.
TEST_F(SelectionScreen, TheQuickStartDescriptionStaysInsideItsBox)
{
    showQuizzes(2);
    QQuickItem *radio = item("createQuizRadio");
    ASSERT_NE(radio, nullptr);
    // The radio's row, the box's column, the box.
    QQuickItem *box = radio->parentItem() ? radio->parentItem()->parentItem() : nullptr;
    box = box ? box->parentItem() : nullptr;
    ASSERT_NE(box, nullptr);
    const QRect boxRect = box->mapRectToScene(QRectF(0, 0, box->width(), box->height())).toAlignedRect();
    const QImage screen = widget->grabFramebuffer();
    const qreal scale = screen.width() / qreal(widget->width());
    int ink = 0;
    int inkInside = 0;
    for (int y = boxRect.top() + 2; y < boxRect.bottom() - 1; ++y) {
        for (int x = boxRect.left() + 2; x < int(root->width()); ++x) {
            if (x >= boxRect.right() - 1 && x <= boxRect.right() + 1)
                continue; // its border
            const bool dark = screen.pixelColor(int(x * scale), int(y * scale)).lightness() < 160;
            if (dark && x > boxRect.right())
                ++ink;
            else if (dark)
                ++inkInside;
        }
    }
    EXPECT_GT(inkInside, 200) << "no description drawn";
    EXPECT_EQ(ink, 0) << "text runs past the box's right border at x " << boxRect.right();
}

TEST_F(SelectionScreen, KeyboardFocusScrollsTheTableAndShowsTheIndicator)
{
    showQuizzes(6);
    widget->activateWindow();
    QQuickItem *table = item("quizTable");
    QQuickItem *indicator = item("focusIndicator");
    ASSERT_NE(indicator, nullptr);
    const qreal step = 69 * (root->property("isShorterHeight").toBool() ? 1.0 : 1.5);
    // The last row fully inside the table area, then the first one below it.
    const int firstHidden = static_cast<int>(table->height()) / 69;

    // By pointer: no scroll, no indicator.
    control.keyboard = false;
    ASSERT_TRUE(waitUntil([&] { return rowRadio(firstHidden) != nullptr; }));
    QMetaObject::invokeMethod(rowRadio(firstHidden), "forceActiveFocus");
    ASSERT_TRUE(rowRadio(firstHidden)->hasActiveFocus());
    QCoreApplication::processEvents();
    EXPECT_EQ(table->property("contentY").toReal(), 0.0);
    widget->quickWindow()->update();
    QTest::qWait(50);
    EXPECT_FALSE(indicator->isVisible());

    // By keyboard: the table scrolls by the layout's step.
    control.keyboard = true;
    QMetaObject::invokeMethod(item("cancelButton"), "forceActiveFocus");
    QMetaObject::invokeMethod(rowRadio(firstHidden), "forceActiveFocus");
    EXPECT_EQ(table->property("contentY").toReal(), step);

    // The indicator around a button: 8 wider and 45 high.
    QQuickItem *cancel = item("cancelButton");
    QMetaObject::invokeMethod(cancel, "forceActiveFocus");
    widget->quickWindow()->update();
    ASSERT_TRUE(waitUntil([&] { return indicator->isVisible() && indicator->width() == cancel->width() + 8; }));
    EXPECT_EQ(indicator->height(), 45);
}

#include "preauthoredquizselection_guitest.moc"
