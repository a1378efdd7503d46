/*
 * Builds the widgets shared by the answer and feedback views and keeps their text rules in one
 * place. buildEmptyForm() lays out an empty view from a row of kQuizEmptyLooks, and
 * paintEmptySeparator() later draws a line at the spacer it returned. buildQuizEditor() puts
 * together the text box, clear button and button row but connects no signals; the owner routes
 * textChanged to handleQuizEditorTextChanged(). Theme buttons get their image through
 * themeResource(), which falls back to the common resources when no theme is active.
 */
#include "ui/customcontrols/clsVellQuizPanelSupport.h"

#include "implementations/clsFontStyles.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

// One row per empty view, with the sizes, styles and texts in which the two differ. context is the
// translation context of title and description.
struct QuizEmptyLook
{
    const char *context;
    const char *objectName;
    const char *addButtonName;
    QSize formSize;
    int titleHeight;
    bool descriptionWordWrap;
    int lineSpacerHeight;
    // True keeps the spacer at lineSpacerHeight; false makes that height a minimum from which the
    // layout may stretch it.
    bool lineSpacerFixed;
    const char *placeholderTitle;
    const char *placeholderDescription;
    const char *icon;
    QSize iconSize;
    const char *titleStyle;
    const char *descriptionStyle;
    const char *title;
    const char *description;
};

// Row order matters: buildEmptyForm() takes row 0 for EmptyKind::Answer and row 1 for any other
// kind. The context in a row must equal the one in its QT_TRANSLATE_NOOP, or the translations are
// not found.
const QuizEmptyLook kQuizEmptyLooks[] = {
    {"clsVellQuizAnswerEmpty", "clsVellQuizAnswerEmpty", "pushButtonAddAnswer", QSize(617, 300), 60, true, 40, false,
     "Title", "Description", ":/resources/themes/common/images/enabled/quiz-answer-add.svg", QSize(152, 20),
     "QLabel { font-size: 20px;font-family: 'Montserrat';font-weight: 600;line-height: 30px;text-align: center;"
     "background-color : #FFFFFF;color: #030D1A;}",
     "QLabel { font-size: 14px;font-family: 'Open Sans';line-height: 20px;background-color : #FFFFFF;"
     "color: #666666; }",
     QT_TRANSLATE_NOOP("clsVellQuizAnswerEmpty", "You haven\u2019t added a correct \nanswer yet."),
     QT_TRANSLATE_NOOP("clsVellQuizAnswerEmpty", "We'll grade this question based on the answer you enter. You \n"
                                                 "can also select student responses to mark them correct.")},
    {"clsVellQuizFeedbackEmpty", "clsVellQuizFeedbackEmpty", "pushButtonAddFeedback", QSize(540, 300), 30, false, 60,
     true, "", "", ":/resources/themes/common/images/enabled/quiz-feedback-add.svg", QSize(112, 20),
     "QLabel { font-size: 20px;font-family: 'Montserrat';font-weight: 600;line-height: 30px;"
     "background-color : #FFFFFF;color: #030D1A;}",
     "QLabel { font-size: 14px;font-family: Open Sans;line-height: 20px;background-color : #FFFFFF;"
     "color: #666666; }",
     QT_TRANSLATE_NOOP("clsVellQuizFeedbackEmpty", "You haven\u2019t added feedback yet."),
     QT_TRANSLATE_NOOP("clsVellQuizFeedbackEmpty", "You can provide feedback to your class. Students can see your\n"
                                                   "feedback as they review their answers.")},
};

} // namespace

const QColor clsVellQuizPanelSupport::LINE_COLOR(0xDD, 0xDD, 0xDD);

QPushButton *clsVellQuizPanelSupport::makeClearButton(QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setIcon(QIcon(QStringLiteral(":/resources/themes/common/images/enabled/x-close-black.svg")));
    button->setIconSize(QSize(SIZE_CLEAR_ICON, SIZE_CLEAR_ICON));
    button->setStyleSheet(QStringLiteral("QPushButton {border: none;}"));
    // An editor starts empty, with nothing to clear; handleQuizEditorTextChanged() shows the
    // button once there is text.
    button->hide();
    return button;
}

