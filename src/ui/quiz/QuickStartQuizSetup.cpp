/*
 * Builds the quiz setup form from plain Qt widgets and leaves the decisions about its values to
 * m_rules. The constructor creates the form struct, fills it in buildWidgets() and only then
 * attaches the rules to it. The slots for edits and for Start pass the event on to the rules,
 * which answer through a callback that switches the Start button. Cancelling and closing are
 * handled here and emit on_CancelClicked. A finished count reply goes to the rules as well, and
 * the showing is then queued.
 */
#include "ui/quiz/QuickStartQuizSetup.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkReply>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

// The limit, the key and the warning text are taken from QuizFormRules, so this class and the
// rules cannot disagree on them.
const double QuickStartQuizSetup::MAX_PERFORMANCE_POINTS_SUM_PER_Q = QuizFormRules::MAX_PERFORMANCE_POINTS_SUM_PER_Q;
const QString QuickStartQuizSetup::JSON_KEY_COUNT = QString::fromLatin1(QuizFormRules::JSON_KEY_COUNT);
const QString QuickStartQuizSetup::TOTAL_MAX_POINTS_WARNING =
    QString::fromLatin1(QuizFormRules::TOTAL_MAX_POINTS_WARNING);

// The hover, focus and disabled rules weigh the same, so the last one that matches wins. The
// disabled rule stands last to let its grey prevail over the other two.
const QString QuickStartQuizSetup::M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL = QStringLiteral(
    "QPushButton {font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; height: 35px; "
    "line-height: 19px; background: #2e66ba; color: white; border: 1px solid #0C4691; "
    "border-bottom: 2px solid #0C4691; border-radius: 6px; margin-top: 20px; margin-bottom: 20px; "
    "padding-left: 15px; padding-right: 15px; text-align: center;} "
    "QPushButton:hover {background: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B;} "
    "QPushButton:focus {background: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; "
    "box-shadow: 0px 0px 5px #1565C0;} "
    "QPushButton:disabled {background: #EBECED; border: 1px solid #EBECED; border-bottom: 2px solid #EBECED; "
    "color: #616366;}");

// There is no disabled rule here; in this window the style goes on the Cancel button, which
// buildWidgets() leaves enabled.
const QString QuickStartQuizSetup::M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL =
    QStringLiteral("QPushButton {font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; height: 35px; "
                   "line-height: 19px; background: #FFFFFF; color: #1565C0; border: 1px solid #1565C0; "
                   "border-bottom: 2px solid #1565C0; border-radius: 6px; margin-top: 20px; margin-bottom: 20px; "
                   "padding-left: 15px; padding-right: 15px; text-align: center;} "
                   "QPushButton:hover {color: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B;} "
                   "QPushButton:focus {color: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; "
                   "box-shadow: 0px 0px 5px #1565C0, inset 0px -2px 0px #001A4B;}");

const QString QuickStartQuizSetup::M_QRADIOBUTTON_STYLESHEET =
    QStringLiteral("QRadioButton {background: white; font-family: Open Sans; font-size: 14px; font-weight: 500; "
                   "color: #030D1A; line-height: 20px; spacing: 10px; border: none;}");

// The QWidget selector also matches subclasses, and children inherit the sheet of their parent.
// Set on a box, it would outline the labels and radio buttons inside, which is why their own
// styles carry border:0px or border: none. A new widget placed in a box needs the same.
const QString QuickStartQuizSetup::M_QWIDGET_STYLESHEET = QStringLiteral("QWidget {border: 1px solid #D8D8D8;}");

// The window's widgets; the generated form part only names and sizes it.
struct QuickStartQuizSetupForm : QuizFormRules::Fields
{
    // These pointers do not own the buttons. Both are created in buildWidgets() and belong to the
    // widget tree, so deleting the struct leaves them alone.
    QPushButton *btnCancel = nullptr;
    QPushButton *btnStart = nullptr;
};

