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


}  // namespace testing_support
