#pragma once

// What every benchmark here reports a figure with. On a shared, loaded
// machine a figure and its baseline are run in turns (random interleaving of
// their repetitions) and each is taken at its fastest repetition: the
// neighbours only ever add time, so the minimum is the code's own. Each
// figure is printed beside its limit in one form that tools/bench.sh gathers
// into its table:
//   <what>: <value><unit> (limit <limit><unit>) ok|OVER
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace benchratio {

// benchmark::Initialize with the repetitions of a benchmark that has them
// interleaved with the others' (unless the command line says otherwise).
inline void Initialize(int *argc, char **argv)
{
    static std::vector<char *> args;
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    args.assign(argv, argv + *argc);
    bool given = false;
    for (int i = 1; i < *argc; ++i)
        given = given || std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
    if (!given)
        args.insert(args.begin() + 1, interleave);
    args.push_back(nullptr);
    int count = int(args.size()) - 1;
    benchmark::Initialize(&count, args.data());
    *argc = count;
}

// "what: 1.73 ms (limit 2 ms) ok"; a lower value is better.
inline void PrintFigure(const char *what, double value, double limit, const char *unit = "")
{
    std::printf("%s: %.2f%s (limit %g%s) %s\n", what, value, unit, limit, unit, value <= limit ? "ok" : "OVER");
}

// The middle of timings a benchmark gathered itself (0 for none).
inline double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The name of a run without what the runner adds to it ("/iterations:300",
// "/repeats:5", "/min_time:1.000", "/real_time").
inline std::string plainName(const std::string &name)
{
    static const std::regex added("/(iterations|repeats|min_time|min_warmup_time|real_time|manual_time|threads)(:[0-9.]+)?");
    return std::regex_replace(name, added, "");
}

} // namespace benchratio

// A console reporter that keeps each benchmark's fastest repetition and
// prints a figure's ratio to its baseline measured in the same run.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    // Colours only on a terminal.
    TRatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred)
                continue;
            const std::string name = benchratio::plainName(r.run_name.str());
            const double t = r.GetAdjustedRealTime(), cpu = r.GetAdjustedCPUTime();
            const auto it = m_times.find(name);
            if (it == m_times.end() || t < it->second)
                m_times[name] = t;
            const auto c = m_cpu.find(name);
            if (c == m_cpu.end() || cpu < c->second)
                m_cpu[name] = cpu;
        }
    }

    // The fastest repetition, in the benchmark's own unit; 0 when not run.
    double Time(const std::string &name) const
    {
        const auto it = m_times.find(benchratio::plainName(name));
        return it == m_times.end() ? 0 : it->second;
    }

    // The fastest repetition's CPU time of this thread.
    double CpuTime(const std::string &name) const
    {
        const auto it = m_cpu.find(benchratio::plainName(name));
        return it == m_cpu.end() ? 0 : it->second;
    }

    // What a verdict goes by. Real time is what a user waits; the CPU time of
    // the benchmark's thread is the code's own work, which a machine short of
    // cores does not inflate: the basis of a single-threaded figure whose
    // baseline waits for nothing else either (no server, no other thread).
    enum class By { RealTime, CpuTime };

    // "what: 1.73x (limit 2x) ok" ("what (CPU time): ..." by CPU time); with
    // limit 0 no verdict ("for comparison"). The other basis follows on a
    // line of its own. Nothing when either was not run.
    void PrintRatio(const char *what, const std::string &figure, const std::string &baseline, double limit = 0,
                    By by = By::RealTime) const
    {
        const double real = ratio(m_times, figure, baseline), cpu = ratio(m_cpu, figure, baseline);
        if (real <= 0)
            return;
        const bool byCpu = by == By::CpuTime && cpu > 0;
        const std::string label = std::string(what) + (byCpu ? " (CPU time)" : "");
        const double value = byCpu ? cpu : real;
        if (limit > 0)
            benchratio::PrintFigure(label.c_str(), value, limit, "x");
        else
            std::printf("%s: %.2fx\n", label.c_str(), value);
        if (byCpu)
            std::printf("    by real time: %.2fx\n", real);
        else if (cpu > 0)
            std::printf("    by CPU time of the benchmark's thread: %.2fx\n", cpu);
    }

    // The ratio of two ratios, e.g. a figure's growth beside its baseline's.
    double Ratio(const std::string &figure, const std::string &baseline, By by = By::RealTime) const
    {
        return ratio(by == By::CpuTime ? m_cpu : m_times, figure, baseline);
    }

private:
    static double ratio(const std::map<std::string, double> &times, const std::string &a, const std::string &b)
    {
        const auto x = times.find(benchratio::plainName(a)), y = times.find(benchratio::plainName(b));
        return x == times.end() || y == times.end() || x->second <= 0 || y->second <= 0 ? 0 : x->second / y->second;
    }

    std::map<std::string, double> m_times;
    std::map<std::string, double> m_cpu;
};
