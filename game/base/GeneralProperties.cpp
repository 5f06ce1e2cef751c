/*
 * Splits control names into fields and fetches the art library, sound player and root from the
 * running game's shared state.
 */
#include "game/base/GeneralProperties.hpp"

#include "engine/runtime/Runtime.hpp"
#include "engine/scene/Library.hpp"
#include "game/base/BaseState.hpp"
#include "game/base/Shell.hpp"

namespace game {

void GeneralProperties::playSound(SoundAsset asset) {
    // With no player installed the sound is dropped.
    if (SoundPlayer play = soundPlayer()) play(asset);
}

GeneralProperties::SoundPlayer& GeneralProperties::soundPlayer() { return BaseState::current().soundPlayer; }

GeneralProperties::GeneralProperties(std::string_view symbol, std::string name)
    : eng::Clip(eng::Runtime::get().library(), symbol, std::move(name)) {}

// Empty pieces are kept: "need__3" gives "need", "" and "3", and an empty name gives one empty
// field.
std::vector<std::string> GeneralProperties::fields(std::string_view name) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        auto at = name.find(DELIM_TAG, start);
        out.emplace_back(name.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        // Stepping by one is enough because DELIM_TAG is one character long.
        start = at + 1;
    }
    return out;
}

std::string GeneralProperties::field(std::string_view name, std::size_t i) {
    auto f = fields(name);
    return i < f.size() ? f[i] : std::string{};
}

Shell* GeneralProperties::root() { return Shell::current(); }

}  // namespace game
