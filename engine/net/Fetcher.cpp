/*
 * Fetches addresses with libcurl on a few worker threads and hands the answers back through post_.
 * A job goes from fetchThen() into queue_, a worker in run() transfers it and calls its work
 * there, and the handler that work returns is posted, to run only if the owner is still alive.
 * mutex_ guards the queue, the counters and stopping_, which the destructor sets to end waiting
 * workers and running transfers before it joins them.
 */
#include "engine/net/Fetcher.hpp"

#include <cctype>
#include <memory>
#include <utility>

#include <curl/curl.h>

#include "engine/platform/Links.hpp"

namespace eng {

bool isFetchableAddress(std::string_view a) { return hasSchemeOf(a, {"http://", "https://", "file://"}); }

namespace {

struct Transfer {
    std::string body;
    std::size_t maxBytes = 0;
    bool tooBig = false;
    const bool* stopping = nullptr;
    std::mutex* mutex = nullptr;
};

// Returning less than len makes libcurl abort with a general write error, so tooBig records the
// real reason for transfer(). With maxBytes 1000 and 900 held, a piece of 200 is refused; one of
// 100 still fits.
std::size_t onData(char* data, std::size_t size, std::size_t n, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const std::size_t len = size * n;
    if (t->body.size() + len > t->maxBytes) {
        t->tooBig = true;
        return 0;  // aborts the transfer
    }
    t->body.append(data, len);
    return len;
}

// libcurl calls this during the transfer, and a nonzero answer aborts it; that is how the
// destructor cuts a running download short. It locks the mutex, so transfer() must be called
// without holding it.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    std::lock_guard lock(*t->mutex);
    return *t->stopping ? 1 : 0;
}

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
};

}  // namespace

Fetcher::Fetcher(Post post) : post_(std::move(post)) {
    static CurlGlobal global;  // once per process, before the first worker
    (void)global;
}

Fetcher::~Fetcher() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        // Jobs not yet started are dropped, and their handlers never run.
        queue_.clear();
    }
    wake_.notify_all();
    idle_.notify_all();
    for (std::thread& w : workers_) w.join();
}

void Fetcher::fetch(std::string address, FetchLimits limits, std::function<void(FetchResult)> done,
                    const Owner& owner) {
    // Called once: the answer's handler moves on with it, to be run and let go on the game thread.
    auto work = [done = std::move(done)](FetchResult r) mutable -> Then {
        // The inner lambda is not mutable, so a result captured by value would be const and have
        // to be copied. Through the shared pointer it can be moved out.
        return [done = std::move(done), r = std::make_shared<FetchResult>(std::move(r))] { done(std::move(*r)); };
    };
    fetchThen(std::move(address), limits, std::move(work), owner);
}

void Fetcher::fetchThen(std::string address, FetchLimits limits, std::function<Then(FetchResult)> work,
                        const Owner& owner) {
    if (!isFetchableAddress(address)) {
        // Answered like any other fetch: on a later tick, never inside the caller.
        const Watch& w = owner.watch();
        post_([work = std::move(work), w] {
            if (w.alive()) work({FetchStatus::Refused, {}, "not an http, https or file address"})();
        });
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(address), limits, std::move(work), owner.watch()});
        // A new worker only when every one is busy: a slow server then holds one worker, not all.
        if (waiting_ < queue_.size() && workers_.size() < MAX_WORKERS) workers_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
}

std::size_t Fetcher::pending() const {
    std::lock_guard lock(mutex_);
    return queue_.size() + inFlight_;
}

void Fetcher::waitIdle(std::chrono::milliseconds max) {
    std::unique_lock lock(mutex_);
    // Returning means the answers have been posted, not that their handlers have run. It also
    // returns when max has passed.
    idle_.wait_for(lock, max, [this] { return stopping_ || (queue_.empty() && inFlight_ == 0); });
}

void Fetcher::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ++waiting_;
            wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
            --waiting_;
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
            // Raised under the same lock that takes the job off the queue, so pending() never
            // misses it in between.
            ++inFlight_;
        }
        // Runs without the lock, so other workers and callers go on during the download.
        Then then = job.work(transfer(job));
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        // The owner is checked on the game thread, where it lives.
        // The work goes too: what it holds is let go of on the game thread.
        post_([then = std::move(then), work = std::move(job.work), w = job.owner] {
            if (w.alive() && then) then();
        });
        --inFlight_;
        idle_.notify_all();
    }
}

FetchResult Fetcher::transfer(const Job& job) {
    CURL* c = curl_easy_init();
    if (!c) return {FetchStatus::Failed, {}, "no transfer handle"};
    Transfer t;
    t.maxBytes = job.limits.maxBytes;
    t.stopping = &stopping_;
    t.mutex = &mutex_;
    curl_easy_setopt(c, CURLOPT_URL, job.address.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may move the list, but never onto this machine's files.
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    // Makes an HTTP status of 400 or above a failure instead of delivering the error page as the
    // body.
    curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
    // Keeps libcurl from using signals for its timeouts, which does not suit several threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(job.limits.timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(job.limits.timeout.count()));
    // Refuses early when the server announces its size; onData() covers answers whose length is
    // not known beforehand.
    curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(job.limits.maxBytes));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, onData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    // Progress calls are off by default, and without this line onProgress() would never be asked.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "Burrow");
    const CURLcode code = curl_easy_perform(c);
    curl_easy_cleanup(c);
    if (code == CURLE_OK) return {FetchStatus::Ok, std::move(t.body), {}};
    // Checked before the general failure, since an abort by onData() arrives as a plain write
    // error.
    if (t.tooBig || code == CURLE_FILESIZE_EXCEEDED) return {FetchStatus::TooBig, {}, "the answer is too big"};
    if (code == CURLE_OPERATION_TIMEDOUT) return {FetchStatus::TimedOut, {}, curl_easy_strerror(code)};
    return {FetchStatus::Failed, {}, curl_easy_strerror(code)};
}

}  // namespace eng
