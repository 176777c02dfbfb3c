// What the header marquees cost: process CPU time of a window with three running marquees
// against the same window without them, each over 10 seconds, in one run.

#include "BenchRegistry.h"

#include "View/FilterView.h"
#include "View/SharedListLook.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <time.h>

namespace {

constexpr int kSeconds = 10;
const QString kTip = QStringLiteral("感谢您使用本服务，诚邀您的加盟，共创美好未来，更多内容即将推出...");

double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Runs the event loop for the given time and returns the CPU seconds the process used.
double cpuWhileRunning(int seconds)
{
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const double before = processCpuSeconds();
    loop.exec();
    return processCpuSeconds() - before;
}

// A phone-sized window with the three tab screens' header panels, one above the other.
struct HeaderWindow
{
    QWidget window;
    QList<FilterView*> panels;

    HeaderWindow()
    {
        window.resize(320, 568);
        auto* layout = new QVBoxLayout(&window);
        for (int i = 0; i < 3; ++i) {
            auto* panel = new FilterView(&window);
            panel->setFixedHeight(64);
            layout->addWidget(panel);
            panels << panel;
        }
        layout->addStretch();
        window.show();
        QCoreApplication::processEvents();
    }
};

} // namespace

TASKWALL_BENCHMARK(marquees)
{
    HeaderWindow plain;
    const double without = cpuWhileRunning(kSeconds);

    for (FilterView* panel : std::as_const(plain.panels))
        paomaAdLabel(panel, kTip);
    const double with = cpuWhileRunning(kSeconds);

    const double percentOfCore = (with - without) / kSeconds * 100.0;
    BenchRegistry::report("window without marquees", "%.3f s CPU in %d s", without, kSeconds);
    BenchRegistry::report("same window, three marquees", "%.3f s CPU in %d s", with, kSeconds);
    BenchRegistry::report("cost of the marquees", "%.2f %% of one core (limit 2 %%)", percentOfCore);
    return percentOfCore < 2.0;
}
