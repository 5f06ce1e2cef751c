#pragma once
// Flappy: taps kick a little bird up against a steady pull; pairs of pillars scroll in from the
// right and each one passed scores a point worth 10 coins.
#include <array>
#include <optional>

#include "engine/anim/Tweens.hpp"
#include "game/minigames/MiniGamesMain.hpp"

namespace game {

class Flappy : public MiniGamesMain {
public:
    static constexpr int _minY = -243;
    static constexpr int _maxY = -50;
    static constexpr double SCROLL = 12;
    static constexpr int KICK = -16;
    static constexpr int PULL = 1;
    static constexpr double LOWER_LIMIT = 1145;
    static constexpr double UPPER_LIMIT = 219;
    static constexpr double OVERLAP = 165;
    static constexpr int COINS_PER_POINT = 10;

    /// Its screen label (and art symbol).
    static constexpr const char* FLAPPY_GAME = "Flappy";
    Flappy() : MiniGamesMain(FLAPPY_GAME) {}

    void initMiniGames() override;
    void initGame();
    /// A tap anywhere but on the close button (the prompt "tap" invites it): the flight starts
    /// half a second later.
    void startGame();
    void startFlap();
    /// One tick of flight.
    void handleGame();
    /// From a collision, the limits or the close control; only the first counts.
    void endGame();
    void stopAndPay() override;
    void showPanel();
    void advanceFrame() override;

    [[nodiscard]] int score() const { return _score; }
    [[nodiscard]] int speed() const { return _speed; }
    [[nodiscard]] bool flying() const { return flying_; }

private:
    void recycle(eng::Clip& obstacle, const eng::DisplayObject& other);
    void scroll(eng::DisplayObject& strip, const eng::DisplayObject& other);

    int _speed = 0;
    bool _user_clicked = false;
    int _score = 0;
    bool _score_once = false;
    bool flying_ = false;
    eng::Ref<eng::Clip> player_;
    eng::Ref<eng::Clip> flap_;
    eng::Ref<eng::DisplayObject> hitBox_;
    std::array<eng::Ref<eng::Clip>, 2> obstacles_{};
    std::array<eng::Ref<eng::DisplayObject>, 2> bases_{};
    eng::Ref<eng::DisplayObject> prompt_;  // gone with the screen's art, before the screen itself
    eng::Ref<eng::DisplayObject> close_;
};

}  // namespace game