namespace {
// The left margin of 40 lines the section titles up with the boxes, which quickStartBox() insets
// by the same amount.
const QString kQuickStartSectionStyle =
    QStringLiteral("font-size: 16px; font-family: Montserrat; color: #000000; font-style: normal; font-weight: 600; "
                   "line-height: 24px; margin-left : 40px;");
const QString kQuickStartFieldStyle = QStringLiteral(
    "font-family: Open Sans; font-weight: 400; font-size: 14px; line-height: 20px; border-radius: 5px; "
    "color: #030D1A; background: white; border: 1px solid #848484; padding-left:10px; padding-right:10px;");
const QString kQuickStartRowLabelStyle =
    QStringLiteral("font-size: 14px; font-family: Open Sans; color: #000000; font-style: normal; font-weight: 400; "
                   "line-height: 20px; border:0px;");
const QString kQuickStartTotalStyle =
    QStringLiteral("font-size: 14px; font-family: Open Sans; color: #000000; font-style: normal; font-weight: 600; "
                   "line-height: 20px; border:0px;");
const QString kQuickStartExplanationStyle =
    QStringLiteral("font-size: 12px; font-family: Open Sans; color: #030D1A; font-style: normal; font-weight: 400; "
                   "line-height: 18px; border:0px; margin-left:25px;");
const QString kQuickStartSupportLink = QStringLiteral("mailto:support@quorix.example");

// Adding the label to the layout hands it to the widget that carries the layout, which then
// deletes it. The pointer is returned so that callers can go on to set alignment or links.
QLabel *quickStartLabel(const QString &text, const QString &style, QVBoxLayout *into, int spaceAfter)
{
    auto *label = new QLabel(text);
    label->setStyleSheet(style);
    into->addWidget(label);
    // With 0 no spacer item is added, as for the last label of a box.
    if (spaceAfter > 0)
        into->addSpacing(spaceAfter);
    return label;
}

void quickStartSeparator(QVBoxLayout *into)
{
    auto *line = new QLabel;
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color : #D8D8D8;"));
    into->addWidget(line);
    // The gap below belongs to the separator, so callers add just the space above it.
    into->addSpacing(30);
}

QLineEdit *quickStartValueField(const QString &text)
{
    // The text is set at creation, before anything can be connected to the field, so it triggers
    // no edit handling.
    auto *field = new QLineEdit(text);
    field->setFixedSize(65, 35);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setStyleSheet(kQuickStartFieldStyle);
    return field;
}

// A row: label, fixed space, then the value widget.
QHBoxLayout *quickStartRow(const QString &text, const QString &labelStyle, int space, QWidget *value)
{
    // The space makes up for the length of the label: the longer "Points for correct response:"
    // gets 114 and "Points for responding:" gets 150. A changed label text needs its space
    // adjusted as well. The row and its widgets have no parent until the caller adds the row to a
    // box.
    auto *row = new QHBoxLayout;
    auto *label = new QLabel(text);
    label->setStyleSheet(labelStyle);
    row->addWidget(label);
    row->addSpacing(space);
    row->addWidget(value);
    return row;
}

// A 400-wide bordered box, placed 40 in from both sides.
QVBoxLayout *quickStartBox(QVBoxLayout *into, int spaceAfter)
{
    auto *box = new QWidget;
    // Margins of 20 on both sides leave at most 360 of the 400 for a row.
    box->setFixedWidth(400);
    box->setStyleSheet(QuickStartQuizSetup::M_QWIDGET_STYLESHEET);
    auto *boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(20, 20, 20, 20);
    boxLayout->setSpacing(0);
    // This outer layout exists to carry the side margins; rows go into the inner layout, which is
    // returned.
    auto *outer = new QVBoxLayout;
    outer->setContentsMargins(40, 0, 40, 0);
    outer->addWidget(box);
    into->addLayout(outer);
    into->addSpacing(spaceAfter);
    return boxLayout;
}
} // namespace

