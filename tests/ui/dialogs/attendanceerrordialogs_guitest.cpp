#include "platforms/PMNotifier.h"
#include "ui/dialogs/BleAttendanceErrorDialog.h"
#include "ui/dialogs/LocationErrorDialog.h"

#include "support/NonActivatingPanel.h"

#include <gtest/gtest.h>

#include <QLayout>
#include <QPointer>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <ostream>

namespace {

// Collects the warnings the QML engine writes while a dialog loads and runs.
QStringList g_qmlWarnings;
QtMessageHandler g_previousHandler = nullptr;

void recordQmlWarnings(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    const QLatin1String category(context.category ? context.category : "");
    if (type != QtDebugMsg && type != QtInfoMsg
        && (category.startsWith(QLatin1String("qml")) || category.startsWith(QLatin1String("js"))
            || msg.contains(QLatin1String("qrc:/ui/")) || msg.contains(QLatin1String(".qml"))))
        g_qmlWarnings << msg;
    if (g_previousHandler)
        g_previousHandler(type, context, msg);
}

struct WarningCapture
{
    WarningCapture()
    {
        g_qmlWarnings.clear();
        g_previousHandler = qInstallMessageHandler(recordQmlWarnings);
    }
    ~WarningCapture() { qInstallMessageHandler(g_previousHandler); }
};

struct DialogRow
{
    const char *name;
    std::function<clsQmlErrorDialog *()> create;
    const char *contextProperty;
    const char *title;
};

const DialogRow rows[] = {
    {"LocationErrorDialog", [] { return new LocationErrorDialog; }, "locationError",
     "Failed to change location setting."},
    {"BleAttendanceErrorDialog", [] { return new BleAttendanceErrorDialog; }, "bleAttendanceError",
     "Failed to change Bluetooth setting."},
};

void PrintTo(const DialogRow &row, std::ostream *os)
{
    *os << row.name;
}

class AttendanceErrorDialogs : public ::testing::TestWithParam<DialogRow>
{};

QQuickItem *item(QQuickWidget *view, const char *objectName)
{
    return view->rootObject() ? view->rootObject()->findChild<QQuickItem *>(QString::fromLatin1(objectName)) : nullptr;
}

TEST_P(AttendanceErrorDialogs, ShowsTheMessageAndClosesOnceOnOk)
{
    const DialogRow &row = GetParam();
    WarningCapture warnings;
    std::unique_ptr<clsQmlErrorDialog> dialog(row.create());
    QQuickWidget *view = dialog->quickWidget();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->parentWidget(), dialog.get());
    ASSERT_EQ(view->status(), QQuickWidget::Ready) << view->errors().size();

    // Window set-up.
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(dialog->size(), QSize(520, 175));
    EXPECT_EQ(dialog->minimumSize(), QSize(520, 175));
    EXPECT_EQ(dialog->maximumSize(), QSize(520, 175));
    const Qt::WindowFlags flags = dialog->windowFlags();
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_TranslucentBackground));
    ASSERT_NE(dialog->layout(), nullptr);
    EXPECT_EQ(dialog->layout()->spacing(), 0);
    EXPECT_EQ(dialog->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(dialog->winId()), PMNotifier::POPUP_BASE_LEVEL);
    expectNonActivatingPanel(dialog.get());

    // The view reaches the dialog under its own name only.
    const QVariant exposed = view->rootContext()->contextProperty(QString::fromLatin1(row.contextProperty));
    EXPECT_EQ(exposed.value<QObject *>(), dialog.get());
    const char *otherName =
        QLatin1String(row.contextProperty) == QLatin1String("locationError") ? "bleAttendanceError" : "locationError";
    EXPECT_FALSE(view->rootContext()->contextProperty(QString::fromLatin1(otherName)).isValid());

    // Texts.
    QQuickItem *title = item(view, "txtTitle");
    QQuickItem *message = item(view, "txtMessage");
    QQuickItem *ok = item(view, "btnOk");
    ASSERT_TRUE(title && message && ok);
    EXPECT_EQ(title->property("text").toString(), QString::fromLatin1(row.title));
    EXPECT_EQ(message->property("text").toString(),
              QStringLiteral("This may be due to a lost network connection. Please try again once the\n"
                             "network connection is restored."));
    QQuickItem *label = ok->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), QStringLiteral("OK"));

    // OK with the mouse: one signal, then the dialog closes; the creator deletes it.
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    QSignalSpy okay(dialog.get(), &clsQmlErrorDialog::on_OkayClicked);
    bool visibleWhenSignalled = false;
    QObject::connect(dialog.get(), &clsQmlErrorDialog::on_OkayClicked, dialog.get(),
                     [&] { visibleWhenSignalled = dialog->isVisible(); });
    const QPoint centre = ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint();
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_TRUE(QTest::qWaitFor([&] { return okay.count() > 0; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(okay.count(), 1);
    EXPECT_TRUE(visibleWhenSignalled);
    EXPECT_FALSE(dialog->isVisible());

    EXPECT_TRUE(g_qmlWarnings.isEmpty()) << g_qmlWarnings.join(QLatin1Char('\n')).toStdString();
}

// The class session deletes the dialog through the event loop from its handler.
TEST_P(AttendanceErrorDialogs, SurvivesDeleteLaterFromTheOkHandler)
{
    QPointer<clsQmlErrorDialog> dialog(GetParam().create());
    QObject::connect(dialog.data(), &clsQmlErrorDialog::on_OkayClicked, dialog.data(), &QObject::deleteLater);
    dialog->show();
    dialog->handleOkayClicked();
    EXPECT_FALSE(dialog.isNull());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.isNull(); }, 10000));
}

// The class toolbar is hidden while the dialog shows and comes back only
// through on_OkayClicked: every way of dismissing the dialog must answer it,
// exactly once.
TEST_P(AttendanceErrorDialogs, EveryDismissalAnswersOnce)
{
    const struct
    {
        const char *how;
        std::function<void(clsQmlErrorDialog &)> dismiss;
    } ways[] = {
        {"Escape in the view", [](clsQmlErrorDialog &d) { QTest::keyClick(d.quickWidget(), Qt::Key_Escape); }},
        {"Escape on the dialog", [](clsQmlErrorDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close request", [](clsQmlErrorDialog &d) { d.close(); }},
        {"OK", [](clsQmlErrorDialog &d) { d.handleOkayClicked(); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        std::unique_ptr<clsQmlErrorDialog> dialog(GetParam().create());
        QSignalSpy okay(dialog.get(), &clsQmlErrorDialog::on_OkayClicked);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        way.dismiss(*dialog);
        QCoreApplication::processEvents();
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(okay.count(), 1);
    }
}

// A creator may delete the dialog outright when it is answered by Escape.
TEST_P(AttendanceErrorDialogs, SurvivesDeletionFromTheHandlerOnEscape)
{
    QPointer<clsQmlErrorDialog> dialog(GetParam().create());
    QObject::connect(dialog.data(), &clsQmlErrorDialog::on_OkayClicked, dialog.data(), [&] { delete dialog.data(); });
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    dialog->reject();
    EXPECT_TRUE(dialog.isNull());
}

INSTANTIATE_TEST_SUITE_P(Dialogs, AttendanceErrorDialogs, ::testing::ValuesIn(rows),
                         [](const ::testing::TestParamInfo<DialogRow> &info) { return std::string(info.param.name); });

} // namespace
