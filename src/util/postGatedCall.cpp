#include "util/postGatedCall.h"

#include "util/TsanAnnotations.h"

#include <QMetaObject>

#include <memory>

namespace {

// The call sits on the heap, so the poster's release and the receiver's
// acquire name one address however often Qt moves the wrapper.
class GatedCall
{
public:
    explicit GatedCall(std::function<void()> call)
        : m_call(std::make_unique<std::function<void()>>(std::move(call)))
    {
        TsanAnnotations::release(m_call.get());
    }
    GatedCall(GatedCall &&) = default;
    GatedCall(const GatedCall &) = delete;
    GatedCall &operator=(const GatedCall &) = delete;
    GatedCall &operator=(GatedCall &&) = delete;

    // Also on the drop path (receiver gone), before the call's captures go.
    ~GatedCall()
    {
        if (m_call)
            TsanAnnotations::acquire(m_call.get());
    }

    void operator()()
    {
        TsanAnnotations::acquire(m_call.get());
        if (*m_call)
            (*m_call)();
    }

private:
    std::unique_ptr<std::function<void()>> m_call;
};

} // namespace

bool postGatedCall(QObject *context, std::function<void()> call)
{
    if (!context)
        return false;
    return QMetaObject::invokeMethod(context, GatedCall(std::move(call)), Qt::QueuedConnection);
}
