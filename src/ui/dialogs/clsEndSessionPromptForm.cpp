/*
 * Builds a prompt from its Layout: window properties first, then the labels and buttons at their
 * given rectangles, then the translated texts and finally the slot connections.
 */
#include "ui/dialogs/clsEndSessionPromptForm.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QString>

#include "ui/dialogs/clsPromptFrame.h"

void clsEndSessionPromptForm::setupUi(QDialog *dialog, const Layout &layout, const QString &detailsArg)
{
    // A name the dialog already carries is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(layout.context));
    if (layout.applicationModal)
        dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(layout.size);
    dialog->setMinimumSize(layout.size);
    dialog->setMaximumSize(layout.size);

    lblHeading = clsPromptFrame::createWrappedLabel(dialog, "lblHeading", layout.heading);
    lblDetails = clsPromptFrame::createWrappedLabel(dialog, "lblDetails", layout.details);
    btnEndWithExit = clsPromptFrame::createButton(dialog, "btnEndWithExit", layout.endWithExit);
    btnNo = clsPromptFrame::createButton(dialog, "btnNo", layout.no);
    btnYes = clsPromptFrame::createButton(dialog, "btnYes", layout.yes);

    // Texts are looked up under the prompt's own class name, so the same source text can be
    // translated differently for each prompt.
    const auto tr = [&layout](const char *text) { return QCoreApplication::translate(layout.context, text); };
    dialog->setWindowTitle(tr(layout.windowTitle));
    lblHeading->setText(tr(layout.headingText));
    QString details = tr(layout.detailsText);
    // Calling arg() on a text without a marker makes Qt log a warning, so an empty argument skips
    // it; a %1 in the text would then stay visible.
    if (!detailsArg.isEmpty())
        details = details.arg(detailsArg);
    lblDetails->setText(details);
    btnEndWithExit->setText(tr(layout.endWithExitText));
    btnNo->setToolTip(tr(layout.noToolTip));
    btnNo->setText(tr(layout.noText));
    btnYes->setToolTip(tr(layout.yesToolTip));
    btnYes->setText(tr(layout.yesText));

    btnYes->setDefault(true);
    // Connects by object name, so the buttons must exist and be named by now: on_btnYes_clicked is
    // found through the child called btnYes.
    QMetaObject::connectSlotsByName(dialog);
}
