#pragma once
// The soak: the whole game played at random for many hours of game time on the headless
// runtime, every screen reached, with what the game holds sampled every game hour.
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace soak {

/// A command line that cannot be run.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct Options {
    double hours = 24;              ///< game time played
    std::uint64_t seed = 1;         ///< same seed, same run
    double sampleMinutes = 60;      ///< game time between two samples
    double warmupMinutes = 60;      ///< samples before this set nothing: caches and lists fill up
    double restartMinutes = 360;    ///< game time between two starts of the game
    int renderEvery = 60;           ///< ticks between two drawn frames (0 = never draw)
    std::filesystem::path dataDir;  ///< where the saves go (empty = a fresh temporary folder, removed after)
    bool trace = false;             ///< every action to stderr, with its tick and screen
    bool help = false;
};

/// Reads `--hours H --seed N ...`; throws UsageError naming the bad argument.
Options parseOptions(const std::vector<std::string>& args);
[[nodiscard]] std::string usage();

/// What is measured at one sample, in the room, once it has settled.
struct Sample {
    double gameHours = 0;
    long rssKb = 0;
    long heapKb = 0;            ///< allocated and not freed (the allocator's count)
    std::size_t objects = 0;    ///< display objects on the stage (the pet counts as one)
    std::size_t listeners = 0;  ///< event listeners on them
    std::size_t tweens = 0;
    std::size_t timers = 0;
    std::size_t frameListeners = 0;  ///< per-tick handlers
    std::size_t sounds = 0;          ///< sounds playing
    std::size_t pictures = 0;        ///< SVG files open
    std::size_t pictureKb = 0;       ///< their rasters
    std::size_t rasterKb = 0;        ///< kept pictures of faded groups
    std::size_t saveBytes = 0;       ///< every store file of the child playing together
    std::size_t screensVisited = 0;  ///< labels reached so far
    std::string label;               ///< where it was taken
};

/// One measure that went past its allowance after the warm-up.
struct Growth {
    std::string measure;
    double baseline = 0, allowed = 0, seen = 0, atHour = 0;
};

/// The measures of samples taken from `warmupHours` on, against the first of them: a count may
/// not pass it by more than its allowance (see the README's soak section).
[[nodiscard]] std::vector<Growth> findGrowth(const std::vector<Sample>& samples, double warmupHours);

struct Report {
    std::vector<Sample> samples;
    std::map<std::string, int> visits;             ///< every registered label, with how often its screen was built
    std::map<std::string, int> panels;             ///< overlays, with how often each came into view
    std::map<std::string, std::uint64_t> actions;  ///< taps, drags, keys, suspends, clock jumps...
    std::vector<std::string> faults;               ///< what makes the run fail
    std::uint64_t ticks = 0;
    std::uint64_t frames = 0;  ///< frames drawn
    double wallSeconds = 0;
    std::uint64_t digest = 0;  ///< of the labels reached and the actions taken, in order
    [[nodiscard]] bool ok() const { return faults.empty(); }
};

/// Plays the soak; prints a line per sample to `table` as it goes.
Report run(const Options& options, std::ostream& table);
/// The closing lines: visits, panels, actions, speed and the faults.
void printSummary(const Report& report, std::ostream& out);

}  // namespace soak