// The callback given to the rules uses ui->btnStart, which is null until buildWidgets() has run.
// The rules must therefore not call it before that point.
QuickStartQuizSetup::QuickStartQuizSetup(IMainToolbarWindow *mainToolbarWindow, QWidget *parent)
    : QWidget(parent)
    , ui(new QuickStartQuizSetupForm)
    // The window's own Start Quiz follows the values; its texts are fixed.
    , m_rules(this, nullptr, mainToolbarWindow, [this](bool enable) { ui->btnStart->setEnabled(enable); })
{
    setObjectName(QStringLiteral("QuickStartQuizSetup"));
    resize(540, 750);
    Qt::WindowFlags flags = windowFlags();
    // CustomizeWindowHint turns off the default title bar hints, so that clearing the minimize,
    // maximize and full-screen bits takes effect. Other flags already set are kept.
    flags |= Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    setWindowFlags(flags);
    setWindowTitle(QStringLiteral("Quorix Duruv - Select Quiz"));
    // The width is fixed, while the height may shrink but not pass 750. The four strips of the
    // window add up to 55 + 5 + 592 + 75 = 727, which stays within that limit.
    setMaximumHeight(750);
    setFixedWidth(540);

    buildWidgets();

    connect(ui->btnCancel, &QPushButton::clicked, this, &QuickStartQuizSetup::handleCancelClicked);
    connect(ui->btnStart, &QPushButton::clicked, this, &QuickStartQuizSetup::handleStartClicked);

    // Must follow buildWidgets(): before it, the pointers in the form are still null.
    m_rules.attach(this, *ui);
}

QuickStartQuizSetup::~QuickStartQuizSetup()
{
    // Frees the struct of pointers. The widgets are children of the window and go afterwards, in
    // the QWidget destructor.
    delete ui;
}

