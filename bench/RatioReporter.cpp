#include "RatioReporter.h"

#include <cstdio>

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs)
        if (r.run_type == Run::RT_Iteration && r.iterations > 0)
            seconds_[r.run_name.function_name] = r.real_accumulated_time / static_cast<double>(r.iterations);
}

void RatioReporter::Finalize()
{
    ConsoleReporter::Finalize();
    for (const auto &[candidate, baseline] : pairs_) {
        const auto c = seconds_.find(candidate);
        const auto b = seconds_.find(baseline);
        if (c == seconds_.end() || b == seconds_.end() || b->second <= 0)
            continue;
        std::printf("ratio %s / %s = %.2f\n", candidate.c_str(), baseline.c_str(), c->second / b->second);
    }
}

int runWithRatios(int argc, char **argv, std::vector<std::pair<std::string, std::string>> pairs)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter(std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
