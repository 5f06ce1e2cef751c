/*
 * Takes an exclusive flock on one file in the data folder and reports the outcome as a state. The
 * constructor does all the work, and the descriptor stays open only when the lock is held, because
 * closing it is what releases the lock.
 */
#include "engine/store/FolderLock.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

FolderLock::FolderLock(const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / FILE_NAME;
    auto failed = [&](const std::string& why) {
        state_ = State::failed;
        error_ = "cannot use the lock file " + file.string() + ": " + why;
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
    };
    // Close-on-exec: a browser started for a link must not keep the folder locked after the game.
    fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd_ < 0) {
        failed(std::generic_category().message(errno));
        return;
    }
    struct stat st {};
    if (::fstat(fd_, &st) != 0) {
        failed(std::generic_category().message(errno));
        return;
    }
    if (!S_ISREG(st.st_mode)) {
        failed("it is not a regular file");
        return;
    }
    int r = 0;
    // An interrupting signal says nothing about the lock, so the call is repeated; LOCK_NB makes a
    // lock held elsewhere return EWOULDBLOCK at once.
    while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {}
    if (r == 0) {
        state_ = State::held;
        return;
    }
    if (errno == EWOULDBLOCK) {
        state_ = State::inUse;
        ::close(fd_);
        fd_ = -1;
        return;
    }
    failed(std::generic_category().message(errno));
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace eng