clsVellQuizPanelSupport::ButtonRow clsVellQuizPanelSupport::makeButtonRow(QWidget *parent)
{
    ButtonRow row;
    // Has no parent yet: the caller must add it to a layout of its own, as buildQuizEditor() does.
    // The label and buttons belong to parent.
    row.layout = new QHBoxLayout;
    row.layout->setSpacing(SIZE_BUTTON_ROW_SPACING);

    row.counter = new QLabel(parent);
    row.counter->setStyleSheet(QStringLiteral("QLabel {color: #1565C0;}"));
    row.counter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row.layout->addWidget(row.counter, 1, Qt::AlignRight | Qt::AlignVCenter);

    row.cancel = new QPushButton(QObject::tr("Cancel"), parent);
    row.cancel->setFixedSize(SIZE_BUTTON_WIDTH, SIZE_BUTTON_HEIGHT);
    row.cancel->setStyleSheet(clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET);
    row.layout->addWidget(row.cancel, 0, Qt::AlignVCenter);

    row.save = new QPushButton(QObject::tr("Save"), parent);
    row.save->setFixedSize(SIZE_BUTTON_WIDTH, SIZE_BUTTON_HEIGHT);
    row.save->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET_WITH_DISABLE_SUPPORT);
    row.save->setEnabled(false);
    row.layout->addWidget(row.save, 0, Qt::AlignVCenter);
    return row;
}

// Returns the length the text has afterwards, in QString's UTF-16 units, so an emoji beyond the
// basic plane counts as 2. With limit 140, 150 characters and the caret at 145 become 140
// characters with the caret at 140; a caret at 30 stays at 30. What is lost is the end of the
// text, even when the excess was pasted in the middle.
int clsVellQuizPanelSupport::cutToLimit(QPlainTextEdit *edit, int limit)
{
    const QString text = edit->toPlainText();
    if (text.length() <= limit)
        return text.length();
    // The position, not the cursor object: a cursor kept across setPlainText
    // would be moved by the document reset.
    const int caret = edit->textCursor().position();
    {
        // Without the blocker setPlainText() would emit textChanged and re-enter the handler that
        // called this function.
        const QSignalBlocker blocker(edit);
        edit->setPlainText(text.left(limit));
    }
    // setPlainText() leaves the caret at the start, so it is put back, but no further than the new
    // end, since a position past that is not valid.
    QTextCursor cursor = edit->textCursor();
    cursor.setPosition(qMin(caret, limit));
    edit->setTextCursor(cursor);
    return limit;
}

QString clsVellQuizPanelSupport::counterText(int limit, int length)
{
    // Never negative: limit 140 with length 150 gives "0", and with length 12 gives "128".
    return QStringLiteral("%1").arg(qMax(limit - length, 0));
}

QString clsVellQuizPanelSupport::themeResource(const QString &key)
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    // Toolbar, manager and theme may each be null here, and a gap at any step leads to the common
    // resources below. There a key that is not in the table gives RESOURCE_NOT_FOUND_PATH.
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    if (clsVellTheme *theme = manager ? manager->getCurrent() : nullptr)
        return theme->getResource(key);
    clsVellTheme::initializeCommon();
    return clsVellTheme::g_commonResources.value(key, QString::fromLatin1(clsVellTheme::RESOURCE_NOT_FOUND_PATH));
}

clsSvgActionButton *clsVellQuizPanelSupport::makeThemeButton(QWidget *parent, const QString &key)
{
    auto *button = new clsSvgActionButton(parent, themeResource(key));
    const QRect rect(0, 0, 20, 25);
    button->setRect(rect);
    button->setFixedSize(rect.size());
    button->setEnabled(true);
    return button;
}

