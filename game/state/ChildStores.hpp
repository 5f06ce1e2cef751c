#pragma once
// Where the stores of the child playing now live. Everything that is one child's (the main
// store, the needs) goes through here; the device's own stores (sound, language, the grown-ups'
// corner, the window) stay in the runtime's data folder, shared by every child.
#include <string>
#include <vector>

namespace eng {
class Stores;
class LocalStore;
}  // namespace eng

namespace game {

class ChildStores {
public:
    /// The stores of the child playing now (today the data folder's own).
    [[nodiscard]] static eng::Stores& stores();
    /// One of the child's stores by name.
    [[nodiscard]] static eng::LocalStore& get(const std::string& name);
    /// The names of every store that is one child's: what a reset empties and a backup holds.
    [[nodiscard]] static const std::vector<std::string>& names();
};

}  // namespace game
