/*
 * Lays out a fixed-size modal form and runs it from a count request to the creation of a quiz.
 * display() sends the request; its reply, or an early failure, leads to handleShowSetupWindow(),
 * which fills the fields and shows the form. Typing a question count enables Start. Start asks for
 * confirmation of large counts, then stores the entries in the public members before the toolbar
 * is told to create the quiz. Cancelling or closing hides the form and emits a signal.
 */
#include "ui/quiz/QuizzingSetup.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QDoubleValidator>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLabel>
#include <QLineEdit>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QUrl>

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSettings.h"
#include "implementations/IDesignStyle.h"
#include "ui/quiz/QuizQNumValidator.h"
#include "ui/dialogs/dlgConfirmQuizStart.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "api/ICloudMainWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

namespace Ui {
// Holds plain pointers to the widgets, which belong to their Qt parents; deleting this object
// frees no widget.
class QuizzingSetup
{
public:
    QLabel *quizzingTitle = nullptr;
    QLabel *quizzingDesc = nullptr;
    QGroupBox *quizNameGroupBox = nullptr;
    QLineEdit *quizName = nullptr;
    QGroupBox *numberQGroupBox = nullptr;
    QLineEdit *numberQ = nullptr;
    QGroupBox *pointsPerQGroupBox = nullptr;
    QLineEdit *pointsPerQ = nullptr;
    QLabel *questionType = nullptr;
    QPushButton *cancel = nullptr;
    QPushButton *start = nullptr;
    QLabel *quizzingLowBar = nullptr;

    void setupUi(QWidget *form)
    {
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("QuizzingSetup"));
        // Modality takes effect when a window is shown, so it is set while the form is still
        // hidden.
        form->setWindowModality(Qt::ApplicationModal);
        // The constructor freezes the size set here, and the fixed coordinates below are laid out
        // for it.
        form->resize(526, 500);

        quizzingTitle = label(form, "quizzingTitle", QRect(0, -1, 526, 51));
        quizzingTitle->setAlignment(Qt::AlignCenter);
        quizzingDesc = label(form, "quizzingDesc", QRect(36, 70, 454, 48));
        quizzingDesc->setAlignment(Qt::AlignCenter);
        quizzingDesc->setWordWrap(true);

        quizNameGroupBox = groupBox(form, "quizNameGroupBox", QRect(36, 160, 446, 41));
        quizNameGroupBox->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        quizName = lineEdit(quizNameGroupBox, "quizName");
        numberQGroupBox = groupBox(form, "numberQGroupBox", QRect(36, 220, 446, 41));
        numberQ = lineEdit(numberQGroupBox, "numberQ");
        pointsPerQGroupBox = groupBox(form, "pointsPerQGroupBox", QRect(36, 280, 446, 41));
        pointsPerQ = lineEdit(pointsPerQGroupBox, "pointsPerQ");

        questionType = label(form, "questionType", QRect(36, 350, 261, 16));
        cancel = button(form, "cancel", QRect(310, 420, 75, 31));
        start = button(form, "start", QRect(400, 420, 75, 31));
        quizzingLowBar = label(form, "quizzingLowBar", QRect(0, 50, 526, 5));

        // setTabOrder() links two widgets at a time, so the calls follow the chain: name, count,
        // points, Cancel, Start.
        QWidget::setTabOrder(quizName, numberQ);
        QWidget::setTabOrder(numberQ, pointsPerQ);
        QWidget::setTabOrder(pointsPerQ, cancel);
        QWidget::setTabOrder(cancel, start);

