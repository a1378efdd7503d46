#pragma once
// What the answer and feedback editors, their empty views and their display
// views have in common: the clear button, the counter and Cancel/Save row, the
// length limit, the empty-view form and the themed edit/delete buttons.

#include <QColor>
#include <QSize>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpacerItem;
class QVBoxLayout;
class QWidget;
class clsSvgActionButton;

class clsVellQuizPanelSupport
{
public:
    static constexpr int SIZE_CLEAR_ICON = 15;
    static constexpr int SIZE_BUTTON_WIDTH = 75;
    static constexpr int SIZE_BUTTON_HEIGHT = 35;
    static constexpr int SIZE_BUTTON_ROW_SPACING = 10;
    static const QColor LINE_COLOR;

    // The small cross in the text box; hidden until there is text.
    static QPushButton *makeClearButton(QWidget *parent);

    struct ButtonRow
    {
        QHBoxLayout *layout = nullptr;
        QLabel *counter = nullptr;
        QPushButton *cancel = nullptr;
        QPushButton *save = nullptr;
    };
    static ButtonRow makeButtonRow(QWidget *parent);

    // Cuts the editor's text to limit without re-entering the text-change
    // handling and keeps the caret where it was (or at the new end). Returns
    // the length afterwards.
    static int cutToLimit(QPlainTextEdit *edit, int limit);
    static QString counterText(int limit, int length);

    // The caption, the framed text box with its clear button and the button
    // row of a quiz editor, added to layout after what the caller put there.
    struct QuizEditor
    {
        QLabel *caption = nullptr;
        QPlainTextEdit *edit = nullptr;
        QPushButton *clear = nullptr;
        ButtonRow row;
    };
    static QuizEditor buildQuizEditor(QWidget *editor, QVBoxLayout *layout, const QString &caption,
                                      const QString &captionStyle, const QString &boxStyle);
    // Text-change handling of the quiz editors: Save needs a text, the text
    // is cut to limit, the counter shows what is left.
    static void handleQuizEditorTextChanged(const QuizEditor &parts, int limit);

    // The image of key in the current theme of the course toolbar, or the
    // common one when no toolbar is up.
    static QString themeResource(const QString &key);
    static clsSvgActionButton *makeThemeButton(QWidget *parent, const QString &key);

    enum class EmptyKind { Answer, Feedback };
    struct EmptyForm
    {
        QLabel *title = nullptr;
        QLabel *description = nullptr;
        QPushButton *addButton = nullptr;
        QSpacerItem *lineSpacer = nullptr;
    };
    // Builds the form of an empty view, styles it and sets its texts.
    static EmptyForm buildEmptyForm(QWidget *form, EmptyKind kind);
    // The separator under the description; overhang widens it on both sides.
    static void paintEmptySeparator(QWidget *view, const QSpacerItem *lineSpacer, int overhang);
};
