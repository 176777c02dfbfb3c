// The launch against an instantly answering loopback server, from creating the application
// object to the window shown, against creating and showing an empty window in the same process.

#include "BenchRegistry.h"

#include "support/AppHarness.h"

#include <QElapsedTimer>
#include <QTest>

#include <algorithm>
#include <vector>

namespace {

constexpr int kRounds = 15;

} // namespace

TASKWALL_BENCHMARK(launch)
{
    std::vector<double> launches;
    std::vector<double> emptyWindows;
    for (int round = 0; round < kRounds; ++round) {
        // Each round builds a new harness, and the application it launches is quit before the
        // empty window is timed.
        AppHarness harness;
        harness.answerConfiguration({{"isUseServer", "1"}, {"isUnKeepPoint", "1"}});
        harness.answerLogin(ScriptedAnswer::neverAnswer());

        QElapsedTimer timer;
        timer.start();
        harness.launch();
        const bool shown = QTest::qWaitForWindowExposed(harness.window());
        // The time is recorded before the exposure check, and a window that never appears ends the
        // benchmark with false.
        launches.push_back(timer.nsecsElapsed() / 1e6);
        if (!shown) {
            return false;
        }
        harness.quit();

        // The same timer is restarted, so this figure covers only creating, sizing and exposing a
        // plain widget.
        timer.start();
        auto* window = new QWidget();
        window->resize(320, 568);
        window->show();
        const bool emptyShown = QTest::qWaitForWindowExposed(window);
        emptyWindows.push_back(timer.nsecsElapsed() / 1e6);
        delete window;
        if (!emptyShown) {
            return false;
        }
    }
    BenchRegistry::report("launch to window shown, median", "%.2f ms", BenchRegistry::median(launches));
    BenchRegistry::report("empty window shown, median", "%.2f ms", BenchRegistry::median(emptyWindows));
    // A ratio of medians, for example 60 ms against 20 ms, prints 3.0.
    BenchRegistry::report("ratio", "%.1f", BenchRegistry::median(launches) / BenchRegistry::median(emptyWindows));
    // The result does not depend on the ratio; only a window that fails to appear makes it false.
    return true;
}
