/*
 * Lets the instructor pick a quiz prepared for a course: the quiz list is fetched from the
 * activity service, shown on a QML screen, and the chosen quiz is started with a second request.
 * display() begins the flow; an empty list, a remote-only toolbar or the screen's Next leads to
 * the quick-start window instead. One reply counts at a time: m_currentReply identifies it,
 * m_pendingRequest tells which of the two requests it answers, and m_apiResponseTimer bounds the
 * wait. Network errors, time-outs and requests that could not be sent all end in one retry dialog,
 * whose buttons read m_pendingRequest to decide what to repeat or restore.
 */
#include "ui/quiz/PreAuthoredQuizDialog.h"

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSettings.h"
#include "api/globalLogText.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/dlgErrorRetryNetworkRequest.h"
#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/QuickStartQuizFactory.h"
#include "ui/quiz/TableModel.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "api/ICloudMainWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QCloseEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlContext>
#include <QQmlError>
#include <QQuickWindow>
#include <QResizeEvent>
#include <QScreen>
#include <QStyle>
#include <QUrl>

using VCM = clsVellConnectionManager;

// Title, context and details for showRetryDialog(), one set of three for the list request and
// another for the start request.
const QString PreAuthoredQuizDialog::TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_TITLE =
    QStringLiteral("Retrieving a quiz list failed");
const QString PreAuthoredQuizDialog::TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_CONTEXT =
    QStringLiteral("Could not retrieve a quiz list from server ");
const QString PreAuthoredQuizDialog::TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_DETAILS =
    QStringLiteral("Failed to retrieve a quiz list. If the network connection has been restored, try again.");
const QString PreAuthoredQuizDialog::TEXT_START_PRE_CREATED_QUIZ_ERROR_TITLE =
    QStringLiteral("Starting a pre-authored quiz failed");
const QString PreAuthoredQuizDialog::TEXT_START_PRE_CREATED_QUIZ_ERROR_CONTEXT =
    QStringLiteral("Failed to start a pre-authored quiz on server");
const QString PreAuthoredQuizDialog::TEXT_START_PRE_CREATED_QUIZ_ERROR_DETAILS =
    QStringLiteral("Failed to start a pre-authored quiz. If the network connection has been restored, try again.");
const QString PreAuthoredQuizDialog::QML_SOURCE = QStringLiteral("qrc:/ui/quiz/preauthoredquizselection.qml");

namespace {
// Service type of the activity service's headers.
constexpr int kPreAuthoredQuizServiceType = 9;

const char *preAuthoredBoolText(bool value)
{
    return value ? "true" : "false";
}
} // namespace

