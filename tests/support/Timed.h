#pragma once
// Work run on a worker, as the window runs it, and how long it took.
//
//     const auto [list, took] = timed<QueueList>([] { return listQueues(); });

#include "ui/Wait.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

inline qint64 msSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// A worker that never ends fails the test after two minutes, with what it
// had (a Result as new).
template <class Result>
std::pair<Result, qint64> timed(std::function<Result()> work)
{
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    ui::Worker<Result> worker(std::move(work));
    EXPECT_TRUE(worker.waitOffWindow(std::chrono::seconds(120))) << "the worker did not end";
    std::optional<Result> result = worker.take();
    return {result ? std::move(*result) : Result{}, msSince(start)};
}
