#pragma once
// A pointer one thread publishes and any thread reads: an atomic with the
// syntax of a plain pointer, so a reader on another thread never races the
// GUI thread that sets or clears it. It says nothing of the object's life:
// the publisher clears it before the object goes.

#include <atomic>

template <typename T>
class clsPublishedPointer
{
public:
    constexpr clsPublishedPointer(T *value = nullptr) noexcept
        : m_value(value)
    {
    }
    clsPublishedPointer(const clsPublishedPointer &) = delete;

    clsPublishedPointer &operator=(T *value) noexcept
    {
        m_value.store(value, std::memory_order_release);
        return *this;
    }
    clsPublishedPointer &operator=(const clsPublishedPointer &other) noexcept { return *this = other.get(); }

    T *get() const noexcept { return m_value.load(std::memory_order_acquire); }
    operator T *() const noexcept { return get(); }
    T *operator->() const noexcept { return get(); }

private:
    std::atomic<T *> m_value;
};
