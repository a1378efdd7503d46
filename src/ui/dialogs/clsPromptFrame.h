#pragma once

#include <QString>

class QLabel;
class QObject;
class QPushButton;
class QRect;
class QWidget;

// Pieces the frameless prompts share: their rounded outline, placement,
// form labels and debug lines.
class clsPromptFrame
{
public:
    // The outline of a translucent frameless dialog: a rounded rectangle in
    // the foreground colour, filled with the background brush, inset by half
    // the style's frame width so the pen stays inside the window. The corners
    // outside it stay transparent.
    static void paintRoundedFrame(QWidget *dialog, qreal cornerRadius);

    // Centres the dialog's frame on the available area of its screen, else
    // of the fallback widget's screen, else of the primary screen; leaves it
    // where it is when there is no screen at all.
    static void centreOnScreen(QWidget *dialog, const QWidget *fallback);

    // One debug line: the label followed by "true" or "false".
    static void logAutoDefault(const char *label, const QPushButton *button);

    // The debug line an answer slot writes first: its signature, with the
    // class name of the prompt it runs in.
    static void logAnswerSlot(const QObject *prompt, const char *slot);

    // A form label aligned left and top, word-wrapped.
    static QLabel *createWrappedLabel(QWidget *dialog, const char *objectName, const QRect &geometry);

    // A form push button that is not an auto-default: Return answers with
    // the focused button, not with the first one made.
    static QPushButton *createButton(QWidget *dialog, const char *objectName, const QRect &geometry);

    clsPromptFrame() = delete;
};
