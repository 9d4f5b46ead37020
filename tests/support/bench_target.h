#pragma once

// A main for the google-benchmark programs that have a target: runs the benchmarks as usual,
// then prints each target's figure against its limit and exits 2 when one is missed (1 when a
// benchmark failed its own check). A figure is the median over the repetitions of its runs; a
// target whose benchmarks were filtered out is listed as not run and does not fail. With
// "--short" each benchmark runs for a hundredth of a second.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/bench_short.h"

namespace vosk::bench {

// The runs of one program, by run name ("BM_CutVersusOnePass/8").
class Results {
  public:
    // Thread CPU time per iteration in nanoseconds; NaN when the run is missing.
    double cpuNs(const std::string& run) const { return median(run, ""); }
    // A user counter of the run; NaN when missing.
    double counter(const std::string& run, const std::string& name) const {
        return median(run, name);
    }

    void add(const benchmark::BenchmarkReporter::Run& r) {
        if (r.run_type != benchmark::BenchmarkReporter::Run::RT_Iteration)
            return;
        const std::string name = r.benchmark_name();
        if (r.error_occurred) {
            failed_.push_back(name + ": " + r.error_message);
            return;
        }
        const double perSecond = benchmark::GetTimeUnitMultiplier(r.time_unit);
        values_[{name, ""}].push_back(r.GetAdjustedCPUTime() / perSecond * 1e9);
        for (const auto& [key, c] : r.counters)
            values_[{name, key}].push_back(c.value);
    }
    const std::vector<std::string>& failed() const { return failed_; }

  private:
    double median(const std::string& run, const std::string& name) const {
        const auto it = values_.find({run, name});
        if (it == values_.end() || it->second.empty())
            return std::numeric_limits<double>::quiet_NaN();
        std::vector<double> v = it->second;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }

    std::map<std::pair<std::string, std::string>, std::vector<double>> values_;
    std::vector<std::string> failed_;
};

// A figure that must stay at or under its limit.
struct Target {
    std::string what;  // printed before the figure, e.g. "cut / floor, 8 corners"
    double limit;
    std::function<double(const Results&)> figure;
    const char* unit = "";  // printed after figure and limit
};

namespace detail {

class Collector : public benchmark::ConsoleReporter {
  public:
    explicit Collector(Results& results) : results_(results) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            results_.add(r);
        ConsoleReporter::ReportRuns(runs);
    }

  private:
    Results& results_;
};

}  // namespace detail

inline int runAndCheck(int argc, char** argv, const std::vector<Target>& targets) {
    std::vector<char*> args(argv, argv + argc);
    char shortTime[] = "--benchmark_min_time=0.01";
    if (takeShortFlag(argc, argv)) {
        args.assign(argv, argv + argc);
        args.push_back(shortTime);
    }
    argc = static_cast<int>(args.size());
    args.push_back(nullptr);
    argv = args.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Results results;
    detail::Collector reporter(results);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    int status = 0;
    for (const Target& t : targets) {
        const double figure = t.figure(results);
        if (std::isnan(figure)) {
            std::printf("target: %s <= %g%s: not run\n", t.what.c_str(), t.limit, t.unit);
            continue;
        }
        const bool met = figure <= t.limit;
        std::printf("target: %s <= %g%s: %.3g%s, %s\n", t.what.c_str(), t.limit, t.unit, figure,
                    t.unit, met ? "met" : "MISSED");
        if (!met)
            status = 2;
    }
    for (const std::string& f : results.failed()) {
        std::printf("failed: %s\n", f.c_str());
        status = 1;
    }
    return status;
}

}  // namespace vosk::bench
