#include "bench/ratio_reporter.h"

#include <cstdio>

RatioReporter::RatioReporter(std::string rateCounter, std::string baselineCounter)
    : m_rateCounter(std::move(rateCounter)), m_baselineCounter(std::move(baselineCounter))
{
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.error_occurred || run.run_type != Run::RT_Iteration)
            continue;
        auto rate = run.counters.find(m_rateCounter);
        auto baseline = run.counters.find(m_baselineCounter);
        if (rate != run.counters.end() && baseline != run.counters.end())
            m_rates[run.run_name.function_name] = {rate->second.value, baseline->second.value};
    }
}

void RatioReporter::AddNote(const std::string& name, const std::string& note)
{
    m_notes[name] = note;
}

void RatioReporter::PrintSummary() const
{
    std::printf("\n%-30s %12s %12s %8s  %s\n", "benchmark", "MB/s", "base MB/s", "ratio", "notes");
    for (const auto& [name, r] : m_rates) {
        auto note = m_notes.find(name);
        std::printf("%-30s %12.1f %12.1f %8.3f  %s\n", name.c_str(), r.rate / 1e6, r.baseline / 1e6,
                    r.baseline > 0 ? r.rate / r.baseline : 0.0, note == m_notes.end() ? "" : note->second.c_str());
    }
}
