// The program as a desktop process, on a virtual display of the benchmark's own: the time from
// starting it to its window being visible, its resident memory 4 s later and its CPU over the
// next 10 s (the Task tab, marquee running), beside a minimal Qt window of the same size showing
// one Chinese label (taskwall-bench-reference-window), in the same run, medians of a few
// rounds; then the time from a click on the hub's help button to the help page shown as it
// stays, and the memory with the page open.
//
// The program asks the server of its build settings, so the demo app server is started on that
// address; a build whose address is taken, or is not on this machine, cannot be measured.

#include "BenchRegistry.h"
#include "ProcessFootprint.h"
#include "VirtualDisplay.h"

#include "BuildSettings.h"
#include "Platform/UI/NavigationController.h"
#include "support/DevServerProcess.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

#include <signal.h>

namespace {

constexpr int kRounds = 5;
constexpr int kWindowTimeoutMs = 30000;
constexpr int kSettleMs = 4000;
constexpr int kIdleMs = 10000;
constexpr int kPageTimeoutMs = 30000;
// The page counts as shown from the moment the window took the look it then kept this long.
constexpr int kPageStableMs = 2000;
constexpr int kGrabIntervalMs = 10;
// The navigation bar's left button ("帮助") in window coordinates.
constexpr QPoint kHelpButton(40, NavigationBar::barHeight / 2);

constexpr double kMaxWindowTimeRatio = 1.5;
constexpr double kMaxResidentRatio = 1.5;
constexpr double kMaxIdleCpuPercent = 2.0;

struct IdleFigures
{
    double windowMs = 0;
    double residentMiB = 0;
    double cpuPercent = 0;
};

struct PageFigures
{
    double shownMs = 0;
    double residentMiB = 0;
    double withHelpersMiB = 0; // the program and the processes it started (the engine's)
};

void sleepFor(int milliseconds)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("unknown");
    return QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2);
}

