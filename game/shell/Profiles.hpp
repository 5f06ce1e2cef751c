#pragma once
// A bunny for each child: up to four profiles on one device. Each keeps its own stores (the
// record, the needs) in a folder of its own, profiles/N under the data folder; the device's stores
// (sound, language, the window, the consent, this list) stay shared in the data folder.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {
class Stores;
}

namespace game {

class Profiles {
public:
    /// The device store that lists the profiles and remembers the last one chosen.
    static constexpr const char* STORE = "BurrowProfiles";
    static constexpr const char* KEY_LIST = "profiles";
    static constexpr const char* KEY_CURRENT = "current";
    /// The folder under the data folder that holds one folder a profile.
    static constexpr const char* FOLDER = "profiles";
    static constexpr int MAX = 4;

    /// The stores that are a child's own (every other store is the device's).
    [[nodiscard]] static std::vector<std::string> childStores();

    /// Reads the list (on the first start with profiles the single save becomes the first
    /// profile's, copied and checked before the list names it, so a kill at any moment loses
    /// nothing) and places the child stores in the current profile's folder. When the save could
    /// not be carried over, this run plays it where it is and the next start tries again.
    static void open(eng::Stores& stores);
    /// The folder of the current profile's stores (where the game's reset and backup act); the
    /// data folder itself when the save could not be carried over; empty without a data folder.
    [[nodiscard]] static std::filesystem::path storeFolder();
    /// The folder of profile `id`.
    [[nodiscard]] static std::filesystem::path folderOf(int id);
    [[nodiscard]] static int current();
    /// Every profile, in the order they were added.
    [[nodiscard]] static const std::vector<int>& all();
    [[nodiscard]] static bool canAdd();
    /// A new, empty profile (a new bunny) added to the list and stored; nothing when four exist.
    /// It is not chosen.
    static std::optional<int> add(eng::Stores& stores);
    /// Makes `id` current (remembered in the device store) and places the child stores in its
    /// folder. The game must be rebuilt on it: see switchTo.
    static void choose(eng::Stores& stores, int id);
    /// What the worn outfit of profile `id` is, as its saved record holds it (all 0 when none).
    [[nodiscard]] static std::vector<int> wornOf(int id);

    /// Installed by the game: saves, then rebuilds the game on profile `id` at the next tick.
    [[nodiscard]] static std::function<void(int id)>& switchTo();

    /// Forgets what open() read (a test's fresh start).
    static void reset();

private:
    static void remember(eng::Stores& stores);
};

/// What open() read, one per game (Game owns it).
struct ProfilesState {
    std::filesystem::path dataDir;
    std::vector<int> list{1};
    int current = 1;
    bool carried = true;  ///< false: the single save is still played where it is
    std::function<void(int id)> switchTo;
};

}  // namespace game
