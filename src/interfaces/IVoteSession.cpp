/*
 * Keeps the status, times, identifiers and loss flags of one vote session, and deletes the votes
 * collected in m_allVotes. setVoteStatus drives the clock: Running stamps the start, Stopping the
 * stop, and the event receiver, if there is one, is told. The duration and time-text methods read
 * those stamps, so they give 0 or an empty text before the session has run. Identifiers and
 * question numbers are kept per base index.
 */
#include "interfaces/IVoteSession.h"

#include "config/QuorixSettings.h"
#include "interfaces/IVoteElement.h"
#include "interfaces/IVoteEvents.h"
#include "util/qxlog.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QDate>
#include <QByteArray>

#include <iostream>

const QString IVoteSession::NoAnswer;

// Events, settings and stack are kept as plain pointers and not deleted here, so they have to
// outlive the session's use of them.
IVoteSession::IVoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous, bool demographicsPolling,
                           unsigned int whichQuestion, IVoteEvents *events, QuorixSettings *settings,
                           IVoteSessionStack *stack, int sppQuestionCount, int sppQuizId)
    : m_voteSessionId(id)
    , m_voteMode(mode)
    , m_sppQuestionCount(sppQuestionCount)
    , m_sppQuizId(sppQuizId)
    , m_voteSessionStack(stack)
    , m_voteEvents(events)
    , m_settings(settings)
    , m_anonymous(anonymous)
    , m_demographicsPolling(demographicsPolling)
    , m_whichQuestion(whichQuestion)
    , m_chartTypeNotHisto(true)
{
    // Other modes, and a numeric session without settings, keep the true set above.
    if (mode == IVoteConstants::NU && settings)
        m_chartTypeNotHisto = settings->getChartType();
}

IVoteSession::~IVoteSession()
{
    qCDebug(qxCategory) << "called IVoteSession destructor";
    // The maps only point into m_allVotes.
    m_votesByClicker.clear();
    m_sppVotesByQuestion.clear();
    m_completedVotes.clear();
    m_rejectedVotesByClicker.clear();
    m_sppRejectedVotesByQuestion.clear();
    // Deletes the votes but leaves their pointers in the list, hence the clear after it. A vote
    // listed twice would be deleted twice.
    qDeleteAll(m_allVotes);
    m_allVotes.clear();
}

void IVoteSession::setVoteStatus(VoteStatus status)
{
    // Stored before the event is raised, so a receiver that asks the session sees the new status.
    // No transition is refused: setting Running again replaces the start time.
    m_voteStatus = status;
    // Local time, to match QDateTime::currentDateTime(), which voteSessionDuration uses as the end
    // while the session runs.
    const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
    switch (status) {
    case Running:
        m_startTime = now;
        if (m_voteEvents)
            m_voteEvents->voteStarted();
        break;
    case Stopping:
        m_stopTime = now;
        if (m_voteEvents)
            m_voteEvents->voteStopping();
        break;
    // Takes no stop time: a session that goes from Running straight to Finished, with no Stopping
    // before, has a duration of 0.
    case Finished:
        if (m_voteEvents)
            m_voteEvents->voteStopped();
        break;
    default:
        break;
    }
}

IVoteSessionMutators::VoteStatus IVoteSession::getVoteStatus() const
{
    return m_voteStatus;
}

bool IVoteSession::isVoteFinished() const
{
    // A session that is Stopping still counts as unfinished.
    return m_voteStatus == Finished;
}

void IVoteSession::aVoteIsLostSlot()
{
    m_voteLost = true;
    qCDebug(qxCategory) << "Vote loss!!!";
    // The text has no newline, so the flush makes it appear at once.
    std::cout << "Vote loss!!!" << std::flush;
    std::cerr << "Vote loss!!!" << std::flush;
}

void IVoteSession::aReportIsLostSlot()
{
    m_reportLost = true;
    qCDebug(qxCategory) << "Report loss!!!";
    std::cout << "Report loss!!!" << std::flush;
    std::cerr << "Report loss!!!" << std::flush;
}

IVoteConstants::VoteMode IVoteSession::getVoteMode() const
{
    return m_voteMode;
}

int IVoteSession::getSppQuestionCount() const
{
    return m_sppQuestionCount;
}

int IVoteSession::getSppQuizId() const
{
    return m_sppQuizId;
}

VoteSessionID IVoteSession::getVoteSessionID() const
{
    return m_voteSessionId;
}

void IVoteSession::setBaseSessionID(const std::string &id, const BaseIdx &baseIdx)
{
    // Shares one map with setQBaseSessionID, so the later of the two calls for a base replaces the
    // earlier value.
    m_baseSessionIds.insert(baseIdx, QString::fromStdString(id));
}

std::string IVoteSession::getBaseSessionID(const BaseIdx &baseIdx) const
{
    // An unknown base gives an empty string here, the same as a stored empty identifier.
    return getQBaseSessionID(baseIdx).toUtf8().toStdString();
}

void IVoteSession::setQBaseSessionID(const QString &id, const BaseIdx &baseIdx)
{
    m_baseSessionIds.insert(baseIdx, id);
}