// A factory passed in is borrowed and must outlive this dialog; without one a default is created
// and owned here. m_quickStartFactory is initialised from m_defaultQuickStartFactory, and members
// initialise in declaration order, so the owning member has to stay declared first.
PreAuthoredQuizDialog::PreAuthoredQuizDialog(IMainToolbarWindow *toolbar, IQuickStartQuizFactory *quickStartFactory)
    : QDialog(nullptr)
    , m_defaultQuickStartFactory(quickStartFactory ? nullptr : std::make_unique<QuickStartQuizFactory>())
    , m_quickStartFactory(quickStartFactory ? quickStartFactory : m_defaultQuickStartFactory.get())
    , m_toolbar(toolbar)
    , m_apiResponseTimer(this)
{
    // Layout, state and the retry dialog.
    setLayout(&m_layout);
    m_dlgErrorRetryNetworkRequest = new dlgErrorRetryNetworkRequest(m_toolbar);

    // A fixed panel that stays on top.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint
                   | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Quorix Duruv - Select Quiz"));

    // The reply wait repeats until a path that ends the wait stops it.
    m_apiResponseTimer.setInterval(API_RESPONSE_TIMEOUT_SECONDS * 1000);
    m_apiResponseTimer.setSingleShot(false);

    m_layout.setSpacing(0);
    m_layout.setContentsMargins(0, 0, 0, 0);

    // The selection screen, with its context set before it loads.
    m_quickWidget = new QQuickWidget();
    m_tableModel = new TableModel();
    // QML finds these objects by their string names, so renaming one here needs the same change in
    // the QML that uses it. quizControl is this dialog itself, which lets the screen call its
    // operations.
    QQmlContext *context = m_quickWidget->rootContext();
    context->setContextProperty(QStringLiteral("mainWindow"), m_quickWidget->quickWindow());
    context->setContextProperty(QStringLiteral("quizControl"), this);
    context->setContextProperty(QStringLiteral("tableModel"), m_tableModel);
    m_quickWidget->setSource(QUrl(QML_SOURCE));
    m_quickWidget->setResizeMode(QQuickWidget::SizeViewToRootObject);

    m_layout.addWidget(m_quickWidget);
    // Taken after the source and the resize mode are set: a qrc source loads synchronously, so the
    // widget already has the size of the QML root object.
    setFixedSize(m_quickWidget->size());

    // Floating panel at the popup level.
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Running OSX platform init for NSPanel";
    // winId() creates the native window if there is none yet. Changing window flags can recreate
    // that window under another id, so the flags are set before these calls.
    PMNotifier::getInstance()->setBecomesKeyOnlyIfNeeded(winId());
    PMNotifier::getInstance()->raisePopupLevel(winId(), 0);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Connecting event for active space changed";
    connect(PMNotifier::getInstance(), &PMNotifier::on_activeSpaceDidChange, this,
            &PreAuthoredQuizDialog::handleWorkspaceActiveSpaceDidChange);

    // Creates both quick-start windows ahead of their first use;
    // placeAndDisplayQuickStartQuizDialog() calls this again in case one has gone since.
    ensureQuickStartObjects();

    connect(&m_apiResponseTimer, &QTimer::timeout, this, &PreAuthoredQuizDialog::handleApiResponseTimedout);
    connect(m_quickWidget, &QQuickWidget::statusChanged, this, &PreAuthoredQuizDialog::handleQuickWidgetStatusChanged);

    // The load started by setSource() ran before statusChanged was connected, so its status and
    // errors are written to the log directly here.
    qCDebug(qxCategory).noquote()
        << Q_FUNC_INFO << QStringLiteral("Constructor: QQuickWidget::Status=%1").arg(m_quickWidget->status());
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Constructor: qmlErrorList=";
    for (const QQmlError &error : m_quickWidget->errors())
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << error.toString();

    // One finished handler serves both kinds of request; it tells them apart by m_pendingRequest,
    // not by the reply.
    m_networkManager = new BoundedNetworkAccessManager(this);
    connect(m_networkManager, &QNetworkAccessManager::finished, this,
            &PreAuthoredQuizDialog::handleCoursePreAuthoredQuizRequestComplete);

    connect(m_dlgErrorRetryNetworkRequest, &dlgErrorRetryNetworkRequest::on_clickedCancel, this,
            &PreAuthoredQuizDialog::handleDlgErrorRetryCancelClicked);
    connect(m_dlgErrorRetryNetworkRequest, &dlgErrorRetryNetworkRequest::on_clickedRetry, this,
            &PreAuthoredQuizDialog::handleDlgErrorRetryRetryClicked);
    connect(this, &QDialog::rejected, this, &PreAuthoredQuizDialog::handleDialogRejected);
}

// Cuts the network manager off first, because it is a child object and is destroyed after this
// body, when the dialog's own members are already gone. A quick-start window destroyed earlier
// reads as null here, and deleting null does nothing.
PreAuthoredQuizDialog::~PreAuthoredQuizDialog()
{
    m_apiResponseTimer.stop();
    // An outstanding reply finishes as its manager goes: nothing here hears it.
    disconnect(m_networkManager, nullptr, this, nullptr);
    delete m_qmlQuickStartQuizSetupWindow.data();
    delete m_quickStartQuizDialogWindow.data();
    // The screen goes before the model it reads.
    delete m_quickWidget;
    m_quickWidget = nullptr;
    delete m_tableModel;
}

