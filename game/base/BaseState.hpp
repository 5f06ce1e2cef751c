#pragma once
// What the bottom of the game keeps for the layers above it, one per game (Game owns it and
// installs the hooks): the effect player of the screen base, the pause menu's opener, the
// grown-ups' gate before an outside link, and the rest poses of objects that squash or wobble.
#include <functional>
#include <unordered_map>

#include "engine/core/Lifetime.hpp"
#include "game/base/SoundAsset.hpp"

namespace eng {
class DisplayObject;
}

namespace game {

/// What an object looked like before its squash or wobble began, while the answer runs: a second
/// touch in the middle of one springs back to the same rest.
struct SquashRest {
    eng::Watch alive;
    double scaleX, scaleY, rotation;
};

struct BaseState {
    /// GeneralProperties::soundPlayer(): the effect player (silent while none is installed).
    void (*soundPlayer)(SoundAsset asset) = nullptr;
    /// PausableGame::openMenu(): opens the root's pause menu.
    std::function<void()> openMenu;
    /// OutsideLinks::gate(): asks the grown-ups' question, then calls `pass`; false when there is
    /// no gate to ask (the link opens at once).
    std::function<bool(std::function<void()> pass)> gate;
    /// OutsideLinks::gateOn(): whether the gate is asked (the settings file can switch it off).
    bool gateOn = true;
    std::unordered_map<const eng::DisplayObject*, SquashRest> squashRests;

    /// The state in use: the running game's, else the spare.
    [[nodiscard]] static BaseState& current();
};

}  // namespace game
