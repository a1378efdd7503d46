#include "platforms/CocoaAppNapController.h"

#include "platforms/IProcessActivity.h"
#include "platforms/SetAppNap.h"
#include "util/qxlog.h"

#include <QStringList>

class CocoaAppNapControllerPrivate
{};

namespace {
// A decimal int, 0 for an empty text, a non-number or one that does not fit.
int versionNumber(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? value : 0;
}
} // namespace

CocoaAppNapController::CocoaAppNapController()
    : d(std::make_unique<CocoaAppNapControllerPrivate>())
{
    readOsVersion();
}

CocoaAppNapController::CocoaAppNapController(bool preventAppNap)
    : d(std::make_unique<CocoaAppNapControllerPrivate>())
{
    readOsVersion();
    if (!systemHasAppNap())
        return;
    if (preventAppNap && !setAppNap)
        turnOff();
    else if (!preventAppNap && setAppNap)
        turnOn();
}

CocoaAppNapController::~CocoaAppNapController() = default;

void CocoaAppNapController::preventAppNapOption()
{
    if (systemHasAppNap() && !setAppNap)
        turnOff();
}

void CocoaAppNapController::resume(bool)
{
    if (systemHasAppNap() && setAppNap)
        turnOn();
}

void CocoaAppNapController::suspend() {}

void CocoaAppNapController::readOsVersion()
{
    const QString versionString = IProcessActivity::instance()->operatingSystemVersionString();
    qCDebug(qxCategory).noquote() << versionString;

    const QStringList words = versionString.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    m_osVersion = words.size() < 2 ? QString() : words.at(1);
    qCDebug(qxCategory).noquote() << m_osVersion;

    const QStringList numbers = m_osVersion.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    m_majorVersion = versionNumber(numbers.at(0));
    m_minorVersion = numbers.size() < 2 ? 0 : versionNumber(numbers.at(1));
}

bool CocoaAppNapController::systemHasAppNap() const
{
    return m_majorVersion > 10 || (m_majorVersion == 10 && m_minorVersion > 8);
}

void CocoaAppNapController::turnOff()
{
    setAppNap = new SetAppNap;
    setAppNap->turnOffAppNap();
    // An activity the system could not hold is not kept as if it were: the
    // next switch-off asks again.
    if (!setAppNap->activity()) {
        delete setAppNap;
        setAppNap = nullptr;
    }
}

void CocoaAppNapController::turnOn()
{
    setAppNap->turnOnAppNap();
    delete setAppNap;
    setAppNap = nullptr;
}
