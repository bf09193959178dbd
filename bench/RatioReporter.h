#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// A ratio to print after the run: of the candidate's mean real time to the baseline's
// (of the medians of their repetitions' means when they were repeated),
// or, when `per` names a counter both set, of their times per unit of that counter
// (per book listed, say) for two runs over different amounts of rows. A note, where
// given, is printed beside the ratio: what its baseline does that a reader would not
// assume.
struct Ratio {
    Ratio(std::string candidate, std::string baseline, std::string per = {}, std::string note = {})
        : candidate(std::move(candidate)), baseline(std::move(baseline)), per(std::move(per)), note(std::move(note))
    {
    }
    std::string candidate, baseline;
    std::string per;
    std::string note;
};

// Prints Google Benchmark's table as usual, then one line per ratio measured in this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<Ratio> ratios) : ratios_(std::move(ratios)) {}
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    struct Measured {
        double seconds = 0;
        bool median = false; // seconds is the median over repetitions
        std::map<std::string, double> counters;
    };
    std::vector<Ratio> ratios_;
    std::map<std::string, Measured> measured_;
};

// Runs every registered benchmark with the reporter; returns the process exit code.
// With interleavedRepetitions, each benchmark is run that many times, the runs of all
// of them shuffled together, so that a machine growing slower or faster during the run
// weighs on both sides of a ratio alike; the command line can still say otherwise.
int runWithRatios(int argc, char **argv, std::vector<Ratio> ratios, int interleavedRepetitions = 0);
