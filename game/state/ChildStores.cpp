#include "game/state/ChildStores.hpp"

#include "engine/runtime/Runtime.hpp"
#include "engine/store/LocalStore.hpp"

namespace game {

eng::Stores& ChildStores::stores() { return eng::Runtime::get().stores(); }

eng::LocalStore& ChildStores::get(const std::string& name) { return stores().get(name); }

const std::vector<std::string>& ChildStores::names() {
    // The main store and the needs store (their names are the game's fixed ones).
    static const std::vector<std::string> all{"pomvela", "Quillomar"};
    return all;
}

}  // namespace game
