#pragma once
// The shell's settings from the settings file, one per game (Game owns it and fills it).
#include <chrono>
#include <functional>
#include <string>

namespace game {

struct ShellState {
    /// RatePanel::storePage(): this game's store page.
    std::string storePage;
    /// ConsentBar::privacyPage(), privacyPageIsOwn() and fetchTimeout(): the privacy page's address,
    /// whether it is the game's own page, and the time limit of its fetch.
    std::string privacyPage;
    bool privacyPageIsOwn = true;
    std::chrono::milliseconds fetchTimeout{10000};
    /// GrownUpsCorner::restartGame(): starts the game again from its stores (Game sets it).
    std::function<void()> restartGame;

    /// The state in use: the running game's, else the spare.
    [[nodiscard]] static ShellState& current();
};

}  // namespace game
