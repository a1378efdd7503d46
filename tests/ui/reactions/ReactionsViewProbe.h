#pragma once
// Reading and pacing the reactions view from tests.

#include <QQuickItem>
#include <QString>

// Quick entry and clearing animations; the tests check their order and
// outcome, never their length.
inline void shortenReactionsAnimations(QQuickItem *root)
{
    root->setProperty("entryRiseDuration", 20);
    root->setProperty("entryPictureHiddenDuration", 10);
    root->setProperty("entrySettleDuration", 10);
    root->setProperty("clearBounceUpAnimationDuration", 40);
    root->setProperty("clearBounceDownAnimationDuration", 40);
}

inline QQuickItem *reactionsViewItem(QQuickItem *root, const char *objectName)
{
    return root->findChild<QQuickItem *>(QString::fromLatin1(objectName));
}

// How many bubbles the view shows.
inline int reactionsShown(QQuickItem *root)
{
    return reactionsViewItem(root, "emojiRepeater")->property("currentReactionsCount").toInt();
}