        // This class is no QObject and has no tr() of its own; the lambda supplies the translation
        // context.
        const auto tr = [](const char *text) { return QCoreApplication::translate("QuizzingSetup", text); };
        form->setWindowTitle(tr("Quorix Duruv"));
        quizzingTitle->setText(tr("Quizzing Setup"));
        quizzingDesc->setText(
            tr("Quizzing allows students to respond to a multi-question activity at their own pace."));
        quizNameGroupBox->setTitle(tr("Quiz Name"));
        // Empty while the field shows its placeholder; updateNumberOfQuestionsTitle() sets the
        // title once there is text.
        numberQGroupBox->setTitle(QString());
        numberQ->setPlaceholderText(tr("Number of Questions"));
        pointsPerQGroupBox->setTitle(tr("Points Per Question"));
        questionType->setText(tr("Question type: Multiple Choice"));
        cancel->setText(tr("Cancel"));
        start->setText(tr("Start"));
        quizzingLowBar->setText(QString());
    }

private:
    // Creates the widget as a child of parent, which then owns it; the geometry is relative to
    // that parent. The object name also lets a style sheet select the single widget.
    template <class Widget>
    static Widget *place(QWidget *parent, const char *name, const QRect &geometry)
    {
        auto *widget = new Widget(parent);
        widget->setObjectName(QString::fromLatin1(name));
        widget->setGeometry(geometry);
        return widget;
    }
    static QLabel *label(QWidget *parent, const char *name, const QRect &geometry)
    {
        return place<QLabel>(parent, name, geometry);
    }
    static QGroupBox *groupBox(QWidget *parent, const char *name, const QRect &geometry)
    {
        return place<QGroupBox>(parent, name, geometry);
    }
    // The line edits sit at the same place inside their group boxes.
    static QLineEdit *lineEdit(QWidget *parent, const char *name)
    {
        return place<QLineEdit>(parent, name, QRect(10, 14, 431, 20));
    }
    static QPushButton *button(QWidget *parent, const char *name, const QRect &geometry)
    {
        return place<QPushButton>(parent, name, geometry);
    }
};
} // namespace Ui

const QString QuizzingSetup::TEXT_NUMBER_OF_QUESTIONS_TITLE =
    QCoreApplication::translate("QuizzingSetup", "Number of Questions");
const QString QuizzingSetup::JSON_KEY_COUNT = QStringLiteral("count");
const int QuizzingSetup::CONFIRM_START_FROM_NUMBER_OF_QUESTIONS = 100;

namespace {
// The course quiz count is asked with the API key; the service type of the
// REST core's own API.
constexpr int QUIZZING_SETUP_API_SERVICE_TYPE = 9;

// A decimal integer that fits in 32 bits, else 0.
int quizzingSetupIntegerOf(const QString &text)
{
    // For instance "25" gives 25, while "", "2.5" and "3000000000" give 0.
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

QuizzingSetup::QuizzingSetup(IDesignStyle *designStyle, IMainToolbarWindow *toolbar, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::QuizzingSetup)
    , m_designStyle(designStyle)
    , m_toolbar(toolbar)
{
    ui->setupUi(this);
    // Must follow setupUi(), which has just resized the form to 526 by 500.
    setFixedSize(size());
    setWindowFlags((windowFlags() | Qt::Window | Qt::CustomizeWindowHint) & ~Qt::WindowMinimizeButtonHint
                   & ~Qt::WindowMaximizeButtonHint & ~Qt::WindowFullscreenButtonHint);
    if (m_designStyle)
        setStyleSheet(m_designStyle->getQuizzingSetupStyleSheet());

    // Typing stops at 50 characters. An empty name counts as intermediate input, so the field can
    // still be cleared.
    ui->quizName->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral(".{1,50}")), ui->quizName));
    ui->numberQ->setValidator(new QuizQNumValidator(ui->numberQ));
    auto *points = new QDoubleValidator(0, 999, 2, ui->pointsPerQ);
    // The validator's default notation is scientific and would let an exponent such as 1e2
    // through.
    points->setNotation(QDoubleValidator::StandardNotation);
    ui->pointsPerQ->setValidator(points);

    m_networkManager = new BoundedNetworkAccessManager(this);

    connect(ui->numberQ, &QLineEdit::textChanged, this, &QuizzingSetup::numOfQuestionsChanged);
    connect(ui->numberQ, &QLineEdit::editingFinished, this, &QuizzingSetup::handleEditingFinished);
    connect(ui->cancel, &QPushButton::clicked, this, &QuizzingSetup::handleCancelClicked);
    connect(ui->start, &QPushButton::clicked, this, &QuizzingSetup::handleStartClicked);
    // One connection serves all requests, since the manager reports failed replies through the
    // same signal.
    connect(m_networkManager, &QNetworkAccessManager::finished, this, &QuizzingSetup::handleCourseQuizCountComplete);
}

