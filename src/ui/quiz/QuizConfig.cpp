#include "ui/quiz/QuizConfig.h"

#include "api/clsVellCourseSettings.h"
#include "implementations/IDesignStyle.h"
#include "ui/dlgConfirmQuizStart.h"
#include "ui/quiz/IQuizConfigHost.h"
#include "ui/quiz/QuizQNumValidator.h"
#include "util/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "ui/quiz/QuizFieldText.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDoubleValidator>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

const double QuizConfig::MAX_PERFORMANCE_POINTS_SUM_PER_Q = 1000.0;
const QString QuizConfig::JSON_KEY_COUNT = QStringLiteral("count");
const QString QuizConfig::TOTAL_MAX_POINTS_WARNING =
    QStringLiteral("The total points possible per question must be less than 1000.");

// The form's widgets, named as the style sheet addresses them.
struct QuizConfigUi {
    QGroupBox *quizNameGroupBox = nullptr;
    QLineEdit *quizName = nullptr;
    QLabel *questionsLabel = nullptr;
    QGroupBox *questionsGroupBox = nullptr;
    QLabel *numOfQLabel = nullptr;
    QLineEdit *numberQ = nullptr;
    QLabel *questionTypeLabel = nullptr;
    QLabel *scoringLabel = nullptr;
    QGroupBox *scoringGroupBox = nullptr;
    QLabel *pointsForCorrectRespLabel = nullptr;
    QLineEdit *pointsForCorrectResp = nullptr;
    QLabel *pointsPerQLabel = nullptr;
    QLineEdit *pointsPerQ = nullptr;
    QLabel *totalPointsPerQLabel = nullptr;
    QLabel *totalPointsPerQLabel2 = nullptr;
    QLabel *totalPointsWarning = nullptr;
    QLabel *resultsSharingLabel = nullptr;
    QGroupBox *resultsSharingGroupBox = nullptr;
    QRadioButton *dontShareRadioButton = nullptr;
    QLabel *dontShareLabel = nullptr;
    QRadioButton *shareRadioButton = nullptr;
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
    field->setMaximumWidth(65);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return field;
}

QHBoxLayout *quizConfigRow(const QString &name, QWidget *left, QWidget *right)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    row->addWidget(left);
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
    const QMargins margins = section->contentsMargins();
    section->setContentsMargins(24, margins.top(), 24, margins.bottom());
    top->addLayout(section);
    return section;
}

QHBoxLayout *quizConfigIndented(const QString &name, QLabel *label)
{
    auto *row = new QHBoxLayout;
    row->setObjectName(name);
    row->addItem(new QSpacerItem(20, 0, QSizePolicy::Fixed, QSizePolicy::Minimum));
    row->addWidget(label);
    return row;
}
} // namespace

QuizConfig::QuizConfig(IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow,
                       IQuizConfigHost *quizSetup, QWidget *parent)
    : QuizConfig("QuizConfig", designStyle, mainToolbarWindow, quizSetup, parent)
{
}

QuizConfig::QuizConfig(const char *objectName, IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow,
                       IQuizConfigHost *quizSetup, QWidget *parent)
    : QWidget(parent)
    , m_context(objectName)
    , ui(new QuizConfigUi)
    , m_designStyle(designStyle)
    , m_mainToolbarWindow(mainToolbarWindow)
    , m_quizSetup(quizSetup)
{
    m_pointsValidator = new QDoubleValidator(0, 999, 2, this);
    m_pointsValidator->setNotation(QDoubleValidator::StandardNotation);
    // The fields are read with the dot as decimal separator; the validator
    // must admit the same notation.
    m_pointsValidator->setLocale(QLocale::c());
    m_networkAccessManager = new QNetworkAccessManager(this);
    m_longQuizConfirmation = &dlgConfirmQuizStart::ask;

    buildWidgets();

    Qt::WindowFlags flags = windowFlags();
    flags |= Qt::CustomizeWindowHint;
    flags &= ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint);
    setWindowFlags(flags);

    if (m_designStyle)
        setStyleSheet(m_designStyle->getQuizConfigStyleSheet());

    ui->quizName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{1,50}")), ui->quizName));
    ui->numberQ->setValidator(new QuizQNumValidator(ui->numberQ));
    ui->pointsForCorrectResp->setValidator(m_pointsValidator);
    ui->pointsPerQ->setValidator(m_pointsValidator);

    ui->totalPointsWarning->setText(QString());
    ui->totalPointsWarning->hide();

    connect(ui->quizName, &QLineEdit::textChanged, this, &QuizConfig::handleQuizNameChanged);
    connect(ui->numberQ, &QLineEdit::textChanged, this, &QuizConfig::handleNumOfQuestionsChanged);
    connect(ui->numberQ, &QLineEdit::editingFinished, this, &QuizConfig::handleEditingFinished);
    connect(ui->pointsForCorrectResp, &QLineEdit::textChanged, this,
            &QuizConfig::handlePointsForCorrectRespChanged);
    connect(ui->pointsForCorrectResp, &QLineEdit::editingFinished, this,
            &QuizConfig::handlePointsForCorrectRespEditingFinished);
    connect(ui->pointsPerQ, &QLineEdit::textChanged, this, &QuizConfig::handlePointsPerQChanged);
    connect(ui->pointsPerQ, &QLineEdit::editingFinished, this, &QuizConfig::handlePointsPerQEditingFinished);
    connect(m_networkAccessManager, &QNetworkAccessManager::finished, this,
            &QuizConfig::handleCourseQuizCountComplete);
}

