#pragma once
// Helpers of the mini-game scenarios: opening a game from the menu, finding its pieces, tapping
// them through the real input dispatch.
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/display/TextField.hpp"
#include "game/base/MainScreen.hpp"
#include "support/GameRun.hpp"

namespace testing_support {

/// The menu opened as the room's games button opens it.
inline void openMenu(GameRun& g) {
    if (auto* m = g.root().overlay("minigames_panel")) m->setVisible(true);
    g.ticks(1);
}

/// From the room: the menu, a game's tile, the transition, until the game has started.
inline void startGame(GameRun& g, const std::string& tile) {
    g.toRoom();
    openMenu(g);
    if (g.play("tap " + tile + "\nwait 1\n") != 0) throw std::runtime_error(g.lastError);
}

/// Presses and releases at a stage point through the real dispatch.
inline void tapAt(GameRun& g, eng::Vec2 p) {
    g.play("press " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nrelease\n");
}

/// Where an object's bounds are centred, on the stage.
inline eng::Vec2 centreOf(const eng::DisplayObject& o) {
    const eng::Rect r = o.bounds(nullptr);
    return {r.x + r.w / 2, r.y + r.h / 2};
}

/// Writes what the stage shows into the folder named by BURROW_SCREENSHOTS, when it is set
/// (tools/screenshots.sh sets it for the README's pictures).
inline void screenshotIfAsked(GameRun& g, const std::string& file) {
    const char* dir = std::getenv("BURROW_SCREENSHOTS");
    if (!dir) return;
    g.play("screenshot " + (std::filesystem::path(dir) / file).string() + "\n");
}

inline bool overlayShown(GameRun& g, const char* name) {
    auto* o = g.root().overlay(name);
    return o && o->visible();
}

inline std::string textOf(const eng::DisplayObject* holder, const char* name) {
    auto* t = holder ? holder->findAs<eng::TextField>(name) : nullptr;
    return t ? t->text() : std::string("<none>");
}

}  // namespace testing_support
