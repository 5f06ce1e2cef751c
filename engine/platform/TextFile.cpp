#include "engine/platform/TextFile.hpp"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {

std::string readTextFile(const std::filesystem::path& file, std::uintmax_t limit) {
    const std::string name = file.string();
    if (name.empty()) throw FileError("no file name given");
    auto failed = [&](int err) { return FileError(name + ": " + std::generic_category().message(err)); };
    // Not blocking on the open: a pipe with no writer would hold the start for ever.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw failed(errno);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    if (::fstat(fd, &st) != 0) throw failed(errno);
    if (S_ISDIR(st.st_mode)) throw FileError(name + " is a folder, not a file");
    if (!S_ISREG(st.st_mode)) throw FileError(name + " is not a regular file (a pipe or a device)");
    if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) throw failed(errno);

    // Read to the end rather than trusting the size: the file may grow while it is read.
    std::string out;
    char buf[1 << 16];
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw failed(errno);
        }
        if (n == 0) return out;
        if (out.size() + static_cast<std::size_t>(n) > limit)
            throw FileError(name + " is larger than " + std::to_string(limit >> 20) + " MiB");
        out.append(buf, static_cast<std::size_t>(n));
    }
}

}  // namespace eng