// ---- Quick-start objects

void PreAuthoredQuizDialog::connectQuickStartWindow(IQuickStartQuizWindow *window)
{
    // A factory may return null, or an object without a window; both are left unconnected and the
    // callers deal with the missing window.
    QWidget *widget = window ? window->quickStartWindow() : nullptr;
    if (!widget)
        return;
    // The quick-start windows share no base class with a typed signal.
    if (!connect(widget, SIGNAL(on_CancelClicked()), this, SLOT(handleQuickStartCancelClicked())))
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO << "quick-start window has no on_CancelClicked()";
}

// Creates whichever quick-start window is missing and leaves an existing one alone, so repeated
// calls neither duplicate a window nor connect its cancel signal twice. The window pointer
// decides: once it is null, the interface pointer beside it may be stale and must not be used.
void PreAuthoredQuizDialog::ensureQuickStartObjects()
{
    if (!m_quickStartFactory)
        return;
    if (!m_qmlQuickStartQuizSetupWindow) {
        m_qmlQuickStartQuizSetup = m_quickStartFactory->createQmlQuickStartQuizSetup(m_toolbar);
        m_qmlQuickStartQuizSetupWindow =
            m_qmlQuickStartQuizSetup ? m_qmlQuickStartQuizSetup->quickStartWindow() : nullptr;
        connectQuickStartWindow(m_qmlQuickStartQuizSetup);
    }
    if (!m_quickStartQuizDialogWindow) {
        m_quickStartQuizDialog = m_quickStartFactory->createQuickStartQuizDialog(m_toolbar);
        m_quickStartQuizDialogWindow = m_quickStartQuizDialog ? m_quickStartQuizDialog->quickStartWindow() : nullptr;
        connectQuickStartWindow(m_quickStartQuizDialog);
    }
}

int PreAuthoredQuizDialog::getNumberOfQuestionsFromQmlQuickStartQuiz()
{
    // Asks the window that placeAndDisplayQuickStartQuizDialog() shows. The window pointer is
    // tested along with the interface pointer, since the interface pointer is not reset when the
    // window is destroyed; 0 means there is no window to ask.
    if (!m_quickStartQuizDialogWindow || !m_quickStartQuizDialog)
        return 0;
    return m_quickStartQuizDialog->getNumberOfQuestions();
}

void PreAuthoredQuizDialog::placeAndDisplayQuickStartQuizDialog()
{
    // The window may have been destroyed since the last call, so it is recreated here if needed
    // before it is placed.
    ensureQuickStartObjects();
    if (!m_quickStartQuizDialogWindow || !m_quickStartQuizDialog) {
        // Without the quick-start window the instructor would be left with
        // no window at all; give the toolbar back.
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO << "No quick-start quiz window";
        emit on_CancelClicked();
        return;
    }
    QWidget *window = m_quickStartQuizDialogWindow;
    // Uses the screen of this dialog, so the quick-start window opens where the quiz list is or
    // would have been. The position is set before display() so that the window does not first
    // appear elsewhere.
    if (QScreen *currentScreen = screen()) {
        window->setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, window->size(), currentScreen->availableGeometry()));
    }
    m_quickStartQuizDialog->display();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Done";
}

void PreAuthoredQuizDialog::hideToolbarWindow()
{
    if (m_toolbar && m_toolbar->isVisible())
        m_toolbar->hide();
}

// ---- Display and requests

void PreAuthoredQuizDialog::display(QString courseId)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "display";
    // Stored before anything can fail, because Retry calls display() again with this id.
    m_courseId = courseId;
    // A remote-only toolbar skips the quiz list altogether: no request is sent and the quick-start
    // window opens at once.
    if (m_toolbar && m_toolbar->isRemoteOnly()) {
        handleShowQuickStartQuizWindow();
        return;
    }
    // On success nothing is shown yet; the selection window appears later, once the reply has been
    // parsed.
    if (!sendRequestToGetCoursePreAuthoredQuizList(courseId)) {
        // The toolbar hid itself for this dialog and no reply will come:
        // give it back, with the failure on the retry dialog.
        if (m_toolbar)
            m_toolbar->handleQuizzingWithPreAuthoredSetupCancelClicked();
        handleRetrieveQuizListRetry();
    }
}