QuizzingSetup::~QuizzingSetup()
{
    // A reply may still be on its way: the manager goes once control returns
    // to the event loop.
    m_networkManager->disconnect(this);
    // Without a parent the manager is not destroyed along with this form's children, so
    // deleteLater() can act on it afterwards. The disconnect before it keeps a late reply from
    // reaching a form that is being destroyed.
    m_networkManager->setParent(nullptr);
    m_networkManager->deleteLater();
    delete ui;
}

// Normally returns before the form is visible. A missing toolbar counts as an empty course id,
// which shows the form without asking for a count.
void QuizzingSetup::display()
{
    handleRequestCourseQuizCount(m_toolbar ? m_toolbar->getCourseId() : QString());
}

// Returns true once a request is under way; the form then waits for
// handleCourseQuizCountComplete(). On false the form has already been shown, so the caller need
// not show it.
bool QuizzingSetup::handleRequestCourseQuizCount(QString courseId)
{
    if (courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleRequestCourseQuizCount() called with empty argument";
        handleShowSetupWindow();
        return false;
    }
    clsVellConnectionManager *connection = ICloudMainWindow::registeredConnectionManager();
    if (!connection) {
        qCCritical(qxCategory).noquote() << "No connection manager";
        handleShowSetupWindow();
        return false;
    }

    const QString path = clsVellConnectionManager::fillPlaceholders(
        clsVellConnectionManager::QUIZ_API_RETRIEVE_COURSE_QUIZ_COUNT_GET, {{QStringLiteral(":courseid:"), courseId}});
    QNetworkRequest request(clsVellConnectionManager::VellAPIUrl(path, false, false));
    // The form shows only once the reply is in: a silent server must not keep it away.
    request.setTransferTimeout(connection->requestTimeout());
    const QString method = QStringLiteral("GET");
    connection->addVellHeadersTo(&request, false, true, method, 0, clsVellConnectionManager::MIME_APPLICATION_JSON,
                                 QString(), QUIZZING_SETUP_API_SERVICE_TYPE);
    QNetworkReply *reply = m_networkManager->sendCustomRequest(request, method.toLatin1());
    qCDebug(qxCategory).noquote() << "handleRequestCourseQuizCount"
                                  << "info:" << (reply->isRunning() ? "true" : "false");
    return true;
}

// Runs for success and failure alike, a timed-out request included, and each path ends by
// releasing the reply and scheduling the form. Listeners of on_failedToReceiveQuizCount therefore
// hear of a failure before the form appears.
void QuizzingSetup::handleCourseQuizCountComplete(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        const QString text = tr("Class info request failed due to a network error: ") + reply->errorString();
        qCCritical(qxCategory).noquote() << "handleCourseQuizCountComplete"
                                         << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(
                                                reply->error());
        emit on_failedToReceiveQuizCount(text);
    } else {
        const QByteArray body = reply->readAll();
        if (body.isEmpty()) {
            emit on_failedToReceiveQuizCount(tr("Empty reply from course quiz count query"));
        } else {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
            qCDebug(qxCategory).noquote() << "course quiz count:" << document;
            // A count that is not a whole number becomes 0, and the form then proposes Quiz 1.
            if (parseError.error != QJsonParseError::NoError)
                emit on_failedToReceiveQuizCount(tr("Invalid data from course quiz count query"));
            else if (document.isObject() && document.object().contains(JSON_KEY_COUNT))
                m_quizCount = document.object().value(JSON_KEY_COUNT).toInt(0);
        }
    }
    // The manager is still emitting finished() with this reply, so the reply is released later
    // instead of being deleted here. The zero timer likewise lets the signal return before the
    // form is filled and shown.
    reply->deleteLater();
    QTimer::singleShot(0, this, &QuizzingSetup::handleShowSetupWindow);
}

