#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

// Benchmarks register themselves by name; bench/main.cpp runs all of them, or those named on
// the command line, in one process with a QApplication. A benchmark prints its figures and
// returns whether they stayed within its limit.
//
//     TASKWALL_BENCHMARK(marquees)
//     {
//         ...measure...
//         BenchRegistry::report("marquee cost", "%.2f %% of one core", percent);
//         return percent < 2.0;
//     }
namespace BenchRegistry {

using Function = std::function<bool()>;

struct Benchmark
{
    QString name;
    Function run;
};

bool add(const char* name, Function run);
const std::vector<Benchmark>& all();

// One figure: "  <what>: <value>", printed at once.
void report(const char* what, const char* format, ...) __attribute__((format(printf, 2, 3)));

// The middle of the sorted values (the upper one of an even count); 0 for none.
inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

} // namespace BenchRegistry

#define TASKWALL_BENCHMARK(name)                                                                  \
    static bool bench_##name();                                                                   \
    [[maybe_unused]] static const bool bench_registered_##name = BenchRegistry::add(#name, bench_##name); \
    static bool bench_##name()
