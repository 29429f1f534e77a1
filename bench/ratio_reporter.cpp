/*
 * Gathers rates while the benchmarks run and prints them as a ratio table afterwards. ReportRuns
 * fills m_rates over its successive calls, and PrintSummary reads it, so the summary belongs after
 * the run. The constructor used decides how a rate finds its baseline.
 */
#include "bench/ratio_reporter.h"

#include <cstdio>

RatioReporter::RatioReporter(std::string subject, std::string baseline, std::string rateCounter)
    : m_subject(std::move(subject)), m_baseline(std::move(baseline)), m_rateCounter(std::move(rateCounter))
{ }

RatioReporter::RatioReporter(std::string rateCounter, std::string baselineCounter)
    : m_rateCounter(std::move(rateCounter)), m_baselineCounter(std::move(baselineCounter))
{ }

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // With repetitions, the median stands for the run (it comes last).
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // Single repetitions are stored too; the median then overwrites them under the same key.
        if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median))
            continue;
        auto rate = run.counters.find(m_rateCounter);
        if (rate == run.counters.end())
            continue;
        // function_name leaves out suffixes such as "/manual_time", so rows keep the registered
        // name.
        const std::string& name = run.run_name.function_name;
        if (!m_baselineCounter.empty()) {
            auto baseline = run.counters.find(m_baselineCounter);
            if (baseline != run.counters.end())
                m_rates[name] = {rate->second.value, baseline->second.value};
            continue;
        }
        // Only the first slash splits: "WriteRead/sized/1MB" gives "WriteRead" and "sized/1MB".
        const std::size_t slash = name.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string head = name.substr(0, slash), label = name.substr(slash + 1);
        // Either half may arrive first; the other stays 0 until its own run is reported.
        if (head == m_subject)
            m_rates[label].rate = rate->second.value;
        else if (head == m_baseline)
            m_rates[label].baseline = rate->second.value;
    }
}

void RatioReporter::AddNote(const std::string& row, const std::string& note) { m_notes[row] = note; }

bool RatioReporter::PrintSummary() const
{
    bool complete = true;
    std::printf("\n%-30s %12s %12s %8s  %s\n", "benchmark", "MB/s", "base MB/s", "ratio", "notes");
    // Rows come in key order, not run order: "sized/16MB" precedes "sized/1MB".
    for (const auto& [row, r] : m_rates) {
        auto note = m_notes.find(row);
        const char* noteText = note == m_notes.end() ? "" : note->second.c_str();
        // A half that never arrived is still 0, and dividing by it would give no usable ratio.
        if (r.rate <= 0 || r.baseline <= 0) {
            complete = false;
            std::printf("%-30s %12.1f %12.1f %8s  %s\n", row.c_str(), r.rate / 1e6, r.baseline / 1e6, "-", noteText);
            continue;
        }
        std::printf("%-30s %12.1f %12.1f %8.3f  %s\n", row.c_str(), r.rate / 1e6, r.baseline / 1e6, r.rate / r.baseline,
            noteText);
    }
    return complete;
}