QString IVoteSession::getQBaseSessionID(const BaseIdx &baseIdx) const
{
    const auto it = m_baseSessionIds.constFind(baseIdx);
    if (it == m_baseSessionIds.constEnd()) {
        qCDebug(qxCategory) << "IVoteSession::getQBaseSessionID no such baseIdx" << baseIdx;
        return QString();
    }
    return it.value();
}

void IVoteSession::setBaseQuestionNumber(const int &number, const BaseIdx &baseIdx)
{
    m_baseQuestionNumbers.insert(baseIdx, number);
}

int IVoteSession::getBaseQuestionNumber(const BaseIdx &baseIdx) const
{
    const auto it = m_baseQuestionNumbers.constFind(baseIdx);
    if (it == m_baseQuestionNumbers.constEnd()) {
        qCDebug(qxCategory) << "IVoteSession::getBaseQuestionNumber no such baseIdx" << baseIdx;
        return -1;
    }
    return it.value();
}

void IVoteSession::setQuestionUuid(const QUuid &uuid)
{
    m_questionUuid = uuid;
}

QUuid IVoteSession::getQuestionUuid() const
{
    return m_questionUuid;
}

boost::posix_time::ptime IVoteSession::getStartTime() const
{
    return m_startTime;
}

boost::posix_time::ptime IVoteSession::getStopTime() const
{
    // Setting Running again does not reset it, so an earlier stop time stays until the next
    // Stopping.
    return m_stopTime;
}

QString IVoteSession::getStartTimeString() const
{
    return getStartQTime().toString(QStringLiteral("hh:mm:ss"));
}

QString IVoteSession::getStopTimeString() const
{
    return getStopQTime().toString(QStringLiteral("hh:mm:ss"));
}

QDateTime IVoteSession::getStartQDateTime() const
{
    return timeToQDateTime(m_startTime);
}

QDateTime IVoteSession::getStopQDateTime() const
{
    return timeToQDateTime(m_stopTime);
}

QTime IVoteSession::getStartQTime() const
{
    return timeToQTime(m_startTime);
}

QTime IVoteSession::getStopQTime() const
{
    return timeToQTime(m_stopTime);
}

QDateTime IVoteSession::timeToQDateTime(const boost::posix_time::ptime &t) const
{
    // A session not yet started holds Boost's default, not_a_date_time, which has no calendar date
    // to convert.
    if (t.is_special())
        return QDateTime();
    const boost::gregorian::date d = t.date();
    const QDate date(static_cast<int>(d.year()), static_cast<int>(d.month()), static_cast<int>(d.day()));
    // QDateTime reads this as local time by default, which fits the local clock used in
    // setVoteStatus.
    return QDateTime(date, timeToQTime(t));
}

QTime IVoteSession::timeToQTime(const boost::posix_time::ptime &t) const
{
    if (t.is_special())
        return QTime();
    const boost::posix_time::time_duration tod = t.time_of_day();
    // Drops the fraction of the second: 10:15:30.9 becomes 10:15:30.
    return QTime(static_cast<int>(tod.hours()), static_cast<int>(tod.minutes()), static_cast<int>(tod.seconds()));
}

unsigned int IVoteSession::voteSessionDuration() const
{
    QDateTime end;
    switch (m_voteStatus) {
    case Running:
        end = QDateTime::currentDateTime();
        break;
    case Stopping:
    case Finished:
        end = getStopQDateTime();
        break;
    // NotStarted and Starting, where no time is counted yet.
    default:
        return 0;
    }
    const QDateTime start = getStartQDateTime();
    // A session that never ran, or one stopped without a stop time, has no
    // duration; a clock set back gives none rather than a wrapped number.
    if (!start.isValid() || !end.isValid())
        return 0;
    // The start has lost its fraction, and the division drops the rest: a start at 10:00:00.9 read
    // at 10:00:02.1 while running gives 2100 ms, so 2 seconds.
    const qint64 ms = end.toMSecsSinceEpoch() - start.toMSecsSinceEpoch();
    return ms > 0 ? static_cast<unsigned int>(ms / 1000) : 0;
}

QString IVoteSession::voteSessionDurationString() const
{
    // Adds the seconds to midnight and prints minutes and seconds: 3725 seconds is 01:02:05 and
    // reads "02:05".
    return QTime(0, 0).addSecs(voteSessionDuration()).toString(QStringLiteral("mm:ss"));
}

bool IVoteSession::isAnonymous() const
{
    return m_anonymous;
}

bool IVoteSession::isDemographicsPolling() const
{
    return m_demographicsPolling;
}

unsigned int IVoteSession::getWhichQuestion() const
{
    return m_whichQuestion;
}

// The base class holds no list of registered remotes and answers false for every id; a session
// that knows them has to override this.
bool IVoteSession::isRegisteredRemote(QClickerID id) const
{
    Q_UNUSED(id);
    return false;
}

void IVoteSession::setQuestionTitle(const QString &title)
{
    m_questionTitle = title;
}

QString IVoteSession::getQuestionTitle() const
{
    return m_questionTitle;
}
