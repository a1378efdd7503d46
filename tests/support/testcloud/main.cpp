// quorix-testcloud: the loopback test cloud as a program, for running the
// application against it by hand or from the run script.
//
//   quorix-testcloud [--port N] [--tls-port N] [--api-key KEY]
//
// Ports default to 0 (any free port). The chosen ports are printed on standard
// output, one "name=value" line each, then the program serves until SIGINT or
// SIGTERM.

#include "support/testcloud/TestCloud.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <pthread.h>

namespace {

void usage()
{
    std::fprintf(stderr, "usage: quorix-testcloud [--port N] [--tls-port N] [--api-key KEY]\n");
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

} // namespace

int main(int argc, char **argv)
{
    std::uint16_t port = 0;
    std::uint16_t tlsPort = 0;
    std::string apiKey;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--port" && hasValue && parsePort(argv[i + 1], port)) {
            ++i;
        } else if (arg == "--tls-port" && hasValue && parsePort(argv[i + 1], tlsPort)) {
            ++i;
        } else if (arg == "--api-key" && hasValue) {
            apiKey = argv[++i];
        } else {
            usage();
            return 2;
        }
    }

    // The server thread must not take the stop signals; this thread waits for them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    testcloud::TestCloud cloud;
    if (!apiKey.empty() && !cloud.auth().setApiKey(apiKey)) {
        std::fprintf(stderr, "quorix-testcloud: the API key must be 29 upper-case hexadecimal digits and a blank\n");
        return 2;
    }
    if (!cloud.start(port, tlsPort)) {
        std::fprintf(stderr, "quorix-testcloud: %s\n", cloud.lastError().c_str());
        return 1;
    }

    const auto instructor = cloud.auth().instructor();
    std::printf("port=%u\n", unsigned(cloud.port()));
    std::printf("tls-port=%u\n", unsigned(cloud.tlsPort()));
    std::printf("url=%s\n", cloud.baseUrl().c_str());
    std::printf("tls-url=%s\n", cloud.tlsBaseUrl().c_str());
    std::printf("ca-certificate=%s\n", testcloud::TestCloud::caCertificatePath().c_str());
    std::printf("instructor=%s\n", instructor.email.c_str());
    // A throw-away demo account of this process: the web sign-in stand-in hands
    // this token to the application.
    std::printf("login-token=%s\n", instructor.loginToken.c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&stopSignals, &received);
    cloud.stop();
    return 0;
}
