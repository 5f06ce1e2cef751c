/*
 * Plays the shell game as a chain of tweens and delayed calls: the key is covered, the cups swap
 * in pairs, then a tap on a zone is judged. The key belongs to one fixed cup number, and only the
 * cups' positions change. The shuffling flag is the gate for taps: it stays up from a judged tap
 * through reveal, cover and shuffle until the last swap lands. A right guess goes round again one
 * level higher, a wrong one repeats the level or ends the game.
 */
#include "game/minigames/AlbaNeagraEngine.hpp"

#include <algorithm>
#include <string>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/minigames/UIZepotGames.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

namespace {

eng::Tweens& tweens() { return eng::Runtime::get().tweens(); }

void tweenTo(eng::DisplayObject& o, double seconds, std::vector<std::pair<std::string, double>> to,
             std::function<void()> done = {}) {
    eng::TweenVars v;
    v.to = std::move(to);
    if (done) v.onComplete = {o, std::move(done)};  // the cups are the game's: gone with it
    tweens().to(o, eng::Seconds{seconds}, v);
}

}  // namespace

void AlbaNeagraEngine::initMiniGames() {
    MiniGamesMain::initMiniGames();
    hud_ = findAs<UIZepotGames>("hudMc");
    eng::DisplayObject* holder = find("holder_mc");
    // Cups and zones are stored under their art numbers 1 to 5, so slot 0 of both arrays stays
    // empty.
    for (int k = 1; k <= 5 && holder; ++k) {
        const std::string n = std::to_string(k);
        cups_[static_cast<std::size_t>(k)] = holder->find("obj_" + n);
        zones_[static_cast<std::size_t>(k)] = holder->find("zone_" + n);
        if (auto* shadow = holder->find("s_" + n)) shadow->setVisible(false);
        if (eng::DisplayObject* z = zones_[static_cast<std::size_t>(k)]) {
            // Zone k always answers for cup k, wherever that cup ends up, so the check needs only
            // the number.
            z->on(
                eng::EventType::Tap, [this, k](eng::Event&) { k == KEY_CUP ? goodClick() : wrongClick(); }, watch());
        }
    }
    key_ = holder ? holder->find("keyMc") : nullptr;
    if (hud_) {
        hud_->setScore(0);
        highScore_ = static_cast<int>(storedBest());
        hud_->setHighScore(highScore_);
        hud_->setCoins(0);
        hud_->hideLife();
    }
    if (auto* lvl = findAs<eng::Clip>("level_mc")) lvl->gotoAndStop(1);
    if (auto* t = findAs<eng::TextField>("level_txt")) t->setText("1");
    if (auto* close = find("close_button")) {
        close->setTouchChildren(false);
        close->on(
            eng::EventType::Tap, [this](eng::Event&) { closeMinigame(); }, watch());
    }
    initGame();
    // The key shows under its lifted cup; taps wait until the first shuffle is over.
    shuffling_ = true;
    if (eng::DisplayObject* c = cup(KEY_CUP)) c->setY(c->y() - LIFT);
    afterTransition([this] { coverKey(1.5); });
}

void AlbaNeagraEngine::initGame() {
    const int n = levelNrBottle[row(currentLevel_)];
    // Only cups 4 and 5 are switched, since the table never has fewer than three in play.
    for (int k = 4; k <= 5; ++k) {
        const bool inPlay = k <= n;
        if (cup(k)) cup(k)->setVisible(inPlay);
        if (eng::DisplayObject* z = zones_[static_cast<std::size_t>(k)]) z->setVisible(inPlay);
    }
}

void AlbaNeagraEngine::coverKey(double after) {
    tweens().delayedCall(
        eng::Seconds{after},
        [this] {
            if (key_) tweenTo(*key_, 1, {{"alpha", 0}});
            // Undoes the lift by the same LIFT, so the cup must be raised when this runs: by the
            // set-up the first time, by revealKey afterwards.
            if (eng::DisplayObject* c = cup(KEY_CUP)) tweenTo(*c, 1, {{"y", c->y() + LIFT}}, [this] { startGame(); });
        },
        watch());
}

void AlbaNeagraEngine::startGame() {
    // Past level 26 the last row is used again, so level 30 still has 5 cups and 23 swaps.
    shuffleNr_ = levelMoveBottle[row(currentLevel_)];
    randomMax_ = levelNrBottle[row(currentLevel_)];
    startShuffle();
}

