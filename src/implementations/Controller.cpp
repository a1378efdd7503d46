#include "implementations/Controller.h"

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "api/clsQuestionTypes.h"
#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/IQuorixGateway.h"
#include "implementations/QuorixInterface.h"
#include "platforms/IGlobalKeyPressEventTracker.h"
#include "util/qxlog.h"

#include <QAction>
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaObject>

#include <algorithm>
#include <iterator>
#include <utility>

std::atomic<Controller *> Controller::controllerObject{nullptr};

namespace {

// The instructor remote's key names, in the order they are compared, and the
// operation each one runs.
struct ControllerRemoteKey
{
    const char *name;
    void (*run)(Controller &);
};

const ControllerRemoteKey controllerRemoteKeys[] = {
    {"A", [](Controller &c) { c.triggerActionStartStopPolling(false); }},
    {"B", [](Controller &c) { c.triggerActionShowHideChart(); }},
    {"C", [](Controller &c) { c.triggerActionNext(); }},
    {"D", [](Controller &c) { c.triggerActionPrev(); }},
    {"E", [](Controller &c) { c.triggerActionSelectNextCorrectAnswer(); }},
    {"PRESENTATION_PREV", [](Controller &c) { c.triggerActionPresentationPrev(); }},
    {"PRESENTATION_NEXT", [](Controller &c) { c.triggerActionPresentationNext(); }},
    {"ARROW_RIGHT", [](Controller &c) { c.triggerActionRightArrow(); }},
    {"ARROW_LEFT", [](Controller &c) { c.triggerActionLeftArrow(); }},
    {"ARROW_UP", [](Controller &c) { c.triggerActionUpArrow(); }},
    {"ARROW_DOWN", [](Controller &c) { c.triggerActionDownArrow(); }},
};

// The texts a gateway call writes into a buffer of ours; the buffer starts
// empty and is read up to its first terminator whatever the gateway wrote.
template <typename Fill>
QString readGatewayText(Fill fill)
{
    char buffer[Controller::GATEWAY_TEXT_BUFFER_SIZE] = {};
    fill(buffer, sizeof buffer);
    return QString::fromUtf8(buffer, static_cast<qsizetype>(qstrnlen(buffer, sizeof buffer)));
}

} // namespace

Controller::Controller(ActionList *actionList, QObject *parent)
    : QObject(parent)
    , m_actionList(actionList)
    , m_gateway(IQuorixGateway::real())
{
    controllerObject.store(this);
    registerGatewayCallbacks();
    connectGlobalKeyTracker();
}

Controller::~Controller()
{
    // A callback arriving late finds no controller and is dropped.
    Controller *self = this;
    controllerObject.compare_exchange_strong(self, nullptr);
}

void Controller::setGateway(IQuorixGateway *gateway)
{
    m_gateway = gateway ? gateway : IQuorixGateway::real();
}

void Controller::registerGatewayCallbacks()
{
    API_registerError(&Controller::handleErrorCallback);
    API_registerInstructorCallback(&Controller::handleInstructorCallback);
    API_registerFrequencyCallback(&Controller::handleFrequencyCheckCallback);
    API_registerClickerMessageCallback(&Controller::handleClickerMessageCallback);
    API_registerUploadCredentialsCallback(&Controller::handleUploadCredentialsCallback);
}

void Controller::connectGlobalKeyTracker()
{
    IGlobalKeyPressEventTracker *tracker = IGlobalKeyPressEventTracker::getSingleton();
    if (!tracker)
        return;
    using T = IGlobalKeyPressEventTracker;
    connect(tracker, &T::keyComboForYkeyPressed, this, &Controller::globalKeyYReceived);
    connect(tracker, &T::keyComboForBkeyPressed, this, &Controller::globalKeyBReceived);
    connect(tracker, &T::keyComboForCkeyPressed, this, &Controller::globalKeyCReceived);
    connect(tracker, &T::keyComboForDkeyPressed, this, &Controller::globalKeyDReceived);
    connect(tracker, &T::keyComboForEkeyPressed, this, &Controller::globalKeyEReceived);
    connect(tracker, &T::keyComboForKkeyPressed, this, &Controller::globalKeyKReceived);
    connect(tracker, &T::keyComboForLkeyPressed, this, &Controller::globalKeyLReceived);
    connect(tracker, &T::keyComboForNkeyPressed, this, &Controller::globalKeyNReceived);
    connect(tracker, &T::keyComboForOpenSquareBracekeyPressed, this, &Controller::globalKeyOpenSquareBraceReceived);
}

