#pragma once
// One running copy of the game per data folder: two copies saving the same stores would each
// overwrite what the other kept.
#include <filesystem>
#include <string>

namespace eng {

class FolderLock {
public:
    /// The file in the data folder the lock is taken on; it stays there between runs.
    static constexpr const char* FILE_NAME = "burrow.lock";
    enum class State {
        held,    ///< this process holds the folder until the lock is destroyed or the process ends
        inUse,   ///< another running process holds it
        failed,  ///< the lock file could not be used (see error())
    };

    /// Takes the lock on `dir` (which must exist) without waiting. The system lets go of it when
    /// the process ends in any way, so a crash never locks the player out.
    explicit FolderLock(const std::filesystem::path& dir);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    [[nodiscard]] State state() const { return state_; }
    /// Why the lock file could not be used, naming it; empty unless failed.
    [[nodiscard]] const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    State state_ = State::failed;
    std::string error_;
};

}  // namespace eng
