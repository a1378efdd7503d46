/*
 * Carries a quick-start quiz from the request for the course's defaults to the hand-over to the
 * toolbar, for the window class that derives from it. The window passes the finished reply back
 * in, the values are stored in the members, and the showing is queued on the event loop. Showing
 * advances the quiz counter and sends the values to the screen through the derived class. A start
 * overwrites the same members with the screen's entries, may ask for confirmation, then hides the
 * window and calls the toolbar. A request that cannot go out still leads to the window being
 * shown.
 */
#include "ui/quiz/QuickStartQuizCore.h"

#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSettings.h"
#include "api/globalLogText.h"
#include "ui/dialogs/dlgConfirmQuizStart.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "api/ICloudMainWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDate>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <limits>

// Keys of the defaults reply; shareResults is looked up inside the quizSettings object, the others
// at the top level.
const QString QuickStartQuizCore::JSON_KEY_COUNT = QStringLiteral("count");
const QString QuickStartQuizCore::JSON_KEY_NAME = QStringLiteral("name");
const QString QuickStartQuizCore::JSON_KEY_NUMBER_OF_QUESTIONS = QStringLiteral("numberOfQuestions");
const QString QuickStartQuizCore::JSON_KEY_QUIZ_SETTINGS = QStringLiteral("quizSettings");
const QString QuickStartQuizCore::JSON_KEY_SHARE_RESULTS = QStringLiteral("shareResults");
const QString QuickStartQuizCore::JSON_KEY_ANSWER_POINTS = QStringLiteral("answerPoints");
const QString QuickStartQuizCore::JSON_KEY_CORRECT_ANSWER_POINTS = QStringLiteral("correctAnswerPoints");