// ---------------------------------------------------------------------------
// Registry

void Controller::addBaseInterface(QuorixInterface *base)
{
    if (!base)
        return;
    ++m_lastBaseId;
    base->setId(m_lastBaseId);
    m_bases.insert(m_lastBaseId, base);

    switch (base->getType()) {
    case QuorixInterface::REAL_BASE_TYPE:
        addRemoteBase(base);
        break;
    case QuorixInterface::MOCK_BASE_TYPE:
        addMockBase(base);
        break;
    default:
        qCCritical(qxCategory) << "Unsupported BaseType:" << base->getType();
        break;
    }
}

void Controller::addRemoteBase(QuorixInterface *base)
{
    m_remoteBases.insert(base->getId(), base);
    BaseManagementEventsQt *events = base->getBaseManagementEvents();
    if (!events)
        return;
    connect(events, &BaseManagementQtSignals::baseOpeningSignal, this, &Controller::remoteBaseFound);
    connect(events, &BaseManagementQtSignals::baseIsOpenSignal, this, &Controller::remoteBaseConnected);
    connect(events, &BaseManagementQtSignals::baseDisconnectedSignal, this, &Controller::remoteBaseDisconnected);
    connect(events, &BaseManagementQtSignals::frequenciesAreFreeSignal, this, &Controller::remoteBaseFrequenciesFree);
    connect(events, &BaseManagementQtSignals::frequenciesAreOccupiedSignal, this,
            &Controller::remoteBaseFrequenciesOccupied);
}

void Controller::addMockBase(QuorixInterface *base)
{
    m_mockBases.insert(base->getId(), base);
}

void Controller::removeBaseInterface(QuorixInterface *base)
{
    if (!base || m_bases.value(base->getId()) != base)
        return;
    const int id = base->getId();
    m_bases.remove(id);
    m_remoteBases.remove(id);
    m_mockBases.remove(id);
    if (BaseManagementEventsQt *events = base->getBaseManagementEvents())
        disconnect(events, nullptr, this, nullptr);
}

// ---------------------------------------------------------------------------
// Fan-out

void Controller::openConnections()
{
    if (m_updatePending || m_updateCheckFailed)
        return;
    for (QuorixInterface *base : std::as_const(m_bases))
        base->login();
}

void Controller::reInitiate()
{
    for (QuorixInterface *base : std::as_const(m_bases))
        base->reStart();
}

void Controller::closeBaseActivities()
{
    for (QuorixInterface *base : std::as_const(m_bases))
        base->logout();
}

void Controller::closeSession()
{
    for (QuorixInterface *base : std::as_const(m_bases)) {
        ErrResp resp;
        base->closeSession(resp);
    }
}

void Controller::sendInfoToBases(const QString &text, const int &line)
{
    for (QuorixInterface *base : std::as_const(m_bases))
        base->printToScreenDevice(text, line);
}

unsigned int Controller::scanTimeForBases() const
{
    return m_remoteBases.isEmpty() ? 0 : m_scanTime;
}

void Controller::scanFrequencies(bool scan)
{
    scanFrequencies(m_frequencyLetter1, m_frequencyLetter2, scan);
}

void Controller::scanFrequencies(char letter1, char letter2, bool scan)
{
    const unsigned int time = scanTimeForBases();
    const bool firmwareEmpty = getBaseFirmwareVersionString().isEmpty();
    for (QuorixInterface *base : std::as_const(m_bases)) {
        base->soundFrequencies(time, static_cast<unsigned char>(letter1), static_cast<unsigned char>(letter2),
                               firmwareEmpty, scan);
    }
}

