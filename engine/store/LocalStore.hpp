#pragma once
// Named local key-value stores: one JSON file NAME.json per store, written atomically.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/Value.hpp"

namespace eng {

class LocalStore {
public:
    /// A bigger store file is not read (it is kept aside like a torn one); the game's own writes
    /// are never refused for their size.
    static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;
    /// Lists nest at most this deep in a value (a top-level list is depth 1).
    static constexpr std::size_t kMaxListDepth = 64;

    /// Opens (reads) the store `name` in `dir`. A file that was read but is not a store (or is too
    /// large) reads as empty and is moved aside; a file that cannot be opened at all (permissions)
    /// is left untouched, reads as empty and is never written over (see readError()). Leftover
    /// temporary files of processes that no longer run are removed.
    /// An empty `dir`, or a name that is not a plain file name, gives a store that never touches disk.
    LocalStore(std::string name, std::filesystem::path dir);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] bool has(const std::string& key) const;
    /// The value of a key, or null when absent.
    [[nodiscard]] const Value* get(const std::string& key) const;
    /// Sets a key (kept in first-written order in the file).
    void set(const std::string& key, Value v);
    void remove(const std::string& key);
    void clear();
    [[nodiscard]] const std::vector<std::string>& keys() const { return order_; }
    /// Writes the store out now: temporary file, fsync, rename. False when it could not be written;
    /// the previous file is then kept, the first failure in a row is told on standard error, and
    /// the next flush tries again.
    bool flush();
    /// Asks for a write at the runtime's next flush point (the end of the tick at the latest):
    /// many saves within one tick make one write.
    void requestFlush() { flushRequested_ = true; }
    [[nodiscard]] bool flushRequested() const { return flushRequested_; }
    /// How many times this store has written its file (each an atomic replace).
    [[nodiscard]] std::uint64_t writes() const { return writes_; }
    /// The requested write, if any; a text the file already holds is not written again. False
    /// when a write was due and failed (the next request tries again).
    bool flushIfRequested();
    /// The file this store lives in; empty when it has none (no folder, or a name that is not usable).
    [[nodiscard]] std::filesystem::path file() const;
    /// Where the last unreadable file was moved (or, for a lossy one, copied), if one was.
    [[nodiscard]] const std::optional<std::filesystem::path>& quarantined() const { return quarantined_; }
    /// True when the file read held values no store can hold (they read as null, the rest as
    /// written) or text that is no UTF-8 (read mended, as the writer writes it); the next flush
    /// keeps that file aside before it replaces it.
    [[nodiscard]] bool lossy() const { return lossy_; }
    /// Why the file could not be opened, empty when it could (or there is none). Such a store
    /// never writes: the player's file stays as it is.
    [[nodiscard]] const std::string& readError() const { return readError_; }
    /// Why the last flush failed, empty after a successful one.
    [[nodiscard]] const std::string& writeError() const { return writeError_; }

    /// Serialises to the file format (a JSON object); exposed for tests and fuzzing.
    /// Empty when the store holds lists nested deeper than kMaxListDepth.
    [[nodiscard]] std::string toJson() const;
    /// Parses the file format; false (and nothing changed) on anything that is not a valid store.
    /// A value no store can hold (an object inside a value, a number past 64 bits or too big for a
    /// real, lists nested too deep) reads as null in its place and makes the store lossy().
    bool fromJson(const std::string& text);

private:
    void read();
    /// The atomic write of `text` (what flush does with the current one).
    bool write(const std::string& text);
    void removeStaleTemps() const;
    bool fail(std::string why);
    /// Moves the file aside under a name not yet taken (copies it with `keepFile`); true when
    /// nothing is left to move.
    bool quarantine(bool keepFile = false);
    [[nodiscard]] bool hasFile() const;
    std::string name_;
    std::filesystem::path dir_;
    std::map<std::string, Value> values_;
    std::vector<std::string> order_;
    std::optional<std::filesystem::path> quarantined_;
    bool quarantinePending_ = false;  ///< an unreadable file could not be moved: flush must not replace it
    bool lossy_ = false;              ///< the file read held values no store holds: flush keeps it aside
    bool flushRequested_ = false;
    std::uint64_t writes_ = 0;
    std::optional<std::string> onDisk_;  ///< the text last read from or written to the file
    std::string readError_;
    std::string writeError_;
};

/// Every store by name, in one folder.
class Stores {
public:
    explicit Stores(std::filesystem::path dir = {});
    void setDirectory(std::filesystem::path dir);
    [[nodiscard]] const std::filesystem::path& directory() const { return dir_; }
    /// Keeps the store `name` in `dir` rather than in the folder of the others (an empty `dir`
    /// takes it back there). An open store of that name elsewhere is written and forgotten, so
    /// the next get() reads it from its new folder.
    void place(const std::string& name, std::filesystem::path dir);
    /// The folder the store `name` lives in.
    [[nodiscard]] const std::filesystem::path& directoryOf(const std::string& name) const;
    /// The store of that name, opened on first use.
    LocalStore& get(const std::string& name);
    /// Writes every store that requested it (LocalStore::requestFlush).
    void flushPending();
    /// Tries again every store whose last write failed (a full or read-only disk): what the game
    /// saved since stays in memory until a write lands.
    void retryFailed();
    /// The stores whose last write failed, with why, one "NAME: why" a line; empty when every
    /// save reached the disk.
    [[nodiscard]] std::string unsaved() const;
    /// True while some store's last write failed.
    [[nodiscard]] bool failing() const;
    /// Forgets every opened store (they are read again on next use), after the requested writes.
    void closeAll() {
        flushPending();
        stores_.clear();
    }

private:
    std::filesystem::path dir_;
    std::map<std::string, std::filesystem::path> placed_;
    std::map<std::string, std::unique_ptr<LocalStore>> stores_;
};

/// Copies the file of the store `name` from the folder `from` into `to` (made when missing) so
/// that a crash at any moment leaves there either the old file or the whole copy: a temporary
/// file, fsync, rename, then read back and compared. A copy whose source is gone is removed.
/// Empty when done, else why, naming the file.
[[nodiscard]] std::string copyStoreFile(const std::string& name, const std::filesystem::path& from,
                                        const std::filesystem::path& to);

/// Checks at start that `dir` can hold the saves: it exists or can be made, is a folder, takes a
/// new file, and every store already in it can be opened. Empty when fine, else what is wrong,
/// naming the folder or the file and why.
[[nodiscard]] std::string checkDataDirectory(const std::filesystem::path& dir);

/// The user's data folder for Burrow ($XDG_DATA_HOME/burrow or ~/.local/share/burrow).
std::filesystem::path defaultDataDirectory();

}  // namespace eng
