/*
 * Drives a USB base by turning the controller's calls into calls on the IQuorixAPI facade and
 * returning its results. Sessions are the exception: opening one only draws a number from a local
 * counter, and closing one does nothing. A frequency reported free without a scan goes through the
 * BaseManagement object, which raises it on the events interface given at construction. login runs
 * the facade and logout stops its radio activity.
 */
#include "implementations/QuorixHID.h"

#include "QuorixUSB/Implementations/basemanagement.h"
#include "QuorixUSB/Implementations/quorixapi.h"
#include "QuorixUSB/Interfaces/IQuorixAPI.h"
#include "implementations/BaseManagementEventsQt.h"

#include <QByteArray>

#include <memory>
#include <string>
#include <utility>

// BaseManagement is built from m_eventsInterface, not from the parameter, which works because that
// member is declared, and so initialised, earlier.
QuorixHID::QuorixHID(IQuorixAPI *api, BaseManagementEventsQt *baseEvents, IBaseManagementEvents *events,
                     QSplashScreen *splash, QuorixInterface *parent)
    : QuorixInterface(parent)
    , m_baseEvents(baseEvents)
    , m_eventsInterface(events)
    , m_api(api)
    , m_splash(splash)
    , m_baseManagement(std::make_unique<BaseManagement>(m_eventsInterface))
{
}

QuorixHID::QuorixHID(QuorixInterface *parent)
    : QuorixInterface(parent)
    , m_ownedApi(std::make_unique<QuorixAPI>(nullptr, nullptr, nullptr, nullptr))
{
    // Set in the body because m_api is declared before m_ownedApi: in the initialiser list it
    // would be set first and read a pointer not yet constructed.
    m_api = m_ownedApi.get();
}

// Defined here, where BaseManagement and IQuorixAPI are complete types; the header only
// forward-declares them, and a unique_ptr needs the full type to delete its object.
QuorixHID::~QuorixHID() = default;

BaseManagementEventsQt *QuorixHID::getBaseManagementEvents()
{
    return m_baseEvents;
}

void QuorixHID::reStart()
{
    m_api->reInit();
}

// The id is the counter's value before the increment: the first call returns "0", the second "1".
// Course, name and UUID play no part, and the error response is left untouched.
std::string QuorixHID::openSession(const QString &, const QString &, const QUuid &, ErrResp &)
{
    return std::to_string(m_sessionCounter++);
}

// The session parameters are ignored here, as in the other vote and capture calls; the facade gets
// only the mutators and the base index.
bool QuorixHID::startVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *)
{
    return m_api->startVotes(mutators, baseIdx);
}

bool QuorixHID::sendScreenshot(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *)
{
    return m_api->sendScreenshot(mutators, baseIdx);
}

bool QuorixHID::stopVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *)
{
    return m_api->stopVotes(mutators, baseIdx);
}

bool QuorixHID::startCaptureBaseCode(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *)
{
    return m_api->startCaptureBaseCode(mutators, baseIdx);
}

bool QuorixHID::stopCaptureBaseCode()
{
    return m_api->stopCaptureBaseCode();
}

// Leaves the session counter alone, so the next openSession gets a new number and not the one just
// closed.
void QuorixHID::closeSession(ErrResp &) {}

void QuorixHID::printToScreenDevice(const QString &text, const int &line)
{
    // The facade takes a std::string, so the text is converted to UTF-8 bytes first; a character
    // outside ASCII then takes more than one byte.
    m_api->printToScreenDevice(text.toUtf8().toStdString(), line);
}

bool QuorixHID::setInstructorId(std::string id)
{
    return m_api->setInstructorRemoteId(std::move(id));
}

bool QuorixHID::setWelcomeMessage(std::string text)
{
    return m_api->setWelcomeMessage(std::move(text));
}

bool QuorixHID::changeFrequencies(unsigned char letter1, unsigned char letter2, std::string text)
{
    return m_api->changeFrequencies(letter1, letter2, std::move(text));
}

// Without a scan the frequencies count as free at once; a scan's result
// comes back later through the gateway's frequency callback.
void QuorixHID::soundFrequencies(unsigned int time, unsigned char letter1, unsigned char letter2, bool, bool scan)
{
    if (scan)
        m_api->soundFrequencies(time, letter1, letter2);
    else
        fireBaseFrequencyFreeSignal();
}

void QuorixHID::login()
{
    m_api->run();
}

void QuorixHID::logout()
{
    m_api->stopRFActivity();
}

QString QuorixHID::getBaseFirmwareVersion()
{
    return m_api->getBaseFirmwareVersion();
}

void QuorixHID::fireBaseFrequencyFreeSignal()
{
    // The bare form has no manager, so there the signal is dropped instead of going through a null
    // pointer.
    if (m_baseManagement)
        m_baseManagement->frequenceFree();
}