void Controller::changeFrequencies(char letter1, char letter2, std::string text)
{
    for (QuorixInterface *base : std::as_const(m_bases))
        base->changeFrequencies(static_cast<unsigned char>(letter1), static_cast<unsigned char>(letter2), text);
}

// ---------------------------------------------------------------------------
// Queries and frequency operations

QString Controller::getBaseFirmwareVersionString()
{
    if (m_remoteBases.isEmpty())
        return QString();
    return m_remoteBases.first()->getBaseFirmwareVersion();
}

void Controller::updateFrequencySettings(char letter1, char letter2)
{
    m_frequencyLetter1 = letter1;
    m_frequencyLetter2 = letter2;
}

void Controller::setFrequency(const QString &frequency)
{
    m_frequency = frequency;
    m_gateway->setFrequency(frequency.toUtf8().constData());
}

void Controller::getFrequency(QString &out)
{
    out = readGatewayText([this](char *buffer, size_t size) { m_gateway->getFrequency(buffer, size); });
}

void Controller::checkFrequency(const QString &frequency)
{
    m_gateway->checkFrequency(frequency.toUtf8().constData());
}

bool Controller::cleanupForCheckFrequency()
{
    m_gateway->cleanup();
    return m_gateway->isGatewayConnected();
}

bool Controller::isUSBBaseUsedByAnotherApplication()
{
    return m_gateway->isUSBBaseUsedByAnotherApplication();
}

bool Controller::parseErrorResponse(QString response, const ErrResp &resp)
{
    m_lastErrorCode = 0;
    m_lastErrorDescription.clear();

    const QJsonDocument document = QJsonDocument::fromJson(response.toUtf8());
    const QJsonObject object = document.object();
    qCDebug(qxCategory) << document;
    qCDebug(qxCategory) << object;

    const QJsonValue error = object.value(QStringLiteral("error"));
    const bool hasError = !error.isUndefined() && !error.isNull();
    if (hasError) {
        const QJsonObject errorObject = error.toObject();
        qCDebug(qxCategory) << errorObject;
        const QJsonValue code = errorObject.value(QStringLiteral("code"));
        if (!code.isUndefined() && !code.isNull()) {
            m_lastErrorCode = code.toInt(0);
            qCDebug(qxCategory) << m_lastErrorCode;
        }
        const QJsonValue desc = errorObject.value(QStringLiteral("desc"));
        if (!desc.isUndefined() && !desc.isNull()) {
            m_lastErrorDescription = desc.toString();
            qCDebug(qxCategory) << m_lastErrorDescription;
        }
    }
    return !resp.failure && !hasError;
}

void Controller::openSession(ErrResp &resp)
{
    resp = ErrResp();
}

int Controller::getNewBaseQuestionNumber(const int &baseId)
{
    const auto it = m_lastBaseQuestionNumbers.constFind(baseId);
    const int number = it == m_lastBaseQuestionNumbers.cend() ? 0 : it.value() + 1;
    m_lastBaseQuestionNumbers.insert(baseId, number);
    return number;
}

int Controller::getLastBaseQuestionNumber(const int &baseId) const
{
    return m_lastBaseQuestionNumbers.value(baseId, -1);
}

void Controller::setLastBaseQuestionNumber(const int &number, const int &baseId)
{
    m_lastBaseQuestionNumbers.insert(baseId, number);
}

void Controller::startVoteSession(IScreenshot *) {}

void Controller::forceStopPolling() {}

int Controller::getLastVoteSessionID() const
{
    return 0;
}

void Controller::sendScreenshot(IScreenshot *)
{
    const int shown = std::min<int>(static_cast<int>(m_bases.size()), 4);
    for (int i = 0; i < shown; ++i)
        qCDebug(qxCategory) << "i=" << i;
}

void Controller::stopVoteSession() {}

void Controller::asyncFinish() {}

// ---------------------------------------------------------------------------
// Base life cycle

