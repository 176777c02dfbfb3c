// Runs the registered benchmarks offscreen: all of them, or those named as arguments
// (`taskwall-bench marquees table_list`). The exit status is 1 when one missed its limit.

#include "BenchRegistry.h"

#include "support/TestEnvironment.h"

#include <QApplication>

#include <cstdarg>
#include <cstdio>

namespace {

std::vector<BenchRegistry::Benchmark>& registry()
{
    static std::vector<BenchRegistry::Benchmark> benchmarks;
    return benchmarks;
}

} // namespace

bool BenchRegistry::add(const char* name, Function run)
{
    registry().push_back({QString::fromLatin1(name), std::move(run)});
    return true;
}

const std::vector<BenchRegistry::Benchmark>& BenchRegistry::all()
{
    return registry();
}

void BenchRegistry::report(const char* what, const char* format, ...)
{
    std::printf("  %s: ", what);
    va_list arguments;
    va_start(arguments, format);
    std::vprintf(format, arguments);
    va_end(arguments);
    std::printf("\n");
    std::fflush(stdout);
}

int main(int argc, char* argv[])
{
    // Own XDG folders and the offscreen platform, as the tests run.
    TestEnvironment::prepareProcess();
    QApplication application(argc, argv);

    const QStringList wanted = QCoreApplication::arguments().mid(1);
    QStringList unknown = wanted;
    bool allWithinLimits = true;
    for (const BenchRegistry::Benchmark& benchmark : BenchRegistry::all()) {
        unknown.removeAll(benchmark.name);
        if (!wanted.isEmpty() && !wanted.contains(benchmark.name))
            continue;
        std::printf("%s\n", qPrintable(benchmark.name));
        std::fflush(stdout);
        const bool withinLimit = benchmark.run();
        std::printf("  -> %s\n", withinLimit ? "within its limit" : "OVER ITS LIMIT");
        allWithinLimits = allWithinLimits && withinLimit;
    }
    for (const QString& name : std::as_const(unknown)) {
        std::fprintf(stderr, "no benchmark named %s\n", qPrintable(name));
        allWithinLimits = false;
    }
    TestEnvironment::finishProcess();
    return allWithinLimits ? 0 : 1;
}
