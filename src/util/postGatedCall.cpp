#include "util/postGatedCall.h"

#include <QMetaObject>

#include <mutex>

namespace {
// The poster holds it across the whole post, the receiver takes it before it
// touches the call. Recursive, because a call Qt cannot post is destroyed on
// the poster with the gate still held.
std::recursive_mutex g_postGate;

class GatedCall
{
public:
    explicit GatedCall(std::function<void()> call)
        : m_call(std::move(call))
    {
    }
    GatedCall(GatedCall &&) = default;
    GatedCall(const GatedCall &) = delete;
    GatedCall &operator=(const GatedCall &) = delete;
    GatedCall &operator=(GatedCall &&) = delete;

    // Also on the drop path (receiver gone), before the call's captures go.
    ~GatedCall() { passGate(); }

    void operator()()
    {
        passGate();
        if (m_call)
            m_call();
    }

private:
    // Not held while the call runs, so a slow receiver never stalls posters.
    static void passGate() { std::lock_guard<std::recursive_mutex> pass(g_postGate); }

    std::function<void()> m_call;
};
} // namespace

bool postGatedCall(QObject *context, std::function<void()> call)
{
    if (!context)
        return false;
    std::lock_guard<std::recursive_mutex> gate(g_postGate);
    return QMetaObject::invokeMethod(context, GatedCall(std::move(call)), Qt::QueuedConnection);
}
