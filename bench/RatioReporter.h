#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints Google Benchmark's table as usual, then one line per (candidate, baseline)
// pair: the ratio of their mean real times in this run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::vector<std::pair<std::string, std::string>> pairs) : pairs_(std::move(pairs)) {}
    void ReportRuns(const std::vector<Run> &runs) override;
    void Finalize() override;

private:
    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<std::string, double> seconds_;
};

// Runs every registered benchmark with the reporter; returns the process exit code.
int runWithRatios(int argc, char **argv, std::vector<std::pair<std::string, std::string>> pairs);
