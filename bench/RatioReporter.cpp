/*
 * Gathers each benchmark's time and counters while the console table prints, then divides the
 * pairs asked for. ReportRuns fills measured_ by function name and Finalize reads it, so a ratio
 * is printed only when both its sides ran. runWithRatios builds the flags and hands the reporter
 * to the library.
 */
#include "RatioReporter.h"

#include <cstdio>
#include <string>

void RatioReporter::ReportRuns(const std::vector<Run> &runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run &r : runs) {
        const bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
        // Single runs and medians count, other aggregates do not; zero iterations would divide by
        // zero below.
        if ((r.run_type != Run::RT_Iteration && !median) || r.iterations <= 0)
            continue;
        Measured &m = measured_[r.run_name.function_name];
        // A stored median is not replaced by a single run; otherwise the latest report wins.
        if (m.median && !median)
            continue;
        // A median's accumulated time is the median of its repetitions' accumulated
        // times, which all ran the same number of iterations.
        m.seconds = r.real_accumulated_time / static_cast<double>(r.iterations);
        m.median = median;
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
            // A counter that was not set reads as 0 here, which drops the ratio.
            const double cUnits = c->second.counters[ratio.per], bUnits = b->second.counters[ratio.per];
            if (cUnits <= 0 || bUnits <= 0)
                continue;
            // With 20 ms for 1,000 forms against 1 ms for one, the ratio per form is 0.02 / 1 =
            // 0.02.
            candidate /= cUnits;
            baseline /= bUnits;
        }
        if (baseline <= 0)
            continue;
        if (ratio.per.empty())
            std::printf("ratio %s / %s = %.2f", ratio.candidate.c_str(), ratio.baseline.c_str(), candidate / baseline);
        else
            std::printf("ratio %s / %s per %s = %.2f", ratio.candidate.c_str(), ratio.baseline.c_str(),
                        ratio.per.c_str(), candidate / baseline);
        // Without a note the format takes no argument, and printf ignores the extra one.
        std::printf(ratio.note.empty() ? "\n" : " (%s)\n", ratio.note.c_str());
    }
}

int runWithRatios(int argc, char **argv, std::vector<Ratio> ratios, int interleavedRepetitions)
{
    // Flags given later override earlier ones, so the defaults go first.
    std::vector<std::string> defaults;
    if (interleavedRepetitions > 0)
        defaults = {"--benchmark_repetitions=" + std::to_string(interleavedRepetitions),
                    "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"};
    std::vector<char *> args(argv, argv + argc);
    for (std::string &flag : defaults)
        args.insert(args.begin() + 1 + (&flag - defaults.data()), flag.data());
    int count = static_cast<int>(args.size());
    // The closing null follows the argv convention and is not counted.
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter(std::move(ratios));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
