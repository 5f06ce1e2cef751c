/*
 * Connects the mini-games to the rest of the game: screen labels get a maker and a number, and
 * class names get a factory for the panel or display to build.
 */
#include "game/minigames/MiniGameScreens.hpp"

#include "engine/scene/Library.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/minigames/AlbaNeagraEngine.hpp"
#include "game/minigames/Baloons.hpp"
#include "game/minigames/Flappy.hpp"
#include "game/minigames/FruitNinja.hpp"
#include "game/minigames/SadOne.hpp"
#include "game/minigames/SoundEngine.hpp"
#include "game/minigames/MiniGamePanels.hpp"
#include "game/minigames/UIZepotGames.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace game {

namespace {

// The returned function captures nothing and builds a new T on each call, so T needs a constructor
// without arguments.
template <typename T>
std::function<std::unique_ptr<eng::DisplayObject>()> factory() {
    return [] { return std::make_unique<T>(); };
}

}  // namespace

// The number is the game's index into Data::highscores, so renumbering a row would attach another
// game's best score to it. Number 5 is left to match-3, and SadOne reads entry 6 directly.
void registerMiniGameScreens(ScreenRegistry& screens) {
    using G = GeneralProperties;
    screens.add({.label = G::FRUIT_NINJA, .make = ScreenRegistry::make<FruitNinja>(), .minigame = 1});
    screens.add({.label = G::COIN_GUESS, .make = ScreenRegistry::make<AlbaNeagraEngine>(), .minigame = 2});
    screens.add({.label = G::BALLOON_GAME, .make = ScreenRegistry::make<Baloons>(), .minigame = 3});
    screens.add({.label = G::SOUND_GAME, .make = ScreenRegistry::make<SoundEngine>(), .minigame = 4});
    screens.add({.label = G::SAD_ONE_GAME, .make = ScreenRegistry::make<SadOne>(), .minigame = 6});
    screens.add({.label = G::FLAPPY_GAME, .make = ScreenRegistry::make<Flappy>(), .minigame = 7});
}

void registerMiniGameClasses(eng::Library& lib) {
    lib.bindClass("UIZepotGames", factory<UIZepotGames>());
    lib.bindClass("EndPanel", factory<EndPanel>());
    lib.bindClass("MiniGamesMenu", factory<MiniGamesMenu>());
    lib.bindClass("GameOverPanel", factory<GameOverPanel>());
}

}  // namespace game
