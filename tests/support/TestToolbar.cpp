#include "TestToolbar.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutexLocker>
#include <QtTest/QTest>

TestToolbar::TestToolbar(QWidget *parent)
    : IMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr, parent)
{
}

TestToolbar::~TestToolbar() = default;

void TestToolbar::record(const char *name, QVariantList args)
{
    Call call{QString::fromLatin1(name), std::move(args), QThread::currentThread()};
    std::function<void(const Call &)> hook;
    {
        QMutexLocker lock(&m_recordMutex);
        m_calls.append(call);
        hook = m_hooks.value(call.name);
    }
    // Outside the lock: a hook may call the toolbar again.
    if (hook) {
        hook(call);
    }
}

bool TestToolbar::storedResult(const QString &name, QVariant *value) const
{
    QMutexLocker lock(&m_recordMutex);
    auto found = m_results.constFind(name);
    if (found == m_results.constEnd()) {
        return false;
    }
    *value = found.value();
    return true;
}

QList<TestToolbar::Call> TestToolbar::calls() const
{
    QMutexLocker lock(&m_recordMutex);
    return m_calls;
}

QList<TestToolbar::Call> TestToolbar::callsTo(const QString &name) const
{
    QList<Call> matching;
    QMutexLocker lock(&m_recordMutex);
    for (const Call &call : m_calls) {
        if (call.name == name) {
            matching.append(call);
        }
    }
    return matching;
}

QStringList TestToolbar::callNames() const
{
    QStringList names;
    QMutexLocker lock(&m_recordMutex);
    for (const Call &call : m_calls) {
        names.append(call.name);
    }
    return names;
}

int TestToolbar::callCount(const QString &name) const
{
    return callsTo(name).size();
}

void TestToolbar::clearCalls()
{
    QMutexLocker lock(&m_recordMutex);
    m_calls.clear();
}

bool TestToolbar::waitForCalls(const QString &name, int count, int timeoutMs) const
{
    return QTest::qWaitFor([&] { return callCount(name) >= count; }, timeoutMs);
}

void TestToolbar::setResult(const QString &name, const QVariant &value)
{
    QMutexLocker lock(&m_recordMutex);
    m_results.insert(name, value);
}

void TestToolbar::clearResult(const QString &name)
{
    QMutexLocker lock(&m_recordMutex);
    m_results.remove(name);
}

void TestToolbar::setHook(const QString &name, std::function<void(const Call &)> hook)
{
    QMutexLocker lock(&m_recordMutex);
    m_hooks.insert(name, std::move(hook));
}

// ---- Answer-event model

void TestToolbar::incrementAnswerEventCount(QString a0)
{
    record("incrementAnswerEventCount", {arg(a0)});
    QMutexLocker lock(&m_modelMutex);
    if (m_modelQuizzing) {
        // One pending fetch per answered question.
        if (m_modelAnsweredQuestionIds.contains(a0))
            return;
        m_modelAnsweredQuestionIds.append(a0);
    }
    ++m_modelAnswerEvents;
}

void TestToolbar::decrementAnswerEventCount()
{
    record("decrementAnswerEventCount", {});
    QMutexLocker lock(&m_modelMutex);
    --m_modelAnswerEvents;
    if (m_modelQuizzing && !m_modelAnsweredQuestionIds.isEmpty())
        m_modelAnsweredQuestionIds.removeFirst();
}

void TestToolbar::resetAnswerEventCount()
{
    record("resetAnswerEventCount", {});
    IMainToolbarWindow::resetAnswerEventCount();
    QMutexLocker lock(&m_modelMutex);
    m_modelAnswerEvents = 0;
}

int TestToolbar::getAnswerEventCount(bool &a0, bool &a1, bool &a2, QString &a3)
{
    record("getAnswerEventCount", {arg(a0), arg(a1), arg(a2), arg(a3)});
    QVariant scripted;
    if (storedResult(QStringLiteral("getAnswerEventCount"), &scripted))
        return scripted.toInt();
    QMutexLocker lock(&m_modelMutex);
    a0 = m_modelNetworkErrorDuringPolling;
    a1 = m_modelPusherError;
    a2 = m_modelQuizzing;
    a3 = m_modelQuizzing && !m_modelAnsweredQuestionIds.isEmpty() ? m_modelAnsweredQuestionIds.first() : QString();
    return m_modelAnswerEvents;
}

void TestToolbar::clearNetworkErrorDuringPolling()
{
    record("clearNetworkErrorDuringPolling", {});
    QMutexLocker lock(&m_modelMutex);
    m_modelNetworkErrorDuringPolling = false;
}

void TestToolbar::setNetworkErrorDuringPolling()
{
    record("setNetworkErrorDuringPolling", {});
    QMutexLocker lock(&m_modelMutex);
    m_modelNetworkErrorDuringPolling = true;
}

void TestToolbar::clearPusherError()
{
    record("clearPusherError", {});
    QMutexLocker lock(&m_modelMutex);
    m_modelPusherError = false;
}

void TestToolbar::setPusherError()
{
    record("setPusherError", {});
    QMutexLocker lock(&m_modelMutex);
    m_modelPusherError = true;
}

void TestToolbar::addAnswerEvents(int count)
{
    QMutexLocker lock(&m_modelMutex);
    m_modelAnswerEvents += count;
}

void TestToolbar::setPollingErrorFlags(bool networkErrorDuringPolling, bool pusherError)
{
    QMutexLocker lock(&m_modelMutex);
    m_modelNetworkErrorDuringPolling = networkErrorDuringPolling;
    m_modelPusherError = pusherError;
}

void TestToolbar::setQuizMode(bool quizzing)
{
    QMutexLocker lock(&m_modelMutex);
    m_modelQuizzing = quizzing;
    m_modelAnsweredQuestionIds.clear();
}

int TestToolbar::pendingAnswerEvents() const
{
    QMutexLocker lock(&m_modelMutex);
    return m_modelAnswerEvents;
}

bool TestToolbar::networkErrorDuringPollingFlag() const
{
    QMutexLocker lock(&m_modelMutex);
    return m_modelNetworkErrorDuringPolling;
}

bool TestToolbar::pusherErrorFlag() const
{
    QMutexLocker lock(&m_modelMutex);
    return m_modelPusherError;
}
