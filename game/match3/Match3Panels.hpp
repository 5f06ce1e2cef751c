#pragma once
// The panels that frame a match-3 level: the goals at the start, the success panel, the level
// tutorials and the multicolour's ray (the game-over panel is the mini-game frame's).
#include <functional>

#include "engine/core/Geometry.hpp"
#include "game/base/GeneralProperties.hpp"

namespace game {

class Baby;

/// The goals at the start: frame 1 the target gems, frame 2 also the collectibles. Its first
/// child pops in, shows the counts from its frame 3 and hides the panel at its last frame.
class Match3TargetPanel : public GeneralProperties {
public:
    Match3TargetPanel() : GeneralProperties("Match3TargetPanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void startPanel(int frame, int targetColour, int targetCount, int collectibleKind, int collectiblesWanted);
};

/// The success panel after a win: the next level's number, the cookie, and "next", "home", "food".
class Match3EndPanel : public GeneralProperties {
public:
    Match3EndPanel() : GeneralProperties("Match3EndPanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    /// Shows `frame`; `cookieKind` is the collectible kind of the level just won (0: none).
    /// `leave` runs the game's clean-up before a control leaves.
    void handleSuccesPanel(int frame, int cookieKind, std::function<void()> leave);

private:
    void go(const char* label, bool reload);
    std::function<void()> leave_;
};

/// One level's steps: a clip with a frame per step, each step's content its first child.
class Match3LevelTutorial : public GeneralProperties {
public:
    explicit Match3LevelTutorial(std::string_view symbol) : GeneralProperties(symbol) {}
};

/// The level tutorial: a frame per level number; a level's frame may hold its step sequence.
class Match3Tutorial : public GeneralProperties {
public:
    Match3Tutorial() : GeneralProperties("Match3Tutorial") {}
    [[nodiscard]] NeededNames neededNames() const override;
    /// Shows the level's first step, or hides the tutorial when the level has none.
    void setUp(int level);
    /// A move came to rest or a booster was chosen: a step without "next" moves on.
    void handleTutorial();
    /// The press on a step's "next".
    void handleNextTutorial();
    /// The player acted: hidden until the next handleTutorial.
    void hideStep();
    [[nodiscard]] bool active() const { return active_; }

private:
    [[nodiscard]] eng::Clip* steps() const;
    [[nodiscard]] eng::DisplayObject* content() const;
    void showStep();
    void advance();
    /// Dresses and poses the pet copy as the character, then holds it still.
    void copyCharacter(Baby& copy);
    bool active_ = false;
};

/// The multicolour's ray: placed on the source cell, turned to the target, it stretches along its
/// length to the distance (the art is 846 long), then goes.
class MultiColorEffect : public GeneralProperties {
public:
    static constexpr double LENGTH = 846;
    MultiColorEffect() : GeneralProperties("MultiColorEffect") {}
    void tweenEffect(eng::Vec2 from, eng::Vec2 to, int colour);
};

}  // namespace game