void QuizzingSetup::handleShowSetupWindow()
{
    // The next quiz is numbered one above the count received: a count of 4 gives Quiz 5.
    ++m_quizCount;
    ui->quizName->setText(QStringLiteral("Quiz %1 - ").arg(m_quizCount)
                          + QDate::currentDate().toString(QStringLiteral("MM/dd/yy")));
    ui->numberQ->setText(QString());
    ui->pointsPerQ->setText(QStringLiteral("%1").arg(clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion));
    // Clearing a field that is already empty emits no textChanged, so Start has to be disabled
    // explicitly.
    ui->start->setEnabled(false);
    ui->numberQ->setFocus();
    if (IMainWindow::g_singleton)
        IMainWindow::g_singleton->makeItselfAsActiveApp();
    show();
}

void QuizzingSetup::updateNumberOfQuestionsTitle()
{
    ui->numberQGroupBox->setTitle(ui->numberQ->text().isEmpty() ? QString() : TEXT_NUMBER_OF_QUESTIONS_TITLE);
}

// textChanged also fires for setText(), so clearing a filled field in handleShowSetupWindow()
// passes through here too. A text of 0, or one too large for an int, keeps Start disabled.
void QuizzingSetup::numOfQuestionsChanged(QString text)
{
    updateNumberOfQuestionsTitle();
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    ui->start->setEnabled(ok && value > 0);
}

void QuizzingSetup::handleEditingFinished()
{
    updateNumberOfQuestionsTitle();
}

void QuizzingSetup::handleCancelClicked(bool)
{
    // hide() sends no close event, so closeEvent() does not run and the signal goes out once.
    hide();
    emit on_CancelClicked();
}

// Closing the window through its frame counts as cancelling.
void QuizzingSetup::closeEvent(QCloseEvent *event)
{
    emit on_CancelClicked();
    event->accept();
}

void QuizzingSetup::handleStartClicked(bool)
{
    const int numberOfQuestions = quizzingSetupIntegerOf(ui->numberQ->text());
    // The form stays open under the dialog, so the entries are kept if the start is not confirmed.
    // With 99 questions the quiz starts at once; with 100 the dialog comes first.
    if (numberOfQuestions >= CONFIRM_START_FROM_NUMBER_OF_QUESTIONS) {
        auto *confirm = new dlgConfirmQuizStart(numberOfQuestions, this);
        confirm->setModal(true);
        connect(confirm, &dlgConfirmQuizStart::on_confirmed, this, &QuizzingSetup::handleQuizStartConfirmed);
        confirm->show();
        return;
    }
    handleQuizStartConfirmed();
}

// Reached directly from Start or through the confirmation dialog. It reads the fields itself, so
// both ways store the same values.
void QuizzingSetup::handleQuizStartConfirmed()
{
    hide();
    m_quizName = ui->quizName->text();
    m_numberOfQuestions = quizzingSetupIntegerOf(ui->numberQ->text());
    bool ok = false;
    const double points = ui->pointsPerQ->text().toDouble(&ok);
    // An empty points field fails the conversion and is stored as 0.
    m_pointsPerQuestion = ok ? points : 0;
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = m_pointsPerQuestion;
    // Comes last, so the public members and the shared points value already hold this quiz's
    // entries when the toolbar begins to create it.
    if (m_toolbar)
        m_toolbar->handleCreateQuiz();
}
