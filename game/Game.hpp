#pragma once
// The whole game on a runtime: binds the art to the game's classes, applies the settings and
// puts the application root on the stage.
#include <memory>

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
    /// `video` must outlive the game. Every service's state is this game's own while it lives;
    /// a test that comes after it finds the spares fresh.
    Game(eng::Runtime& rt, eng::RewardedVideo& video);
    Game(eng::Runtime& rt, eng::RewardedVideo& video, const nlohmann::json& settings);
    ~Game();
    [[nodiscard]] MainClass& root() { return *root_; }
    /// Starts the game again from its stores, on the same runtime (after a reset or a restore).
    void restart();
    /// Saves this child's game and builds the game again on profile `id` (the title's choice).
    /// Nothing changes while a save cannot reach the disk: this child's progress would be lost.
    void switchProfile(int id);

private:
    struct States;
    void build();
    void tearDown();
    eng::Runtime& rt_;
    eng::RewardedVideo& video_;
    std::unique_ptr<nlohmann::json> settings_;  ///< the settings file's values, kept for a rebuild
    std::unique_ptr<States> states_;
    eng::Ref<MainClass> root_;
};

/// Every art symbol that is a game class, bound in the library.
void registerGameClasses(eng::Library& lib);
/// Every screen of the game: each subsystem adds its own rows.
void registerGameScreens(ScreenRegistry& screens);

}  // namespace game
