/*
 * Runs one round of the bird game as a chain of states: wait for a tap, half a second's delay,
 * flight, end, panel. advanceFrame drives the flight by calling handleGame once a tick while
 * flying_ is set; a press only leaves a flag for the next tick. A crash, a limit and the close
 * button all go through endGame, where claimEnd lets the first caller proceed.
 */
#include "game/minigames/Flappy.hpp"

#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/Squash.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

namespace {

/// The clip's inner "animation" clip, if any.
eng::Clip* animationOf(eng::DisplayObject* o) { return o ? o->findAs<eng::Clip>("animation") : nullptr; }

void rest(eng::Clip* c) {
    if (c) c->gotoAndStop(1);
}

}  // namespace

void Flappy::initMiniGames() {
    MiniGamesMain::initMiniGames();
    player_ = findAs<eng::Clip>("player_animation");
    flap_ = animationOf(player_);
    hitBox_ = player_ ? player_->find(HIT_BOX) : nullptr;
    obstacles_[0] = findAs<eng::Clip>("obstacle_1");
    obstacles_[1] = findAs<eng::Clip>("obstacle_2");
    bases_[0] = find("base_1");
    bases_[1] = find("base_2");
    prompt_ = find("tap");
    close_ = find("close_button");
    initGame();
}

void Flappy::initGame() {
    rest(player_);
    rest(flap_);
    for (int i = 0; i < 2; ++i)
        if (obstacles_[i]) {
            // Pillar 1 starts on frame 1 and pillar 2 on frame 2; recycle draws the frame at
            // random from then on.
            obstacles_[i]->gotoAndStop(i + 1);
            obstacles_[i]->setY(Util::randInt(_minY, _maxY));
        }
    if (close_) {
        close_->setTouchChildren(false);
        close_->on(
            eng::EventType::Tap,
            [this](eng::Event&) {
                endGame();
                squash(*close_);  // the end stops every sound: the button answers by its picture
            },
            watch());
    }
    // A tap anywhere starts, not only on the prompt: small hands miss it.
    on(
        eng::EventType::Tap,
        [this](eng::Event& e) {
            // A tap that emptied the screen (the end panel's restart) still climbs through it.
            if (ended() || (close_ && e.target && close_->contains(e.target))) return;
            startGame();
        },
        watch());
}

void Flappy::startGame() {
    // Hiding the prompt makes this run once: a second tap finds it invisible and returns, so no
    // second startFlap is queued.
    if (ended() || !prompt_ || !prompt_->visible()) return;
    Sounds::playCustomSound("Tap");
    prompt_->setVisible(false);
    eng::Runtime::get().tweens().delayedCall(
        eng::Seconds{0.5}, [this] { startFlap(); }, watch());
}

// The press listener is added here and not in initGame, so presses during the half second's wait
// leave no kick stored for the first tick.
void Flappy::startFlap() {
    if (ended()) return;
    flying_ = true;
    // A press anywhere counts, also one on the pillars or the sky.
    on(
        eng::EventType::Press,
        [this](eng::Event&) {
            if (flying_) _user_clicked = true;
        },
        watch());
    if (player_) player_->play();
    if (flap_) flap_->play();
}

void Flappy::advanceFrame() {
    MiniGamesMain::advanceFrame();
    if (flying_) handleGame();
}

void Flappy::recycle(eng::Clip& obstacle, const eng::DisplayObject& other) {
    if (obstacle.x() >= 0) return;
    // The frame is set before width() is read, so the spacing fits the art now shown. With the
    // other pillar at 400 and a width of 500, this one lands at 400 + 500 - 165 = 735.
    obstacle.gotoAndStop(Util::randInt(1, 2));
    obstacle.setY(Util::randInt(_minY, _maxY));
    obstacle.setX(other.x() + obstacle.width() - OVERLAP);
    _score_once = false;
}

void Flappy::scroll(eng::DisplayObject& strip, const eng::DisplayObject& other) {
    strip.setX(strip.x() - SCROLL);
    if (strip.x() < 0) strip.setX(other.x() + strip.width());
}

void Flappy::handleGame() {
    if (!player_) return;
    // 1. The pillars, and a point for the first one whose upper part passes the bird.
    for (eng::Clip* o : obstacles_)
        if (o) o->setX(o->x() - SCROLL);
    // Global points are compared because the upper part sits inside its pillar. _score_once then
    // holds until a pillar is recycled; without it a passed pillar would score again on each tick.
    const double birdX = player_->localToGlobal({0, 0}).x;
    for (eng::Clip* o : obstacles_) {
        eng::DisplayObject* upper = o ? o->find("cat1") : nullptr;
        if (upper && upper->localToGlobal({0, 0}).x < birdX && !_score_once) {
            ++_score;
            Sounds::playCustomSound("ABWin");
            _score_once = true;
            if (currentScoreText) currentScoreText->setText(numberText(_score));
        }
    }
    if (obstacles_[0] && obstacles_[1]) {
        recycle(*obstacles_[0], *obstacles_[1]);
        recycle(*obstacles_[1], *obstacles_[0]);
    }
    // 2. The ground.
    if (bases_[0] && bases_[1]) {
        scroll(*bases_[0], *bases_[1]);
        scroll(*bases_[1], *bases_[0]);
    }
    // 3. The kick, then 4. the pull.
    if (_user_clicked) {
        _speed = KICK;
        _user_clicked = false;
    }
    // The step comes before the pull: a kick lifts the bird by 16, then 15, 14 and so on, 136 in
    // 16 ticks, and it is back at its old height after 33. A new kick replaces the speed and
    // doesn't add to it.
    player_->setY(player_->y() + _speed);
    _speed += PULL;
    if (player_->y() > LOWER_LIMIT || player_->y() < UPPER_LIMIT) {
        player_->setRotation(120);
        endGame();
        return;
    }
    // 5. The pillars' parts against the bird's hit box.
    if (!hitBox_) return;
    for (eng::Clip* o : obstacles_)
        for (const char* part : {"cat1", "cat2"})
            if (eng::DisplayObject* p = o ? o->find(part) : nullptr; p && hitBox_->hitTestObject(*p)) {
                endGame();
                return;
            }
}

void Flappy::endGame() {
    if (!claimEnd()) return;
    stopAndPay();
    // Scheduled after stopAndPay, which kills the delayed calls held under the same watch(); the
    // other way round the panel would never open.
    eng::Runtime::get().tweens().delayedCall(
        eng::Seconds{1}, [this] { showPanel(); }, watch());
}

void Flappy::stopAndPay() {
    auto& rt = eng::Runtime::get();
    flying_ = false;
    // Drops a startFlap still waiting when the game is closed before take-off.
    rt.tweens().killDelayedCallsOf(watch());
    if (close_) close_->setTouchEnabled(false);
    if (prompt_) prompt_->setTouchEnabled(false);
    if (player_) player_->stop();
    if (flap_) flap_->stop();
    const int coins = COINS_PER_POINT * _score;
    Sounds::stopSound();
    payOut(_score, coins, _score);
}

void Flappy::showPanel() { handleEndPanel(); }

}  // namespace game
