/*
 * Turns one constexpr table of arcade games into screen registrations, and binds the shared panel
 * classes to the art library by name. A row's number doubles as the index of its best score, so
 * compile-time checks refuse a table whose numbers clash or do not fit the score slots. Adding a
 * game therefore means adding a row and, if its number is the new highest, raising
 * HIGHSCORE_SLOTS.
 */
#include "game/minigames/MiniGameScreens.hpp"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/scene/Library.hpp"
#include "game/minigames/AlbaNeagraEngine.hpp"
#include "game/minigames/Baloons.hpp"
#include "game/minigames/Flappy.hpp"
#include "game/minigames/FruitNinja.hpp"
#include "game/minigames/MiniGamePanels.hpp"
#include "game/minigames/SadOne.hpp"
#include "game/minigames/SoundEngine.hpp"
#include "game/minigames/UIZepotGames.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "game/state/HighscoreSlots.hpp"

namespace game {

namespace {

template <typename T>
std::function<std::unique_ptr<eng::DisplayObject>()> factory() {
    return [] { return std::make_unique<T>(); };
}

// One line per game, read by tools/art/minigames.py as well: keep each row on one line.
constexpr std::array kMiniGames{
    MiniGameRow{FruitNinja::FRUIT_NINJA, 1, "TileFruit", makeScreen<FruitNinja>},
    MiniGameRow{AlbaNeagraEngine::COIN_GUESS, 2, "TileCups", makeScreen<AlbaNeagraEngine>},
    MiniGameRow{Baloons::BALLOON_GAME, 3, "TileBalloons", makeScreen<Baloons>},
    MiniGameRow{SoundEngine::SOUND_GAME, 4, "TileDrums", makeScreen<SoundEngine>},
    MiniGameRow{SadOne::SAD_ONE_GAME, 6, "TileBugs", makeScreen<SadOne>},
    MiniGameRow{Flappy::FLAPPY_GAME, 7, "TileFlappy", makeScreen<Flappy>},
};

// Starts from the match-3's number because that game needs a slot but has no row. With 7 as the
// highest number the result is 8: slots 0 to 7, with 0 left without a game.
constexpr std::size_t slotsOf(const auto& rows) {
    int top = MATCH3_NUMBER;
    for (const MiniGameRow& r : rows) top = std::max(top, r.number);
    return static_cast<std::size_t>(top) + 1;
}

// Compares each pair once. Zero is refused because MiniGamesMain::bestOf treats it as a number
// without an entry.
constexpr bool numbersDistinct(const auto& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].number < 1 || rows[i].number == MATCH3_NUMBER) return false;
        for (std::size_t j = i + 1; j < rows.size(); ++j)
            if (rows[i].number == rows[j].number) return false;
    }
    return true;
}

static_assert(numbersDistinct(kMiniGames), "each mini-game needs a number of its own, from 1, not the match-3's");
static_assert(slotsOf(kMiniGames) == HIGHSCORE_SLOTS,
              "the best scores need one slot per number: HIGHSCORE_SLOTS (game/state/HighscoreSlots.hpp) is "
              "the highest number + 1");

}  // namespace

// The span points into a table with static storage, so callers may keep it.
std::span<const MiniGameRow> miniGames() { return kMiniGames; }

void addMiniGame(ScreenRegistry& screens, const MiniGameRow& game) {
    screens.add({.label = game.label, .make = game.make, .minigame = game.number});
}

void registerMiniGameScreens(ScreenRegistry& screens) {
    for (const MiniGameRow& g : kMiniGames) addMiniGame(screens, g);
}

void registerMiniGameClasses(eng::Library& lib) {
    lib.bindClass("UIZepotGames", factory<UIZepotGames>());
    lib.bindClass("EndPanel", factory<EndPanel>());
    lib.bindClass("MiniGamesMenu", factory<MiniGamesMenu>());
    lib.bindClass("GameOverPanel", factory<GameOverPanel>());
}

}  // namespace game