QuizConfig::~QuizConfig()
{
    delete ui;
    ui = nullptr;
    if (m_networkAccessManager) {
        m_networkAccessManager->deleteLater();
        m_networkAccessManager = nullptr;
    }
}

QString QuizConfig::translated(const char *text) const
{
    return QCoreApplication::translate(m_context, text);
}

void QuizConfig::buildWidgets()
{
    setObjectName(QString::fromLatin1(m_context));
    resize(540, 642);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(translated("Quorix Duruv Quiz Setup"));

    auto *top = new QVBoxLayout(this);
    top->setObjectName(QStringLiteral("verticalLayout_10"));

    // Quiz name.
    QVBoxLayout *nameSection = quizConfigSection(QStringLiteral("verticalLayout"), top);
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
    scoringBox->addLayout(quizConfigRow(QStringLiteral("horizontalLayout_2"), ui->pointsForCorrectRespLabel,
                                        ui->pointsForCorrectResp));
    ui->pointsPerQLabel = quizConfigLabel(QStringLiteral("pointsPerQLabel"), ui->scoringGroupBox);
    ui->pointsPerQLabel->setText(translated("Points for responding:"));
    ui->pointsPerQ = quizConfigValueField(QStringLiteral("pointsPerQ"), ui->scoringGroupBox);
    scoringBox->addLayout(quizConfigRow(QStringLiteral("horizontalLayout_3"), ui->pointsPerQLabel, ui->pointsPerQ));
    scoringBox->addWidget(quizConfigLine(QStringLiteral("line_4"), ui->scoringGroupBox));
    ui->totalPointsPerQLabel = quizConfigLabel(QStringLiteral("totalPointsPerQLabel"), ui->scoringGroupBox);
    ui->totalPointsPerQLabel->setText(translated("Total points per question:"));
    ui->totalPointsPerQLabel2 = quizConfigLabel(QStringLiteral("totalPointsPerQLabel2"), ui->scoringGroupBox);
    ui->totalPointsPerQLabel2->setText(QStringLiteral("0.00"));
    ui->totalPointsPerQLabel2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    scoringBox->addLayout(quizConfigRow(QStringLiteral("horizontalLayout_4"), ui->totalPointsPerQLabel,
                                        ui->totalPointsPerQLabel2));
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
    ui->dontShareRadioButton = new QRadioButton(translated("Don't share results with students"),
                                                ui->resultsSharingGroupBox);
    ui->dontShareRadioButton->setObjectName(QStringLiteral("dontShareRadioButton"));
    sharingBox->addWidget(ui->dontShareRadioButton);
    ui->dontShareLabel = quizConfigLabel(QStringLiteral("dontShareLabel"), ui->resultsSharingGroupBox);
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

void QuizConfig::enableStartButton(bool enable)
{
    if (m_quizSetup)
        m_quizSetup->enableStartButton(enable);
}

QString QuizConfig::getQuizName()
{
    m_quizName = ui->quizName->text();
    return m_quizName;
}

int QuizConfig::getNumberOfQuestions()
{
    m_numberOfQuestions = quizfield::readNumber(ui->numberQ);
    return m_numberOfQuestions;
}

double QuizConfig::getPointsForCorrectResp()
{
    quizfield::readPoints(ui->pointsForCorrectResp, &m_pointsForCorrectResp);
    return m_pointsForCorrectResp;
}

double QuizConfig::getPointsPerQuestion()
{
    quizfield::readPoints(ui->pointsPerQ, &m_pointsPerQuestion);
    return m_pointsPerQuestion;
}

bool QuizConfig::getShareResults()
{
    m_shareResults = ui->shareRadioButton->isChecked();
    return m_shareResults;
}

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

void QuizConfig::setShareResults(bool share)
{
    if (share)
        ui->shareRadioButton->setChecked(true);
    else
        ui->dontShareRadioButton->setChecked(true);
}

void QuizConfig::setFocusOnNumberQ()
{
    ui->numberQ->setFocus();
}

void QuizConfig::setLongQuizConfirmation(LongQuizConfirmation confirmation)
{
    m_longQuizConfirmation = std::move(confirmation);
}

void QuizConfig::handleQuizNameChanged(const QString &)
{
    const bool hasName = !ui->quizName->text().trimmed().isEmpty();
    bool totalWithinLimit = true;
    enableStartButton(hasName && areValuesValid(totalWithinLimit));
}

void QuizConfig::handleNumOfQuestionsChanged(const QString &)
{
    if (quizfield::readNumber(ui->numberQ) <= 0) {
        enableStartButton(false);
        return;
    }
    bool totalWithinLimit = true;
    enableStartButton(areValuesValid(totalWithinLimit));
}

void QuizConfig::handleEditingFinished()
{
}

void QuizConfig::handlePointsEdited(bool correctRespChanged, bool editingFinished)
{
    QLineEdit *changed = correctRespChanged ? ui->pointsForCorrectResp : ui->pointsPerQ;
    double value = 0;
    // Reformatting runs this field's change handler once more.
    if (quizfield::readPoints(changed, &value) && editingFinished)
        changed->setText(quizfield::pointsText(value));

    double correct = 0;
    double responding = 0;
    const bool correctOk = quizfield::readPoints(ui->pointsForCorrectResp, &correct);
    const bool respondingOk = quizfield::readPoints(ui->pointsPerQ, &responding);
    if (correctOk && respondingOk) {
        updateTotalPoints(correct, responding);
        return;
    }
    ui->totalPointsPerQLabel2->setText(QString());
    enableStartButton(false);
    ui->totalPointsWarning->hide();
}

void QuizConfig::handlePointsForCorrectRespChanged(const QString &)
{
    handlePointsEdited(true, false);
}

void QuizConfig::handlePointsForCorrectRespEditingFinished()
{
    handlePointsEdited(true, true);
}

void QuizConfig::handlePointsPerQChanged(const QString &)
{
    handlePointsEdited(false, false);
}

void QuizConfig::handlePointsPerQEditingFinished()
{
    handlePointsEdited(false, true);
}

bool QuizConfig::updateTotalPoints(double pointsForCorrectResp, double pointsPerQuestion)
{
    ui->totalPointsPerQLabel2->setText(QLocale().toString(pointsForCorrectResp + pointsPerQuestion, 'f', 2));
    bool totalWithinLimit = true;
    enableStartButton(areValuesValid(totalWithinLimit));
    if (totalWithinLimit) {
        ui->totalPointsWarning->hide();
        ui->totalPointsWarning->setText(QString());
        ui->totalPointsPerQLabel2->setStyleSheet(QStringLiteral("color: #000000"));
    } else {
        ui->totalPointsWarning->setText(translated(TOTAL_MAX_POINTS_WARNING.toUtf8().constData()));
        ui->totalPointsWarning->show();
        ui->totalPointsPerQLabel2->setStyleSheet(QStringLiteral("color: red"));
    }
    return true;
}

bool QuizConfig::areValuesValid(bool &totalWithinLimit)
{
    totalWithinLimit = true;
    const QString totalText = ui->totalPointsPerQLabel2->text();
    bool valid = quizfield::readNumber(ui->numberQ) > 0 && !ui->quizName->text().trimmed().isEmpty();
    double total = 0;
    if (valid)
        valid = quizfield::readTotal(totalText, &total) && total <= MAX_PERFORMANCE_POINTS_SUM_PER_Q;
    if (quizfield::readTotal(totalText, &total) && total > MAX_PERFORMANCE_POINTS_SUM_PER_Q)
        totalWithinLimit = false;
    return valid;
}

void QuizConfig::display()
{
    const QString courseId = m_mainToolbarWindow ? m_mainToolbarWindow->getCourseId() : QString();
    handleRequestCourseQuizCount(courseId);
}

bool QuizConfig::handleRequestCourseQuizCount(QString courseId)
{
    Q_UNUSED(courseId)
    qCritical() << "Noone should not call" << "handleRequestCourseQuizCount";
    return true;
}

void QuizConfig::handleCancelClicked(bool)
{
    hide();
    emit on_CancelClicked();
}

void QuizConfig::handleStartClicked(bool)
{
    const int numberOfQuestions = quizfield::readNumber(ui->numberQ);
    if (dlgConfirmQuizStart::isNeededFor(numberOfQuestions, m_mainToolbarWindow)) {
        if (!m_longQuizConfirmation) {
            // Without a confirmation the quiz is not started: remotes could
            // not answer beyond their limit.
            qCCritical(qxCategory) << "QuizConfig::handleStartClicked: no long-quiz confirmation available";
            return;
        }
        m_longQuizConfirmation(numberOfQuestions, this, [this] { handleQuizStartConfirmed(); });
        return;
    }
    handleQuizStartConfirmed();
}

void QuizConfig::handleQuizStartConfirmed()
{
    hide();
    m_quizName = ui->quizName->text();
    m_numberOfQuestions = quizfield::readNumber(ui->numberQ);
    quizfield::readPoints(ui->pointsPerQ, &m_pointsPerQuestion);
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = m_pointsPerQuestion;
    quizfield::readPoints(ui->pointsForCorrectResp, &m_pointsForCorrectResp);
    clsVellCourseSettings::g_lastQuizPointsForCorrectResp = m_pointsForCorrectResp;
    m_shareResults = ui->shareRadioButton->isChecked();
    clsVellCourseSettings::g_lastQuizResultsSharing = m_shareResults;
    if (m_mainToolbarWindow)
        m_mainToolbarWindow->handleCreateQuiz();
}

void QuizConfig::handleCourseQuizCountComplete(QNetworkReply *courseQuizCountReply)
{
    if (courseQuizCountReply->error() != QNetworkReply::NoError) {
        const QString text = translated("Class info request failed due to a network error: ") +
                             courseQuizCountReply->errorString();
        qCritical() << "handleCourseQuizCountComplete" << courseQuizCountReply->error();
        emit on_failedToReceiveQuizCount(text);
    } else {
        const QByteArray body = courseQuizCountReply->readAll();
        if (body.isEmpty()) {
            emit on_failedToReceiveQuizCount(translated("Empty reply from course quiz count query"));
        } else {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
            qCDebug(qxCategory) << "course quiz count:" << document;
            if (parseError.error != QJsonParseError::NoError) {
                emit on_failedToReceiveQuizCount(translated("Invalid data from course quiz count query"));
            } else if (document.isObject() && document.object().contains(JSON_KEY_COUNT)) {
                m_quizCount = document.object().value(JSON_KEY_COUNT).toInt(0);
            }
        }
    }
    courseQuizCountReply->deleteLater();
    QTimer::singleShot(0, this, &QuizConfig::handleShowSetupWindow);
}

void QuizConfig::handleShowSetupWindow()
{
    const QString date = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yy"));
    m_quizCount += 1;
    ui->quizName->setText(translated("Quiz %1 - ").arg(m_quizCount) + date);
    ui->numberQ->setText(QString());
    const double correct = clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp;
    const double responding = clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion;
    ui->pointsForCorrectResp->setText(quizfield::pointsText(correct));
    ui->pointsPerQ->setText(quizfield::pointsText(responding));
    updateTotalPoints(correct, responding);
    setShareResults(clsVellCourseSettings::g_lastQuizDefaultResultsSharing);
    enableStartButton(false);
    setFocusOnNumberQ();
    if (IMainWindow::g_singleton)
        IMainWindow::g_singleton->makeItselfAsActiveApp();
    show();
}

void QuizConfig::closeEvent(QCloseEvent *event)
{
    emit on_CancelClicked();
    event->accept();
}
