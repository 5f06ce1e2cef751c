#pragma once
// Runs the real burrow executable and collects its exit code and output.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

#include "support/TempDir.hpp"

namespace testing_support {

struct RunResult {
    int code = -1;
    std::string output;  ///< stdout and stderr together
};

inline std::filesystem::path burrowExe() { return std::filesystem::path(BURROW_BINARY_DIR) / "burrow"; }

/// Runs `burrow ARGS` (arguments are already shell-quoted by the caller's test data), after
/// `prefix` (a command such as "env -u DISPLAY ", or empty).
inline RunResult runBurrow(const std::string& args, const std::string& prefix = "") {
    RunResult r;
    std::string cmd = prefix + "'" + burrowExe().string() + "' " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (std::size_t n = fread(buf.data(), 1, buf.size(), p)) r.output.append(buf.data(), n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return r;
}

/// The parts of the first run's script from the part `first` up to (not with) the part `end`
/// (to the end of the script when empty); a part starts at a line "# == NAME".
inline std::string firstRunParts(const std::string& first, const std::string& end = "") {
    std::ifstream in(std::filesystem::path(BURROW_SOURCE_DIR) / "tests" / "scenario" / "scripts" / "first_run.txt");
    std::string line, out;
    bool on = false;
    while (std::getline(in, line)) {
        if (line.rfind("# == ", 0) == 0) {
            const std::string part = line.substr(5);
            if (part == first) on = true;
            else if (part == end) on = false;
        }
        if (on) out += line + "\n";
    }
    return out;
}

}  // namespace testing_support
