/*
 * Connects match-3 to the shell: one function adds the screen rows, the other tells the library
 * which C++ class to make for each art symbol.
 */
#include "game/match3/Match3Screens.hpp"

#include "engine/scene/Library.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/match3/Boosters.hpp"
#include "game/match3/Map.hpp"
#include "game/match3/Match3.hpp"
#include "game/match3/Match3Panels.hpp"
#include "game/minigames/MiniGameScreens.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace game {

void registerMatch3Screens(ScreenRegistry& screens) {
    // The pause button stands in the settings button's corner; the pause menu has the sound toggles.
    screens.add({.label = Match3::MATCH3_GAME,
                 .make = ScreenRegistry::make<Match3>(),
                 .pet = {322.5, 66.35, 0.238},
                 .minigame = MATCH3_NUMBER,
                 .settingsButton = false});
    screens.add({.label = MAP_SCREEN, .make = ScreenRegistry::make<Map>(), .firstRunStep = true});
    // Has no maker of its own: the row alone describes this screen.
    screens.add({.label = LEVEL_SCREEN, .pet = {173.5, 48.8, 0.59}});
}

void registerMatch3Classes(eng::Library& lib) {
    lib.bindClass("BoosterPanel", [] { return std::make_unique<BoosterPanel>(); });
    lib.bindClass("Booster", [] { return std::make_unique<Booster>(); });
    // Binds BoosterButton0 to BoosterButton3; i is captured by value, so each maker keeps its own
    // index.
    for (int i = 0; i < 4; ++i)
        lib.bindClass("BoosterButton" + std::to_string(i), [i] { return std::make_unique<BoosterButton>(i); });
    lib.bindClass("Match3TargetPanel", [] { return std::make_unique<Match3TargetPanel>(); });
    lib.bindClass("Match3EndPanel", [] { return std::make_unique<Match3EndPanel>(); });
    lib.bindClass("Match3Tutorial", [] { return std::make_unique<Match3Tutorial>(); });
    // Match3Tutorial finds its steps by this type, so a sequence left unbound here would not be
    // found and its level would show no tutorial. The captured pointers outlive the loop because
    // they point to string literals.
    for (const char* steps : {"M3Steps1", "M3Steps3", "M3Steps5", "M3Steps6"})
        lib.bindClass(steps, [steps] { return std::make_unique<Match3LevelTutorial>(steps); });
}

}  // namespace game
