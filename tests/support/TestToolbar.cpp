/*
 * Keeps the log, the stored answers and the hooks behind one mutex. record appends an entry and
 * runs its hook, storedResult looks an answer up, and the readers return copies that stay valid
 * while other threads record.
 */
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
        // A name without a hook gives an empty function, which the test below skips.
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
    // Leaves *value untouched, so the caller can tell no answer from a stored but invalid one.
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
    // Takes no lock itself: callsTo does, and the mutex is not recursive.
    return callsTo(name).size();
}

void TestToolbar::clearCalls()
{
    QMutexLocker lock(&m_recordMutex);
    m_calls.clear();
}

bool TestToolbar::waitForCalls(const QString &name, int count, int timeoutMs) const
{
    // Checks the count between rounds of event processing, so calls queued to this thread can
    // arrive while it waits.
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
