#pragma once
// The whole game on a runtime: binds the art to the game's classes, applies the settings and
// puts the application root on the stage.
#include <memory>

#include <nlohmann/json_fwd.hpp>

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
    /// Saves this child's game and builds the game again on profile `id` (the title's choice).
    /// Nothing changes while a save cannot reach the disk: this child's progress would be lost.
    void switchProfile(int id);

private:
    void build();
    void tearDown();
    eng::Runtime& rt_;
    eng::RewardedVideo& video_;
    std::unique_ptr<nlohmann::json> settings_;
    MainClass* root_ = nullptr;
};

/// Every art symbol that is a game class, bound in the library.
void registerGameClasses(eng::Library& lib);
/// Every screen of the game: each subsystem adds its own rows.
void registerGameScreens(ScreenRegistry& screens);
/// Every static service and setting of the game back to a fresh run's (the game does it when it
/// starts and ends; a test that builds parts on their own calls it itself).
void resetGameStatics();

}  // namespace game
