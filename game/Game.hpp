#pragma once
// The whole game on a runtime: binds the art to the game's classes, applies the settings and
// puts the application root on the stage.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Lifetime.hpp"

namespace eng {
class Library;
class Runtime;
class RewardedVideo;
}  // namespace eng

namespace game {

class MainClass;
class ScreenRegistry;

class Game {
public:
    /// `video` must outlive the game. Resets the static services first, so a test starts clean.
    Game(eng::Runtime& rt, eng::RewardedVideo& video);
    Game(eng::Runtime& rt, eng::RewardedVideo& video, const nlohmann::json& settings);
    ~Game();
    [[nodiscard]] MainClass& root() { return *root_; }
    /// Starts the game again from its stores, on the same runtime (after a reset or a restore).
    void restart();

private:
    void build(const nlohmann::json& settings);
    void tearDown();
    eng::Runtime& rt_;
    eng::RewardedVideo& video_;
    std::string settings_;  ///< the settings file's values, kept for a restart
    MainClass* root_ = nullptr;
    eng::Lifetime life_;
};

/// Every art symbol that is a game class, bound in the library.
void registerGameClasses(eng::Library& lib);
/// Every screen of the game: each subsystem adds its own rows.
void registerGameScreens(ScreenRegistry& screens);
/// Every static service and setting of the game back to a fresh run's (the game does it when it
/// starts and ends; a test that builds parts on their own calls it itself).
void resetGameStatics();

}  // namespace game
