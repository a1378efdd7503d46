/*
 * Lets the controller handle real and mock bases through one set of calls, with getType to tell
 * them apart. A subclass supplies the operations, while this class stores the type and id. Some
 * operations report success as a bool, openSession returns its session id as text, and others
 * return nothing.
 */
#pragma once
// One base station as the controller sees it: a type, an id and the
// operations of a base. Type 0 is a real USB base, 1 a mock base.

#include "QuorixUSB/Interfaces/ErrResp.h"
#include "QuorixUSB/Interfaces/SessionsParameters.h"
#include "interfaces/BaseIdx.h"
#include "interfaces/IVoteSessionMutators.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <string>

// A forward declaration is enough, since the class is only named as a pointer return type here.
class BaseManagementEventsQt;

class QuorixInterface : public QObject
{
    Q_OBJECT
public:
    static constexpr int REAL_BASE_TYPE = 0;
    static constexpr int MOCK_BASE_TYPE = 1;

    explicit QuorixInterface(QObject *parent = nullptr);

    // The result may be null: a QuorixHID built in its bare form has no event adapter.
    virtual BaseManagementEventsQt *getBaseManagementEvents() = 0;
    virtual int getType() const;
    virtual int getId() const;
    virtual void setId(const int &id);
    virtual void reStart() = 0;
    // The returned text identifies the session; its form is up to the implementer, and QuorixHID
    // gives a running number.
    virtual std::string openSession(const QString &courseId, const QString &sessionName, const QUuid &uuid,
                                    ErrResp &resp) = 0;
    virtual bool startVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *parameters) = 0;
    virtual bool sendScreenshot(IVoteSessionMutators *mutators, const BaseIdx &baseIdx,
                                SessionsParameters *parameters) = 0;
    virtual bool stopVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *parameters) = 0;
    virtual bool startCaptureBaseCode(IVoteSessionMutators *mutators, const BaseIdx &baseIdx,
                                      SessionsParameters *parameters) = 0;
    virtual bool stopCaptureBaseCode() = 0;
    virtual void closeSession(ErrResp &resp) = 0;
    virtual void printToScreenDevice(const QString &text, const int &line) = 0;
    // Strings are taken by value here and in the next two calls, so an implementer can move them
    // onward without another copy.
    virtual bool setInstructorId(std::string id) = 0;
    virtual bool setWelcomeMessage(std::string text) = 0;
    virtual bool changeFrequencies(unsigned char letter1, unsigned char letter2, std::string text) = 0;
    // Returns nothing because the answer may arrive later: QuorixHID signals at once without a
    // scan, but with one it only starts the search.
    virtual void soundFrequencies(unsigned int time, unsigned char letter1, unsigned char letter2, bool firmwareEmpty,
                                  bool scan) = 0;
    virtual void login() = 0;
    virtual void logout() = 0;
    virtual QString getBaseFirmwareVersion() = 0;

protected:
    // A kind of base other than the real one sets its type at construction.
    int m_baseType = REAL_BASE_TYPE;
    // Stays at -1 until setId is called, so a base without an assigned id can be recognised.
    int m_baseId = -1;
};