void QuickStartQuizSetup::buildWidgets()
{
    // Widgets are created without a parent and get one when they join a layout or the scroll area.
    // This method fills the pointers that the accessors below return, so a field left out here
    // would leave its accessor returning null.
    auto *windowLayout = new QVBoxLayout(this);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(0);

    auto *title = new QLabel(QStringLiteral("Quiz Setup"));
    title->setAlignment(Qt::AlignCenter);
    title->setFixedHeight(55);
    title->setStyleSheet(QStringLiteral(
        "font-size: 24px; font-family: Montserrat; color: #FFFFFF; opacity: 100%; background: #497DF5; /* it was blue */"));
    windowLayout->addWidget(title);
    auto *bar = new QLabel;
    bar->setFixedHeight(5);
    bar->setStyleSheet(QStringLiteral("opacity: 100%; background: #2B55B1;"));
    windowLayout->addWidget(bar);

    auto *scrollArea = new QScrollArea;
    scrollArea->setFixedHeight(592);
    scrollArea->setFrameShape(QFrame::NoFrame);
    // The content can still be scrolled with the wheel. Without a bar and a frame the viewport
    // keeps the full 540 of the window, which matches the fixed width of the content, so nothing
    // needs to scroll sideways.
    scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setStyleSheet(QStringLiteral("background: white;"));
    windowLayout->addWidget(scrollArea);

    auto *footer = new QWidget;
    footer->setFixedHeight(75);
    footer->setStyleSheet(QStringLiteral("background: white; border-top : 1px solid #D8D8D8"));
    windowLayout->addWidget(footer);

    auto *content = new QWidget;
    // Of the 540, margins of 30 on both sides leave 480. The boxes and the name row fill this
    // exactly with 40 + 400 + 40, so changing one of these widths means changing the others.
    content->setFixedWidth(540);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(30, 30, 30, 30);
    layout->setSpacing(0);

    quickStartLabel(QStringLiteral("Create a Quick Start Quiz"),
                    QStringLiteral("font-size: 20px; font-family: Montserrat; color: #030D1A; opacity: 100%; "
                                   "font-style: normal; font-weight: 600; line-height: 30px;"),
                    layout, 20)
        ->setAlignment(Qt::AlignCenter);
    quickStartLabel(QStringLiteral("Provide your students with a set of questions, and\nthey can input their answers "
                                   "into Quorix."),
                    QStringLiteral("font-size: 14px; font-family: Open Sans; color: #030D1A; opacity: 100%; "
                                   "font-style: normal; font-weight: 400; line-height: 20px;"),
                    layout, 10)
        ->setAlignment(Qt::AlignCenter);
    QLabel *note = quickStartLabel(
        QStringLiteral("You can also pre-create a quiz in Quorix before class. <a href=\"%1\">Learn More</a>")
            .arg(kQuickStartSupportLink),
        QStringLiteral("font-size: 12px; font-family: Open Sans; color: #030D1A; opacity: 100%; font-style: italic; "
                       "font-weight: 400; line-height: 18px;"),
        layout, 30);
    note->setAlignment(Qt::AlignCenter);
    note->setTextFormat(Qt::RichText);
    // The label opens the link itself through the desktop's handler instead of emitting
    // linkActivated(), so no slot is needed. The interaction flags let the link be reached from
    // the keyboard as well as with the mouse.
    note->setOpenExternalLinks(true);
    note->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    quickStartSeparator(layout);

    quickStartLabel(QStringLiteral("Quiz Name"),
                    QStringLiteral("font-size: 12px; font-family: Open Sans; color: #000000; font-style: normal; "
                                   "font-weight: 600; line-height: 18px; margin-left : 40px;"),
                    layout, 5);
    ui->quizName = new QLineEdit(QStringLiteral("Class 1 - Quiz 1"));
    ui->quizName->setFixedSize(400, 35);
    ui->quizName->setStyleSheet(kQuickStartFieldStyle);
    auto *nameRow = new QHBoxLayout;
    nameRow->setContentsMargins(40, 0, 40, 0);
    nameRow->addWidget(ui->quizName);
    layout->addLayout(nameRow);
    layout->addSpacing(30);
    quickStartSeparator(layout);

    quickStartLabel(QStringLiteral("Questions"), kQuickStartSectionStyle, layout, 20);
    QVBoxLayout *questionsBox = quickStartBox(layout, 10);
    // Starts empty, so there is no question count until one is entered; the Start button is
    // created disabled to match.
    ui->numberQ = quickStartValueField(QString());
    questionsBox->addLayout(
        quickStartRow(QStringLiteral("Number of questions:"), kQuickStartRowLabelStyle, 153, ui->numberQ));
    quickStartLabel(QStringLiteral("Multiple Choice is the only question type available for Quick Start Quizzes."),
                    QStringLiteral("font-size: 12px; font-family: Open Sans; color: #000000; font-style: italic; "
                                   "font-weight: 400; line-height: 18px; border:0px; margin-left:40px;"),
                    layout, 30);
    quickStartSeparator(layout);

    quickStartLabel(QStringLiteral("Scoring"), kQuickStartSectionStyle, layout, 20);
    QVBoxLayout *scoringBox = quickStartBox(layout, 10);
    ui->pointsForCorrectResp = quickStartValueField(QStringLiteral("1.00"));
    scoringBox->addLayout(quickStartRow(QStringLiteral("Points for correct response:"), kQuickStartRowLabelStyle, 114,
                                        ui->pointsForCorrectResp));
    scoringBox->addSpacing(20);
    ui->pointsPerQ = quickStartValueField(QStringLiteral("0.00"));
    scoringBox->addLayout(
        quickStartRow(QStringLiteral("Points for responding:"), kQuickStartRowLabelStyle, 150, ui->pointsPerQ));
    scoringBox->addSpacing(20);
    auto *scoringLine = new QLabel;
    scoringLine->setFixedHeight(1);
    scoringLine->setStyleSheet(QStringLiteral("background-color : #D8D8D8;"));
    scoringBox->addWidget(scoringLine);
    scoringBox->addSpacing(20);
    // Matches the start values of the two fields above: 1.00 for a correct response plus 0.00 for
    // responding gives 1.00. If one of those start texts changes, this text has to change with it.
    ui->totalPointsPerQLabel2 = new QLabel(QStringLiteral("1.00"));
    ui->totalPointsPerQLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui->totalPointsPerQLabel2->setStyleSheet(kQuickStartTotalStyle);
    scoringBox->addLayout(quickStartRow(QStringLiteral("Total points per question:"), kQuickStartTotalStyle, 158,
                                        ui->totalPointsPerQLabel2));
    // Created without text, but already given its place between the scoring box and the next
    // separator.
    ui->totalPointsWarning = new QLabel;
    layout->addWidget(ui->totalPointsWarning);
    layout->addSpacing(30);
    quickStartSeparator(layout);

    quickStartLabel(QStringLiteral("Results Sharing"), kQuickStartSectionStyle, layout, 20);
    QVBoxLayout *sharingBox = quickStartBox(layout, 10);
    ui->dontShareRadioButton = new QRadioButton(QStringLiteral("Don\u2019t share results with students"));
    ui->dontShareRadioButton->setStyleSheet(M_QRADIOBUTTON_STYLESHEET);
    // Radio buttons with the same parent exclude each other. Both are added to the layout of the
    // same box, so checking the other one clears this one without a button group.
    ui->dontShareRadioButton->setChecked(true);
    sharingBox->addWidget(ui->dontShareRadioButton);
    sharingBox->addSpacing(5);
    quickStartLabel(QStringLiteral("After you end the quiz, students can see their score but\ncan't access any quiz "
                                   "details."),
                    kQuickStartExplanationStyle, sharingBox, 20);
    ui->shareRadioButton = new QRadioButton(QStringLiteral("Share results with students"));
    ui->shareRadioButton->setStyleSheet(M_QRADIOBUTTON_STYLESHEET);
    sharingBox->addWidget(ui->shareRadioButton);
    sharingBox->addSpacing(5);
    quickStartLabel(QStringLiteral("After you end the quiz, students can see their score. They\ncan also access "
                                   "questions, correct answers, and feedback. "),
                    kQuickStartExplanationStyle, sharingBox, 0);
    quickStartLabel(QStringLiteral("After the quiz is over, you can change your results sharing settings in the\n"
                                   "quiz details (from the web)."),
                    QStringLiteral("font-size: 12px; font-family: Open Sans; color: #030D1A; font-style: italic; "
                                   "font-weight: 400; line-height: 18px; margin-left:40px;"),
                    layout, 0);

    // The content must have its layout before this call, or it would not become visible. From here
    // on the scroll area owns the content.
    scrollArea->setWidget(content);

    auto *footerLayout = new QHBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(20);
    // Pushes the buttons to the right. With the Minimum policy the gap can grow but not fall below
    // 347.
    footerLayout->addItem(new QSpacerItem(347, 0, QSizePolicy::Minimum, QSizePolicy::Minimum));
    ui->btnCancel = new QPushButton(QStringLiteral("Cancel"));
    ui->btnCancel->setStyleSheet(M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL);
    footerLayout->addWidget(ui->btnCancel);
    ui->btnStart = new QPushButton(QStringLiteral("Start Quiz"));
    ui->btnStart->setStyleSheet(M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL);
    // Within this class the button is enabled again just through the callback of the rules.
    ui->btnStart->setEnabled(false);
    footerLayout->addWidget(ui->btnStart);
    footerLayout->addSpacing(20);
}

