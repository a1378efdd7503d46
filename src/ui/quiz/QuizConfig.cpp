/*
 * Builds the quiz settings form widget by widget and passes nearly all of its behaviour to
 * m_rules, a QuizFormRules member. Both sides share the input widgets: the constructor creates
 * them in buildWidgets and then hands the same struct to m_rules.attach, so that order matters.
 * Field handlers and getters forward to the rules, and the rules report back through a callback
 * that ends in the host's enableStartButton. Showing the form is a separate path:
 * handleCourseQuizCountComplete takes in a reply, then lets the event loop call
 * handleShowSetupWindow, which shows the form with defaults.
 */
#include "ui/quiz/QuizConfig.h"

#include "implementations/IDesignStyle.h"
#include "ui/quiz/IQuizConfigHost.h"
#include "ui/toolbar/IMainToolbarWindow.h"

#include <QCloseEvent>
#include <QDebug>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <optional>
#include <utility>

const double QuizConfig::MAX_PERFORMANCE_POINTS_SUM_PER_Q = QuizFormRules::MAX_PERFORMANCE_POINTS_SUM_PER_Q;
// The QString constants are filled while static objects are being initialised, so a static
// initialiser in another source file can't rely on them having their text yet.
const QString QuizConfig::JSON_KEY_COUNT = QString::fromLatin1(QuizFormRules::JSON_KEY_COUNT);
const QString QuizConfig::TOTAL_MAX_POINTS_WARNING = QString::fromLatin1(QuizFormRules::TOTAL_MAX_POINTS_WARNING);

// The form's widgets, named as the style sheet addresses them.
struct QuizConfigUi : QuizFormRules::Fields
{
    // These are the widgets the rules don't get through the Fields base; the inputs, the total and
    // warning labels and the radio buttons come from that base. The pointers own nothing: each
    // widget has a Qt parent that deletes it.
    QGroupBox *quizNameGroupBox = nullptr;
    QLabel *questionsLabel = nullptr;
    QGroupBox *questionsGroupBox = nullptr;
    QLabel *numOfQLabel = nullptr;
    QLabel *questionTypeLabel = nullptr;
    QLabel *scoringLabel = nullptr;
    QGroupBox *scoringGroupBox = nullptr;
    QLabel *pointsForCorrectRespLabel = nullptr;
    QLabel *pointsPerQLabel = nullptr;
    QLabel *totalPointsPerQLabel = nullptr;
    QLabel *resultsSharingLabel = nullptr;
    QGroupBox *resultsSharingGroupBox = nullptr;
    QLabel *dontShareLabel = nullptr;
    QLabel *shareLabel = nullptr;
    QLabel *quizOverLabel = nullptr;
};

