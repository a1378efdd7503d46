/*
 * Surrounds a course session with a running test cloud and a signed-in REST core, and undoes its
 * changes to the connection manager's statics and the default TLS configuration at the end. The
 * constructor saves those values, start() redirects them to the cloud before it creates the core,
 * and the destructor puts them back. Since they are shared by the whole process, two rigs alive at
 * once would overwrite each other's settings.
 */
#include "support/CourseSessionRig.h"

#include "support/QtText.h"
#include "util/clsWebLoginAccessToken.h"

#include <QFile>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTest>

namespace {

using VCM = clsVellConnectionManager;

} // namespace

// The member initialisers take the snapshot, so this must be constructed before start() assigns
// any of these statics.
struct CourseSessionCloudRig::Saved
{
    int branch = VCM::BRANCH_SELECTION;
    QString apiUrl = VCM::g_apiUrl;
    QString gatewayUrl = VCM::g_gatewayUrl;
    QString authproxyUrl = VCM::g_authproxyUrl;
    QString activityServiceUrl = VCM::g_activityServiceUrl;
    QString courseServiceUrl = VCM::g_courseServiceUrl;
    QString remoteServiceUrl = VCM::g_remoteServiceUrl;
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
};

CourseSessionCloudRig::CourseSessionCloudRig()
    : m_saved(std::make_unique<Saved>())
{
}

CourseSessionCloudRig::~CourseSessionCloudRig()
{
    // The main window is a member of this rig, so the global pointer would dangle. It is cleared
    // only if it still points here, which leaves another window's registration alone.
    if (IMainWindow::g_singleton == &mainWindow)
        IMainWindow::g_singleton = nullptr;
    // The core goes while the cloud is still running, so it is never left talking to a stopped
    // server.
    core.reset();
    cloud.stop();
    clsWebLoginAccessToken::clear();
    VCM::BRANCH_SELECTION = m_saved->branch;
    VCM::g_apiUrl = m_saved->apiUrl;
    VCM::g_gatewayUrl = m_saved->gatewayUrl;
    VCM::g_authproxyUrl = m_saved->authproxyUrl;
    VCM::g_activityServiceUrl = m_saved->activityServiceUrl;
    VCM::g_courseServiceUrl = m_saved->courseServiceUrl;
    VCM::g_remoteServiceUrl = m_saved->remoteServiceUrl;
    QSslConfiguration::setDefaultConfiguration(m_saved->ssl);
}

QString CourseSessionCloudRig::serviceBaseUrl() const
{
    return q(m_tls ? cloud.tlsBaseUrl() : cloud.baseUrl());
}

bool CourseSessionCloudRig::start(IToolbarEventSink *toolbar, bool tls)
{
    // Set first because serviceBaseUrl() chooses between the two base URLs by this flag.
    m_tls = tls;
    // Keeps a proxy configured on the machine from catching requests meant for the loopback cloud.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    sessionSocket.install(cloud);
    activities.install(cloud.router(), cloud.auth());
    results.install(cloud.router(), cloud.auth());
    if (!cloud.start()) {
        m_lastError = "test cloud did not start: " + cloud.lastError();
        return false;
    }
    if (tls) {
        QFile ca(q(testcloud::TestCloud::caCertificatePath()));
        if (!ca.open(QIODevice::ReadOnly)) {
            m_lastError = "cannot read the test CA";
            return false;
        }
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        // The test CA is added to the existing ones, not put in their place. This happens before
        // the core exists, so that its connections can pick up the new default.
        ssl.addCaCertificates(QSslCertificate::fromData(ca.readAll(), QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(ssl);
    }

    const QString base = serviceBaseUrl();
    VCM::BRANCH_SELECTION = 0;
    VCM::g_apiUrl = VCM::g_gatewayUrl = VCM::g_activityServiceUrl = VCM::g_courseServiceUrl = VCM::g_remoteServiceUrl =
        base;
    VCM::g_authproxyUrl.clear();

    core = std::make_unique<VCM>(&variables);
    // The cloud must know the client tag it should expect before the core sends its sign-in below.
    cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
    const auto ada = cloud.auth().instructor();
    userId = q(ada.userId);
    bearerToken = q(cloud.auth().issueBearerToken(ada.userId));

    mainWindow.m_connectionManager = core.get();
    mainWindow.m_webLoginAccessToken = bearerToken;
    // As the main window publishes each token it takes, for the senders' threads.
    clsWebLoginAccessToken::publish(bearerToken);
    mainWindow.toolbar = toolbar;
    mainWindow.m_mainToolbar = toolbar;
    // Registered only once its fields are filled, so code that reaches the window through the
    // global finds the core, token and toolbar in place.
    IMainWindow::g_singleton = &mainWindow;

    core->advanceToAuthState(userId, q(ada.secretKey));
    // Sign-in completes asynchronously; qWaitFor keeps the event loop running so replies can
    // arrive. After kWaitMs the state reached is put into the error, showing where it stalled.
    if (!QTest::qWaitFor([this] { return core->state() == VCM::STATE_AUTHENTICATED; }, kWaitMs)) {
        m_lastError = "the REST core did not sign in; state " + std::to_string(core->state());
        return false;
    }
    return true;
}
