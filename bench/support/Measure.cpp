/*
 * Replaces the global operator new and delete with forms on malloc and free that count per thread,
 * and times two actions in turns. The counter is read before and after an action, so
 * CountAllocations sees what the action allocates on the calling thread only.
 */
#include "support/Measure.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
thread_local size_t gAllocations = 0;
}

[[gnu::noinline]] void* operator new(size_t size) {
    ++gAllocations;
    // malloc may return null for a size of 0, which would look like a failure here.
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}

// Stable sorts use this form. The sanitizer's own would not match the delete below.
[[gnu::noinline]] void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        // Goes through the throwing form, so the call is counted once.
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}

[[gnu::noinline]] void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace ferro {
namespace {

double MicrosecondsOf(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    action();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

double Median(std::vector<double>& values) {
    // The list must not be empty. With an even count this is the upper middle: of four values,
    // index 2.
    const auto middle = values.begin() + std::ssize(values) / 2;
    std::ranges::nth_element(values, middle);
    return *middle;
}

}  // namespace

void CompareWithBaseline(benchmark::State& state, const std::function<void()>& ours,
                         const std::function<void()>& baseline) {
    std::vector<double> ourTimes, baselineTimes;
    for ([[maybe_unused]] auto iteration : state) {
        // The action under test runs first in each turn, so a baseline may use state that it has
        // just set.
        ourTimes.push_back(MicrosecondsOf(ours));
        baselineTimes.push_back(MicrosecondsOf(baseline));
    }
    state.counters["ours_us"] = Median(ourTimes);
    state.counters["baseline_us"] = Median(baselineTimes);
    state.counters["ratio"] = state.counters["ours_us"] / state.counters["baseline_us"];
}

size_t CountAllocations(const std::function<void()>& action) {
    const size_t before = gAllocations;
    action();
    return gAllocations - before;
}

}  // namespace ferro