// The form must not have a layout yet, as the grid installs itself on it. The widgets in the
// result are children of the form and the spacer belongs to its layout, so the caller must not
// delete them.
clsVellQuizPanelSupport::EmptyForm clsVellQuizPanelSupport::buildEmptyForm(QWidget *form, EmptyKind kind)
{
    const QuizEmptyLook &look = kQuizEmptyLooks[kind == EmptyKind::Answer ? 0 : 1];
    EmptyForm out;
    if (form->objectName().isEmpty())
        form->setObjectName(QString::fromLatin1(look.objectName));
    form->resize(look.formSize);
    form->setWindowTitle(QStringLiteral("Form"));

    auto *grid = new QGridLayout(form);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *column = new QVBoxLayout;
    // -1: top and bottom keep the style's margins.
    column->setContentsMargins(0, -1, 0, -1);

    column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));

    out.title = new QLabel(form);
    out.title->setObjectName(QStringLiteral("labelTitle"));
    out.title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    out.title->setAlignment(Qt::AlignCenter);
    out.title->setFixedHeight(look.titleHeight);
    out.title->setWordWrap(false);
    column->addWidget(out.title);

    column->addItem(new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed));

    out.description = new QLabel(form);
    out.description->setObjectName(QStringLiteral("labelDescription"));
    out.description->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    out.description->setTextFormat(Qt::PlainText);
    out.description->setAlignment(Qt::AlignCenter);
    out.description->setFixedHeight(40);
    out.description->setWordWrap(look.descriptionWordWrap);
    column->addWidget(out.description);

    // Kept in the result because its bottom edge is where paintEmptySeparator() draws the line.
    out.lineSpacer = new QSpacerItem(20, look.lineSpacerHeight, QSizePolicy::Minimum,
                                     look.lineSpacerFixed ? QSizePolicy::Fixed : QSizePolicy::Minimum);
    column->addItem(out.lineSpacer);
    column->addItem(new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed));

    out.addButton = new QPushButton(form);
    out.addButton->setObjectName(QString::fromLatin1(look.addButtonName));
    out.addButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(out.addButton, 0, Qt::AlignLeft);

    column->addItem(new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Fixed));
    grid->addLayout(column, 0, 0);

    out.title->setText(QString::fromLatin1(look.placeholderTitle));
    out.description->setText(QString::fromLatin1(look.placeholderDescription));
    out.addButton->setText(QString());

    out.addButton->setIcon(QIcon(QString::fromLatin1(look.icon)));
    out.addButton->setIconSize(look.iconSize);
    out.addButton->setStyleSheet(QStringLiteral("QPushButton {border: none;}"));
    out.title->setStyleSheet(QString::fromLatin1(look.titleStyle));
    out.description->setStyleSheet(QString::fromLatin1(look.descriptionStyle));

    // translate() reads its source text as UTF-8, which the curly apostrophe in the titles needs;
    // the fromLatin1() calls above are given plain ASCII.
    out.title->setText(QCoreApplication::translate(look.context, look.title));
    out.description->setText(QCoreApplication::translate(look.context, look.description));
    return out;
}

// Call it from the view's paintEvent(), where Qt allows a QPainter to open on a widget. The
// spacer's geometry comes from the layout; bottom() is its last pixel row, so top 100 and height
// 40 give y 139.
void clsVellQuizPanelSupport::paintEmptySeparator(QWidget *view, const QSpacerItem *lineSpacer, int overhang)
{
    QPainter painter(view);
    painter.setPen(QPen(LINE_COLOR, 1));
    const int y = lineSpacer->geometry().bottom();
    painter.drawLine(-overhang, y, view->width() + overhang, y);
}

// Appends the caption, the framed text box and the button row to the caller's layout, in that
// order. The caller connects the signals and runs the text handler once, so that the counter gets
// its first value.
clsVellQuizPanelSupport::QuizEditor clsVellQuizPanelSupport::buildQuizEditor(QWidget *editor, QVBoxLayout *layout,
                                                                             const QString &caption,
                                                                             const QString &captionStyle,
                                                                             const QString &boxStyle)
{
    QuizEditor parts;
    parts.caption = new QLabel(QStringLiteral("%1").arg(caption), editor);
    parts.caption->setStyleSheet(captionStyle);
    layout->addWidget(parts.caption);
    layout->addSpacing(5);

    auto *box = new QGroupBox(editor);
    box->setStyleSheet(boxStyle);
    auto *boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(0, 0, 0, 0);

    parts.edit = new QPlainTextEdit(box);
    parts.edit->setStyleSheet(
        QStringLiteral("QPlainTextEdit {font-family: 'Open Sans';font-size: 14px;line-height: 20px;border: none;"
                       "min-height : 40;border-radius: 6px;background-color: #FFFFFF;color: #030D1A;}"));
    boxLayout->addWidget(parts.edit, 1);
    parts.clear = makeClearButton(box);
    boxLayout->addWidget(parts.clear, 0, Qt::AlignRight | Qt::AlignTop);
    layout->addWidget(box);

    layout->addItem(new QSpacerItem(20, 10, QSizePolicy::Minimum, QSizePolicy::Minimum));
    parts.row = makeButtonRow(editor);
    layout->addLayout(parts.row.layout);
    return parts;
}

void clsVellQuizPanelSupport::handleQuizEditorTextChanged(const QuizEditor &parts, int limit)
{
    const QString text = parts.edit->toPlainText();
    // Tests the text from before the cut; a positive limit never cuts text down to nothing, so
    // both results still hold afterwards.
    parts.clear->setVisible(!text.isEmpty());
    parts.row.save->setEnabled(!text.isEmpty());
    // The length after the cut goes into the counter: 1005 pasted characters with limit 1000
    // become 1000, and the counter shows 0.
    const int length = cutToLimit(parts.edit, limit);
    parts.row.counter->setText(counterText(limit, length));
}