// One start of a program on the display, with XDG folders of its own (a first start, as a new
// user's), stopped together with whatever it started when this goes.
class RunningProgram
{
public:
    RunningProgram(VirtualDisplay& display, const QString& path)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display.name());
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        const QDir home(m_home.path());
        const QList<QPair<QString, QString>> folders = {{QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config")},
                                                        {QStringLiteral("XDG_DATA_HOME"), QStringLiteral("data")},
                                                        {QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("cache")},
                                                        {QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("runtime")}};
        for (const auto& [variable, name] : folders) {
            home.mkpath(name);
            QFile::setPermissions(home.filePath(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            environment.insert(variable, home.filePath(name));
        }
        // A session bus that does not answer: secrets go to the program's file store, never to
        // the developer's keyring.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=") + home.filePath(QStringLiteral("no-bus")));
        environment.insert(QStringLiteral("no_proxy"), QStringLiteral("127.0.0.1,localhost"));
        environment.insert(QStringLiteral("NO_PROXY"), QStringLiteral("127.0.0.1,localhost"));
        m_process.setProcessEnvironment(environment);
        // To files, not pipes: nobody reads a pipe while the benchmark waits, and a full one
        // would stop the program.
        m_process.setStandardOutputFile(home.filePath(QStringLiteral("stdout")));
        m_process.setStandardErrorFile(home.filePath(QStringLiteral("stderr")));
        ProcessFootprint::endWithThisProcess(m_process);

        QElapsedTimer clock;
        clock.start();
        m_process.start(path, {});
        if (!m_process.waitForStarted(kWindowTimeoutMs)) {
            m_failure = QStringLiteral("%1 did not start: %2").arg(path, m_process.errorString());
            return;
        }
        m_window = display.waitForWindowMapped(m_process.processId(), kWindowTimeoutMs);
        m_windowMs = clock.nsecsElapsed() / 1e6;
        if (!m_window)
            m_failure = QStringLiteral("%1 showed no window within %2 s").arg(path).arg(kWindowTimeoutMs / 1000);
    }

    ~RunningProgram()
    {
        const QList<qint64> started = ProcessFootprint::descendants(pid());
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
        for (const qint64 helper : started)
            ::kill(pid_t(helper), SIGTERM);
    }

    RunningProgram(const RunningProgram&) = delete;
    RunningProgram& operator=(const RunningProgram&) = delete;

    bool hasWindow() const { return m_window.has_value(); }
    QRect window() const { return m_window.value_or(QRect()); }
    qint64 pid() const { return m_process.processId(); }

    // What went wrong, with the end of what the program wrote on its standard error.
    QString failure() const
    {
        QFile errors(QDir(m_home.path()).filePath(QStringLiteral("stderr")));
        const QString written = errors.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(errors.readAll().right(2000)) : QString();
        return m_failure + (written.isEmpty() ? QString() : QStringLiteral("\n") + written);
    }

    IdleFigures measureIdle() const
    {
        IdleFigures figures;
        figures.windowMs = m_windowMs;
        sleepFor(kSettleMs);
        figures.residentMiB = ProcessFootprint::residentMiB(pid());
        const double before = ProcessFootprint::cpuSeconds(pid());
        sleepFor(kIdleMs);
        figures.cpuPercent = (ProcessFootprint::cpuSeconds(pid()) - before) / (kIdleMs / 1000.0) * 100.0;
        return figures;
    }

private:
    QTemporaryDir m_home;
    QProcess m_process;
    std::optional<QRect> m_window;
    double m_windowMs = 0;
    QString m_failure;
};

// Clicks the hub's help button and waits until the window keeps one look that differs from
// the look before the click.
std::optional<PageFigures> openHelpPage(VirtualDisplay& display, const RunningProgram& program)
{
    const QRect window = program.window();
    const QImage beforeClick = display.grab(window);
    display.click(window.topLeft() + kHelpButton);
    QElapsedTimer clock;
    clock.start();
    QImage look = beforeClick;
    qint64 lookSince = 0;
    while (clock.elapsed() < kPageTimeoutMs) {
        sleepFor(kGrabIntervalMs);
        const qint64 now = clock.elapsed();
        const QImage shown = display.grab(window);
        if (shown != look) {
            look = shown;
            lookSince = now;
        } else if (now - lookSince >= kPageStableMs && look != beforeClick) {
            PageFigures figures;
            figures.shownMs = double(lookSince);
            sleepFor(kSettleMs);
            figures.residentMiB = ProcessFootprint::residentMiB(program.pid());
            figures.withHelpersMiB = figures.residentMiB;
            for (const qint64 helper : ProcessFootprint::descendants(program.pid()))
                figures.withHelpersMiB += ProcessFootprint::residentMiB(helper);
            return figures;
        }
    }
    return std::nullopt;
}

QString programPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/taskwall");
}

QString referenceWindowPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/taskwall-bench-reference-window");
}

void reportIdle(const char* what, const IdleFigures& figures)
{
    BenchRegistry::report(what, "window after %.0f ms, idle RSS %.1f MiB, idle CPU %.2f %% of one core",
                          figures.windowMs, figures.residentMiB, figures.cpuPercent);
}

} // namespace

