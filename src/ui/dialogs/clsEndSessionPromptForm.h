#pragma once

#include <QRect>
#include <QSize>

class QDialog;
class QLabel;
class QPushButton;

// The form both end-of-session prompts share: heading, details and the three
// answer buttons, laid out and worded by the prompt that builds it.
class clsEndSessionPromptForm
{
public:
    struct Layout
    {
        const char *context; // the prompt's class name: object name and translation context
        QSize size;
        bool applicationModal;
        QRect heading;
        QRect details;
        QRect endWithExit;
        QRect no;
        QRect yes;
        const char *windowTitle;
        const char *headingText;
        const char *detailsText;
        const char *endWithExitText;
        const char *noText;
        const char *noToolTip;
        const char *yesText;
        const char *yesToolTip;
    };

    QLabel *lblHeading = nullptr;
    QLabel *lblDetails = nullptr;
    QPushButton *btnEndWithExit = nullptr;
    QPushButton *btnNo = nullptr;
    QPushButton *btnYes = nullptr;

    // Widgets, texts through translation, End as the default button, answer
    // slots connected by name. The details text may hold one %1, replaced by
    // detailsArg.
    void setupUi(QDialog *dialog, const Layout &layout, const QString &detailsArg);
};
