// quorix-testcloud: the loopback test cloud as a program, for running the
// application against it by hand or from the run script.
//
//   quorix-testcloud [--port N] [--tls-port N] [--api-key KEY] [--client-id UUID]
//                    [--clicker-token TOKEN] [--flag-key UUID]... [--flag NAME=true|false]...
//                    [--students N] [--answer-spread MS] [--check-in-spread MS]
//                    [--refused-remote ID]...
//
// Ports default to 0 (any free port). --api-key, --client-id and --flag-key
// take the deployment values the application is given, so the cloud accepts
// what the application sends: --clicker-token is the gateway's upload token
// (15 letters and digits) the clicker-session endpoint accepts, the update check must name the --client-id
// (any client id without it), each --flag-key is an environment key the flag
// service knows, and every known key answers the --flag values. The chosen
// ports, the service addresses, the live channel's app id, key, cluster and
// secret, and the demo instructor's credentials are printed on standard
// output, one "name=value" line each, then the program serves until SIGINT or
// SIGTERM, printing each request it took (method, path, reply status) on
// standard error. The demo course is TestCloudDemo's: five demo students (or N)
// answer every question the application creates, a second and a half apart
// (or evenly within MS milliseconds; without --answer-spread at most 10 s), submit
// each quiz they have answered, appear in the class's roster and in a group,
// and react now and then while reactions are on; with --check-in-spread they
// check in to the class's attendance once it opens, evenly within MS
// milliseconds (0: all at once); two pre-authored quizzes wait
// in the course; the reactions' pictures and the word clouds come from here.
// Each --refused-remote is a clicker's remote identifier (8 hexadecimal
// digits, as the remote-batch posts carry it): every remote batch carrying a
// vote of it is refused (400), whatever else it carries.
//
// Faults set by hand while the application runs, by a POST without a body:
//   <url>/testcloud/live-channel/go-silent  every open live-channel connection
//       goes silent (stays open, reads and sends nothing), as behind a path
//       that died without a word; the answer tells how many it reached.
//
// Two more let a person trying the application by hand script the cloud:
//   <url>/testcloud/end-sign-ins  every web sign-in so far ends: their tokens are refused
//   <url>/testcloud/queue-fault?method=M&path=P&status=S  the next request of the
//       route "M P" (a route pattern, e.g. /v2/questions/:questionid/end-question)
//       is answered S

#include "support/ToolProgram.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudDemo.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudReply.h"
#include "support/testcloud/TestCloudRequest.h"
#include "support/testcloud/TestCloudServices.h"

#include <QByteArray>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

const char USAGE[] =
    "usage: quorix-testcloud [--port N] [--tls-port N] [--api-key KEY] [--client-id UUID]\n"
    "                        [--clicker-token TOKEN] [--flag-key UUID]... [--flag NAME=true|false]...\n"
    "                        [--students N] [--answer-spread MS] [--check-in-spread MS]\n"
    "                        [--refused-remote ID]...\n";

constexpr long MAX_STUDENTS = 100000;
constexpr long MAX_ANSWER_SPREAD_MS = 3600L * 1000;
// Without a spread a class answers as the five did, 1.5 s apart, but within this.
constexpr long DEFAULT_LONGEST_SPREAD_MS = 10000;

const std::regex UUID_FORM("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
const std::regex CLICKER_TOKEN_FORM("^[A-Za-z0-9]{15}$");
const std::regex FLAG_SETTING("^([A-Za-z0-9_]+)=(true|false)$");
const std::regex REMOTE_IDENTIFIER_FORM("^[0-9A-F]{8}$");

struct Options
{
    std::uint16_t port = 0;
    std::uint16_t tlsPort = 0;
    std::string apiKey;
    std::string clientId;
    std::string clickerToken;
    std::vector<std::string> flagKeys;
    std::map<std::string, bool> flags;
    long students = long(testcloud::TestCloudDemoStudents::STUDENTS);
    long answerSpreadMs = -1;
    long checkInSpreadMs = -1; // none: the students do not check in
    std::vector<std::string> refusedRemotes;
};

bool parseCount(const char *text, long high, long &out)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!*text || !end || *end != '\0' || value < 0 || value > high)
        return false;
    out = value;
    return true;
}

bool parsePort(const char *text, std::uint16_t &port)
{
    char *end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (!end || *end != '\0' || value < 0 || value > 65535)
        return false;
    port = static_cast<std::uint16_t>(value);
    return true;
}