void Controller::remoteBaseFound()
{
    m_baseConnectionState = 1;
    qCDebug(qxCategory) << "emit(oneBaseFound())";
    emit oneBaseFound();
    emit remoteBaseFoundSignal();
}

void Controller::remoteBaseConnected()
{
    m_baseConnectionState = 2;
    qCDebug(qxCategory) << "emit(oneBaseConnected())";
    emit oneBaseFound();
    emit oneBaseConnected();
    emit remoteBaseConnectedSignal();
}

void Controller::remoteBaseDisconnected()
{
    m_baseConnectionState = 0;
    qCDebug(qxCategory) << "emit(oneBaseDisconnected())";
    emit oneBaseDisconnected();
    emit remoteBaseDisconnectedSignal();
}

void Controller::remoteBaseFrequenciesFree()
{
    emit oneBaseFrequenciesFree();
    emit remoteBaseFrequenciesFreeSignal();
}

void Controller::remoteBaseFrequenciesOccupied()
{
    emit oneBaseFrequenciesOccupied();
    emit remoteBaseFrequenciesOccupiedSignal();
}

void Controller::remoteBaseFirmwareNotSupported()
{
    emit oneBaseFirmwareNotSupported();
    emit remoteBaseFirmwareNotSupportedSignal();
}

void Controller::passBaseFirmwareAndNetworkChecking()
{
    emit checkBaseFirmwareAndNetworkPassed();
}

// ---------------------------------------------------------------------------
// Gateway callbacks: the gateway calls them on its own threads

void Controller::handleErrorCallback(const char *text)
{
    const QString message = QString::fromUtf8(text ? text : "");
    if (message.contains(QLatin1String(DUPLICATE_POLL_RESULT_MARKER), Qt::CaseSensitive))
        qCDebug(qxCategory).noquote().nospace() << "error=" << message;
    else if (message.startsWith(QLatin1String(FIRMWARE_LINE_PREFIX)))
        qCInfo(qxCategory).noquote().nospace() << "Physical remote gateway log=" << message;
    else
        qCCritical(qxCategory).noquote().nospace() << "Physical remote gateway log=" << message;
}

void Controller::handleUploadCredentialsCallback(int status)
{
    Controller *controller = controllerObject.load();
    if (!controller)
        return;
    QMetaObject::invokeMethod(
        controller, [controller, status]() { emit controller->uploadCredentialsChanged(status); },
        Qt::QueuedConnection);
}

void Controller::handleInstructorCallback(int keyCode, QString keyName)
{
    Controller *controller = controllerObject.load();
    if (!controller)
        return;
    QMetaObject::invokeMethod(
        controller, [controller, keyCode, keyName]() { controller->instructorRemoteTriggerAction(keyCode, keyName); },
        Qt::QueuedConnection);
}

void Controller::handleFrequencyCheckCallback(int code)
{
    Controller *controller = controllerObject.load();
    if (!controller)
        return;
    QMetaObject::invokeMethod(
        controller, [controller, code]() { controller->frequencyCheckResult(code); }, Qt::QueuedConnection);
}

void Controller::handleClickerMessageCallback(const char *text)
{
    qCDebug(qxCategory).noquote().nospace() << "message=" << QString::fromUtf8(text ? text : "");
}

void Controller::frequencyCheckResult(int code)
{
    switch (code) {
    case API_FREQUENCY_CLEAR:
        emit oneBaseFrequenciesFree();
        emit remoteBaseFrequenciesFreeSignal();
        break;
    case API_FREQUENCY_NO_STATION:
        break;
    default: // busy, not idle, refused and anything unknown
        emit oneBaseFrequenciesOccupied();
        emit remoteBaseFrequenciesOccupiedSignal();
        break;
    }
}

// ---------------------------------------------------------------------------
// Sessions, polls and quizzes on the base