void PreAuthoredQuizDialog::traceRequestHeaders(const QNetworkRequest &request)
{
    for (const QByteArray &name : request.rawHeaderList()) {
        // The value of the Authorization header is left out so that the access token does not
        // reach the log. Header names are case-insensitive, hence the comparison.
        if (name.compare(QByteArrayLiteral("Authorization"), Qt::CaseInsensitive) == 0)
            qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QString::fromLatin1(name) + QStringLiteral(": ");
        else
            qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QString::fromLatin1(name + ": " + request.rawHeader(name));
    }
}

// Has to return true before sendActivityServiceRequest() is called, which uses the main window and
// its connection manager without checking them again.
bool PreAuthoredQuizDialog::hasConnectionManager()
{
    ICloudMainWindow *mainWindow = ICloudMainWindow::registered();
    if (!mainWindow || !mainWindow->m_connectionManager) {
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO << "No connection manager";
        return false;
    }
    return true;
}

// Builds, sends and starts timing one request. An empty body selects a plain GET whatever the
// method argument says, in which case the argument goes no further than the headers; a non-empty
// body is sent with the given verb, as the PATCH that starts a quiz is.
void PreAuthoredQuizDialog::sendActivityServiceRequest(const QString &path, const QByteArray &method,
                                                       const QByteArray &body, const char *traceName)
{
    ICloudMainWindow *mainWindow = ICloudMainWindow::registered();
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(path, false, false, true));
    const bool withBody = !body.isEmpty();
    mainWindow->m_connectionManager->addVellHeadersTo(&request, withBody, true, QString::fromLatin1(method),
                                                      static_cast<unsigned long>(body.size()),
                                                      withBody ? VCM::MIME_APPLICATION_JSON : QString(),
                                                      mainWindow->m_webLoginAccessToken, kPreAuthoredQuizServiceType);
    traceRequestHeaders(request);
    QNetworkReply *reply =
        withBody ? m_networkManager->sendCustomRequest(request, method, body) : m_networkManager->get(request);
    // Recorded before control returns to the event loop, because the finished handler ignores a
    // reply that is not the current one.
    m_currentReply = reply;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << traceName << preAuthoredBoolText(reply->isFinished())
                                  << scrubbedUrl(request.url());
    // Starting a running timer restarts it, so the new request gets the full waiting time.
    m_apiResponseTimer.start();
}

void PreAuthoredQuizDialog::giveUpCurrentReply()
{
    QNetworkReply *reply = m_currentReply.data();
    // Cleared before abort(), which emits finished while it runs. The handler is then entered from
    // inside this call and must find that the reply is no longer current; otherwise it would take
    // the abort for a network error and open the retry dialog.
    m_currentReply = nullptr;
    if (reply && !reply->isFinished()) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "abort" << scrubbedUrl(reply->url());
        reply->abort();
    }
}

// Returns true when a request went out and a reply or a time-out will follow, false when nothing
// was sent and the caller has to report the failure itself.
bool PreAuthoredQuizDialog::sendRequestToGetCoursePreAuthoredQuizList(const QString &courseId)
{
    // Set ahead of the checks, so that after an early false the retry dialog still knows that the
    // list was wanted.
    m_pendingRequest = REQUEST_QUIZ_LIST;
    giveUpCurrentReply();
    if (m_apiResponseTimer.isActive())
        m_apiResponseTimer.stop();
    if (courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO
                                         << "sendRequestToGetCoursePreAuthoredQuizList() called with empty argument";
        return false;
    }
    if (!hasConnectionManager())
        return false;
    // The placeholder in the path template is replaced by the course id.
    const QString path = VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_LIST_GET,
                                               {{QStringLiteral(":courseid:"), courseId}});
    sendActivityServiceRequest(path, QByteArrayLiteral("GET"), QByteArray(),
                               "sendRequestToGetCoursePreAuthoredQuizList");
    return true;
}

