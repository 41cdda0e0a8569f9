#pragma once

// How the benchmarks compare with a baseline: each round times the program
// and the baseline one after the other, the order turned at every round so
// that neither always finds the caches warmed by the other, and the medians
// of the rounds are reported. No Qt here: the benchmarks that start whole
// programs use it too.

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

inline double SecondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double MedianOf(std::vector<double> times)
{
    if (times.empty())
        return 0;
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Runs first and second, in the other order than the time before (firstGoesFirst is
// turned), and returns their results in the order they are given.
template<typename First, typename Second>
std::pair<double, double> InTurn(bool &firstGoesFirst, First &&first, Second &&second)
{
    double a = 0;
    double b = 0;
    if (firstGoesFirst) {
        a = first();
        b = second();
    } else {
        b = second();
        a = first();
    }
    firstGoesFirst = !firstGoesFirst;
    return {a, b};
}
