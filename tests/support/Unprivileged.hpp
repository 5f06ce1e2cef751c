#pragma once
// Permission faults need an ordinary user: root reads and writes whatever it likes, and tests
// often run as root in containers.
#include <grp.h>
#include <sys/types.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace testing_support {

/// The user and group an unprivileged run takes ("nobody").
inline constexpr uid_t kNobody = 65534;

/// Turns this process into an ordinary user for good; call it only in a child process (a death
/// test's body). False when it cannot.
inline bool becomeUnprivileged() {
    if (::geteuid() != 0) return true;
    if (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) return false;
    return ::geteuid() != 0;
}

/// Gives `dir` to the user an unprivileged run takes, reachable from its parent (no-op unless root).
inline void handToUnprivileged(const std::filesystem::path& dir) {
    if (::geteuid() != 0) return;
    std::filesystem::permissions(dir.parent_path(), std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    (void)::chown(dir.c_str(), kNobody, kNobody);
}

/// What to put before a command so it runs as an ordinary user (empty unless root).
inline std::string unprivilegedPrefix() {
    return ::geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

}  // namespace testing_support
