// Runs independent jobs of the generator side by side, one thread each.
#pragma once

#include <cstddef>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

// Calls job(0) .. job(count - 1), each on its own thread, and waits for all
// of them. Every job runs to its end even when another fails; then the
// failure of the lowest-numbered failed job is thrown again here.
inline void RunInParallel(size_t count, const std::function<void(size_t)>& job)
{
    std::vector<std::exception_ptr> errors(count);
    std::vector<std::thread> workers;
    workers.reserve(count);
    for (size_t i = 0; i < count; ++i)
        workers.emplace_back([&job, &errors, i] {
            try {
                job(i);
            } catch (...) {
                errors[i] = std::current_exception();
            }
        });
    for (std::thread& t : workers)
        t.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}
