#pragma once
// Fruit slicing: groups of three fruits are thrown across the screen; a swipe while pressing
// slices them. A fruit that falls away unsliced costs life, a sliced bomb ends the game.
#include <array>
#include <optional>

#include "engine/anim/Tweens.hpp"
#include "engine/display/Clip.hpp"
#include "game/minigames/LifeBarGame.hpp"

namespace eng {
class Shape;
}

namespace game {

class UIZepotGames;

/// One thrown fruit (or bomb), drawn at 0.75 of its size.
class WholeFruit : public GeneralProperties {
public:
    /// Draws whether it is a bomb (the bomb chance) and, if not, whether it carries a coin.
    explicit WholeFruit(int type);
    WholeFruit(int type, bool isBomb);
    const int type;
    const bool isBomb;
    const bool hasCoin;
    int direction = 0;
    bool sliced = false;
};

/// One half of a sliced fruit (side 1 or 2); it takes no touches.
class HalfFruit : public GeneralProperties {
public:
    HalfFruit(int type, int side);
};

/// The finger trail: ten points that follow the pointer while it is pressed, drawn every tick
/// as nine curved segments, thicker toward the finger, white over a green outline.
class SlicePointer : public eng::Clip {
public:
    static constexpr std::size_t POINTS = 10;
    SlicePointer();
    void onStart() override;
    void advanceFrame() override;
    [[nodiscard]] const std::array<eng::Vec2, POINTS>& points() const { return points_; }

private:
    std::array<eng::Vec2, POINTS> points_{};
    eng::Vec2 pointer_{};
    bool pressed_ = false;
    eng::Ref<eng::Shape> outline_;
    eng::Ref<eng::Shape> line_;
};

class FruitNinja : public LifeBarGame {
public:
    static constexpr int TYPES = 8;
    static constexpr double fruitSpace = 0.15;
    static constexpr double FRUIT_SCALE = 0.75;

    /// Its screen label (and art symbol).
    static constexpr const char* FRUIT_NINJA = "FruitNinja";
    FruitNinja() : LifeBarGame(FRUIT_NINJA) {}

    void initMiniGames() override;
    /// One throw, with perhaps an extra wave from below; schedules the next.
    void spawnWholeFruits();
    /// A group of three fruits of one type from the left (1), the right (-1) or below (0).
    void throwGroup(int type, int direction);
    void spawnHalfFruits(int type, int direction, double x, double y);

    /// The game's own pause (its pause button).
    [[nodiscard]] bool paused() const { return stillFor(Still::Paused); }
    [[nodiscard]] bool mouseDown() const { return mouseDown_; }
    void togglePause();

private:
    void slice(WholeFruit& f);
    void escape(WholeFruit& f);
    /// Slices whatever the finger crossed between two points.
    void sweep(eng::Vec2 from, eng::Vec2 to);
    void finish() override;

    eng::Ref<eng::DisplayObject> actionLayer_;
    bool mouseDown_ = false;
    eng::Vec2 lastPointer_{};
    // Ranges, whole numbers fixed at start.
    int spawnTop_ = 640, spawnBottom_ = 1280, leftEndMin_ = 600, leftEndMax_ = 1200, rightEndMin_ = 200,
        rightEndMax_ = -400;
    std::optional<eng::TweenId> nextThrow_;
};

}  // namespace game
