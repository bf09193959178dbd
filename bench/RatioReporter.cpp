#include "RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs) {
        if (r.run_type != Run::RT_Iteration || r.iterations <= 0)
            continue;
        Measured &m = measured_[r.run_name.function_name];
        m.seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
        for (const auto &[name, counter] : r.counters)
            m.counters[name] = counter.value;
    }
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    for (const Ratio &ratio : ratios_) {
        const auto c = measured_.find(ratio.candidate);
        const auto b = measured_.find(ratio.baseline);
        if (c == measured_.end() || b == measured_.end())
            continue;
        double candidate = c->second.seconds, baseline = b->second.seconds;
        if (!ratio.per.empty()) {
            const double cUnits = c->second.counters[ratio.per], bUnits = b->second.counters[ratio.per];
            if (cUnits <= 0 || bUnits <= 0)
                continue;
            candidate /= cUnits;
            baseline /= bUnits;
        }
        if (baseline <= 0)
            continue;
        if (ratio.per.empty())
            std::printf("ratio %s / %s = %.2f\n", ratio.candidate.c_str(), ratio.baseline.c_str(),
                        candidate / baseline);
        else
            std::printf("ratio %s / %s per %s = %.2f\n", ratio.candidate.c_str(), ratio.baseline.c_str(),
                        ratio.per.c_str(), candidate / baseline);
    }
}

int runWithRatios(int argc, char **argv, std::vector<Ratio> ratios)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