TASKWALL_BENCHMARK(footprint)
{
    const QUrl server(QStringLiteral(TASKWALL_DEFAULT_SERVER_URL));
    const bool onThisMachine = server.host() == QLatin1String("127.0.0.1") || server.host() == QLatin1String("localhost");
    if (server.scheme() != QLatin1String("http") || !onThisMachine) {
        BenchRegistry::report("cannot run", "the build's server %s is not a plain http address on this machine; "
                                            "configure a build with -DTASKWALL_DEFAULT_SERVER_URL=http://127.0.0.1:PORT",
                              TASKWALL_DEFAULT_SERVER_URL);
        return false;
    }
    QProcess devServer;
    ProcessFootprint::endWithThisProcess(devServer);
    const int port = server.port(80);
    if (DevServerProcess::start(devServer, {QStringLiteral("--port"), QString::number(port)}).isEmpty()) {
        BenchRegistry::report("cannot run",
                              "the demo app server cannot listen on port %d, the build's server %s: %s"
                              "Stop what listens there, or configure a build with "
                              "-DTASKWALL_DEFAULT_SERVER_URL=http://127.0.0.1:FREE_PORT and run its taskwall-bench.",
                              port, TASKWALL_DEFAULT_SERVER_URL, devServer.readAllStandardError().constData());
        return false;
    }
    const auto stopServer = qScopeGuard([&devServer] {
        devServer.terminate();
        devServer.waitForFinished(5000);
    });
    VirtualDisplay display;
    if (!display.isRunning()) {
        BenchRegistry::report("cannot run", "%s", qPrintable(display.errorString()));
        return false;
    }
    BenchRegistry::report("setting", "Xvfb %s, demo app server on %s, %d rounds, load average %s",
                          qPrintable(display.name()), TASKWALL_DEFAULT_SERVER_URL, kRounds, qPrintable(loadAverage()));

    std::vector<double> windowMs[2], residentMiB[2], cpuPercent[2];
    std::vector<double> pageMs, pageResidentMiB, pageWithHelpersMiB;
    for (int round = 1; round <= kRounds; ++round) {
        const QString paths[2] = {referenceWindowPath(), programPath()};
        for (int which = 0; which < 2; ++which) {
            const RunningProgram program(display, paths[which]);
            if (!program.hasWindow()) {
                BenchRegistry::report("failed", "%s", qPrintable(program.failure()));
                return false;
            }
            const IdleFigures idle = program.measureIdle();
            windowMs[which].push_back(idle.windowMs);
            residentMiB[which].push_back(idle.residentMiB);
            cpuPercent[which].push_back(idle.cpuPercent);
            reportIdle(qPrintable(QStringLiteral("round %1, %2").arg(round).arg(which == 0 ? "reference" : "taskwall")), idle);
            if (which == 0)
                continue;
            const std::optional<PageFigures> page = openHelpPage(display, program);
            if (!page) {
                BenchRegistry::report("failed", "the help page did not settle within %d s%s", kPageTimeoutMs / 1000,
                                      qPrintable(program.failure()));
                return false;
            }
            pageMs.push_back(page->shownMs);
            pageResidentMiB.push_back(page->residentMiB);
            pageWithHelpersMiB.push_back(page->withHelpersMiB);
            BenchRegistry::report(qPrintable(QStringLiteral("round %1, first page").arg(round)),
                                  "shown %.0f ms after the click, RSS %.1f MiB (%.1f MiB with the engine's processes)",
                                  page->shownMs, page->residentMiB, page->withHelpersMiB);
        }
    }

    const IdleFigures reference{BenchRegistry::median(windowMs[0]), BenchRegistry::median(residentMiB[0]), BenchRegistry::median(cpuPercent[0])};
    const IdleFigures program{BenchRegistry::median(windowMs[1]), BenchRegistry::median(residentMiB[1]), BenchRegistry::median(cpuPercent[1])};
    const double windowRatio = program.windowMs / reference.windowMs;
    const double residentRatio = program.residentMiB / reference.residentMiB;
    reportIdle("reference window (one Chinese label), medians", reference);
    reportIdle("taskwall (Task tab, marquee running), medians", program);
    BenchRegistry::report("taskwall / reference", "window time %.2fx (limit %.1f), idle RSS %.2fx (limit %.1f)",
                          windowRatio, kMaxWindowTimeRatio, residentRatio, kMaxResidentRatio);
    BenchRegistry::report("taskwall idle CPU", "%.2f %% of one core (limit %.0f %%)", program.cpuPercent, kMaxIdleCpuPercent);
    BenchRegistry::report("first page opened, medians", "shown %.0f ms after the click, RSS %.1f MiB (%.1f MiB with the engine's processes)",
                          BenchRegistry::median(pageMs), BenchRegistry::median(pageResidentMiB), BenchRegistry::median(pageWithHelpersMiB));
    BenchRegistry::report("load average at the end", "%s", qPrintable(loadAverage()));
    return windowRatio <= kMaxWindowTimeRatio && residentRatio <= kMaxResidentRatio
        && program.cpuPercent < kMaxIdleCpuPercent;
}
