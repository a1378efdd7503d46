/*
 * Builds a fixed-width picker window and turns one radio choice into one of two actions. The
 * constructor lays out everything but the quiz rows, which display() adds before it shows the
 * window. One button group spans the quick-start box and the table: id 0 is the quick start, row +
 * 1 a quiz. A click sets the caption of the Next button, and handleNextClicked() reads that
 * caption back to choose between the quick-start form and quiz creation. Cancelling in the picker
 * or in the form ends in on_CancelClicked().
 */
#include "ui/quiz/PreAuthoredQuizSelection.h"

#include "api/clsVellCourseSettings.h"
#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/QuickStartQuizSetup.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/qxlog.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

const QString PreAuthoredQuizSelection::M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL = QStringLiteral(
    "QPushButton {font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; height: 35px; "
    "background: #2e66ba; text-align: center; line-height: 19px; color: white; border-radius: 6px; "
    "border: 1px solid #0C4691; border-bottom: 2px solid #0C4691; margin-top: 20px; margin-bottom: 20px; "
    "padding-left: 15px; padding-right: 15px; cursor: pointer; transition: all 0.1s ease-out;} "
    "QPushButton:hover {background: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B;} "
    "QPushButton:focus {background: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; "
    "box-shadow: 0px 0px 5px #1565C0;}");

const QString PreAuthoredQuizSelection::M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL = QStringLiteral(
    "QPushButton {font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; height: 35px; "
    "background: #FFFFFF; text-align: center; line-height: 19px; color: #1565C0; border-radius: 6px; "
    "border: 1px solid #1565C0; border-bottom: 2px solid #1565C0; margin-top: 20px; margin-bottom: 20px; "
    "padding-left: 15px; padding-right: 15px;} "
    "QPushButton:hover {color: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B;} "
    "QPushButton:focus {color: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; "
    "box-shadow: 0px 0px 5px #1565C0, inset 0px -2px 0px #001A4B;}");

const QString PreAuthoredQuizSelection::M_QRADIOBUTTON_STYLESHEET =
    QStringLiteral("QRadioButton {background: white; font-size: 14px; font-family: Open Sans; color: #030D1A; "
                   "font-weight: 300; font-style: normal; line-height: 20px; spacing: 15px; border: none;}");

// The designer form of the picker adds no widgets; it names and sizes the window.
struct PreAuthoredQuizSelectionForm
{
    // Runs first in the constructor, before any child widget exists, so connectSlotsByName() finds
    // no child to wire up; the constructor makes its own connections at the end. The title and the
    // width set here are replaced there too.
    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PreAuthoredQuizSelection"));
        form->resize(400, 300);
        form->setWindowTitle(QStringLiteral("Form"));
        QMetaObject::connectSlotsByName(form);
    }
};

namespace {
// Spacer widths that keep Cancel and Next at the right edge for each caption.
constexpr int kPickerSpacerWidthForNext = 347;
constexpr int kPickerSpacerWidthForStart = 312;

// The captions double as the picker's state, because handleNextClicked() compares the button text
// with them. Set that text only from these constants, or neither branch there matches and the
// click just hides the window.
const QString kPickerNextCaption = QStringLiteral("Next");
const QString kPickerStartCaption = QStringLiteral("Start Quiz");

struct PickerSampleQuiz
{
    const char *name;
    const char *questions;
    const char *points;
};

// The order here fixes rows and button ids: the first entry gets row 0 and id 1, the tenth row 9
// and id 10. The numbers are display texts and are not parsed.
const PickerSampleQuiz kPickerSampleQuizzes[] = {
    {"Quiz 1 - DNA & RNA", "3 questions", "6.00"},
    {"Quiz 2 - Animal Movement", "4 questions", "8.00"},
    {"Quiz 3 - Plant Movement", "5 questions", "5.00"},
    {"Quiz 4 - Animal Cells", "4 questions", "8.00"},
    {"Quiz 5 - Plant Cells", "6 questions", "6.00"},
    {"Quiz 6 - Animal Classes", "8 questions", "8.00"},
    {"Quiz 7 - Humans", "8 questions", "16.00"},
    {"Quiz 8 - Cell Structure", "10 questions", "10.00"},
    {"Quiz 9 - Skeletal Structure", "4 questions", "12.00"},
    {"Quiz 10 - Single Celled Organism", "10 questions", "20.00"},
};

// Stands in when the constructor is given an empty creator.
IQuickStartQuizWindow *pickerDefaultQuickStartWindow(IMainToolbarWindow *toolbar)
{
    return new QuickStartQuizSetup(toolbar, nullptr);
}
} // namespace