// False, with a message, on an option it does not take.
bool takeOption(const std::string &arg, const std::string &value, Options &options)
{
    std::smatch flag;
    bool taken = true;
    if (arg == "--port")
        taken = parsePort(value.c_str(), options.port);
    else if (arg == "--tls-port")
        taken = parsePort(value.c_str(), options.tlsPort);
    else if (arg == "--api-key")
        options.apiKey = value; // its form is checked where it is set
    else if (arg == "--client-id" && std::regex_match(value, UUID_FORM))
        options.clientId = value;
    else if (arg == "--clicker-token" && std::regex_match(value, CLICKER_TOKEN_FORM))
        options.clickerToken = value;
    else if (arg == "--flag-key" && std::regex_match(value, UUID_FORM))
        options.flagKeys.push_back(value);
    else if (arg == "--flag" && std::regex_match(value, flag, FLAG_SETTING))
        options.flags[flag[1]] = flag[2] == "true";
    else if (arg == "--students")
        taken = parseCount(value.c_str(), MAX_STUDENTS, options.students);
    else if (arg == "--answer-spread")
        taken = parseCount(value.c_str(), MAX_ANSWER_SPREAD_MS, options.answerSpreadMs);
    else if (arg == "--check-in-spread")
        taken = parseCount(value.c_str(), MAX_ANSWER_SPREAD_MS, options.checkInSpreadMs);
    else if (arg == "--refused-remote" && std::regex_match(value, REMOTE_IDENTIFIER_FORM))
        options.refusedRemotes.push_back(value);
    else
        taken = false;
    if (!taken) {
        // The value may be a key: it is not echoed.
        std::fprintf(stderr, "quorix-testcloud: %s: unknown option, or a value not of its form\n", arg.c_str());
    }
    return taken;
}

std::string decodedQueryItem(const testcloud::TestCloudRequest &request, const char *name)
{
    return QUrl::fromPercentEncoding(QByteArray::fromStdString(request.queryItem(name))).toStdString();
}

void addControlRoutes(testcloud::TestCloud &cloud)
{
    cloud.addRoute("POST", "/testcloud/end-sign-ins", [&cloud](const testcloud::TestCloudRequest &) {
        cloud.auth().revokeAllBearerTokens();
        std::fprintf(stderr, "quorix-testcloud: every web sign-in so far ended\n");
        return testcloud::TestCloudReply::json(200, "{}");
    });
    cloud.addRoute("POST", "/testcloud/queue-fault", [&cloud](const testcloud::TestCloudRequest &request) {
        const std::string method = decodedQueryItem(request, "method");
        const std::string path = decodedQueryItem(request, "path");
        long status = 0;
        if (method.empty() || path.empty() || !parseCount(decodedQueryItem(request, "status").c_str(), 599, status)
            || status < 400)
            return testcloud::TestCloudReply::error(400, "method, path and a status of 400 to 599 are wanted");
        // after_ms: a slow answer, the status only after that wait.
        long afterMs = 0;
        const std::string after = decodedQueryItem(request, "after_ms");
        if (!after.empty() && !parseCount(after.c_str(), 600000, afterMs))
            return testcloud::TestCloudReply::error(400, "after_ms is a wait of up to 600000 ms");
        cloud.queueFault(method, path,
                         testcloud::TestCloudFault::withStatus(int(status), R"({"error":{"code":"SCRIPTED"}})")
                             .after(std::chrono::milliseconds(afterMs)));
        std::fprintf(stderr, "quorix-testcloud: the next %s %s is answered %ld after %ld ms\n", method.c_str(),
                     path.c_str(), status, afterMs);
        return testcloud::TestCloudReply::json(200, "{}");
    });
}

} // namespace