void Controller::sessionStart(int sessionType, const QString &sessionId, const QString &sessionOther,
                              const QString &frequency, const QString &serverUrl, const QString &remoteId,
                              const QString &clientType, const QString &clientTag, const QString &remoteServiceUrl,
                              const QString &accessToken, bool flag1, bool flag2)
{
    m_sessionType = sessionType;
    m_sessionId = sessionId;
    m_sessionOther = sessionOther;
    m_frequency = frequency;
    m_serverUrl = serverUrl;
    m_remoteId = remoteId;
    m_clientType = clientType;
    m_clientTag = clientTag;
    m_remoteServiceUrl = remoteServiceUrl;
    m_accessToken = accessToken;

    if (m_sessionId.isEmpty())
        qCCritical(qxCategory).noquote() << "Controller::sessionStart() - m_sessionId is empty";

    const QByteArray id = m_sessionId.toUtf8();
    const QByteArray other = m_sessionOther.toUtf8();
    const QByteArray freq = m_frequency.toUtf8();
    const QByteArray server = m_serverUrl.toUtf8();
    const QByteArray remoteService = m_remoteServiceUrl.toUtf8();
    const QByteArray token = m_accessToken.toUtf8();
    const QByteArray remote = m_remoteId.toUtf8();
    const QByteArray type = m_clientType.toUtf8();
    const QByteArray tag = m_clientTag.toUtf8();
    m_gateway->sessionStart(m_sessionType, id.constData(), other.constData(), freq.constData(), server.constData(),
                            remoteService.constData(), token.constData(), remote.constData(), type.constData(),
                            tag.constData(), flag1, flag2);
    m_sessionStarted = true;
    emit on_receivedStartSession();
}

void Controller::updateAccessToken(const QString &accessToken)
{
    m_accessToken = accessToken;
    m_gateway->setAccessToken(accessToken.toUtf8().constData());
}

void Controller::setHeldVotesFolder(const QString &folder, const QString &instructor)
{
    m_gateway->setHeldVotesFolder(folder.toUtf8().constData(), instructor.toUtf8().constData());
}

void Controller::replayHeldVotes(const QString &serverUrl, const QString &remoteServiceUrl, const QString &clientType,
                                 const QString &clientTag, const QString &instructor)
{
    m_gateway->replayHeldVotes(serverUrl.toUtf8().constData(), remoteServiceUrl.toUtf8().constData(),
                               clientType.toUtf8().constData(), clientTag.toUtf8().constData(),
                               instructor.toUtf8().constData());
}

void Controller::classEnded(const QString &meetingId)
{
    m_gateway->classEnded(meetingId.toUtf8().constData());
}

int Controller::heldVoteCount()
{
    return m_gateway->heldVoteCount();
}

void Controller::sessionStop()
{
    m_gateway->sessionStop();
    m_sessionStarted = false;
    emit on_receivedStopSession();
}

void Controller::pollStart(const QString &courseId, const QString &meetingId, const QString &activityId,
                           const QString &attendanceId, const QString &questionId, unsigned int questionType,
                           const QString &sessionId, bool flag)
{
    m_polling = true;
    clearPollingUpdateDisplay(static_cast<int>(questionType));

    m_courseId = courseId;
    m_meetingId = meetingId;
    m_activityId = activityId;
    m_attendanceId = attendanceId;
    m_questionId = questionId;
    m_questionType = static_cast<int>(questionType);
    m_sessionId = sessionId;

    const QByteArray course = m_courseId.toUtf8();
    const QByteArray meeting = m_meetingId.toUtf8();
    const QByteArray activity = m_activityId.toUtf8();
    const QByteArray attendance = m_attendanceId.toUtf8();
    const QByteArray question = m_questionId.toUtf8();
    const QByteArray session = m_sessionId.toUtf8();
    m_gateway->pollStart(course.constData(), meeting.constData(), activity.constData(), attendance.constData(),
                         question.constData(), static_cast<unsigned short>(questionType), session.constData(), flag);
    emit on_receivedStartPolling();
}

void Controller::attendanceKnown(const QString &attendanceId)
{
    m_attendanceId = attendanceId;
    if (m_sessionStarted)
        m_gateway->setAttendanceId(attendanceId.toUtf8().constData());
}