void AlbaNeagraEngine::startShuffle() {
    shuffling_ = true;
    // Counted at the start of a swap: with 3 swaps the counter reads 2, 1, 0 as they run, and
    // continueShuffle stops at 0.
    --shuffleNr_;
    eng::DisplayObject* a = cup(moveObjNr_);
    // Drawn from the cups in play but never the one already moving, so a cup is not swapped with
    // itself.
    const int other = Util::randIntException(1, randomMax_, moveObjNr_);
    eng::DisplayObject* b = cup(other);
    if (!a || !b) return;
    const double seconds = levelBottleSpeed[row(currentLevel_)];
    // Both cross over in an arc through one shared point above B.
    const eng::Vec2 via{(a->x() + b->x()) / 2, b->y() - ARC};
    // A's starting place is noted before its tween is made, as B has to land there.
    const double ax = a->x(), ay = a->y();
    eng::TweenVars va;
    va.to = {{"x", b->x()}, {"y", b->y()}};
    va.through = via;
    tweens().to(*a, eng::Seconds{seconds}, va);
    eng::TweenVars vb;
    vb.to = {{"x", ax}, {"y", ay}};
    vb.through = via;
    // Both tweens last equally long, so one completion is enough; a second would start two swaps
    // at once.
    vb.onComplete = {*this, [this] { continueShuffle(); }};
    tweens().to(*b, eng::Seconds{seconds}, vb);
}

void AlbaNeagraEngine::continueShuffle() {
    if (shuffleNr_ != 0) {
        moveObjNr_ = Util::randInt(1, randomMax_);
        startShuffle();
        return;
    }
    shuffling_ = false;
    // The tap zones stay put during the swaps and catch up here, just before the flag has let taps
    // matter.
    for (int k = 1; k <= 5; ++k)
        if (eng::DisplayObject* z = zones_[static_cast<std::size_t>(k)]; z && cup(k)) z->setX(cup(k)->x());
}

void AlbaNeagraEngine::revealKey() {
    eng::DisplayObject* c = cup(KEY_CUP);
    if (!c || !key_) return;
    // The key does not travel with the shuffle; it is set under its cup now, from the cup's y
    // before the lift begins.
    key_->setPosition(c->x(), c->y() - KEY_ABOVE_RIM);
    tweenTo(*key_, 1, {{"alpha", 1}});
    tweenTo(*c, 1, {{"y", c->y() - LIFT}});
}

void AlbaNeagraEngine::goodClick() {
    if (shuffling_ || ended()) return;
    Sounds::playCustomSound("ABWin");
    // Blocks further taps during the two seconds of reveal, so one guess pays once.
    shuffling_ = true;
    const int n = levelNrBottle[row(currentLevel_)];
    // Pays by cups in play: 3 cups give 3 coins and 30 points, 5 cups give 5 and 50.
    coins_ += n;
    score_ += 10 * n;
    if (hud_) {
        hud_->setCoins(coins_);
        hud_->setScore(score_);
    }
    if (score_ > highScore_) {
        highScore_ = score_;
        if (hud_) hud_->setHighScore(highScore_);
    }
    revealKey();
    tweens().delayedCall(
        eng::Seconds{2}, [this] { showEndPan(); }, watch());
}

void AlbaNeagraEngine::showEndPan() { goNext(); }

void AlbaNeagraEngine::goNext() {
    ++currentLevel_;
    if (auto* t = findAs<eng::TextField>("level_txt")) t->setText(std::to_string(currentLevel_));
    initGame();
    // The key's cup is still raised from the reveal; lowering it leads into the next shuffle.
    coverKey(1.5);
}

void AlbaNeagraEngine::wrongClick() {
    if (shuffling_ || ended()) return;
    Sounds::playCustomSound("ABLose");
    shuffling_ = true;
    revealKey();
    // With a try left the same level is played again from the key shown.
    if (spendTry())
        tweens().delayedCall(
            eng::Seconds{2}, [this] { coverKey(0); }, watch());
    else
        tweens().delayedCall(
            eng::Seconds{2}, [this] { showEndPannel(); }, watch());
}

void AlbaNeagraEngine::showEndPannel() {
    if (!claimEnd()) return;
    stopAndPay();
    handleEndPanel();
}

void AlbaNeagraEngine::stopAndPay() {
    shuffling_ = true;
    // Pending calls and running tweens are stopped before paying, so no late reveal, cover or swap
    // carries the game on after its end.
    tweens().killDelayedCallsOf(watch());
    for (eng::DisplayObject* c : cups_)
        if (c) tweens().killTweensOf(*c);
    if (key_) tweens().killTweensOf(*key_);
    payOut(score_, coins_, highScore_);
}

void AlbaNeagraEngine::closeMinigame() {
    if (ended()) return;
    Sounds::playCustomSound("Tap");
    showEndPannel();
}

}  // namespace game
