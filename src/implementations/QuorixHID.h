#pragma once
// The real USB base as the controller sees it: every base operation goes to
// the USB stack's API facade; the life-cycle events come back through the Qt
// event adapter.

#include "implementations/QuorixInterface.h"

#include <memory>

class BaseManagement;
class BaseManagementEventsQt;
class IBaseManagementEvents;
class IQuorixAPI;
class QSplashScreen;

class QuorixHID : public QuorixInterface
{
    Q_OBJECT
public:
    // api and the two event faces are not owned; splash is kept, not used.
    QuorixHID(IQuorixAPI *api, BaseManagementEventsQt *baseEvents, IBaseManagementEvents *events, QSplashScreen *splash,
              QuorixInterface *parent = nullptr);
    // Bare form: an empty facade of its own and no manager. Its operations
    // report failure.
    explicit QuorixHID(QuorixInterface *parent = nullptr);
    ~QuorixHID() override;
    QuorixHID(const QuorixHID &) = delete;
    QuorixHID &operator=(const QuorixHID &) = delete;

    BaseManagementEventsQt *getBaseManagementEvents() override;
    void reStart() override;
    std::string openSession(const QString &courseId, const QString &sessionName, const QUuid &uuid,
                            ErrResp &resp) override;
    bool startVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *parameters) override;
    bool sendScreenshot(IVoteSessionMutators *mutators, const BaseIdx &baseIdx,
                        SessionsParameters *parameters) override;
    bool stopVotes(IVoteSessionMutators *mutators, const BaseIdx &baseIdx, SessionsParameters *parameters) override;
    bool startCaptureBaseCode(IVoteSessionMutators *mutators, const BaseIdx &baseIdx,
                              SessionsParameters *parameters) override;
    bool stopCaptureBaseCode() override;
    void closeSession(ErrResp &resp) override;
    void printToScreenDevice(const QString &text, const int &line) override;
    bool setInstructorId(std::string id) override;
    bool setWelcomeMessage(std::string text) override;
    bool changeFrequencies(unsigned char letter1, unsigned char letter2, std::string text) override;
    void soundFrequencies(unsigned int time, unsigned char letter1, unsigned char letter2, bool firmwareEmpty,
                          bool scan) override;
    void login() override;
    void logout() override;
    QString getBaseFirmwareVersion() override;

private slots:
    void fireBaseFrequencyFreeSignal();

private:
    BaseManagementEventsQt *m_baseEvents = nullptr;
    IBaseManagementEvents *m_eventsInterface = nullptr;
    IQuorixAPI *m_api = nullptr;
    QSplashScreen *m_splash = nullptr;
    std::unique_ptr<BaseManagement> m_baseManagement;
    unsigned int m_sessionCounter = 0;
    // Only the bare form owns its facade.
    std::unique_ptr<IQuorixAPI> m_ownedApi;
};
