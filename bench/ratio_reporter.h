#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

// The console report, and afterwards a table of each benchmark's rate beside
// its baseline's rate, both measured within the same iterations (counters
// `rateCounter` and `baselineCounter`), with the ratio of the two.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter(std::string rateCounter, std::string baselineCounter);

    void ReportRuns(const std::vector<Run>& runs) override;

    // Notes shown in the table's last column (peak memory, say), by
    // benchmark name.
    void AddNote(const std::string& name, const std::string& note);

    void PrintSummary() const;

private:
    struct Rates
    {
        double rate = 0;
        double baseline = 0;
    };
    std::string m_rateCounter;
    std::string m_baselineCounter;
    std::map<std::string, Rates> m_rates;
    std::map<std::string, std::string> m_notes;
};
