// One worker thread, started with the first masks asked for and stopped with the program.
#include "simulation/route_waves.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

namespace {

struct wave_job {
    std::shared_ptr<const void> keep;
    vel_bitmap mask = 0;
    uint32_t name = 0;
    std::vector<std::array<int32_t, 2>> points;
    velrout2_api::prepare_function prepare = nullptr;
    velrout2_api::prepare_named_function prepare_named = nullptr; // preferred where the library has it
};

class wave_worker {
public:
    void add(wave_job job, bool first) {
        {
            const std::lock_guard held(lock_);
            if (first)
                jobs_.push_front(std::move(job));
            else
                jobs_.push_back(std::move(job));
            ++pending_;
        }
        if (!thread_.joinable())
            thread_ = std::jthread([this](std::stop_token stop) { run(stop); });
        changed_.notify_all();
    }

    void wait() {
        std::unique_lock held(lock_);
        changed_.wait(held, [&] { return pending_ == 0; });
    }

    // The thread stops after the wave it is spreading; the library it calls is unloaded only later.
    ~wave_worker() {
        thread_.request_stop();
        changed_.notify_all();
    }

private:
    void run(std::stop_token stop) {
        for (;;) {
            wave_job job;
            {
                std::unique_lock held(lock_);
                changed_.wait(held, stop, [&] { return !jobs_.empty(); });
                if (stop.stop_requested())
                    return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            for (const auto& [x, y] : job.points) {
                if (stop.stop_requested())
                    return;
                if (job.prepare_named)
                    job.prepare_named(job.mask, job.name, x, y);
                else
                    job.prepare(job.mask, x, y);
            }
            job = {};
            {
                const std::lock_guard held(lock_);
                --pending_;
            }
            changed_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable_any changed_;
    std::deque<wave_job> jobs_;
    int32_t pending_ = 0;
    std::jthread thread_; // last: stopped and joined before the rest goes
};

// The library's binding and its cache are built first, so that they are undone only after the worker has
// stopped at the program's end.
wave_worker& worker() {
    if (const velrout2_api::prepare_function prepare = velrout2_api::bound_fnVelroutPrepare())
        prepare(0, 0, 0);
    static wave_worker w;
    return w;
}

void add_job(std::shared_ptr<const void> keep, vel_bitmap mask, uint32_t name, std::vector<std::array<int32_t, 2>> points,
             bool first) {
    // Bound here, on the caller's thread: the binding is not shared across threads.
    const velrout2_api::prepare_function prepare = velrout2_api::bound_fnVelroutPrepare();
    if (prepare == nullptr || mask == 0 || points.empty())
        return;
    worker().add(wave_job{std::move(keep), mask, name, std::move(points), prepare,
                          velrout2_api::bound_fnVelroutPrepareNamed()},
                 first);
}

} // namespace

void spread_waves_ahead(std::shared_ptr<const void> keep, vel_bitmap mask, uint32_t name,
                        std::vector<std::array<int32_t, 2>> points) {
    add_job(std::move(keep), mask, name, std::move(points), false);
}

void spread_wave_first(std::shared_ptr<const void> keep, vel_bitmap mask, uint32_t name, std::array<int32_t, 2> point) {
    add_job(std::move(keep), mask, name, {point}, true);
}

void wait_for_waves_ahead() { worker().wait(); }
