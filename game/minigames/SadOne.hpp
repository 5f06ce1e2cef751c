#pragma once
// Bug tapping: a square grid of bugs, a few of them sad. Every sad bug must be tapped before the
// level's time runs out, and no happy one.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/anim/Timer.hpp"
#include "game/minigames/MiniGamesMain.hpp"

namespace game {

class SadOne : public MiniGamesMain {
public:
    static constexpr int MAX_SIDE = 6;
    static constexpr int MAX_SAD = 12;

    /// Its screen label (and art symbol).
    static constexpr const char* SAD_ONE_GAME = "SadOne";
    SadOne() : MiniGamesMain(SAD_ONE_GAME) {}

    void initMiniGames() override;
    void startLevel();
    void initBugs();
    void addBugListeners();
    void handleBugClick(eng::Clip& bug);
    void handleUpdateTime();
    void gameFail();
    void closeMinigame();
    void showEndPannel();
    void stopAndPay() override;

    /// `count` distinct whole numbers from `min` to `max` inclusive, drawn uniformly.
    [[nodiscard]] static std::vector<int> randPositions(int min, int max, int count);

    [[nodiscard]] int level() const { return _lvl_count; }
    [[nodiscard]] int side() const { return _bug_count; }
    [[nodiscard]] int sadInLevel() const { return _mini_lvl_count; }
    [[nodiscard]] int secondsLeft() const { return _timer_lvl_value; }
    [[nodiscard]] int score() const { return _score; }
    [[nodiscard]] int coins() const { return _coins; }
    /// The bugs of the grid shown, in reading order.
    [[nodiscard]] std::vector<eng::Clip*> bugs() const;

private:
    void closeTutorial();
    void dropTimer();
    void show(const char* field, const std::string& text);

    int _lvl_count = 1;
    int _bug_count = 2;
    int _mini_lvl_count = 0;
    int _sad_count = 0;
    std::vector<int> _sad_array;
    int _timer_lvl_value = 0;
    int _score = 0;
    int _coins = 0;
    int _high_score = 0;
    bool started_ = false;
    eng::Ref<eng::Clip> container_;
    std::unique_ptr<eng::Timer> timer_;
    /// The last timer stopped, kept until the next one goes: it may be the one whose handler runs.
    std::unique_ptr<eng::Timer> spentTimer_;
    /// Each bug's own scale and whether it is wired, for the grid on show.
    std::unordered_map<const eng::DisplayObject*, double> ownScale_;
    int gridFrame_ = 0;
};

}  // namespace game