void Controller::attendanceAsked(bool asked)
{
    if (m_sessionStarted)
        m_gateway->setAttendanceAsked(asked);
}

void Controller::pollStop()
{
    qCDebug(qxCategory) << "pollStop()";
    m_polling = false;
    m_gateway->pollStop();
    emit on_receivedStopPolling();
}

void Controller::quizStart(int quizType, const QString &courseId, const QString &meetingId, const QString &activityId,
                           const QString &attendanceId, QMap<int, QString> quizQuestionMap, unsigned int questionType,
                           unsigned int numberOfQuestions, const QString &sessionId)
{
    // The gateway hands a quiz to the vote uploader of the running session.
    if (!m_sessionStarted) {
        qCCritical(qxCategory).noquote() << "Controller::quizStart() - no class session is running";
        return;
    }
    m_courseId = courseId;
    m_meetingId = meetingId;
    m_activityId = activityId;
    m_attendanceId = attendanceId;
    m_questionType = static_cast<int>(questionType);
    m_sessionId = sessionId;

    const unsigned int questions = std::min(numberOfQuestions, MAX_QUIZ_QUESTIONS);

    const QByteArray course = m_courseId.toUtf8();
    const QByteArray meeting = m_meetingId.toUtf8();
    const QByteArray activity = m_activityId.toUtf8();
    const QByteArray attendance = m_attendanceId.toUtf8();
    const QByteArray session = m_sessionId.toUtf8();
    m_gateway->quizStart(quizType, course.constData(), meeting.constData(), activity.constData(),
                         attendance.constData(), static_cast<unsigned short>(questionType),
                         static_cast<unsigned short>(questions), session.constData(), &quizQuestionMap, true);
    m_gateway->quizzingUpdateDisplay(quizType, 0, nullptr);
}

void Controller::quizStop()
{
    if (!m_sessionStarted) {
        qCCritical(qxCategory).noquote() << "Controller::quizStop() - no class session is running";
        return;
    }
    m_gateway->quizStop();
}

void Controller::quizzingUpdateDisplay(int quizType)
{
    m_gateway->quizzingUpdateDisplay(quizType, 0, nullptr);
}

void Controller::setWelcomeMessage(const QString &message)
{
    m_gateway->setWelcomeMessage(message.toUtf8().constData());
}

void Controller::setDisplayMode(int mode)
{
    m_gateway->setDisplayMode(mode);
}

void Controller::setDisplay(const QString &line1, const QString &line2)
{
    m_gateway->setDisplay(line1.toUtf8().constData(), line2.toUtf8().constData());
}

void Controller::getDisplay(QString &out)
{
    out = readGatewayText([this](char *buffer, size_t size) { m_gateway->getDisplay(buffer, size); });
}

// ---------------------------------------------------------------------------
// The base display while a poll runs

void Controller::feedVoteToPollingUpdateDisplay(int respondentCount, int questionType, const AnswerBody &,
                                                const QMap<QString, int> &answers, const QMap<QString, int> &)
{
    m_respondentCount = respondentCount;
    m_displayQuestionType = questionType;
    m_answers = answers;
}

void Controller::clearPollingUpdateDisplay(int questionType)
{
    m_displayQuestionType = questionType;
    m_respondentCount = 0;
    m_timeText.clear();
    m_answers.clear();
    pollingUpdateDisplay(m_respondentCount, m_timeText, m_displayQuestionType, nullptr, m_answers);
}

void Controller::pollingUpdateDisplay(const QString &timeText)
{
    m_timeText = timeText;
    pollingUpdateDisplay(m_respondentCount, m_timeText, m_displayQuestionType, nullptr, m_answers);
}

void Controller::rotateAnswerFor(const QMap<QString, int> &answers, QString &answer, int &votes)
{
    answer = QStringLiteral("No Votes");
    votes = 0;
    const int n = static_cast<int>(answers.size());
    if (n == 0)
        return;
    if (n == m_answerRotationCount) {
        m_answerRotationIndex = (m_answerRotationIndex + 1) % n;
    } else {
        m_answerRotationCount = n;
        m_answerRotationIndex = 0;
    }
    auto it = answers.cbegin();
    std::advance(it, m_answerRotationIndex);
    answer = it.key();
    votes = it.value();
}

