// The benchmark run, ending with one table of every `ratio` counter: each
// benchmark names its same-run baseline in its label.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// The usual console output, then the table once every benchmark has run.
class RatioTableReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioTableReporter(OutputOptions options) : ConsoleReporter(options) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Repetitions add mean/median/stddev rows; the table takes the runs.
            if (run.run_type != Run::RT_Iteration) continue;
            Row& row = row_for(run.benchmark_name());
            if (!run.report_label.empty()) row.baseline = run.report_label;
            if (run.error_occurred) {
                row.error = run.error_message;
                continue;
            }
            const auto ratio = run.counters.find("ratio");
            if (ratio != run.counters.end()) row.ratios.push_back(ratio->second.value);
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        if (rows_.empty()) return;
        std::vector<std::vector<std::string>> cells{{"benchmark", "baseline (same run)", "ratio"}};
        for (const Row& row : rows_) cells.push_back({row.name, row.baseline.empty() ? "?" : row.baseline, ratio_text(row)});
        std::vector<size_t> widths(3, 0);
        for (const auto& line : cells)
            for (size_t i = 0; i < 3; ++i) widths[i] = std::max(widths[i], line[i].size());
        std::ostream& out = GetOutputStream();
        out << "\nRatios: time of the benchmark over time of its baseline (1 = as fast)\n\n";
        for (size_t n = 0; n < cells.size(); ++n) {
            out << '|';
            for (size_t i = 0; i < 3; ++i) {
                const std::string& text = cells[n][i];
                // Names and baselines to the left, numbers to the right.
                const std::string pad(widths[i] - text.size(), ' ');
                out << ' ' << (i == 2 ? pad + text : text + pad) << " |";
            }
            out << '\n';
            if (n == 0) {
                out << '|';
                for (size_t i = 0; i < 3; ++i)
                    out << ' ' << std::string(widths[i] - (i == 2 ? 1 : 0), '-') << (i == 2 ? ":" : "") << " |";
                out << '\n';
            }
        }
        out.flush();
    }

    // Benchmarks that ran without giving a ratio (errors included).
    int without_ratio() const {
        return int(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return r.ratios.empty(); }));
    }

private:
    struct Row {
        std::string name;
        std::string baseline;
        std::string error;
        std::vector<double> ratios;
    };

    Row& row_for(const std::string& name) {
        for (Row& row : rows_)
            if (row.name == name) return row;
        rows_.push_back(Row{name, "", "", {}});
        return rows_.back();
    }

    // The median when the benchmark was repeated.
    static std::string ratio_text(const Row& row) {
        if (!row.error.empty()) return "error: " + row.error;
        if (row.ratios.empty()) return "no ratio";
        std::vector<double> sorted = row.ratios;
        std::sort(sorted.begin(), sorted.end());
        const size_t n = sorted.size();
        const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        char text[64];
        std::snprintf(text, sizeof text, n > 1 ? "%.2f (median of %zu)" : "%.2f", median, n);
        return text;
    }

    std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioTableReporter reporter(isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Color
                                                      : benchmark::ConsoleReporter::OO_None);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A benchmark without a ratio is a fault of the benchmark.
    return reporter.without_ratio() == 0 ? 0 : 1;
}