// This accessor and the ones after it lend out widgets that the window owns. The pointers are set
// once the constructor has returned and must not be used after the window is gone.
QLineEdit *QuickStartQuizSetup::quizNameField() const
{
    return ui->quizName;
}
QLineEdit *QuickStartQuizSetup::numberField() const
{
    return ui->numberQ;
}
QLineEdit *QuickStartQuizSetup::pointsForCorrectRespField() const
{
    return ui->pointsForCorrectResp;
}
QLineEdit *QuickStartQuizSetup::pointsPerQField() const
{
    return ui->pointsPerQ;
}
QLabel *QuickStartQuizSetup::totalLabel() const
{
    return ui->totalPointsPerQLabel2;
}
QLabel *QuickStartQuizSetup::warningLabel() const
{
    return ui->totalPointsWarning;
}
QRadioButton *QuickStartQuizSetup::shareRadioButton() const
{
    return ui->shareRadioButton;
}
QRadioButton *QuickStartQuizSetup::dontShareRadioButton() const
{
    return ui->dontShareRadioButton;
}
QPushButton *QuickStartQuizSetup::startButton() const
{
    return ui->btnStart;
}
QPushButton *QuickStartQuizSetup::cancelButton() const
{
    return ui->btnCancel;
}

void QuickStartQuizSetup::setLongQuizConfirmation(LongQuizConfirmation confirmation)
{
    m_rules.setLongQuizConfirmation(std::move(confirmation));
}

