#pragma once

#include <QString>

class QDateTime;
class QDialog;
class QLabel;
class QPushButton;

// The form both resume prompts share: heading, explanation, start time and
// the answer buttons, with their style constants. The class prompt adds the
// Start New Class Session button.
class clsResumePromptForm
{
public:
    static constexpr const char *STYLE_BUTTON_RESUME =
        "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; background-color: "
        "#2e66ba; text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 19px; color: "
        "white; border-radius: 6px; border:1px solid #0C4691; border-bottom-width:2px;}QPushButton:hover, "
        "QPushButton:focus { background: #001A4B; border:1px solid #001A4B; border-bottom-width:2px;}";
    static constexpr const char *STYLE_BUTTON_CREATE_NEW =
        "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; text-align: center; "
        "line-height: 19px; color: #1565C0; border-radius: 6px; border:1px solid #1565C0; "
        "border-bottom-width:2px;}QPushButton:hover, QPushButton:focus { color: #001A4B; border:1px solid #001A4B; "
        "border-bottom-width:2px;}";
    static constexpr const char *STYLE_BUTTON_CANCEL =
        "QPushButton { font-family: 'Open Sans'; font-size: 14px; text-align: left; color: #1565C0; line-height: "
        "19px;}QPushButton:hover, QPushButton:focus { color: #001A4B;}";
    static constexpr const char *STYLE_LABEL_HEADING =
        " QLabel { font-family: 'Open Sans Semibold'; font-weight: 600; font-size: 16px; color: #080808; "
        "line-height: 22px;}";
    static constexpr const char *STYLE_LABEL_EXPLAIN =
        " QLabel { font-family: 'Open Sans'; font-size: 14px; color: #616366; line-height: 20px;}";
    static constexpr const char *STYLE_LABEL_STARTED_DATE_TIME =
        "QLabel { font-family: 'Open Sans';font-weight: bold;font-size: 14px;color: #616366;line-height: 19px;}";
    static constexpr const char *FOCUS_RULE_RESUME = "QPushButton:focus {border: 2px solid #0565C0;}";
    static constexpr const char *FOCUS_RULE_WHITE =
        "QPushButton:focus {background-color: white; border: 2px solid #0565C0;}";

    QLabel *lblPrompt = nullptr;
    QPushButton *btnResume = nullptr;
    QPushButton *btnStartNew = nullptr; // class prompt only
    QPushButton *btnCancel = nullptr;
    QLabel *lblPrompt_explain = nullptr;
    QLabel *lblPrompt_time = nullptr;

    // Builds the widgets on the dialog in tab order; texts are translated in
    // the dialog's class context. Connects the answer slots by name.
    void setupUi(QDialog *dialog, const char *context, const char *explainText, bool withStartNew);

    // The start time in local time, as "h:mm AP dddd, MMMM d, yyyy" with
    // English names; empty for an invalid time.
    static QString formatStartTime(const QDateTime &startTime);
};
