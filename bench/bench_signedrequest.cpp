// Cost of preparing one signed cloud request: the URL, the header set and the
// HMAC signature over method, content type, length and date.
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QNetworkRequest>

namespace {

struct Fixture
{
    Fixture()
    {
        static int argc = 1;
        static char arg0[] = "bench_signedrequest";
        static char *argv[] = {arg0, nullptr};
        if (!QCoreApplication::instance())
            app = new QCoreApplication(argc, argv);
        manager = new clsVellConnectionManager(&variables);
        // Signed in from saved values; nothing is sent without a completion request.
        manager->advanceToAuthState(QStringLiteral("u-2f6c1d"), QStringLiteral("c2VjcmV0LWtleS1mb3ItYmVuY2g="));
    }
    QCoreApplication *app = nullptr;
    QuorixVariables variables;
    clsVellConnectionManager *manager = nullptr;
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_SignedPostHeaders(benchmark::State &state)
{
    clsVellConnectionManager *manager = fixture().manager;
    const QByteArray body = QByteArray(state.range(0), 'x');
    for (auto _ : state) {
        QNetworkRequest request(clsVellConnectionManager::StdznVellAPIUrl(
            clsVellConnectionManager::fillPlaceholders(QStringLiteral("/pelvar/v1/course/:courseid:/meetings"),
                                                       {{QStringLiteral(":courseid:"), QStringLiteral("c-81f2")}}),
            false, false));
        manager->addVellHeadersTo(&request, true, true, QStringLiteral("POST"), body.size(),
                                  QStringLiteral("application/json"));
        benchmark::DoNotOptimize(request.rawHeaderList());
    }
}
BENCHMARK(BM_SignedPostHeaders)->Arg(0)->Arg(1024);

void BM_SignedGetHeaders(benchmark::State &state)
{
    clsVellConnectionManager *manager = fixture().manager;
    for (auto _ : state) {
        QNetworkRequest request(clsVellConnectionManager::StdznVellAPIUrl(QStringLiteral("/pelvar/v1/profile"), false, false));
        manager->addVellHeadersTo(&request, false, true, QStringLiteral("GET"), 0, QString());
        benchmark::DoNotOptimize(request.rawHeaderList());
    }
}
BENCHMARK(BM_SignedGetHeaders);

} // namespace

BENCHMARK_MAIN();
