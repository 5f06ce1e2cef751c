#include "game/minigames/MiniGameScreens.hpp"

#include "game/base/GeneralProperties.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace game {

void registerMiniGameScreens(ScreenRegistry& screens) {
    using G = GeneralProperties;
    screens.add({.label = G::FRUIT_NINJA, .minigame = 1});
    screens.add({.label = G::COIN_GUESS, .minigame = 2});
    screens.add({.label = G::BALLOON_GAME, .minigame = 3});
    screens.add({.label = G::SOUND_GAME, .minigame = 4});
    screens.add({.label = G::SAD_ONE_GAME, .minigame = 6});
    screens.add({.label = G::FLAPPY_GAME, .minigame = 7});
}

}  // namespace game
