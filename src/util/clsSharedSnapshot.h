#pragma once
// A value one thread publishes and others read, under a small lock: the
// GUI thread publishes what it learned (a new access token), a worker thread
// reads the latest whenever it needs it. Each publication that changes the
// value bumps the generation, so a reader can tell a value it has already
// tried from a new one without comparing it.
//
// Thread-safe; the lock is held only while the value is copied.

#include <QtGlobal>

#include <mutex>
#include <utility>

template <typename T>
class clsSharedSnapshot
{
public:
    clsSharedSnapshot() = default;
    explicit clsSharedSnapshot(T value)
        : m_value(std::move(value))
    {
    }

    // True when the value changed.
    bool publish(const T &value)
    {
        std::lock_guard<std::mutex> lock(m_lock);
        if (value == m_value)
            return false;
        m_value = value;
        ++m_generation;
        return true;
    }

    T read() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_value;
    }

    // The value with its generation, read together.
    std::pair<T, quint64> readWithGeneration() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return {m_value, m_generation};
    }

    quint64 generation() const
    {
        std::lock_guard<std::mutex> lock(m_lock);
        return m_generation;
    }

private:
    mutable std::mutex m_lock;
    T m_value{};
    quint64 m_generation = 0;
};
