#pragma once
// The command line of the burrow executable.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace app {

struct Options {
    std::optional<std::filesystem::path> dataDir;
    bool headless = false;
    std::optional<std::filesystem::path> script;
    int quality = 3;
    /// --quality was given: it wins over the quality chosen in the settings panel, for this run.
    bool qualityGiven = false;
    bool adsReady = true;
    std::optional<std::filesystem::path> settings;
    std::optional<std::uint64_t> seed;
    /// --lang: the language for this run, as given (checked against the catalogues by main).
    std::optional<std::string> lang;
    bool help = false;
    bool stats = false;  ///< the window reports its frame times, CPU and memory
    /// --window W H: the window's size in points for this run (a test's fixed window).
    std::optional<std::pair<int, int>> window;
};

/// A command line that cannot be used; main prints it and exits with code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Parses the arguments after the program name; throws UsageError.
Options parseOptions(const std::vector<std::string>& args);

/// The --help text.
std::string usage();

}  // namespace app
