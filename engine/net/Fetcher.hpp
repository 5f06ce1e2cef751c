#pragma once
// Network fetches: texts and pictures by address, with libcurl on worker threads. Results come
// back on the game thread through the poster it is given (the runtime's post, which runs them at the
// start of a tick), so the game stays
// single-threaded. Only http, https and file addresses are fetched; a redirect may lead to http or
// https only, never to a file. Every fetch has a size and a time limit.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Lifetime.hpp"

namespace eng {

enum class FetchStatus {
    Ok,        ///< the whole answer arrived
    Refused,   ///< not an http, https or file address (nothing was sent)
    Failed,    ///< no connection, an error answer (400 and up), a refused redirect
    TooBig,    ///< the answer grew past the size limit
    TimedOut,  ///< it did not arrive within the time limit
};

struct FetchLimits {
    std::size_t maxBytes = std::size_t{1} << 20;
    std::chrono::milliseconds timeout{10000};
};

struct FetchResult {
    FetchStatus status = FetchStatus::Failed;
    std::string body;   ///< the answer (empty unless Ok)
    std::string error;  ///< why it failed, for tests and debugging
};

/// Whether `address` is one the fetcher may ask for (http, https or file scheme, no spaces or
/// control characters).
[[nodiscard]] bool isFetchableAddress(std::string_view address);

class Fetcher {
public:
    /// Hands a finished fetch's answer to the game thread (called from a worker).
    using Post = std::function<void(std::function<void()>)>;
    explicit Fetcher(Post post);
    /// Stops the transfers under way and the workers; queued fetches are dropped unanswered.
    ~Fetcher();
    Fetcher(const Fetcher&) = delete;
    Fetcher& operator=(const Fetcher&) = delete;

    /// Fetches at once at most: each on its own worker, so a stalled one holds only itself.
    static constexpr std::size_t MAX_WORKERS = 4;

    /// Fetches `address`; `done` runs on the game thread with the result, unless `owner` is gone
    /// by then. Fetches start in the order asked, up to MAX_WORKERS at a time.
    void fetch(std::string address, FetchLimits limits, std::function<void(FetchResult)> done, const Owner& owner);
    /// What runs on the game thread once the worker has made it.
    using Then = std::function<void()>;
    /// Like fetch, but `work` runs on the worker with the result (a fetched picture is decoded
    /// there, not between two frames) and what it returns runs on the game thread, unless `owner`
    /// is gone by then. `work` must touch nothing of the game's.
    void fetchThen(std::string address, FetchLimits limits, std::function<Then(FetchResult)> work, const Owner& owner);
    /// Fetches in flight or queued.
    [[nodiscard]] std::size_t pending() const;
    /// Waits until every fetch asked for has its answer posted, or `max` has passed. The headless
    /// backend calls it before each tick, so a fetch takes no game time there and a scripted run
    /// replays the same way whatever the machine's speed.
    void waitIdle(std::chrono::milliseconds max);

private:
    struct Job {
        std::string address;
        FetchLimits limits;
        std::function<Then(FetchResult)> work;
        Watch owner;
    };
    void run();
    FetchResult transfer(const Job& job);
    Post post_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::size_t inFlight_ = 0;
    std::size_t waiting_ = 0;  ///< workers waiting for a job
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

}  // namespace eng
