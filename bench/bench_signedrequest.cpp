// Cost of preparing one signed cloud request: the URL, the header set and the
// HMAC signature over method, content type, length and date.
#include "QtBenchmarkMain.h"

#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"

#include <QNetworkRequest>

namespace {

struct Fixture
{
    Fixture()
    {
        // Local environment on a loopback port nobody serves: the profile
        // request that signing in queues can reach no outside host.
        clsVellConnectionManager::BRANCH_SELECTION = 0;
        clsVellConnectionManager::g_apiUrl = QStringLiteral("http://127.0.0.1:9");
        manager = new clsVellConnectionManager(&variables);
        // Credentials in the cloud's UUID form, as the signature decodes them.
        manager->advanceToAuthState(QStringLiteral("1b4e28ba-2fa1-11d2-883f-0016d3cca427"),
                                    QStringLiteral("6fa459ea-ee8a-3ca4-894e-db77e160355e"));
    }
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

QX_QT_BENCHMARK_MAIN()