// Follows the same contract as the list request: false means that nothing was sent. quizIndex is a
// zero-based position in m_quizzes, so with three quizzes 0 to 2 are accepted.
bool PreAuthoredQuizDialog::sendRequestToStartPreAuthoredQuiz(int quizIndex)
{
    m_pendingRequest = REQUEST_START_QUIZ;
    giveUpCurrentReply();
    // Emptied first, so a rejected index does not leave the id of an earlier quiz behind.
    m_activityId.clear();
    if (quizIndex < 0 || quizIndex >= m_quizzes.size()) {
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO
                                         << "sendRequestToStartPreAuthoredQuiz() called with invalid quizIndex";
        return false;
    }
    // Kept as a member because the reply handler passes it on to the toolbar when the quiz has
    // started.
    m_activityId = m_quizzes.at(quizIndex).activityId;
    if (m_activityId.isEmpty()) {
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO
                                         << "sendRequestToStartPreAuthoredQuiz() called with empty activityId";
        return false;
    }
    if (!hasConnectionManager())
        return false;
    const QString path = VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_ACTIVITIES_START_PRE_CREATED_QUIZ_PATCH,
                                               {{QStringLiteral(":activityid:"), m_activityId}});
    // Without a toolbar the meeting id is sent as an empty string; the body itself is still not
    // empty, so the request stays a PATCH.
    const QJsonObject body{{QStringLiteral("meetingId"), m_toolbar ? m_toolbar->meetingId() : QString()}};
    const QByteArray requestBody = QJsonDocument(body).toJson(QJsonDocument::Compact);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "startPreAuthoredQuizJsonBody=" << body;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "requestBoby=" << requestBody;
    sendActivityServiceRequest(path, QByteArrayLiteral("PATCH"), requestBody, "sendRequestToStartPreAuthoredQuiz");
    return true;
}

// A document that is not an array gives an empty list, which later opens the quick-start window.
QList<PreAuthoredQuiz> PreAuthoredQuizDialog::parseQuizList(const QJsonDocument &doc)
{
    QList<PreAuthoredQuiz> quizzes;
    if (!doc.isArray())
        return quizzes;
    const QJsonArray array = doc.array();
    for (const QJsonValue &value : array) {
        // An element that is not an object reads as an empty one and is still appended, so list
        // positions match the array. Its activity id is empty, and
        // sendRequestToStartPreAuthoredQuiz() refuses to start it.
        const QJsonObject object = value.toObject();
        PreAuthoredQuiz quiz;
        quiz.activityId = object.value(QStringLiteral("activityId")).toString();
        quiz.name = object.value(QStringLiteral("name")).toString();
        if (object.contains(QStringLiteral("activityAggregates"))) {
            const QJsonObject aggregates = object.value(QStringLiteral("activityAggregates")).toObject();
            // A total that is absent or not a number becomes 0; without any aggregates the
            // defaults of PreAuthoredQuiz stay.
            quiz.totalQuestions = aggregates.value(QStringLiteral("totalQuestions")).toInt();
            quiz.totalPerformancePoints = aggregates.value(QStringLiteral("totalPerformancePoints")).toDouble();
        } else {
            qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Warning, activitiyAggregates not returned by API";
        }
        quizzes.append(quiz);
    }
    return quizzes;
}

