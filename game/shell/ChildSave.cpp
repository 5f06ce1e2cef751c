/*
 * Packs the current child's stores into one JSON archive, puts such an archive back, or empties
 * the stores. The folder is found by trying the environment, then user-dirs.dirs, then the home
 * folder, and an empty path means "none" at each stage. Saving gathers the stores' JSON and writes
 * it through a temporary file. Restoring reads the file within a size limit, tests its kind,
 * version and stores on scratch copies, and touches the live stores last. Both answer with an
 * empty string when done and a reason otherwise.
 */
#include "game/shell/ChildSave.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/store/LocalStore.hpp"
#include "game/state/ChildStores.hpp"

namespace fs = std::filesystem;

namespace game {

namespace {

// A relative path comes back empty, which callers take as "not set", so a folder never depends on
// the working directory.
fs::path absoluteOrEmpty(const std::string& p) {
    fs::path f(p);
    return f.is_absolute() ? f : fs::path{};
}

fs::path homeFolder() {
    const char* home = std::getenv("HOME");
    return home ? absoluteOrEmpty(home) : fs::path{};
}

/// XDG_DOCUMENTS_DIR from user-dirs.dirs: "$HOME/Folder" or an absolute path, in quotes.
fs::path fromUserDirs(const fs::path& home) {
    fs::path config;
    if (const char* c = std::getenv("XDG_CONFIG_HOME")) config = absoluteOrEmpty(c);
    if (config.empty() && !home.empty()) config = home / ".config";
    if (config.empty()) return {};
    std::ifstream in(config / "user-dirs.dirs");
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        // The size test rejects a line that is just the key, whose last quote is the opening one;
        // the length below would wrap around otherwise. The key has 19 characters, so a
        // 32-character line ending in "$HOME/Papers" and a quote gives the 12 characters from
        // position 19.
        if (line.rfind(key, 0) != 0 || line.size() < key.size() + 1 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // The first well-formed line decides. Dropping the 6 characters of "$HOME/" matters:
        // appending a path that starts with a slash would replace home instead of extending it.
        if (value.rfind("$HOME/", 0) == 0) return home.empty() ? fs::path{} : home / value.substr(6);
        return absoluteOrEmpty(value);
    }
    return {};
}

/// Writes `text` to `file` through a temporary file, synced, then renamed over it.
std::string writeAtomically(const fs::path& file, const std::string& text) {
    std::error_code ec;
    // A failure here is not reported on its own; the open below then fails and gives the reason.
    fs::create_directories(file.parent_path(), ec);
    const fs::path tmp = file.string() + ".part";
    // The temporary file sits beside the target because rename cannot cross file systems. O_TRUNC
    // clears what an interrupted save left, and O_NOFOLLOW refuses a symbolic link at that name.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return std::strerror(errno);
    std::size_t done = 0;
    // write may take fewer bytes than asked, so the loop goes on from `done` until the whole text
    // is out.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            std::string why = std::strerror(errno);
            ::close(fd);
            fs::remove(tmp, ec);
            return why;
        }
        done += static_cast<std::size_t>(n);
    }
    // Synced before the rename, or a power cut could leave the archive's name on a file whose
    // contents never reached the disk.
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    if (!synced || std::rename(tmp.c_str(), file.c_str()) != 0) {
        std::string why = std::strerror(errno);
        fs::remove(tmp, ec);
        return why;
    }
    return {};
}

/// The file's text if it is a regular file no bigger than the limit.
std::string readSmallFile(const fs::path& file, std::string& why) {
    // O_NONBLOCK keeps the open from waiting for a writer when the name is a pipe. The checks
    // below use the descriptor, so the file examined is the file read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return {};
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        why = "not a regular file";
        return {};
    }
    if (static_cast<std::uintmax_t>(st.st_size) > ChildSave::MAX_BYTES) {
        ::close(fd);
        why = "too large to be a save";
        return {};
    }
    std::string text;
    char buf[8192];
    ssize_t n;
    while ((n = ::read(fd, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) text.append(buf, static_cast<std::size_t>(n));
    ::close(fd);
    // Measured again because the file may have grown since fstat. Exactly MAX_BYTES, 4194304,
    // still passes.
    if (text.size() > ChildSave::MAX_BYTES) {
        why = "too large to be a save";
        return {};
    }
    return text;
}

}  // namespace

