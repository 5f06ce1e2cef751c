#pragma once
// Balloon pop: balloons rise and sway; a tap takes off a layer and pops the last one. An escaped
// balloon costs life, a popped bomb ends the game at once.
#include <optional>

#include "engine/anim/Tweens.hpp"
#include "game/minigames/LifeBarGame.hpp"

namespace game {

class UIZepotGames;

/// One balloon: its type (1 to 4), whether it is a bomb or carries a coin, and its layers.
class Baloon : public GeneralProperties {
public:
    Baloon(int type, bool isBomb);

    /// Takes off the top layer, if any.
    void pop();
    /// Layers left.
    [[nodiscard]] int lifes() const;

    const int type;
    const bool isBomb;
    const bool hasCoin;
};

/// The burst where a balloon was touched: plays its 21 frames once, then removes itself.
class ExplosionBaloon : public GeneralProperties {
public:
    ExplosionBaloon();
    void init() override;
};

class Baloons : public LifeBarGame {
public:
    /// Its screen label (and art symbol).
    static constexpr const char* BALLOON_GAME = "BalloonGame";
    Baloons() : LifeBarGame(BALLOON_GAME) {}

    void initMiniGames() override;

    /// A type by the weights 50, 25, 15, 11 (out of 101).
    [[nodiscard]] static int getRandomType();

    /// Spawns one balloon and schedules the next.
    void spawnBaloon();

private:
    void tapBaloon(Baloon& b, eng::Vec2 stagePoint);
    void escape(Baloon& b);
    void finish() override;

    eng::Ref<eng::DisplayObject> actionLayer_;
    double spawnMin_ = 100;
    double spawnMax_ = 700;
    std::optional<eng::TweenId> nextSpawn_;
};

}  // namespace game