void Controller::pollingUpdateDisplay(int count, const QString &timeText, int questionType, const AnswerBody *,
                                      const QMap<QString, int> &answers)
{
    if (!m_polling)
        return;

    const qint16 shownCount = static_cast<qint16>(count);
    const QByteArray time = timeText.toUtf8();
    switch (questionType) {
    case clsQuestionTypes::POLL_QUESTION_MC:
    case clsQuestionTypes::POLL_QUESTION_GROUP_MC: {
        auto countOf = [&answers](const char *key) { return static_cast<short>(answers.value(QLatin1String(key), 0)); };
        m_gateway->pollingUpdateDisplayMultipleChoice(shownCount, time.constData(), countOf("a"), countOf("b"),
                                                      countOf("c"), countOf("d"), countOf("e"));
        break;
    }
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
    case clsQuestionTypes::POLL_QUESTION_SA:
    case clsQuestionTypes::POLL_QUESTION_MA: {
        QString answer;
        int votes = 0;
        rotateAnswerFor(answers, answer, votes);
        const QByteArray answerBytes = answer.toUtf8();
        if (questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC)
            m_gateway->pollingUpdateDisplayNumeric(shownCount, time.constData(), answerBytes.constData(),
                                                   static_cast<short>(votes));
        else
            m_gateway->pollingUpdateDisplayShortAnswer(shownCount, time.constData(), answerBytes.constData(),
                                                       static_cast<short>(votes));
        break;
    }
    case clsQuestionTypes::POLL_QUESTION_TARGET:
        m_gateway->pollingUpdateDisplayTarget(shownCount, time.constData());
        break;
    case clsQuestionTypes::POLL_QUESTION_STEM:
        m_gateway->pollingUpdateDisplayStem(shownCount, time.constData());
        break;
    default: // long answer and unknown types leave the display alone
        break;
    }
}

// ---------------------------------------------------------------------------
// Instructor inputs

void Controller::instructorRemoteTriggerAction(int key, QString keyName)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("key=%1, keyName=%2").arg(key).arg(keyName);
    for (const ControllerRemoteKey &entry : controllerRemoteKeys) {
        if (keyName == QLatin1String(entry.name)) {
            entry.run(*this);
            return;
        }
    }
    qCDebug(qxCategory).noquote()
        << QStringLiteral("key=%1, keyName=%2 which is not associated with QAction yet").arg(key).arg(keyName);
}

void Controller::instructorMobileTriggerAction(QString keyName)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("keyName=%1").arg(keyName);
    if (keyName == QLatin1String("C"))
        triggerActionNext();
    else if (keyName == QLatin1String("D"))
        triggerActionPrev();
    else
        qCDebug(qxCategory).noquote()
            << QStringLiteral("instuctor mobile keyName=%1 which is not associated with QAction yet").arg(keyName);
}

void Controller::triggerActionIfEnabled(ActionList *actions, int index, const char *logLine)
{
    QAction *action = actions ? actions->actionList.value(index, nullptr) : nullptr;
    if (!action || !action->isEnabled()) {
        qCDebug(qxCategory) << "Action not available";
        return;
    }
    qCDebug(qxCategory) << logLine;
    action->activate(QAction::Trigger);
}

void Controller::triggerActionStartStopPolling(bool isTriggeredFromKeyboard)
{
    emit on_toggledStartStopPolling(m_polling, isTriggeredFromKeyboard);
    triggerActionIfEnabled(m_actionList, ActionList::startStopPolling, "Trigger action for start/stop");
}

void Controller::triggerActionShowHideChart()
{
    emit on_toggledResultsChart();
    triggerActionIfEnabled(m_actionList, ActionList::showHideChart, "Trigger action for show/hide chart");
}

void Controller::triggerActionNext()
{
    triggerActionIfEnabled(m_actionList, ActionList::next, "Trigger action");
}