// The toolbar and the creator must be stored before the body runs, because the body already makes
// the quick-start form from them. An empty creator is replaced by the default, so
// m_quickStartCreator can be called later without a test.
PreAuthoredQuizSelection::PreAuthoredQuizSelection(IMainToolbarWindow *toolbar, QWidget *parent,
                                                   QuickStartCreator quickStartCreator)
    : QWidget(parent)
    , ui(new PreAuthoredQuizSelectionForm)
    , m_toolbar(toolbar)
    , m_quickStartCreator(quickStartCreator ? std::move(quickStartCreator)
                                            : QuickStartCreator(&pickerDefaultQuickStartWindow))
{
    ui->setupUi(this);

    // CustomizeWindowHint makes Qt use just the hints given here instead of adding its default
    // title bar buttons. This comes before the window is shown, since setWindowFlags() hides a
    // visible widget.
    Qt::WindowFlags flags = windowFlags();
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    flags |= Qt::CustomizeWindowHint;
    setWindowFlags(flags);

    setWindowTitle(QStringLiteral("Quorix Duruv - Select Quiz"));
    // The stacked parts have fixed heights of 55 + 5 + 592 + 75 = 727 pixels, with no spacing
    // between them, which leaves 23 to spare under this limit.
    setMaximumHeight(750);
    setFixedWidth(540);

    // Radio buttons exclude each other by themselves only among siblings. The quick-start button
    // and the row buttons have different parents, so this group is what keeps a single choice.
    m_buttonGroup = new QButtonGroup;
    m_buttonGroup->setExclusive(true);

    if (!m_quickStartQuizSetup)
        createQuickStartQuizSetup();

    // Widgets below are made without a parent and get one when they are added to a layout or set
    // into the scroll area. That is why the destructor does not delete them one by one.
    m_windowLayout = new QVBoxLayout(this);
    m_windowLayout->setContentsMargins(0, 0, 0, 0);
    m_windowLayout->setSpacing(0);

    m_headerLabel = new QLabel(QStringLiteral("Quiz Setup"));
    m_headerLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_headerLabel->setFixedHeight(55);
    m_headerLabel->setStyleSheet(QStringLiteral(
        "font-size: 24px; font-family: Montserrat; color: #FFFFFF; opacity: 100%; background: #497DF5; /* it was blue */"));
    m_windowLayout->addWidget(m_headerLabel);

    m_barLabel = new QLabel;
    m_barLabel->setFixedHeight(5);
    m_barLabel->setStyleSheet(QStringLiteral("opacity: 100%; background: #2B55B1;"));
    m_windowLayout->addWidget(m_barLabel);

    m_scrollArea = new QScrollArea;
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setStyleSheet(QStringLiteral("background: white;"));
    // Matches the content's height: margins 30 + 30, prompt 30, quick-start box 106, table 316,
    // two gaps of 30 and the closing 20 make 592. The outer area therefore has nothing to scroll;
    // change one of these and this number has to follow.
    m_scrollArea->setFixedHeight(592);
    m_scrollArea->setWidgetResizable(false);
    m_windowLayout->addWidget(m_scrollArea);

    m_footerWidget = new QWidget;
    m_footerWidget->setFixedHeight(75);
    m_footerWidget->setStyleSheet(QStringLiteral("background: white; border-top : 1px solid #D8D8D8;"));
    m_windowLayout->addWidget(m_footerWidget);

    m_contentWidget = new QWidget;
    m_contentLayout = new QVBoxLayout(m_contentWidget);
    m_contentLayout->setContentsMargins(30, 30, 30, 30);
    m_contentLayout->setSpacing(30);

    m_promptLabel = new QLabel(QStringLiteral("Select the Quiz you would like to use"));
    m_promptLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_promptLabel->setFixedSize(480, 30);
    m_promptLabel->setStyleSheet(
        QStringLiteral("font-size: 20px; font-family: Montserrat; color: #030D1A; opacity: 100%; font-weight: 570; "
                       "font-style: normal; line-height: 30px;"));
    m_contentLayout->addWidget(m_promptLabel);

    m_quickStartBox = new QWidget;
    m_quickStartBox->setFixedSize(480, 106);
    // Without a selector this rule also reaches the child widgets, so the radio button and the
    // description switch the border off in their own style sheets.
    m_quickStartBox->setStyleSheet(QStringLiteral("border: 1px solid #D8D8D8"));
    m_quickStartBoxLayout = new QVBoxLayout(m_quickStartBox);
    m_quickStartBoxLayout->setContentsMargins(20, 20, 20, 20);

    m_quickStartRadioButton = new QRadioButton(QStringLiteral("Create a Quick Start Quiz"));
    m_quickStartRadioButton->setStyleSheet(M_QRADIOBUTTON_STYLESHEET);
    m_buttonGroup->addButton(m_quickStartRadioButton, 0);
    m_quickStartBoxLayout->addWidget(m_quickStartRadioButton);

    m_descriptionRowLayout = new QHBoxLayout;
    m_descriptionRowLayout->addSpacing(30);
    m_descriptionLabel = new QLabel(
        QStringLiteral("Provide your students a set of questions, and they can input their<br>answers into Quorix. "
                       "<em>(Supports multiple choice questions only.)</em>"));
    m_descriptionLabel->setTextFormat(Qt::RichText);
    m_descriptionLabel->setStyleSheet(QStringLiteral(
        "font-size: 12px; font: Open Sans; color: #030D1A; opacity: 100%; font-style: small; line-height: 18px; "
        "border : 0px;"));
    m_descriptionRowLayout->addWidget(m_descriptionLabel);
    // The row layout belongs to no widget until this call, which also gives the description label
    // its parent.
    m_quickStartBoxLayout->addLayout(m_descriptionRowLayout);
    m_contentLayout->addWidget(m_quickStartBox);

    m_quizTable = new QTableWidget;
    m_quizTable->setColumnCount(3);
    m_quizTable->setShowGrid(false);
    m_quizTable->setAlternatingRowColors(true);
    // Hides the bar but not the scrolling: wheel and keyboard still move the rows. Ten rows of at
    // least 70 pixels need 700, while 316 less the 40-pixel header leaves about 276.
    m_quizTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_quizTable->setFixedHeight(316);
    m_quizTable->setStyleSheet(
        QStringLiteral("QTableView::item:alternate {border-top: 1px solid #D8D8D8; background-color: #FFFFFF;} "
                       "QTableView::item {border-top: 1px solid #D8D8D8; background-color: #F8F8F8; }"));
    m_quizTable->setHorizontalHeaderLabels({QString(), QStringLiteral("Name"), QStringLiteral("Points Possible")});
    QHeaderView *header = m_quizTable->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionsMovable(false);
    // Stops the user from dragging column borders; display() can still set the widths from code.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setFixedHeight(40);
    header->setStyleSheet(
        QStringLiteral("QHeaderView::section{border:0px; background-color : #E8E8E8; font-size: 12px; font: Open Sans; "
                       "color: #030D1A; font-weight: 570; opacity: 100%; line-height:18px;}; "));
    m_quizTable->verticalHeader()->hide();
    m_contentLayout->addWidget(m_quizTable);
    m_contentLayout->addSpacing(20);

    // Comes after the content is filled: with setWidgetResizable(false) the content takes its size
    // hint at this call and is not stretched later.
    m_scrollArea->setWidget(m_contentWidget);

    m_footerLayout = new QHBoxLayout(m_footerWidget);
    m_footerLayout->setContentsMargins(0, 0, 0, 0);
    m_footerLayout->setSpacing(20);
    m_buttonSpacer = new QSpacerItem(kPickerSpacerWidthForNext, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    m_footerLayout->addItem(m_buttonSpacer);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"));
    m_btnCancel->setStyleSheet(M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL);
    m_footerLayout->addWidget(m_btnCancel);
    m_btnNext = new QPushButton(kPickerNextCaption);
    m_btnNext->setStyleSheet(M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL);
    m_footerLayout->addWidget(m_btnNext);
    m_footerLayout->addSpacing(20);

    connect(m_btnCancel, &QPushButton::clicked, this, &PreAuthoredQuizSelection::handleCancelClicked);
    connect(m_btnNext, &QPushButton::clicked, this, &PreAuthoredQuizSelection::handleNextClicked);
    connect(m_buttonGroup, &QButtonGroup::idClicked, this, &PreAuthoredQuizSelection::handleRadioButtonClicked);

    // setChecked() does not emit idClicked, so handleRadioButtonClicked() does not run here. The
    // button and the spacer were therefore built with the values for Next.
    m_quickStartRadioButton->setChecked(true);
}

PreAuthoredQuizSelection::~PreAuthoredQuizSelection()
{
    delete ui;
    // The form and the group have no parent; they go with the picker.
    if (m_quickStartQuizSetup)
        delete m_quickStartQuizSetup->quickStartWindow();
    delete m_buttonGroup;
}

// Runs from the constructor, and again from handleNextClicked() while there is no form. Afterwards
// m_quickStartQuizSetup is either null or has a window, and the destructor and handleNextClicked()
// use that window without testing it.
void PreAuthoredQuizSelection::createQuickStartQuizSetup()
{
    m_quickStartQuizSetup = m_quickStartCreator(m_toolbar);
    QWidget *window = m_quickStartQuizSetup ? m_quickStartQuizSetup->quickStartWindow() : nullptr;
    if (!window) {
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO << "no quick-start quiz window";
        // Counts a creator result without a window as no form, so the next click on Next tries
        // again.
        m_quickStartQuizSetup = nullptr;
        return;
    }
    // The window is known here only as a QWidget, which has no such signal at compile time. The
    // text form looks it up at run time, and a failed lookup shows only in the false result, hence
    // the log.
    if (!connect(window, SIGNAL(on_CancelClicked()), this, SLOT(handleCancelClicked())))
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO << "quick-start window has no on_CancelClicked()";
}

void PreAuthoredQuizSelection::display()
{
    int row = 0;
    for (const PickerSampleQuiz &quiz : kPickerSampleQuizzes) {
        addQuiz(QString::fromUtf8(quiz.name), QString::fromUtf8(quiz.questions), QString::fromUtf8(quiz.points), row);
        ++row;
    }
    // Has to follow the loop, because the sizes come from the cell widgets. A name cell asks for
    // 15 + 20 + 20 + 15 = 70 pixels in height.
    m_quizTable->resizeRowsToContents();
    m_quizTable->resizeColumnsToContents();
    adjustSize();
    show();
}

// The row must lie between 0 and the present row count, since insertRow() adds nothing outside
// that range. The table takes ownership of the widget set in each cell.
void PreAuthoredQuizSelection::addQuiz(QString name, QString questions, QString points, int row)
{
    // Repeats the item colours of the table's style sheet, so that widget and cell look like one
    // area: row 0 is grey, row 1 white. Change both places together.
    const QString colour = row % 2 == 0 ? QStringLiteral("#F8F8F8;") : QStringLiteral("#FFFFFF;");
    const QString background = QStringLiteral("background-color : ") + colour;

    m_quizTable->insertRow(row);

    auto *radioButton = new QRadioButton;
    radioButton->setStyleSheet(QStringLiteral("margin-left : 20px; margin-right : 20px; ") + background);
    // The shift keeps id 0 free for the quick start; row 2 gets id 3.
    m_buttonGroup->addButton(radioButton, row + 1);
    m_quizTable->setCellWidget(row, 0, radioButton);

    auto *nameCell = new QWidget;
    nameCell->setStyleSheet(background);
    auto *nameLayout = new QVBoxLayout(nameCell);
    nameLayout->setContentsMargins(0, 0, 0, 0);
    nameLayout->setSpacing(0);
    nameLayout->addSpacing(15);
    auto *nameLabel = new QLabel(name);
    nameLabel->setFixedSize(305, 20);
    nameLabel->setStyleSheet(QStringLiteral(
        "font-size: 14px; font: Open Sans; color: #030D1A; opacity: 100%; line-height: 20px; font-weight: 570;"));
    nameLayout->addWidget(nameLabel);
    auto *questionsLabel = new QLabel(questions);
    questionsLabel->setFixedSize(305, 20);
    questionsLabel->setStyleSheet(QStringLiteral(
        "font-size: 12px; font: Open Sans; color: #666666; opacity: 100%; line-height: 18px; font-weight: 400;"));
    nameLayout->addWidget(questionsLabel);
    nameLayout->addSpacing(15);
    m_quizTable->setCellWidget(row, 1, nameCell);

    auto *pointsLabel = new QLabel(points);
    pointsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pointsLabel->setFixedWidth(112);
    pointsLabel->setStyleSheet(
        QStringLiteral(
            "font-size: 14px; font: Open Sans; color: #000000; opacity: 100%; line-height: 20px; font-weight: 400; "
            "margin-right : 20px; ")
        + background);
    m_quizTable->setCellWidget(row, 2, pointsLabel);
}

void PreAuthoredQuizSelection::resizeButtonSpacer(int width)
{
    m_buttonSpacer->changeSize(width, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);
    // A spacer already in a layout takes its new size only once the layout drops its cached
    // geometry.
    m_footerLayout->invalidate();
}

// Keeps caption and spacer in step. The longer Start Quiz caption takes 347 - 312 = 35 pixels from
// the spacer. Negative ids, which QButtonGroup hands out when none is given, change nothing.
void PreAuthoredQuizSelection::handleRadioButtonClicked(int id)
{
    if (id == 0) {
        m_btnNext->setText(kPickerNextCaption);
        resizeButtonSpacer(kPickerSpacerWidthForNext);
    } else if (id > 0) {
        m_btnNext->setText(kPickerStartCaption);
        resizeButtonSpacer(kPickerSpacerWidthForStart);
    }
}

// Serves the Cancel button and the quick-start form's cancel signal. In the second case the picker
// is normally hidden already, so hide() does nothing and the signal is just passed on.
void PreAuthoredQuizSelection::handleCancelClicked()
{
    hide();
    emit on_CancelClicked();
}

// The caption, not the checked button, decides what happens. The picker is hidden in either case
// before the next step starts.
void PreAuthoredQuizSelection::handleNextClicked()
{
    const QString caption = m_btnNext->text();
    hide();

    if (caption == kPickerNextCaption) {
        if (!m_quickStartQuizSetup)
            createQuickStartQuizSetup();
        if (!m_quickStartQuizSetup)
            return;
        QWidget *window = m_quickStartQuizSetup->quickStartWindow();
        QScreen *screen = this->screen();
        // Centres the form on the picker's own screen, clear of task bars, and keeps its size: a
        // 600 x 400 form in a 1920 x 1040 area at the origin goes to 660, 320.
        if (screen) {
            const QRect area = screen->availableGeometry();
            window->setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), area));
        }
        m_quickStartQuizSetup->display();
    } else if (caption == kPickerStartCaption) {
        // Fixed scoring: the chosen row's points are not read.
        clsVellCourseSettings::g_lastQuizPointsPerQuestion = 2.0;
        // Shared static settings, written before the toolbar is called so that they are in place
        // when the quiz is created. Quiz 7, listed with 16.00 points, gets the same values as Quiz
        // 1 with 6.00.
        clsVellCourseSettings::g_lastQuizPointsForCorrectResp = 1.0;
        clsVellCourseSettings::g_lastQuizResultsSharing = true;
        if (m_toolbar)
            m_toolbar->handleCreateQuiz();
    }
}

// Closing by the title bar counts as a cancel. handleCancelClicked() hides instead of closing, so
// it does not come through here and the signal is not sent twice.
void PreAuthoredQuizSelection::closeEvent(QCloseEvent *event)
{
    emit on_CancelClicked();
    event->accept();
}
