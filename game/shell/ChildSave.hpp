#pragma once
// The current child's game as one archive: saved to a file of the game's own name in the
// user's documents folder, brought back from it, or wiped. An archive is checked from end to end
// before anything is replaced: a bad, foreign or partial file leaves the game as it was.
#include <cstdint>
#include <filesystem>
#include <string>

namespace game {

class ChildSave {
public:
    /// The archive's own file name: always this one, in the documents folder.
    static constexpr const char* FILE_NAME = "Burrow backup.json";
    /// What an archive says it is; a file without it is not one of ours.
    static constexpr const char* KIND = "burrow-backup";
    static constexpr int VERSION = 1;
    /// A bigger file is never read (a save is a few kilobytes).
    static constexpr std::uintmax_t MAX_BYTES = std::uintmax_t{4} << 20;

    /// The user's documents folder: XDG_DOCUMENTS_DIR, else the one user-dirs.dirs names,
    /// else ~/Documents. Only absolute folders are taken.
    [[nodiscard]] static std::filesystem::path documentsFolder();
    /// Where the archive is written and read: documentsFolder()/FILE_NAME.
    [[nodiscard]] static std::filesystem::path backupFile();

    /// Writes the child's stores into `file` (atomically). Empty when done, else why not.
    [[nodiscard]] static std::string save(const std::filesystem::path& file);
    /// Checks the archive in `file` completely, then replaces the child's stores with it and
    /// writes them out. Empty when done, else why not (and nothing was replaced).
    [[nodiscard]] static std::string restore(const std::filesystem::path& file);
    /// Empties the child's stores and writes them out: the next start is a first start.
    static void erase();
};

}  // namespace game