void PreAuthoredQuizDialog::handleCoursePreAuthoredQuizRequestComplete(QNetworkReply *reply)
{
    // Scheduled before the first return so that each path frees the reply. Deletion waits for the
    // event loop, so the reply can still be read below.
    reply->deleteLater();
    if (reply != m_currentReply) {
        // Given up: a later request (or none) is what the instructor waits for.
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "answer to a request given up, ignored"
                                      << scrubbedUrl(reply->url());
        return;
    }
    // The wait is over whether the reply is good or bad: clearing the pointer and stopping the
    // timer keeps a time-out from being reported for an answered request.
    m_currentReply = nullptr;
    if (m_apiResponseTimer.isActive())
        m_apiResponseTimer.stop();

    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << Q_FUNC_INFO << "handleCoursePreAuthoredQuizRequestComplete"
                                         << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(
                                                reply->error());
        // Each kind of request has its own error text, and m_pendingRequest keeps its value for
        // the buttons of the retry dialog.
        if (m_pendingRequest == REQUEST_START_QUIZ)
            handleStartPreAuthoredQuizRetry();
        else if (m_pendingRequest == REQUEST_QUIZ_LIST)
            handleRetrieveQuizListRetry();
        return;
    }

    const QByteArray body = reply->readAll();
    if (body.isEmpty())
        return;
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "responseDoc :" << scrubbedJson(doc);
    if (parseError.error != QJsonParseError::NoError)
        return;

    if (m_pendingRequest == REQUEST_START_QUIZ) {
        // Stays 0 if the reply is not an object or lacks the nested total, since looking up a
        // missing key gives an empty value.
        int totalQuestions = 0;
        if (doc.isObject()) {
            totalQuestions = doc.object()
                                 .value(QStringLiteral("activityAggregates"))
                                 .toObject()
                                 .value(QStringLiteral("totalQuestions"))
                                 .toInt();
        }
        if (m_toolbar)
            m_toolbar->handlePreAuthoredQuizStarted(totalQuestions, m_activityId);
        return;
    }

    if (m_pendingRequest == REQUEST_QUIZ_LIST) {
        m_quizzes = parseQuizList(doc);
        // Runs from the event loop after this handler has returned, so windows are not shown from
        // inside the network callback.
        QTimer::singleShot(0, this, &PreAuthoredQuizDialog::handleShowQuizSelectionWindow);
    }
}

// ---- Showing

QStringList PreAuthoredQuizDialog::quizRow(int position, const PreAuthoredQuiz &quiz)
{
    // The singular is used for exactly 1, so 0 gives "0 Questions". For example, position 0 with
    // name "Week 1", 1 question and 2.5 points becomes "1", "Week 1", "1 Question", "2.50".
    const QString questions = quiz.totalQuestions == 1 ? QStringLiteral("%1 Question").arg(quiz.totalQuestions)
                                                       : QStringLiteral("%1 Questions").arg(quiz.totalQuestions);
    return {QStringLiteral("%1").arg(position + 1), quiz.name, questions,
            QString::number(quiz.totalPerformancePoints, 'f', 2)};
}

void PreAuthoredQuizDialog::handleShowQuizSelectionWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QStringLiteral(
                                         "handleShowQuizSelectionWindow before show(): QQuickWidget::Status=%1")
                                         .arg(m_quickWidget->status());
    hideToolbarWindow();
    // With nothing to choose from, the selection screen is skipped and the quick-start window
    // takes its place.
    if (m_quizzes.isEmpty()) {
        placeAndDisplayQuickStartQuizDialog();
        return;
    }
    QList<QStringList> rows;
    for (int i = 0; i < m_quizzes.size(); ++i)
        rows.append(quizRow(i, m_quizzes.at(i)));
    // The row order equals the order of m_quizzes, which is what allows a row's zero-based
    // position to serve as the index in handleStartQuizClicked().
    m_tableModel->setQuizzes(rows);

    emit setQuickStartQuizDefault();
    show();
    // Asks for activation only when the accessibility flag is set; otherwise the panel is shown
    // without requesting keyboard focus.
    if (globalAccessibility)
        activateWindow();

    // The size round trip makes a resize, which re-centres the dialog.
    m_sizeRoundTrip.start(this);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << QStringLiteral(
                                         "handleShowQuizSelectionWindow after show(): QQuickWidget::Status=%1")
                                         .arg(m_quickWidget->status());
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Done";
}

