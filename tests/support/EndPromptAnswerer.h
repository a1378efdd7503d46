#pragma once
// Answers the end-of-session prompt ("End Class?", "End Event?") once it is
// on screen, by a click on the button with the given text, and keeps what
// the prompt showed; and a window manager's close of a toolbar's window,
// which reaches the window as the platform delivers a WM_DELETE_WINDOW.

#include "support/EventCounter.h"
#include "support/TestWait.h"
#include "ui/dialogs/clsEndSessionPrompt.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>

class EndPromptAnswerer
{
public:
    explicit EndPromptAnswerer(const QString &buttonText)
        : m_buttonText(buttonText)
    {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { answerIfShown(); });
        m_poll.start();
    }

    // The labels' texts of the prompt that was answered; empty when none showed.
    QStringList shownTexts() const { return m_shownTexts; }
    bool answered() const { return m_answered; }

private:
    void answerIfShown()
    {
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *prompt = qobject_cast<clsEndSessionPrompt *>(window);
            if (!prompt || !prompt->isVisible())
                continue;
            m_poll.stop();
            for (const QLabel *label : prompt->findChildren<QLabel *>())
                m_shownTexts << label->text();
            for (QPushButton *button : prompt->findChildren<QPushButton *>()) {
                if (button->text() == m_buttonText) {
                    m_answered = true;
                    button->click();
                    return;
                }
            }
            prompt->reject(); // no such button: never leave a modal prompt up
            return;
        }
    }

    QString m_buttonText;
    QTimer m_poll;
    QStringList m_shownTexts;
    bool m_answered = false;
};

// The close a window manager asks for: a close event to the native window,
// as the platform delivers WM_DELETE_WINDOW. True when the window accepted it.
inline bool closeAsWindowManager(QWidget *window)
{
    QWindow *handle = window->windowHandle();
    if (!handle)
        return false;
    QCloseEvent event;
    QCoreApplication::sendEvent(handle, &event);
    return event.isAccepted();
}

// A window manager's close of a toolbar shown for its class: the prompt
// headed `heading` comes up, Do Not End keeps the toolbar and the class, and
// a second close answered with `endButton` ends the class (`ended`) and
// closes the toolbar.
inline void expectCloseAsksBeforeItEnds(QWidget *toolbar, const QString &heading, const QString &endButton,
                                        const std::function<bool()> &ended)
{
    {
        EndPromptAnswerer answerer(QStringLiteral("Do Not End"));
        EXPECT_FALSE(closeAsWindowManager(toolbar));
        EXPECT_TRUE(answerer.shownTexts().contains(heading)) << "no prompt headed " << heading.toStdString();
        EXPECT_TRUE(answerer.answered());
    }
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_FALSE(ended());
    EventCounter shows(toolbar, QEvent::Show);
    {
        EndPromptAnswerer answerer(endButton);
        EXPECT_TRUE(closeAsWindowManager(toolbar));
        EXPECT_TRUE(answerer.answered()) << "no prompt at the second close";
    }
    EXPECT_TRUE(waitUntil(ended)) << "the class was not ended";
    EXPECT_TRUE(waitUntil([&] { return !toolbar->isVisible(); }));
    EXPECT_EQ(shows.count(), 0) << "the toolbar came back after the end was chosen";
}
