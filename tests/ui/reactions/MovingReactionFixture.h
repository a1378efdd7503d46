#pragma once
// The reactions window under test, with a recording toolbar behind the main
// window, and its view's parts read.

#include "ui/reactions/MovingReactionDialog.h"

#include "api/clsVellClassInfo.h"
#include "config/clsSettings.h"
#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"
#include "ReactionsViewProbe.h"
#include "ui/reactions/StudentReactionsProcessor.h"
#include "ui/toolbar/IMainToolbarWindow.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScreen>
#include <QUuid>

#include <memory>

class MovingReactionTest : public ::testing::Test
{
protected:
    // quickAnimations: the view's animations shortened (for tests of their
    // order and outcome) or at their own length (for tests that watch them).
    explicit MovingReactionTest(bool quickAnimations = true)
        : m_quickAnimations(quickAnimations)
    {
    }

    void SetUp() override
    {
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &toolbar;
        clsVellClassInfo::resetPausedReactionsState();
        StudentReactionsProcessor::instance()->clearReactions();

        dialog = std::make_unique<MovingReactionDialog>(&settings);
        ASSERT_EQ(dialog->quickWidget()->status(), QQuickWidget::Ready);
        root = dialog->quickWidget()->rootObject();
        ASSERT_NE(root, nullptr);
        if (m_quickAnimations)
            shortenReactionsAnimations(root);
        repeater = item("emojiRepeater");
        ASSERT_NE(repeater, nullptr);
        // A new random id per test gives each its own settings key, so a place saved by an earlier
        // test or run is not restored here.
        userId = QUuid::createUuid().toString(QUuid::WithoutBraces);
        dialog->onSetUserId(userId);
        // Building the dialog and setting the user may already have called the toolbar; the tests
        // compare exact call lists.
        toolbar.clearCalls();
    }

    void TearDown() override
    {
        // The dialog goes first, while the singletons it may use are still set.
        dialog.reset();
        StudentReactionsProcessor::instance()->clearReactions();
        clsVellClassInfo::resetPausedReactionsState();
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
    }

    QQuickItem *item(const char *name) const { return reactionsViewItem(root, name); }
    // Repeater's itemAt gives null for an index it has no item for, and code() and count() use the
    // result unchecked, so ask them only about existing slots.
    QQuickItem *slot(int i) const
    {
        QQuickItem *result = nullptr;
        QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem *, result), Q_ARG(int, i));
        return result;
    }
    int shown() const { return reactionsShown(root); }
    // Both conditions are needed, as a code can stay queued while nothing moves. With more codes
    // than slots the queue does not empty and this stays false.
    bool settled() const
    {
        return !repeater->property("isAnimating").toBool() && repeater->property("animationQueue").toList().isEmpty();
    }
    QString code(int i) const { return slot(i)->property("unicodeText").toString(); }
    QString count(int i) const { return slot(i)->property("countText").toString(); }
    QRect available() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    QString positionKey() const { return clsSettings::UI_REACTIONS_ANCHOR_POSITION + userId; }

    // Takes a global point and works out the local one from the dialog's place at that moment, so
    // a drag can be given in screen coordinates while the window moves.
    void sendMouse(QEvent::Type type, QPoint global, Qt::MouseButton button, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(dialog->mapFromGlobal(global)), QPointF(global), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(dialog.get(), &event);
    }

    TestToolbar toolbar;
    FakeMainWindow mainWindow;
    clsSettings settings;
    std::unique_ptr<MovingReactionDialog> dialog;
    QQuickItem *root = nullptr;
    QQuickItem *repeater = nullptr;
    QString userId;

private:
    bool m_quickAnimations;
};
