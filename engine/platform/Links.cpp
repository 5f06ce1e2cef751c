/*
 * Tests an address against a list of prefixes, finds a program by walking given folders, and runs
 * xdg-open on an address, blocking until it exits.
 */
#include "engine/platform/Links.hpp"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

extern char** environ;

namespace eng {

bool hasSchemeOf(std::string_view a, std::initializer_list<std::string_view> prefixes) {
    // As unsigned char, bytes from 0x80 up stay positive, so UTF-8 text is not mistaken for
    // control characters.
    for (unsigned char c : a)
        if (c <= 0x20 || c == 0x7f) return false;
    auto starts = [&](std::string_view p) {
        if (a.size() <= p.size()) return false;
        // Only the address is lowered: a prefix holding a capital would never match.
        for (std::size_t i = 0; i < p.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != p[i]) return false;
        return true;
    };
    for (std::string_view p : prefixes)
        if (starts(p)) return true;
    return false;
}

bool isOpenableLink(std::string_view a) { return hasSchemeOf(a, {"http://", "https://", "market://"}); }

std::vector<std::filesystem::path> systemProgramFolders() { return {"/usr/bin", "/bin", "/usr/local/bin"}; }

std::filesystem::path findProgram(std::string_view name, const std::vector<std::filesystem::path>& folders) {
    for (const auto& folder : folders) {
        std::filesystem::path p = folder / name;
        struct stat st {};
        // Folders can pass X_OK too, so S_ISREG has to rule them out.
        if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(p.c_str(), X_OK) == 0) return p;
    }
    return {};
}

bool openWithSystem(const std::string& address, const std::vector<std::filesystem::path>& folders) {
    const std::filesystem::path opener = findProgram("xdg-open", folders);
    if (opener.empty()) return false;
    std::string program = opener.string(), argument = address;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    int status = 0;
    // A signal may interrupt the wait; trying again on EINTR still collects the child and its
    // status.
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return false;
    // A child ended by a signal has no exit code, so WIFEXITED comes first.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace eng
