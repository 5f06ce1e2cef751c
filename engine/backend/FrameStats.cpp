/*
 * Gathers what each drawn frame costs and writes a one-line summary once an interval has passed.
 * record() adds a frame to the running totals and, while there is a stream, to window_. poll()
 * starts the first interval and later calls report(), which sums up window_, empties it and moves
 * the time and CPU marks on; the totals run on. Clocks and /proc supply the process's own figures.
 */
#include "engine/backend/FrameStats.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/render/Renderer.hpp"

namespace eng {

namespace {

double seconds(clockid_t clock) {
    timespec ts{};
    clock_gettime(clock, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Takes a copy because it sorts. The nearest rank is picked: for ten values p 0.5 gives index 5
// (4.5 + 0.5) and p 0.95 gives index 9 (8.55 + 0.5, cut). The empty check also keeps size() - 1
// from wrapping.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

/// A "Name:   123 kB" line of /proc/self/status, in MB (0 where there is none).
double statusMb(const std::string& name) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(name + ":", 0) == 0) return std::strtod(line.c_str() + name.size() + 1, nullptr) / 1024;
    return 0;
}

int threadCount() {
    std::error_code ec;
    int n = 0;
    // An error ends the loop without throwing, leaving the count so far.
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++n;
    return n;
}

}  // namespace

FrameStats::FrameStats(std::ostream* out, double intervalSeconds) : out_(out), interval_(intervalSeconds) {}

void FrameStats::setReport(std::ostream* out, double intervalSeconds) {
    out_ = out;
    interval_ = intervalSeconds;
}

double FrameStats::msSinceProcessStart() {
    // Field 22 of /proc/self/stat: the start time in clock ticks since boot.
    std::ifstream in("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name, in parentheses, may itself hold spaces or a ')', so fields are counted
    // from the last one; what follows begins at field 3.
    auto close = text.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(text.substr(close + 2));
    std::string f;
    for (int i = 3; i <= 22 && fields >> f; ++i) {}
    const double start = std::strtod(f.c_str(), nullptr) / static_cast<double>(sysconf(_SC_CLK_TCK));
    // The boot clock counts time asleep, as the kernel's start time does; the monotonic clock
    // would not.
    return (seconds(CLOCK_BOOTTIME) - start) * 1000;
}

void FrameStats::record(const Frame& f) {
    ++totals_.frames;
    if (f.pushedPixels > 0) ++totals_.pushes;
    totals_.drawnPixels += f.drawnPixels;
    totals_.pushedPixels += f.pushedPixels;
    // Only report() empties window_, and poll() never calls it without a stream, so frames kept
    // then would pile up.
    if (out_) window_.push_back(f);
}

void FrameStats::firstPresented() {
    if (firstDone_) return;
    // Set even without a stream, so one given later does not get a late line.
    firstDone_ = true;
    if (out_)
        *out_ << "stats first frame presented " << static_cast<int>(msSinceProcessStart() + 0.5)
              << " ms after the process started" << std::endl;
}

void FrameStats::poll() {
    if (!out_) return;
    const double now = seconds(CLOCK_MONOTONIC);
    // Negative means no interval has begun: the first call only sets the marks.
    if (last_ < 0) {
        last_ = now;
        lastCpu_ = seconds(CLOCK_PROCESS_CPUTIME_ID);
        return;
    }
    if (now - last_ >= interval_) report(now);
}

void FrameStats::report(double now) {
    // CPU time of all threads together: 1 s of it over 2 s elapsed is 0.5 cores.
    const double cpu = seconds(CLOCK_PROCESS_CPUTIME_ID);
    std::vector<double> draw, push, present, tick, whole;
    std::uint64_t drawn = 0, drawnPieces = 0, pieces = 0;
    for (const Frame& f : window_) {
        drawnPieces += f.drawnPieces;
        pieces += f.pieces;
        draw.push_back(f.drawMs);
        push.push_back(f.pushMs);
        present.push_back(f.presentMs);
        tick.push_back(f.tickMs);
        // Added up per frame, since percentiles of the parts do not add up to that of the whole.
        whole.push_back(f.tickMs + f.drawMs + f.pushMs + f.presentMs);
        drawn += f.drawnPixels;
    }
    const double elapsed = now - last_;
    auto perFrame = [this](std::uint64_t n) {
        return window_.empty() ? 0.0 : static_cast<double>(n) / static_cast<double>(window_.size());
    };
    // Sixty frames redrawing 6,000,000 pixels in all of a 1,000,000 pixel window give 10%.
    const double area = window_.empty() || windowPixels_ == 0
        ? 0
        : 100.0 * static_cast<double>(drawn) / static_cast<double>(window_.size() * windowPixels_);
    char line[512];
    std::snprintf(
        line, sizeof line,
        "stats fps %.1f frames %zu draw p50 %.2f p95 %.2f max %.2f ms, push p50 %.2f p95 %.2f ms, present "
        "p50 %.2f p95 %.2f ms, tick p50 %.2f p95 %.2f ms, whole p50 %.2f p95 %.2f max %.2f ms, redrawn "
        "%.1f%% of the window and %.0f of %.0f pieces a frame, cpu %.3f cores, rss %.1f MB peak %.1f MB, threads %d, kept pictures %.1f MB",
        static_cast<double>(window_.size()) / elapsed, window_.size(), percentile(draw, 0.5), percentile(draw, 0.95),
        percentile(draw, 1), percentile(push, 0.5), percentile(push, 0.95), percentile(present, 0.5),
        percentile(present, 0.95), percentile(tick, 0.5), percentile(tick, 0.95), percentile(whole, 0.5),
        percentile(whole, 0.95), percentile(whole, 1), area, perFrame(drawnPieces), perFrame(pieces),
        (cpu - lastCpu_) / elapsed, statusMb("VmRSS"), statusMb("VmHWM"), threadCount(),
        static_cast<double>(rasterCacheStats().bytes) / (1024.0 * 1024.0));
    *out_ << line << std::endl;
    window_.clear();
    last_ = now;
    lastCpu_ = cpu;
}

}  // namespace eng