int main(int argc, char **argv)
{
    // The server thread must not take the stop signals; this thread waits for them.
    const ToolProgram program("quorix-testcloud");
    Options options;
    if (!program.readOptions(argc, argv, [&options](const std::string &arg, const std::string &value) {
            return takeOption(arg, value, options);
        })) {
        std::fputs(USAGE, stderr);
        return 2;
    }

    // Sign-in routes come with the cloud itself.
    testcloud::TestCloud cloud;
    if (!options.apiKey.empty() && !cloud.auth().setApiKey(options.apiKey)) {
        std::fprintf(stderr, "quorix-testcloud: the API key must be 29 upper-case hexadecimal digits and a blank\n");
        return 2;
    }

    testcloud::TestCloudServices::Options serviceOptions;
    serviceOptions.clientId = options.clientId; // without it any client id is taken
    serviceOptions.clickerToken = options.clickerToken;
    serviceOptions.flagKeys = options.flagKeys;
    serviceOptions.flags = options.flags;
    testcloud::TestCloudServices services(serviceOptions);
    services.install(cloud);
    services.clicker.setRefusedRemotes(options.refusedRemotes);
    testcloud::TestCloudPusher &pusher = services.pusher;
    testcloud::TestCloudLogCollection &logCollection = services.logCollection;
    cloud.addRoute("POST", "/testcloud/live-channel/go-silent", [&pusher](const testcloud::TestCloudRequest &) {
        const std::size_t reached = pusher.goSilent();
        std::fprintf(stderr, "quorix-testcloud: %zu live-channel connection(s) went silent\n", reached);
        return testcloud::TestCloudReply::json(200, "{\"silent\":" + std::to_string(reached) + "}");
    });

    if (!cloud.start(options.port, options.tlsPort)) {
        std::fprintf(stderr, "quorix-testcloud: %s\n", cloud.lastError().c_str());
        return 1;
    }
    const long spreadMs =
        options.answerSpreadMs >= 0
            ? options.answerSpreadMs
            : std::min(options.students * long(testcloud::TestCloudDemoStudents::ANSWER_PAUSE_MS.count()),
                       DEFAULT_LONGEST_SPREAD_MS);
    testcloud::TestCloudDemo::Timing timing =
        testcloud::TestCloudDemo::classOf(std::size_t(options.students), std::chrono::milliseconds(spreadMs));
    if (options.checkInSpreadMs >= 0) {
        timing.checkIns = true;
        timing.checkInPause = testcloud::TestCloudDemo::classOf(std::size_t(options.students),
                                                                std::chrono::milliseconds(options.checkInSpreadMs))
                                  .answerPause;
    }
    auto demo = std::make_unique<testcloud::TestCloudDemo>(cloud, services, timing);
    addControlRoutes(cloud);

    const auto instructor = cloud.auth().instructor();
    std::printf("port=%u\n", unsigned(cloud.port()));
    std::printf("tls-port=%u\n", unsigned(cloud.tlsPort()));
    std::printf("url=%s\n", cloud.baseUrl().c_str());
    std::printf("tls-url=%s\n", cloud.tlsBaseUrl().c_str());
    std::printf("ca-certificate=%s\n", testcloud::TestCloud::caCertificatePath().c_str());
    std::printf("flag-service-url=%s%s\n", cloud.baseUrl().c_str(), testcloud::TestCloudFlags::SERVICE_PATH);
    std::printf("log-collection-host=127.0.0.1:%u\n", unsigned(cloud.tlsPort()));
    std::printf("log-collection-subdomain=%s\n", logCollection.subdomain().c_str());
    std::printf("log-collection-token=%s\n", logCollection.token().c_str());
    const auto &live = pusher.options();
    std::printf("pusher-app-id=%s\n", live.appId.c_str());
    std::printf("pusher-key=%s\n", live.key.c_str());
    std::printf("pusher-cluster=%s\n", live.cluster.c_str());
    std::printf("pusher-host=ws-%s.%s\n", live.cluster.c_str(), testcloud::TestCloudPusher::DOMAIN);
    // For triggering events through the HTTP API from outside (the
    // conformance test); like the tokens below, valid for this process only.
    std::printf("pusher-secret=%s\n", live.secret.c_str());
    std::printf("instructor=%s\n", instructor.email.c_str());
    // A web-login access token of the demo instructor, for clients that call
    // the bearer routes without the web sign-in.
    std::printf("bearer-token=%s\n", cloud.auth().issueBearerToken(instructor.userId).c_str());
    // A throw-away demo account of this process: the web sign-in stand-in hands
    // this token to the application.
    std::printf("login-token=%s\n", instructor.loginToken.c_str());
    std::fflush(stdout);

    // Each request the cloud took goes to standard error as it is recorded,
    // without its query: that may carry a token.
    std::uint64_t printedUpTo = 0;
    std::size_t seenCount = 0;
    while (!program.waitForStop(std::chrono::milliseconds(200))) {
        if (cloud.requestCount() == seenCount)
            continue;
        const std::vector<testcloud::TestCloudRequest> requests = cloud.requests();
        seenCount = requests.size();
        for (const testcloud::TestCloudRequest &request : requests) {
            if (request.sequence <= printedUpTo)
                continue;
            printedUpTo = request.sequence;
            std::fprintf(stderr, "quorix-testcloud: %s %s %d\n", request.method.c_str(), request.path.c_str(),
                         request.replyStatus);
        }
    }
    demo.reset();
    cloud.stop();
    return 0;
}
