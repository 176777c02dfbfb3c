// Per-call costs of the device report text, the user key and the merge of a point answer of
// 23 items; each must stay under 1 ms.

#include "BenchRegistry.h"

#include "General/AppCore.h"
#include "General/GlobalClass.h"
#include "General/GlobalFlags.h"
#include "General/NetworkTable.h"
#include "support/TestSettings.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Returns the mean microseconds per call; for example, 2000 calls in 4,000,000 ns give 4,000,000 /
// 1000 / 2000 = 2 us.
template <class Work>
double microsecondsPerCall(int calls, Work work)
{
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < calls; ++i) {
        work();
    }
    return timer.nsecsElapsed() / 1000.0 / calls;
}

QByteArray pointAnswerOfAllNetworks()
{
    QJsonArray items;
    int total = 0;
    // There is one item per network table entry, with points of index × 10; indexes 1, 2 and 3
    // would give 10, 20 and 30 and a TotalPoint of 60.
    for (const NetworkInfo& network : NetworkTable::all()) {
        items.append(QJsonObject{{"AdType", network.builtInName()}, {"AdPoint", QString::number(network.index * 10)}});
        total += network.index * 10;
    }
    const QJsonObject record{{"TotalPoint", QString::number(total)}, {"SpendPoint", "30"}, {"PointInfo", items}};
    return QJsonDocument(TestSettings::envelope(record)).toJson(QJsonDocument::Compact);
}

} // namespace

TASKWALL_BENCHMARK(ledger_and_identity)
{
    AppCore core(TestSettings::forServer("http://127.0.0.1:9"));
    core.setCommonUserInfo(ResultInfoClass::initWithCommon());
    core.commonUserInfo()->setCommon_userInfoAccount("bench-account");
    // Called once before any timing, so whatever a first call does falls outside the measured
    // loops.
    AppCore::uniqueDeviceIdentifier();

    // Each result is assigned to sink, so the timed calls produce a value that is kept.
    QString sink;
    const double report = microsecondsPerCall(200, [&] { sink = core.deviceReportText(); });
    // The flag is set before each of the two key timings, so the same call is measured once with
    // each setting.
    g_isUnKeepPoint = false;
    const double accountKey = microsecondsPerCall(2000, [&] { sink = GlobalClass::uniqueDeviceIdentifier(); });
    g_isUnKeepPoint = true;
    const double boundKey = microsecondsPerCall(2000, [&] { sink = GlobalClass::uniqueDeviceIdentifier(); });
    const QByteArray answer = pointAnswerOfAllNetworks();
    // The same answer bytes are merged 2000 times into one core.
    const double merge = microsecondsPerCall(2000, [&] { core.applyPointAnswer(answer); });

    BenchRegistry::report("device report text, per call", "%.1f us", report);
    BenchRegistry::report("user key from the account, per call", "%.1f us", accountKey);
    BenchRegistry::report("user key bound to the device, per call", "%.1f us", boundKey);
    BenchRegistry::report("point answer of 23 items merged, per call", "%.1f us", merge);
    // All four per-call figures must stay under 1000 us, that is 1 ms.
    return report < 1000 && accountKey < 1000 && boundKey < 1000 && merge < 1000;
}