void Controller::triggerActionPrev()
{
    triggerActionIfEnabled(m_actionList, ActionList::prev, "Trigger action");
}

void Controller::triggerActionSelectNextCorrectAnswer()
{
    triggerActionIfEnabled(m_actionList, ActionList::selectNextAnswer, "Trigger action");
}

void Controller::triggerActionPresentationPrev()
{
    triggerActionIfEnabled(m_actionList, ActionList::presentationPrev, "Trigger action");
}

void Controller::triggerActionPresentationNext()
{
    triggerActionIfEnabled(m_actionList, ActionList::presentationNext, "Trigger action");
}

void Controller::triggerActionRightArrow()
{
    triggerActionIfEnabled(m_actionList, ActionList::rightArrow, "Trigger action");
}

void Controller::triggerActionLeftArrow()
{
    triggerActionIfEnabled(m_actionList, ActionList::leftArrow, "Trigger action");
}

void Controller::triggerActionUpArrow()
{
    triggerActionIfEnabled(m_actionList, ActionList::upArrow, "Trigger action");
}

void Controller::triggerActionDownArrow()
{
    triggerActionIfEnabled(m_actionList, ActionList::downArrow, "Trigger action");
}

void Controller::selectNextQuestionType()
{
    qCDebug(qxCategory) << "selectNextQuestionType()";
    emit on_selectedNextQuestionType();
}

void Controller::selectPreviousQuestionType()
{
    qCDebug(qxCategory) << "selectPreviousQuestionType()";
    emit on_selectedPreviousQuestionType();
}

void Controller::selectNextQuestionOnResultsChart()
{
    qCDebug(qxCategory) << "selectNextQuestionOnResultsChart()";
    emit on_selectedNextQuestionOnResultsChart();
}

void Controller::selectPreviousQuestionOnResultsChart()
{
    qCDebug(qxCategory) << "selectPreviousQuestionOnResultsChart()";
    emit on_selectedPreviousQuestionOnResultsChart();
}

void Controller::highlightNextResponseOnResultsChart()
{
    qCDebug(qxCategory) << "highlightNextResponseOnResultsChart()";
    emit on_highlightNextReponseOnResultsChart();
}

void Controller::highlightPreviousResponseOnResultsChart()
{
    qCDebug(qxCategory) << "highlightPreviousResponseOnResultsChart()";
    emit on_highlightPreviousReponseOnResultsChart();
}

void Controller::selectNextCorrectAnswer()
{
    qCDebug(qxCategory) << "selectNextCorrectAnswer()";
    emit on_selectNextCorrectAnswer();
}

void Controller::selectExpandToolbar()
{
    qCDebug(qxCategory) << "selectExpandToolbar()";
    emit on_selectedExpandToolbar();
}

void Controller::selectCollapseToolbar()
{
    qCDebug(qxCategory) << "selectCollapseToolbar()";
    emit on_selectedCollapseToolbar();
}

void Controller::toggleToolbarExpandedState()
{
    qCDebug(qxCategory) << "toggleToolbarExpandedState()";
    emit on_toggleToolbarExpandedState();
}

void Controller::globalKeyYReceived()
{
    triggerActionStartStopPolling(true);
}

void Controller::globalKeyBReceived()
{
    instructorRemoteTriggerAction(66, QStringLiteral("B"));
}

void Controller::globalKeyCReceived()
{
    instructorRemoteTriggerAction(67, QStringLiteral("C"));
}

void Controller::globalKeyDReceived()
{
    instructorRemoteTriggerAction(68, QStringLiteral("D"));
}

void Controller::globalKeyEReceived()
{
    instructorRemoteTriggerAction(69, QStringLiteral("E"));
}

void Controller::globalKeyKReceived()
{
    selectPreviousQuestionOnResultsChart();
}

void Controller::globalKeyLReceived()
{
    selectNextQuestionOnResultsChart();
}

void Controller::globalKeyNReceived()
{
    selectNextQuestionType();
}

void Controller::globalKeyOpenSquareBraceReceived()
{
    toggleToolbarExpandedState();
}
