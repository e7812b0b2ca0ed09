#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <functional>

namespace ferro {

/// Runs the two in turns, so that both meet the same machine, and reports the counters "ours_us" and "baseline_us"
/// (the median time of one run) and their "ratio".
void CompareWithBaseline(benchmark::State& state, const std::function<void()>& ours,
                         const std::function<void()>& baseline);

/// How often `action` calls operator new on this thread.
size_t CountAllocations(const std::function<void()>& action);

}  // namespace ferro
