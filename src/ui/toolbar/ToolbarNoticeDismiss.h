#pragma once
// A notice the toolbar holds while it is up: the pointer is cleared before the
// dialog goes, so nothing reaches it while its deletion waits.

#include <QDialog>
#include <QPointer>

inline void toolbarDismissNotice(QPointer<QDialog> &notice)
{
    if (!notice)
        return;
    QDialog *dialog = notice.data();
    notice.clear();
    dialog->hide();
    dialog->deleteLater();
}
