#pragma once
// The town map, label "MapScreen": the way to the gym, the hair salon, the mall, the vet, home
// and the match-3 puzzle. What it offers follows the character level and experience:
//  - level below 1 (the tutorial's last step): only the gym, with the hand hint on it;
//  - level 1 with experience at most 0.2: only the puzzle, with the hand hint on it;
//  - otherwise every place; the vet keeps the visibility its art gives it.
// "open_match3" adds 0.3 experience on every press and opens the root's "booster_panel", except
// before the first level and in the puzzle's tutorial step, where it goes straight to the game:
// power-ups are offered once the child knows the game. "open_coming_soon" opens the root's
// "coming_soon". While the map's own way home (the house, goto_RoomScreen) is hidden, the round
// home button "goto_RoomScreen_1" stands in for it, so the map always has a way home.
// Art: "MapScreen" with goto_GYM, goto_HAIRSALON, goto_MALL, goto_HOSPITAL, goto_RoomScreen,
// goto_RoomScreen_1, open_match3, open_coming_soon.
#include "engine/core/Geometry.hpp"
#include "game/base/MainScreen.hpp"
#include "game/shell/Panels.hpp"

namespace game {

class Map : public MainScreen {
public:
    /// Experience added by every press on the puzzle.
    static constexpr double MATCH3_XP = 0.3;
    /// Where the hand hint points: at the gym in the tutorial, at the puzzle on level 1.
    static constexpr eng::Vec2 GYM_HINT{188.1, 849.2};
    static constexpr eng::Vec2 MATCH3_HINT{462.05, 333.4};

    Map();
    void initScreen() override;
    /// The hand hint goes with the map.
    void onLeave() override;

    /// The puzzle: experience, the booster choice (or the game at once, see above), every place
    /// shown, the hint gone.
    void openMatch3();
    /// Whether the puzzle skips the booster choice: before level 1 is won, or in its tutorial step.
    [[nodiscard]] bool boostersWait() const;
    /// The notice that more is coming.
    void openComingSoon();

private:
    void show(std::initializer_list<const char*> names, bool visible);
    void pointAt(eng::Vec2 at);
    /// The round home button shows exactly while the house does not.
    void syncHomeButton();

    bool puzzleTutorial_ = false;  ///< set up as the first run's puzzle step
};

}  // namespace game