fs::path ChildSave::documentsFolder() {
    if (const char* d = std::getenv("XDG_DOCUMENTS_DIR"))
        if (fs::path p = absoluteOrEmpty(d); !p.empty()) return p;
    const fs::path home = homeFolder();
    if (fs::path p = fromUserDirs(home); !p.empty()) return p;
    return home.empty() ? fs::path{} : home / "Documents";
}

fs::path ChildSave::backupFile() {
    const fs::path folder = documentsFolder();
    return folder.empty() ? fs::path{} : folder / FILE_NAME;
}

std::string ChildSave::save(const fs::path& file) {
    if (file.empty()) return "no documents folder";
    nlohmann::json stores = nlohmann::json::object();
    for (const std::string& name : ChildStores::names()) {
        const std::string text = ChildStores::get(name).toJson();
        if (text.empty()) return name + " cannot be written";
        stores[name] = nlohmann::json::parse(text);
    }
    const nlohmann::json archive{{"kind", KIND}, {"version", VERSION}, {"stores", stores}};
    return writeAtomically(file, archive.dump(1) + "\n");
}

std::string ChildSave::restore(const fs::path& file) {
    if (file.empty()) return "no documents folder";
    std::string why;
    const std::string text = readSmallFile(file, why);
    if (!why.empty()) return why;
    // With exceptions turned off, malformed text gives a discarded value, which the next line
    // turns into a reason.
    const nlohmann::json archive = nlohmann::json::parse(text, nullptr, false);
    if (archive.is_discarded() || !archive.is_object()) return "not a Burrow save";
    const auto kind = archive.find("kind");
    const auto version = archive.find("version");
    const auto stores = archive.find("stores");
    if (kind == archive.end() || *kind != KIND || stores == archive.end() || !stores->is_object())
        return "not a Burrow save";
    // The type is tested too, since the JSON library finds 1.0 equal to 1.
    if (version == archive.end() || !version->is_number_integer() || *version != VERSION)
        return "a save of another version";
    // Every store read into a scratch store first: a single bad one and nothing is replaced.
    std::map<std::string, eng::LocalStore> checked;
    for (const auto& [name, body] : stores->items()) {
        const auto& known = ChildStores::names();
        if (std::find(known.begin(), known.end(), name) == known.end())
            return "holds a store that is no game's: " + name;
        if (!body.is_object()) return name + " is not a store";
        eng::LocalStore scratch(name, {});
        if (!scratch.fromJson(body.dump()) || scratch.lossy()) return name + " is not a store the game can read";
        checked.emplace(name, std::move(scratch));
    }
    // The first store in ChildStores::names() must be there; an archive may lack any other, and
    // that store is then left empty below.
    if (!checked.contains(ChildStores::names().front())) return "holds no game";
    for (const std::string& name : ChildStores::names()) {
        eng::LocalStore& store = ChildStores::get(name);
        // Cleared first, so keys the archive doesn't have don't survive beside the restored ones.
        store.clear();
        if (auto it = checked.find(name); it != checked.end())
            for (const std::string& key : it->second.keys()) store.set(key, *it->second.get(key));
        if (!store.flush()) return name + ": " + store.writeError();
    }
    return {};
}

void ChildSave::erase() {
    for (const std::string& name : ChildStores::names()) {
        eng::LocalStore& store = ChildStores::get(name);
        store.clear();
        store.flush();
    }
}

}  // namespace game