void PreAuthoredQuizDialog::handleShowQuickStartQuizWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleShowQuickStartQuizWindow";
    hideToolbarWindow();
    placeAndDisplayQuickStartQuizDialog();
}

// ---- Operations of the screen

void PreAuthoredQuizDialog::handleCancelClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Goes through closeEvent(), so the screen's Cancel and the title bar's close button hide the
    // dialog and signal the cancel in the same way.
    close();
}

void PreAuthoredQuizDialog::handleNextClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Hidden without on_CancelClicked(), because the flow goes on in the quick-start window and
    // the toolbar must not come back yet.
    hide();
    placeAndDisplayQuickStartQuizDialog();
}

void PreAuthoredQuizDialog::handleStartQuizClicked(int quizNum)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    hide();
    // Remembered so that Retry can start the same quiz again without a new choice.
    m_quizIndex = quizNum;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "quizIndex=" << m_quizIndex;
    // These are static settings shared beyond this dialog. They are set before the request is
    // sent, and keep these values even if it fails.
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = 2.0;
    clsVellCourseSettings::g_lastQuizPointsForCorrectResp = 1.0;
    clsVellCourseSettings::g_lastQuizResultsSharing = true;
    if (!sendRequestToStartPreAuthoredQuiz(m_quizIndex)) {
        // Nothing went out and no reply will come: give the list back with
        // the failure on it instead of leaving no window at all.
        show();
        handleStartPreAuthoredQuizRetry();
    }
}

bool PreAuthoredQuizDialog::getWasLastInteractionKeyboard()
{
    return FocusFrameManager::wasLastInteractionKeyboard();
}

bool PreAuthoredQuizDialog::getGlobalAccessibility()
{
    return globalAccessibility;
}

// ---- Leaving, time-out and retry

void PreAuthoredQuizDialog::closeEvent(QCloseEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The dialog is hidden and the event ignored, so the object stays usable for the next
    // display(). QDialog's own handler is not called, which would reject the dialog and so emit
    // on_CancelClicked() a second time.
    hide();
    emit on_CancelClicked();
    event->ignore();
}

// Reached when the dialog is rejected without a close event, as with the Escape key; QDialog has
// already hidden it by then.
void PreAuthoredQuizDialog::handleDialogRejected()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    emit on_CancelClicked();
}

void PreAuthoredQuizDialog::handleQuickStartCancelClicked()
{
    // Passes on a cancel from either quick-start window, so the toolbar has a single signal to
    // listen to.
    emit on_CancelClicked();
}

void PreAuthoredQuizDialog::handleApiResponseTimedout()
{
    // The timer repeats, so it is stopped here or the same time-out would be reported again after
    // each interval.
    m_apiResponseTimer.stop();
    qCCritical(qxCategory).noquote() << Q_FUNC_INFO << "handleApiResponseTimedout";
    // The retry dialog offers a new request; this one's answer must not
    // come later over whatever that one started.
    giveUpCurrentReply();
    // Giving up the reply leaves m_pendingRequest unchanged, so it still names the request that
    // timed out.
    if (m_pendingRequest == REQUEST_QUIZ_LIST)
        QTimer::singleShot(0, this, &PreAuthoredQuizDialog::handleRetrieveQuizListRetry);
    else if (m_pendingRequest == REQUEST_START_QUIZ)
        QTimer::singleShot(0, this, &PreAuthoredQuizDialog::handleStartPreAuthoredQuizRetry);
}

// Both failures share this dialog, so all three texts are replaced each time. raise() matters when
// it is already open behind another window.
void PreAuthoredQuizDialog::showRetryDialog(const QString &title, const QString &context, const QString &details)
{
    m_dlgErrorRetryNetworkRequest->setTitle(title);
    m_dlgErrorRetryNetworkRequest->setContext(context);
    m_dlgErrorRetryNetworkRequest->setDetails(details);
    m_dlgErrorRetryNetworkRequest->show();
    m_dlgErrorRetryNetworkRequest->raise();
}