void QuickStartQuizSetup::display()
{
    // Fitted to its layout before show(), so the window does not first appear at the 750 height
    // set in the constructor. No request is sent on this path, and the rules are not involved.
    adjustSize();
    show();
}

bool QuickStartQuizSetup::handleRequestCourseQuizCount(QString courseId)
{
    // The course id is ignored and no request goes out. The result is true whatever is passed in,
    // so it says nothing about a count being on its way.
    Q_UNUSED(courseId)
    qCritical() << "Noone should not call"
                << "handleRequestCourseQuizCount";
    return true;
}

void QuickStartQuizSetup::handleCancelClicked()
{
    // Hiding does not run closeEvent(), so the signal goes out once.
    hide();
    emit on_CancelClicked();
}

void QuickStartQuizSetup::handleStartClicked()
{
    m_rules.start("QuickStartQuizSetup");
}

void QuickStartQuizSetup::handleQuizNameChanged(const QString &)
{
    // The rules are told that the name changed but not given the new text, here and for the number
    // of questions.
    m_rules.nameChanged();
}

void QuickStartQuizSetup::handleNumOfQuestionsChanged(const QString &)
{
    m_rules.numberChanged();
}

void QuickStartQuizSetup::handleEditingFinished() {}

void QuickStartQuizSetup::handlePointsForCorrectRespChanged(const QString &)
{
    // The first flag tells the field: true for the correct-response points, false for the points
    // per question. The second is false while the text is changing and true once editing has
    // finished. The four points slots cover the four combinations, and swapping the flags would
    // treat one field as the other.
    m_rules.pointsEdited(true, false);
}

void QuickStartQuizSetup::handlePointsForCorrectRespEditingFinished()
{
    m_rules.pointsEdited(true, true);
}

void QuickStartQuizSetup::handlePointsPerQChanged(const QString &)
{
    m_rules.pointsEdited(false, false);
}

void QuickStartQuizSetup::handlePointsPerQEditingFinished()
{
    m_rules.pointsEdited(false, true);
}

bool QuickStartQuizSetup::updateTotalPoints(double pointsForCorrectResp, double pointsPerQuestion)
{
    return m_rules.updateTotalPoints(pointsForCorrectResp, pointsPerQuestion);
}

bool QuickStartQuizSetup::areValuesValid(bool &totalWithinLimit)
{
    return m_rules.areValuesValid(totalWithinLimit);
}

void QuickStartQuizSetup::handleQuizStartConfirmed()
{
    m_rules.confirmStart();
}

void QuickStartQuizSetup::handleCourseQuizCountComplete(QNetworkReply *courseQuizCountReply)
{
    // A failure is reported, but it does not stop the showing: the timer below is started in both
    // cases.
    if (const std::optional<QString> failure = m_rules.takeInCountReply(courseQuizCountReply))
        emit on_failedToReceiveQuizCount(*failure);
    // Queued so that this handler returns before the window is shown. With this window as the
    // receiver, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, &QuickStartQuizSetup::handleShowSetupWindow);
}

void QuickStartQuizSetup::handleShowSetupWindow()
{
    // On this path the rules do the showing together with the defaults, whereas display() shows
    // the form as it stands.
    m_rules.showWithDefaults();
}

void QuickStartQuizSetup::closeEvent(QCloseEvent *event)
{
    // The signal goes out while the window is still visible, as Qt hides it after this handler
    // returns; handleCancelClicked() has the opposite order. The constructor does not set
    // WA_DeleteOnClose, so accepting the event hides the window and the object remains.
    emit on_CancelClicked();
    event->accept();
}