namespace {
QLabel *quizConfigLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

QLineEdit *quizConfigValueField(const QString &name, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(name);
    // The cap keeps number fields narrow, so the stretching spacer in quizConfigRow takes the
    // remaining width.
    field->setMaximumWidth(65);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

QHBoxLayout *quizConfigRow(const QString &name, QWidget *left, QWidget *right)
{
    // The row starts without a parent, so the caller must add it to a layout, which then owns it.
    // The two widgets should already have the group box as their parent.
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    row->addWidget(left);
    // The expanding spacer pushes the two widgets to opposite edges, which lines up the right-hand
    // fields across rows.
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    row->addWidget(right);
    return row;
}

QFrame *quizConfigLine(const QString &name, QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QVBoxLayout *quizConfigSection(const QString &name, QVBoxLayout *top)
{
    auto *section = new QVBoxLayout;
    section->setObjectName(name);
    // Only the side margins are forced to 24; top and bottom keep the values the layout reports
    // before it joins the form.
    const QMargins margins = section->contentsMargins();
    section->setContentsMargins(24, margins.top(), 24, margins.bottom());
    // Adding the section here ties it to the form before the caller puts widgets in it, and makes
    // the order of calls the top-to-bottom order on screen.
    top->addLayout(section);
    return section;
}

QHBoxLayout *quizConfigIndented(const QString &name, QLabel *label)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    // A fixed 20 pixel gap indents the explanation under the radio button it belongs to.
    row->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(label);
    return row;
}
} // namespace

// Delegates with "QuizConfig" as the name; the other constructor lets a caller choose a different
// one, which buildWidgets reads back as the object name.
QuizConfig::QuizConfig(IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow, IQuizConfigHost *quizSetup,
                       QWidget *parent)
    : QuizConfig("QuizConfig", designStyle, mainToolbarWindow, quizSetup, parent)
{
}

QuizConfig::QuizConfig(const char *objectName, IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow,
                       IQuizConfigHost *quizSetup, QWidget *parent)
    : QWidget(parent)
    , ui(new QuizConfigUi)
    , m_designStyle(designStyle)
    , m_quizSetup(quizSetup)
    , m_rules(this, objectName, mainToolbarWindow, [this](bool enable) { enableStartButton(enable); })
{
    // Must come before attach below, since until it has run the widget pointers in ui aren't set.
    buildWidgets();

    // Keeps the flags the widget already has and removes just the minimise, maximise and
    // full-screen buttons. Changing flags hides a visible widget, so this is done before the form
    // is ever shown.
    Qt::WindowFlags flags = windowFlags();
    flags |= Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    setWindowFlags(flags);

    // The design style is optional; without one the form keeps the style it inherits.
    if (m_designStyle)
        setStyleSheet(m_designStyle->getQuizConfigStyleSheet());

    // From here on the rules work directly on the widgets in ui, so that struct has to stay
    // allocated while the form is in use.
    m_rules.attach(this, *ui);
}

QuizConfig::~QuizConfig()
{
    // Frees only the struct of pointers. The widgets are children of this form and are deleted
    // later by the QWidget destructor.
    delete ui;
    ui = nullptr;
    // There may be no manager, hence the check. deleteLater leaves the deletion to the event loop
    // instead of destroying the manager in the middle of a signal it may be emitting.
    if (QNetworkAccessManager *manager = m_rules.networkAccessManager())
        manager->deleteLater();
}

QString QuizConfig::translated(const char *text) const
{
    return m_rules.text(text);
}

void QuizConfig::buildWidgets()
{
    // The object name comes from the rules, so it follows whichever name the constructor was
    // given.
    setObjectName(QString::fromLatin1(m_rules.context()));
    resize(540, 642);
    // Modality has an effect only when this widget is shown as a window of its own; as a child
    // inside another window it blocks nothing.
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(translated("Quorix Duruv Quiz Setup"));

    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_10"));

    // Quiz name.
    QVBoxLayout *nameSection = quizConfigSection(QStringLiteral("verticalLayout"), top);
    // This section uses the group box's own title as its heading; the other three put a separate
    // label above an untitled box.
    ui->quizNameGroupBox = new QGroupBox(translated("Quiz Name"), this);
    ui->quizNameGroupBox->setObjectName(QStringLiteral("quizNameGroupBox"));
    ui->quizNameGroupBox->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ui->quizNameGroupBox->setFixedHeight(51);
    auto *nameBox = new QVBoxLayout(ui->quizNameGroupBox);
    nameBox->setObjectName(QStringLiteral("verticalLayout_9"));
    ui->quizName = new QLineEdit(ui->quizNameGroupBox);
    ui->quizName->setObjectName(QStringLiteral("quizName"));
    ui->quizName->setMinimumHeight(20);
    nameBox->addWidget(ui->quizName);
    nameSection->addWidget(ui->quizNameGroupBox);
    nameSection->addItem(new QSpacerItem(20, 0, QSizePolicy::Minimum, QSizePolicy::Fixed));

    // Questions.
    QVBoxLayout *questionsSection = quizConfigSection(QStringLiteral("verticalLayout_3"), top);
    questionsSection->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    ui->questionsLabel = quizConfigLabel(QStringLiteral("questionsLabel"), this);
    ui->questionsLabel->setText(translated("Questions"));
    questionsSection->addWidget(ui->questionsLabel);
    ui->questionsGroupBox = new QGroupBox(this);
    ui->questionsGroupBox->setObjectName(QStringLiteral("questionsGroupBox"));
    auto *questionsBox = new QVBoxLayout(ui->questionsGroupBox);
    questionsBox->setObjectName(QStringLiteral("verticalLayout_2"));
    ui->numOfQLabel = quizConfigLabel(QStringLiteral("numOfQLabel"), ui->questionsGroupBox);
    ui->numOfQLabel->setText(translated("Number of questions:"));
    ui->numberQ = quizConfigValueField(QStringLiteral("numberQ"), ui->questionsGroupBox);
    questionsBox->addLayout(quizConfigRow(QStringLiteral("horizontalLayout"), ui->numOfQLabel, ui->numberQ));
    questionsBox->addWidget(quizConfigLine(QStringLiteral("line"), ui->questionsGroupBox));
    ui->questionTypeLabel = quizConfigLabel(QStringLiteral("questionTypeLabel"), ui->questionsGroupBox);
    ui->questionTypeLabel->setText(translated("Question Type: Multiple Choice"));
    questionsBox->addWidget(ui->questionTypeLabel);
    questionsSection->addWidget(ui->questionsGroupBox);

    // Scoring.
    QVBoxLayout *scoringSection = quizConfigSection(QStringLiteral("verticalLayout_5"), top);
    scoringSection->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    ui->scoringLabel = quizConfigLabel(QStringLiteral("scoringLabel"), this);
    ui->scoringLabel->setText(translated("Scoring"));
    scoringSection->addWidget(ui->scoringLabel);
    ui->scoringGroupBox = new QGroupBox(this);
    ui->scoringGroupBox->setObjectName(QStringLiteral("scoringGroupBox"));
    ui->scoringGroupBox->setAutoFillBackground(false);
    auto *scoringBox = new QVBoxLayout(ui->scoringGroupBox);
    scoringBox->setObjectName(QStringLiteral("verticalLayout_4"));
    ui->pointsForCorrectRespLabel = quizConfigLabel(QStringLiteral("pointsForCorrectRespLabel"), ui->scoringGroupBox);
    ui->pointsForCorrectRespLabel->setText(translated("Points for correct response:"));
    ui->pointsForCorrectResp = quizConfigValueField(QStringLiteral("pointsForCorrectResp"), ui->scoringGroupBox);
    scoringBox->addLayout(
        quizConfigRow(QStringLiteral("horizontalLayout_2"), ui->pointsForCorrectRespLabel, ui->pointsForCorrectResp));
    ui->pointsPerQLabel = quizConfigLabel(QStringLiteral("pointsPerQLabel"), ui->scoringGroupBox);
    ui->pointsPerQLabel->setText(translated("Points for responding:"));
    ui->pointsPerQ = quizConfigValueField(QStringLiteral("pointsPerQ"), ui->scoringGroupBox);
    scoringBox->addLayout(quizConfigRow(QStringLiteral("horizontalLayout_3"), ui->pointsPerQLabel, ui->pointsPerQ));
    scoringBox->addWidget(quizConfigLine(QStringLiteral("line_4"), ui->scoringGroupBox));
    ui->totalPointsPerQLabel = quizConfigLabel(QStringLiteral("totalPointsPerQLabel"), ui->scoringGroupBox);
    ui->totalPointsPerQLabel->setText(translated("Total points per question:"));
    ui->totalPointsPerQLabel2 = quizConfigLabel(QStringLiteral("totalPointsPerQLabel2"), ui->scoringGroupBox);
    // Starting text in two-decimal form; the label is one of the fields handed to the rules.
    ui->totalPointsPerQLabel2->setText(QStringLiteral("0.00"));
    ui->totalPointsPerQLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scoringBox->addLayout(
        quizConfigRow(QStringLiteral("horizontalLayout_4"), ui->totalPointsPerQLabel, ui->totalPointsPerQLabel2));
    ui->totalPointsWarning = quizConfigLabel(QStringLiteral("totalPointsWarning"), ui->scoringGroupBox);
    ui->totalPointsWarning->setText(QStringLiteral("TextLabel"));
    scoringBox->addWidget(ui->totalPointsWarning);
    scoringSection->addWidget(ui->scoringGroupBox);

    // Results sharing.
    QVBoxLayout *sharingSection = quizConfigSection(QStringLiteral("verticalLayout_8"), top);
    sharingSection->addItem(new QSpacerItem(20, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    ui->resultsSharingLabel = quizConfigLabel(QStringLiteral("resultsSharingLabel"), this);
    ui->resultsSharingLabel->setText(translated("Results Sharing"));
    sharingSection->addWidget(ui->resultsSharingLabel);
    ui->resultsSharingGroupBox = new QGroupBox(this);
    ui->resultsSharingGroupBox->setObjectName(QStringLiteral("resultsSharingGroupBox"));
    auto *sharingBox = new QVBoxLayout(ui->resultsSharingGroupBox);
    sharingBox->setObjectName(QStringLiteral("verticalLayout_6"));
    // Both radio buttons have the same parent, so Qt makes them exclusive: checking one clears the
    // other. Neither is checked here.
    ui->dontShareRadioButton =
        new QRadioButton(translated("Don't share results with students"), ui->resultsSharingGroupBox);
    ui->dontShareRadioButton->setObjectName(QStringLiteral("dontShareRadioButton"));
    sharingBox->addWidget(ui->dontShareRadioButton);
    ui->dontShareLabel = quizConfigLabel(QStringLiteral("dontShareLabel"), ui->resultsSharingGroupBox);
    // Without wrapping, the long sentence would set a large minimum width for the whole form.
    ui->dontShareLabel->setWordWrap(true);
    ui->dontShareLabel->setText(
        translated("After you end the quiz, students can see their score but can't access any quiz details."));
    sharingBox->addLayout(quizConfigIndented(QStringLiteral("horizontalLayout_5"), ui->dontShareLabel));
    ui->shareRadioButton = new QRadioButton(translated("Share results with students"), ui->resultsSharingGroupBox);
    ui->shareRadioButton->setObjectName(QStringLiteral("shareRadioButton"));
    sharingBox->addWidget(ui->shareRadioButton);
    ui->shareLabel = quizConfigLabel(QStringLiteral("shareLabel"), ui->resultsSharingGroupBox);
    ui->shareLabel->setWordWrap(true);
    ui->shareLabel->setText(translated("After you end the quiz, students can see their score. They can also access "
                                       "questions, correct answer, and feedback."));
    sharingBox->addLayout(quizConfigIndented(QStringLiteral("horizontalLayout_6"), ui->shareLabel));
    sharingSection->addWidget(ui->resultsSharingGroupBox);
    sharingSection->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));
    ui->quizOverLabel = quizConfigLabel(QStringLiteral("quizOverLabel"), this);
    ui->quizOverLabel->setWordWrap(true);
    ui->quizOverLabel->setText(translated("After the quiz is over, you can change your results sharing settings in "
                                          "the quiz details (from the web)."));
    sharingSection->addWidget(ui->quizOverLabel);
}

// Reached from the rules through the callback set in the constructor. The Start button belongs to
// the host, so with no host the call does nothing.
void QuizConfig::enableStartButton(bool enable)
{
    if (m_quizSetup)
        m_quizSetup->enableStartButton(enable);
}

// This getter and the four after it ask the rules instead of reading the widgets, so the
// interpretation of the typed text stays in one place.
QString QuizConfig::getQuizName()
{
    return m_rules.quizName();
}

int QuizConfig::getNumberOfQuestions()
{
    return m_rules.numberOfQuestions();
}

double QuizConfig::getPointsForCorrectResp()
{
    return m_rules.pointsForCorrectResp();
}

double QuizConfig::getPointsPerQuestion()
{
    return m_rules.pointsPerQuestion();
}

bool QuizConfig::getShareResults()
{
    return m_rules.shareResults();
}

// setText emits textChanged, but not textEdited, and only if the text differs. Slots connected to
// textChanged therefore run as they do for typing, while setting the same text again triggers
// nothing.
void QuizConfig::setQuizName(const QString &name)
{
    ui->quizName->setText(name);
}

void QuizConfig::setNumberQString(const QString &number)
{
    ui->numberQ->setText(number);
}

void QuizConfig::setPointsForCorrectRespString(const QString &points)
{
    ui->pointsForCorrectResp->setText(points);
}

void QuizConfig::setPointsPerQString(const QString &points)
{
    ui->pointsPerQ->setText(points);
}

// Goes through the rules because the choice is spread over two radio buttons, unlike the
// single-field setters above.
void QuizConfig::setShareResults(bool share)
{
    m_rules.setShareResults(share);
}

void QuizConfig::setFocusOnNumberQ()
{
    ui->numberQ->setFocus();
}

void QuizConfig::setLongQuizConfirmation(LongQuizConfirmation confirmation)
{
    m_rules.setLongQuizConfirmation(std::move(confirmation));
}

// The new text is ignored; the rules are told only that the name changed.
void QuizConfig::handleQuizNameChanged(const QString &)
{
    m_rules.nameChanged();
}

void QuizConfig::handleNumOfQuestionsChanged(const QString &)
{
    m_rules.numberChanged();
}

// Leaving the field needs no step here, because the number is passed on at each change.
void QuizConfig::handleEditingFinished() {}

// The first flag of pointsEdited tells the field, true for the correct-response points and false
// for the responding points. The second is true once editing has finished. Leaving the responding
// field, for example, gives pointsEdited(false, true).
void QuizConfig::handlePointsForCorrectRespChanged(const QString &)
{
    m_rules.pointsEdited(true, false);
}

void QuizConfig::handlePointsForCorrectRespEditingFinished()
{
    m_rules.pointsEdited(true, true);
}

void QuizConfig::handlePointsPerQChanged(const QString &)
{
    m_rules.pointsEdited(false, false);
}

void QuizConfig::handlePointsPerQEditingFinished()
{
    m_rules.pointsEdited(false, true);
}

bool QuizConfig::updateTotalPoints(double pointsForCorrectResp, double pointsPerQuestion)
{
    return m_rules.updateTotalPoints(pointsForCorrectResp, pointsPerQuestion);
}

// Gives two results: the return value, and through the reference whether the total is within the
// limit.
bool QuizConfig::areValuesValid(bool &totalWithinLimit)
{
    return m_rules.areValuesValid(totalWithinLimit);
}

// Doesn't show the form itself; it only starts the course count step. With no toolbar the course
// id passed on is an empty string.
void QuizConfig::display()
{
    IMainToolbarWindow *toolbar = m_rules.toolbar();
    handleRequestCourseQuizCount(toolbar ? toolbar->getCourseId() : QString());
}

// This implementation sends no request: it logs a critical message and returns true whatever the
// course id.
bool QuizConfig::handleRequestCourseQuizCount(QString courseId)
{
    Q_UNUSED(courseId)
    qCritical() << "Noone should not call"
                << "handleRequestCourseQuizCount";
    return true;
}

// Hides before emitting, so slots connected directly to the signal already find the form hidden.
void QuizConfig::handleCancelClicked(bool)
{
    hide();
    emit on_CancelClicked();
}

// The name passed is fixed, even when the constructor was given another object name.
void QuizConfig::handleStartClicked(bool)
{
    m_rules.start("QuizConfig");
}

// Goes straight to confirmStart, without passing through start again.
void QuizConfig::handleQuizStartConfirmed()
{
    m_rules.confirmStart();
}

void QuizConfig::handleCourseQuizCountComplete(QNetworkReply *courseQuizCountReply)
{
    // A value means failure and carries the text for the signal; an empty optional means the reply
    // was taken in.
    if (const std::optional<QString> failure = m_rules.takeInCountReply(courseQuizCountReply))
        emit on_failedToReceiveQuizCount(*failure);
    // The form is shown after a failure too. The zero timer delays that until control returns to
    // the event loop, after this handler and directly connected slots have finished, and it is
    // dropped if the form is destroyed first.
    QTimer::singleShot(0, this, &QuizConfig::handleShowSetupWindow);
}

void QuizConfig::handleShowSetupWindow()
{
    m_rules.showWithDefaults();
}

// Closing the window counts as cancelling. Here the signal goes out before the close completes, so
// listeners may still see the form visible, unlike in handleCancelClicked. That method calls hide,
// which raises no close event, so one cancel doesn't emit the signal twice.
void QuizConfig::closeEvent(QCloseEvent *event)
{
    emit on_CancelClicked();
    event->accept();
}
