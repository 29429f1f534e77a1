#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// The console report, and afterwards a table of rates beside their
// baseline's rates, measured in the same run, with the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Pairs the benchmark "subject/label" with "baseline/label"; both report
    // their rate in the counter rateCounter. Rows are by label.
    RatioReporter(std::string subject, std::string baseline, std::string rateCounter);

    // One benchmark reports both rates, measured within the same iterations,
    // in the counters rateCounter and baselineCounter. Rows are by name.
    RatioReporter(std::string rateCounter, std::string baselineCounter);

    void ReportRuns(const std::vector<Run>& runs) override;

    // A note shown in the row's last column (peak memory, say).
    void AddNote(const std::string& row, const std::string& note);

    // Prints the table; false when a row lacks its rate or its baseline.
    bool PrintSummary() const;

private:
    struct Rates
    {
        double rate = 0;
        double baseline = 0;
    };
    std::string m_subject;
    std::string m_baseline;
    std::string m_rateCounter;
    std::string m_baselineCounter; // empty when pairing by name
    std::map<std::string, Rates> m_rates;
    std::map<std::string, std::string> m_notes;
};