void PreAuthoredQuizDialog::handleRetrieveQuizListRetry()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleRetrieveQuizListRetry";
    showRetryDialog(TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_TITLE, TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_CONTEXT,
                    TEXT_RETRIEVE_PRE_CREATED_QUIZ_LIST_ERROR_DETAILS);
}

void PreAuthoredQuizDialog::handleStartPreAuthoredQuizRetry()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "handleStartPreAuthoredQuizRetry";
    showRetryDialog(TEXT_START_PRE_CREATED_QUIZ_ERROR_TITLE, TEXT_START_PRE_CREATED_QUIZ_ERROR_CONTEXT,
                    TEXT_START_PRE_CREATED_QUIZ_ERROR_DETAILS);
}

void PreAuthoredQuizDialog::handleDlgErrorRetryCancelClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Cancelling after a failed list request gives the toolbar back; after a failed start the quiz
    // list returns, still filled, so another quiz can be chosen.
    if (m_pendingRequest == REQUEST_QUIZ_LIST) {
        if (m_toolbar)
            m_toolbar->handleQuizzingWithPreAuthoredSetupCancelClicked();
    } else if (m_pendingRequest == REQUEST_START_QUIZ) {
        show();
    }
}

void PreAuthoredQuizDialog::handleDlgErrorRetryRetryClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_pendingRequest == REQUEST_QUIZ_LIST) {
        // Repeats the whole of display(), including its remote-only check. An empty id would be
        // refused again, so the toolbar is shown instead of looping through the same failure.
        if (!m_courseId.isEmpty()) {
            display(m_courseId);
        } else {
            qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "m_courseId is empty";
            if (m_toolbar)
                m_toolbar->show();
        }
    } else if (m_pendingRequest == REQUEST_START_QUIZ) {
        // An index of -1 means that no quiz has been chosen, so the list is shown. Any other value
        // repeats the start with the same position; m_quizzes changes only when a list reply
        // arrives.
        if (m_quizIndex != -1)
            handleStartQuizClicked(m_quizIndex);
        else
            show();
    }
}

// ---- Placement and platform

void PreAuthoredQuizDialog::resizeEvent(QResizeEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << event->size();
    QDialog::resizeEvent(event);
    // For a dialog of 800 x 600, a late report of 2 x 2 restores 800 x 600, while a report of 800
    // x 600 is fixed as it stands.
    m_sizeRoundTrip.fixAfterResize(this, event->size());
    // Centring waits until this event has been handled, so that it works with the size the dialog
    // has settled on.
    QTimer::singleShot(0, this, &PreAuthoredQuizDialog::handleMoveToCenter);
}

void PreAuthoredQuizDialog::handleMoveToCenter()
{
    QScreen *currentScreen = screen();
    if (!currentScreen)
        return;
    // The available area leaves out space the system reserves, such as the menu bar. For an area
    // of 1440 x 875 at (0, 25), a dialog of 800 x 600 is placed at x = 720 - 400 = 320 and y = 25
    // + 437 - 300 = 162.
    const QRect area = currentScreen->availableGeometry();
    const QRect newRect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), area);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screen->availableGeometry()=" << area;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "newRect=" << newRect;
    // The size is unchanged, so this only moves the dialog and does not set off another resize and
    // centring.
    setGeometry(newRect);
}

void PreAuthoredQuizDialog::handleWorkspaceActiveSpaceDidChange()
{
    // A hidden dialog is left alone when the active space changes; only one that is in use is
    // ordered to the front again.
    if (isVisible()) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "PreAuthoredQuizDialog visible";
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Order front:" << winId();
        PMNotifier::getInstance()->_orderFrontRegardless(winId());
    } else {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "PreAuthoredQuizDialog not visible";
    }
}

void PreAuthoredQuizDialog::handleQuickWidgetStatusChanged(QQuickWidget::Status status)
{
    // Writes the status to the log and changes nothing else.
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << QStringLiteral("QQuickWidget::Status=%1").arg(status);
}
