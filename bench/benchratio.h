#pragma once

// A console reporter that keeps each benchmark's time (the mean of its
// repetitions when there are some) and prints a figure's ratio to its
// baseline measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unistd.h>

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            const std::string name = r.run_name.str();
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "mean") {
                m_times[r.run_name.function_name] = r.GetAdjustedRealTime();
                m_fromMean[r.run_name.function_name] = true;
            } else if (r.run_type == Run::RT_Iteration && !m_fromMean[r.run_name.function_name]) {
                m_times[name] = r.GetAdjustedRealTime();
            }
        }
    }

    // "what: 1.73x the baseline"; nothing when either was not run.
    void PrintRatio(const char *what, const std::string &figure, const std::string &baseline) const
    {
        const auto a = m_times.find(figure);
        const auto b = m_times.find(baseline);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0)
            return;
        std::printf("%-56s %.2fx the baseline\n", what, a->second / b->second);
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, bool> m_fromMean;
};
