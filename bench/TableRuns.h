#pragma once

#include <benchmark/benchmark.h>

// Which runs the ratio tables printed after a benchmark program take. A single run fills its cell;
// with --benchmark_repetitions the median replaces it, and nothing replaces a median. Other
// aggregates and runs that failed are left out.
namespace vt::bench {

using Run = benchmark::BenchmarkReporter::Run;

inline bool isMedian(const Run& run)
{
    return run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
}

inline bool fillsTable(const Run& run)
{
    return (run.run_type == Run::RT_Iteration || isMedian(run)) && run.iterations != 0;
}

// Whether `run` goes into a cell whose value came from a median or not (`cellFromMedian`), which
// it then updates.
inline bool takeInto(bool& cellFromMedian, const Run& run)
{
    if (cellFromMedian && !isMedian(run))
        return false;
    cellFromMedian = isMedian(run);
    return true;
}

} // namespace vt::bench
