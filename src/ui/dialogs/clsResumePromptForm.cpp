/*
 * Creates the widgets of the resume prompts at fixed positions on a 516 by 266 dialog and formats
 * the start time they show. setupUi() is meant to run once per form object: it builds the named
 * children, fills in their texts, then connects the dialog's slots to them. The form object keeps
 * plain pointers to the widgets, and btnStartNew stays null when that button is not wanted, so
 * users of the form must check it.
 */
#include "ui/dialogs/clsResumePromptForm.h"
#include "ui/dialogs/clsPromptFrame.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QFont>
#include <QLabel>
#include <QLocale>
#include <QMetaObject>
#include <QPushButton>

namespace {

// A base font; the sizes in the style sheets that clsResumePrompt applies afterwards win over it.
QFont resumePromptFormFont()
{
    QFont font;
    font.setPointSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

QLabel *createResumePromptLabel(QDialog *dialog, const char *name, const QRect &geometry)
{
    auto *label = new QLabel(dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(geometry);
    label->setFont(resumePromptFormFont());
    label->setTextFormat(Qt::AutoText);
    label->setWordWrap(false);
    return label;
}

QPushButton *createResumePromptButton(QDialog *dialog, const char *name, const QRect &geometry)
{
    QPushButton *button = clsPromptFrame::createButton(dialog, name, geometry);
    button->setFont(resumePromptFormFont());
    button->setFocusPolicy(Qt::StrongFocus);
    button->setMouseTracking(false);
    button->setDefault(false);
    return button;
}

} // namespace

void clsResumePromptForm::setupUi(QDialog *dialog, const char *context, const char *explainText, bool withStartNew)
{
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QString::fromLatin1(context));
    dialog->resize(516, 266);
    dialog->setMinimumSize(516, 266);
    dialog->setMaximumSize(516, 266);

    lblPrompt = createResumePromptLabel(dialog, "lblPrompt", QRect(20, 22, 476, 22));
    // Qt's tab order follows creation: Resume, Start New, Cancel, although Cancel stands leftmost.
    // Resume ends at 417 + 79 = 496, which leaves a 20 pixel margin in the 516 wide dialog.
    btnResume = createResumePromptButton(dialog, "btnResume", QRect(417, 210, 79, 36));
    if (withStartNew)
        btnStartNew = createResumePromptButton(dialog, "btnStartNew", QRect(208, 210, 191, 36));
    btnCancel = createResumePromptButton(dialog, "btnCancel", QRect(20, 210, 79, 36));
    lblPrompt_explain = createResumePromptLabel(dialog, "lblPrompt_explain", QRect(20, 46, 476, 81));
    lblPrompt_time = createResumePromptLabel(dialog, "lblPrompt_time", QRect(20, 127, 476, 19));

    dialog->setWindowTitle(QCoreApplication::translate(context, "Dialog"));
    lblPrompt->setText(QCoreApplication::translate(context, "Resume session already running?"));
    btnResume->setText(QCoreApplication::translate(context, "&Resume"));
    if (btnStartNew)
        btnStartNew->setText(QCoreApplication::translate(context, "&Start New Class Session"));
    btnCancel->setText(QCoreApplication::translate(context, "&Cancel"));
    // The text is a run-time value, so its translation must be stored under the same context;
    // without one the source text is shown.
    lblPrompt_explain->setText(QCoreApplication::translate(context, explainText));
    lblPrompt_time->setText(QCoreApplication::translate(context, "Date Text"));

    // Must follow the creation of the children, as it matches slots such as on_btnResume_clicked
    // against the object names that exist now.
    QMetaObject::connectSlotsByName(dialog);
}

QString clsResumePromptForm::formatStartTime(const QDateTime &startTime)
{
    // English names whatever the system language: the rest of the prompt is English too.
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(startTime.toLocalTime(), QStringLiteral("h:mm AP dddd, MMMM d, yyyy"));
}