namespace {
// The activity service's header set for its standardized API.
constexpr int kQuickStartQuizServiceType = 9;

// Header lines as "name: value"; credentials never reach the log.
void logQuickStartQuizRequestHeaders(const QNetworkRequest &request)
{
    using VCM = clsVellConnectionManager;
    for (const QByteArray &name : request.rawHeaderList()) {
        const QString headerName = QString::fromLatin1(name);
        // HTTP header names ignore case, so the comparison does too. A secret value is masked
        // whole, while other values still pass through the filter.
        const bool secret = headerName.compare(VCM::VELL_API_HEADER_NAME_AUTHORIZATION, Qt::CaseInsensitive) == 0
                            || VCM::isCredentialName(headerName);
        const QString value =
            secret ? QStringLiteral("****") : VCM::FilterOutSecurityInfo(QString::fromLatin1(request.rawHeader(name)));
        qCDebug(qxCategory).noquote() << headerName + QStringLiteral(": ") + value;
    }
}

// Text that is not a whole number, or one outside the int range, gives 0.
int quickStartQuizQuestionCount(const QString &text)
{
    bool ok = false;
    // Read as 64 bits so that the range test can see an overflow: "3000000000" parses but exceeds
    // the int maximum and gives 0. "12.5" and an empty text fail to parse, and "-5" is returned as
    // -5.
    const qlonglong value = text.toLongLong(&ok, 10);
    if (!ok || value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

// Points are read with a "." decimal point; anything else gives 0.
double quickStartQuizPoints(const QString &text)
{
    bool ok = false;
    // The C locale keeps the result independent of the user's regional settings: "2.50" gives 2.5,
    // and an empty field gives 0.0.
    const double value = QLocale::c().toDouble(text, &ok);
    return ok ? value : 0.0;
}
} // namespace

// The window must already be a constructed QWidget, so a deriving class lists its widget base
// before this one. The context pointer is stored without copying the text, which therefore has to
// outlive the object, as a string literal does. Connecting the manager's finished signal is left
// to the deriving class.
QuickStartQuizCore::QuickStartQuizCore(const char *context, QWidget *window, IMainToolbarWindow *toolbar)
    : m_networkManager(new BoundedNetworkAccessManager(window))
    , m_context(context)
    , m_window(window)
    , m_toolbar(toolbar)
{
}

QuickStartQuizCore::~QuickStartQuizCore()
{
    if (m_networkManager) {
        m_networkManager->deleteLater();
        m_networkManager = nullptr;
    }
}

void QuickStartQuizCore::displayDefaults()
{
    // Without a toolbar the course id is empty, which requestDefaults() answers by showing the
    // window.
    requestDefaults(m_toolbar ? m_toolbar->getCourseId() : QString());
}

bool QuickStartQuizCore::requestDefaults(const QString &courseId)
{
    // When nothing was sent, no reply can trigger the showing later, so it happens here, before
    // false is returned.
    if (!sendQuizDefaultsRequest(m_networkManager, courseId)) {
        showSetupWindow();
        return false;
    }
    return true;
}

void QuickStartQuizCore::defaultsReplyFinished(QNetworkReply *reply)
{
    // The reply is read before it is released, and released with deleteLater() because this runs
    // while its finished signal is still being delivered.
    const std::optional<QString> failure = readQuizDefaultsReply(reply);
    reply->deleteLater();
    if (failure)
        reportDefaultsFailure(*failure);
    // Queued so that the signal handler returns first; with m_window as context the call is
    // dropped if the window is destroyed meanwhile. It also runs after a failure, and the screen
    // then gets the values held from before.
    QTimer::singleShot(0, m_window, [this] { showSetupWindow(); });
}

void QuickStartQuizCore::announceDefaults()
{
    // The name has to be settled first, as sendDefaultsToScreen() passes on m_quizName as it then
    // stands.
    prepareQuizNameForShow();
    sendDefaultsToScreen();
}

void QuickStartQuizCore::startQuiz(const QString &quizName, const QString &numberOfQuestionsStr,
                                   const QString &pointsPerQuestion, const QString &correctResponsePoints,
                                   bool isResultShared)
{
    // The entries are stored before any question is asked, so they stay in the members even if no
    // start follows.
    if (!takeInStartEntries(quizName, numberOfQuestionsStr, pointsPerQuestion, correctResponsePoints, isResultShared)) {
        finishStart();
        return;
    }
    dlgConfirmQuizStart::ask(m_numberOfQuestions, m_window, [this] { finishStart(); });
}

void QuickStartQuizCore::finishStart()
{
    // The toolbar gets no arguments, so the members must hold the final entries by now. Without a
    // toolbar the window is just hidden.
    qCDebug(qxCategory).noquote() << "handleQuizStartConfirmed";
    m_window->hide();
    if (m_toolbar)
        m_toolbar->handleCreateQuiz();
}

QString QuickStartQuizCore::translated(const char *text) const
{
    // This class is no QObject and has no tr() of its own, hence the lookup under the context
    // given at construction.
    return QCoreApplication::translate(m_context, text);
}

bool QuickStartQuizCore::sendQuizDefaultsRequest(QNetworkAccessManager *manager, const QString &courseId)
{
    if (courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleRequestCourseQuizDefaultSettings() called with empty argument";
        return false;
    }
    clsVellConnectionManager *connection = ICloudMainWindow::registeredConnectionManager();
    if (!connection || !manager) {
        qCCritical(qxCategory).noquote() << "No connection manager";
        return false;
    }

    const QString path = clsVellConnectionManager::fillPlaceholders(
        clsVellConnectionManager::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_DEFAULT_GET,
        {{QStringLiteral(":courseid:"), courseId}});
    QNetworkRequest request(clsVellConnectionManager::StdznActivityServiceAPIUrl(path, false, false, true));
    // The window shows only once the reply is in, with the toolbar hidden:
    // a silent server must not leave the instructor without either.
    request.setTransferTimeout(connection->requestTimeout());
    // One variable feeds both the header builder and the sending, which keeps the two methods the
    // same.
    const QString method = QStringLiteral("GET");
    connection->addVellHeadersTo(&request, false, true, method, 0, QString(),
                                 IMainWindow::g_singleton->m_webLoginAccessToken, kQuickStartQuizServiceType);
    logQuickStartQuizRequestHeaders(request);
    // The reply is not kept here: it comes back through the manager's finished signal and is
    // released in defaultsReplyFinished().
    QNetworkReply *reply = manager->sendCustomRequest(request, method.toLatin1());
    qCDebug(qxCategory).noquote() << "handleRequestCourseQuizDefaultSettings"
                                  << (reply->isFinished() ? "true" : "false")
                                  << clsVellConnectionManager::FilterOutSecurityInfo(request.url().toString());
    return true;
}

std::optional<QString> QuickStartQuizCore::readQuizDefaultsReply(QNetworkReply *reply)
{
    // A network error, an empty body or malformed JSON gives a text and leaves the stored values
    // untouched. Valid JSON that is no object, such as an array, changes nothing either but does
    // not count as a failure.
    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "handleCourseQuizDefaultSettingsComplete"
                                         << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(
                                                reply->error());
        return translated("Course quiz default settings request failed due to a network error: ")
               + reply->errorString();
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty())
        return translated("Empty reply from course quiz default settings query");

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    qCDebug(qxCategory).noquote() << "course quiz default settings:" << scrubbedJson(document);
    if (parseError.error != QJsonParseError::NoError)
        return translated("Invalid data from course quiz count query");
    if (!document.isObject())
        return std::nullopt;

    const QJsonObject defaults = document.object();
    takeInQuizDefaultSettings(defaults);
    // Without a count the running counter goes on. With a count of 4 the next showing raises it to
    // 5, and a fallback name would begin "Quiz 5 - ".
    if (defaults.contains(JSON_KEY_COUNT)) {
        m_quizCount = defaults.value(JSON_KEY_COUNT).toInt(0);
        qCDebug(qxCategory).noquote() << "quizCount=" << m_quizCount;
    }
    return std::nullopt;
}

void QuickStartQuizCore::takeInQuizDefaultSettings(const QJsonObject &defaults)
{
    // A missing key resets its value instead of keeping the old one: no name gives an empty
    // string, which later brings in the fallback name, and no quizSettings gives an empty object
    // and so false. toInt() also gives 0 for a number with a fraction.
    m_quizName = defaults.value(JSON_KEY_NAME).toString();
    m_numberOfQuestions = defaults.value(JSON_KEY_NUMBER_OF_QUESTIONS).toInt();
    m_pointsForCorrectResp = defaults.value(JSON_KEY_CORRECT_ANSWER_POINTS).toDouble();
    m_pointsPerQuestion = defaults.value(JSON_KEY_ANSWER_POINTS).toDouble();
    m_isShareResults = defaults.value(JSON_KEY_QUIZ_SETTINGS).toObject().value(JSON_KEY_SHARE_RESULTS).toBool();
    qCDebug(qxCategory).noquote() << "m_quizName=" << m_quizName;
    qCDebug(qxCategory).noquote() << "m_numberOfQuestions=" << m_numberOfQuestions;
    qCDebug(qxCategory).noquote() << "m_pointsForCorrectResp=" << m_pointsForCorrectResp;
    qCDebug(qxCategory).noquote() << "m_pointsPerQuestion=" << m_pointsPerQuestion;
    qCDebug(qxCategory).noquote() << "m_isShareResults=" << (m_isShareResults ? "true" : "false");

    // These statics hold the course's defaults; takeInStartEntries() writes the instructor's
    // entries to a separate set.
    clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp = m_pointsForCorrectResp;
    clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = m_pointsPerQuestion;
    clsVellCourseSettings::g_lastQuizDefaultResultsSharing = m_isShareResults;
}

void QuickStartQuizCore::prepareQuizNameForShow()
{
    const QString date = QDate::currentDate().toString(QStringLiteral("MM/dd/yy"));
    // The counter advances at each showing, even when a name is already there. Once stored, a
    // fallback name counts as a name, so a later showing without new defaults keeps it.
    m_quizCount += 1;
    const QString fallbackName = QStringLiteral("Quiz %1 - ").arg(m_quizCount) + date;
    if (m_quizName.isEmpty()) {
        qCWarning(qxCategory).noquote() << "m_quizName from the python service is empty";
        m_quizName = fallbackName;
    }
}

bool QuickStartQuizCore::takeInStartEntries(const QString &quizName, const QString &numberOfQuestionsStr,
                                            const QString &pointsPerQuestion, const QString &correctResponsePoints,
                                            bool isResultShared)
{
    qCDebug(qxCategory).noquote() << "handleStartQuizClicked";
    qCDebug(qxCategory).noquote() << "Start Quiz button clicked";
    const int numberOfQuestions = quickStartQuizQuestionCount(numberOfQuestionsStr);
    m_quizName = quizName;
    m_numberOfQuestions = numberOfQuestions;
    m_pointsPerQuestion = quickStartQuizPoints(pointsPerQuestion);
    clsVellCourseSettings::g_lastQuizPointsPerQuestion = m_pointsPerQuestion;
    m_pointsForCorrectResp = quickStartQuizPoints(correctResponsePoints);
    clsVellCourseSettings::g_lastQuizPointsForCorrectResp = m_pointsForCorrectResp;
    clsVellCourseSettings::g_lastQuizResultsSharing = isResultShared;
    m_isShareResults = isResultShared;

    return dlgConfirmQuizStart::isNeededFor(numberOfQuestions, m_toolbar);
}

void QuickStartQuizCore::sizeRoundTrip()
{
    m_sizeRoundTrip.start(m_window);
}

void QuickStartQuizCore::fixSizeAfterResize(const QSize &reported)
{
    m_sizeRoundTrip.fixAfterResize(m_window, reported);
}

void QuickStartQuizCore::moveToCenterOfItsScreen()
{
    QWidget *window = m_window;
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The area without menu bar and dock, where the owner places the window.
    const QRect area = screen->availableGeometry();
    // Centred for the size it is held at: a late report of the round trip's
    // passing size can still stand as its size when this runs.
    const bool held = window->minimumSize() == window->maximumSize();
    // In an area of 1440 x 900 at 0,0, a window held at 400 x 600 gets its corner at 520,150. Its
    // passing size of 2 x 2 would have put the corner at 719,449.
    const QSize size = held ? window->minimumSize() : window->size();
    const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area);
    qCDebug(qxCategory).noquote() << "handleMoveToCenter screen:" << screen->name();
    qCDebug(qxCategory) << "screen->availableGeometry()=" << area << "new rect:" << centred;
    // setGeometry() places the area inside the frame, so a title bar lies above the centred
    // rectangle.
    window->setGeometry(centred);
}
