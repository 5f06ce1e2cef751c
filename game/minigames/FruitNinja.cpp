/*
 * Throws groups of fruit across the action layer, slices what the pressed pointer crosses and
 * turns the result into score, coins or lost life. spawnWholeFruits keeps itself going through a
 * delayed call, throwGroup gives each fruit a flight and a spin, and a completed flight calls
 * escape. Stage moves feed sweep, which hands each hit to slice. The trail is separate drawing
 * with its own stage listeners and has no part in hit testing. finish stops the chain of throws
 * and pays out.
 */
#include "game/minigames/FruitNinja.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/Stage.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/Squash.hpp"
#include "game/minigames/UIZepotGames.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

namespace {

constexpr double W = eng::STAGE_WIDTH;
constexpr double H = eng::STAGE_HEIGHT;

eng::Tweens& tweens() { return eng::Runtime::get().tweens(); }

bool drawBomb() { return Util::randRange(0, 100) < Data::bombChance().value_or(10); }

/// Flies `o` along a quadratic curve through `via` to `end`, linearly, in `seconds`.
void fly(eng::DisplayObject& o, eng::Vec2 end, eng::Vec2 via, double seconds, double delay,
         std::function<void()> done) {
    eng::TweenVars v;
    v.to = {{"x", end.x}, {"y", end.y}};
    v.through = via;
    v.ease = {eng::EaseKind::Linear};
    v.delay = eng::Seconds{delay};
    v.onComplete = {o, std::move(done)};  // guarded by the flying object itself
    tweens().to(o, eng::Seconds{seconds}, v);
}

/// A whole turn every `seconds`, without end.
void spin(eng::DisplayObject& o, double seconds) {
    eng::TweenVars v;
    v.to = {{"rotation", o.rotation() + 360}};
    v.ease = {eng::EaseKind::Linear};
    v.repeat = -1;
    tweens().to(o, eng::Seconds{seconds}, v);
}

}  // namespace

// --- the pieces ------------------------------------------------------------------------------

WholeFruit::WholeFruit(int t) : WholeFruit(t, drawBomb()) {}

// Takes the bomb decision ready-made, since the symbol name, isBomb and hasCoin must agree on it;
// the one-argument constructor draws it once and passes it in. A bomb never carries a coin, so it
// rests on frame 1 and frame 2 is free for its burst.
WholeFruit::WholeFruit(int t, bool bomb)
    : GeneralProperties(bomb ? "Bomb" : "WholeFruit_" + std::to_string(t),
                        bomb ? "bomb" : "fruit_" + std::to_string(t)),
      type(t),
      isBomb(bomb),
      hasCoin(!bomb && Util::randRange(0, 100) < Data::CoinChance) {
    gotoAndStop(hasCoin ? 2 : 1);
    setScale(FruitNinja::FRUIT_SCALE);
    setTouchChildren(false);
}

HalfFruit::HalfFruit(int t, int side) : GeneralProperties("HalfFruit_" + std::to_string(t), "half") {
    gotoAndStop(side);
    setScale(FruitNinja::FRUIT_SCALE);
    setTouchEnabled(false);
    setTouchChildren(false);
}

SlicePointer::SlicePointer() : eng::Clip("slice_pointer") {
    setTouchEnabled(false);
    setTouchChildren(false);
    outline_ = add(std::make_unique<eng::Shape>("trail_outline"));
    line_ = add(std::make_unique<eng::Shape>("trail_line"));
}

// Listens on the stage because the trail itself takes no touches. That needs stage() to be set, so
// it is done here and not in the constructor.
void SlicePointer::onStart() {
    eng::Clip::onStart();
    eng::Stage* s = stage();
    if (!s) return;
    const eng::Watch self = watch();
    s->on(
        eng::EventType::Move, [this](eng::Event& e) { pointer_ = globalToLocal(e.stagePos); }, self);
    s->on(
        eng::EventType::Press,
        [this](eng::Event& e) {
            pointer_ = globalToLocal(e.stagePos);
            pressed_ = true;
            // Gathers all ten points at the finger; otherwise a new trail would begin with a
            // streak from where the last one ended.
            points_.fill(pointer_);
        },
        self);
    s->on(
        eng::EventType::Release, [this](eng::Event&) { pressed_ = false; }, self);
}

// Draws the trail and shifts it by one point in the same pass. Without a press the last point
// stays put, so the others catch up and after nine ticks the trail has shrunk to a spot.
void SlicePointer::advanceFrame() {
    eng::Clip::advanceFrame();
    if (pressed_) points_[POINTS - 1] = pointer_;
    eng::Graphics& under = outline_->graphics();
    eng::Graphics& over = line_->graphics();
    under.clear();
    over.clear();
    eng::Vec2 from = points_[0];
    for (std::size_t i = 2; i <= POINTS; ++i) {
        // c still holds its value from before the shift, as the previous pass overwrote only the
        // point before it. Each curve ends at a midpoint with c as its control, so neighbours join
        // without a corner. Widths run from 1 to 9 for the line and 6 to 14 for the outline.
        const eng::Vec2 c = points_[i - 2];  // point i - 1
        const eng::Vec2 p = points_[i - 1];  // point i
        const eng::Vec2 mid{(c.x + p.x) / 2, (c.y + p.y) / 2};
        const double w = static_cast<double>(i - 1);
        for (auto [g, width, colour] : {std::tuple{&under, w + 5, 0x00FF00u}, std::tuple{&over, w, 0xFFFFFFu}}) {
            g->lineStyle(width, eng::Color::rgb(colour));
            g->moveTo(from.x, from.y);
            g->curveTo(c.x, c.y, mid.x, mid.y);
        }
        from = mid;
        points_[i - 2] = p;
    }
}

// --- the game --------------------------------------------------------------------------------

void FruitNinja::initMiniGames() {
    MiniGamesMain::initMiniGames();
    Data::reset();
    if (auto* exit = find("exitButton")) {
        exit->setTouchChildren(false);
        exit->on(
            eng::EventType::Tap, [this](eng::Event&) { exitGame(); }, watch());
    }
    hud_ = findAs<UIZepotGames>("hudMc");
    actionLayer_ = find("actionLayer");
    // With W = 800 and H = 1280, side throws start 640 to 1280 down; those from the left end at x
    // 600 to 1200, those from the right at 200 to -400. The last range runs downward, so
    // Util::randInt has to take its bounds in either order.
    spawnTop_ = static_cast<int>(H / 2);
    spawnBottom_ = static_cast<int>(H);
    leftEndMin_ = static_cast<int>(3 * W / 4);
    leftEndMax_ = static_cast<int>(1.5 * W);
    rightEndMin_ = static_cast<int>(W / 4);
    rightEndMax_ = static_cast<int>(-W / 2);
    mouseDown_ = false;
    setLife(100);
    setScore(0);
    setCoins(0);
    highScore_ = storedBest();
    if (hud_) hud_->setHighScore(highScore_);
    // The trail draws over the fruit, under the display.
    if (actionLayer_)
        addChildAt(std::make_unique<SlicePointer>(), static_cast<std::size_t>(childIndex(actionLayer_) + 1));

    afterTransition([this] {
        if (eng::Stage* s = stage()) {
            s->on(
                eng::EventType::Press,
                [this](eng::Event& e) {
                    if (ended()) return;
                    mouseDown_ = true;
                    lastPointer_ = e.stagePos;
                },
                watch());
            s->on(
                eng::EventType::Release, [this](eng::Event&) { mouseDown_ = false; }, watch());
            s->on(
                eng::EventType::Move,
                [this](eng::Event& e) {
                    if (mouseDown_ && !stilled() && !ended()) sweep(lastPointer_, e.stagePos);
                    // Updated also without a press and during the pause, so the next sweep starts
                    // at the last spot seen and doesn't cut across the gap.
                    lastPointer_ = e.stagePos;
                },
                watch());
        }
        if (auto* pause = find("pauseButton")) {
            pause->setTouchChildren(false);
            pause->on(
                eng::EventType::Tap,
                [this, pause](eng::Event&) {
                    Sounds::playCustomSound(snd::Tap);
                    squash(*pause);
                    togglePause();
                },
                watch());
        }
        spawnWholeFruits();
    });
}

void FruitNinja::spawnWholeFruits() {
    nextThrow_.reset();
    if (ended() || !actionLayer_) return;
    const int direction = Util::randRange(0, 100) < 50 ? 1 : -1;
    throwGroup(Util::randInt(1, TYPES), direction);
    // The wait, the flight time and the gaps within a group all scale with pace(), so a change of
    // pace leaves the rhythm of the throws intact.
    const double wait =
        Util::randRange(Data::minDelay().value_or(1.5), Data::maxDelay().value_or(3)) * GrownUpsOptions::pace();
    nextThrow_ = tweens().delayedCall(
        eng::Seconds{wait}, [this] { spawnWholeFruits(); }, watch());
    if (Util::randRange(0, 100) < Data::waveChance().value_or(20)) throwGroup(Util::randInt(1, TYPES), 0);
    raiseDifficulty(true);
}

// Each of the three draws its own bomb and coin, so a group of one type may mix fruit and bombs.
void FruitNinja::throwGroup(int type, int direction) {
    if (!actionLayer_) return;
    std::array<WholeFruit*, 3> group{};
    for (auto& f : group) {
        f = actionLayer_->add(std::make_unique<WholeFruit>(type));
        f->direction = direction;
    }
    const double w0 = group[0]->width(), h0 = group[0]->height();
    const double endY = H + h0;
    double firstStartY = 0, firstEndX = 0;
    eng::Vec2 sharedVia{};
    for (std::size_t k = 0; k < group.size(); ++k) {
        WholeFruit& f = *group[k];
        eng::Vec2 start, end, via;
        if (direction == 0) {
            // The ends mirror the starts: with W = 800, 267 flies to 533, 400 comes back to 400
            // and 533 flies to 267, all through one shared point.
            const double xs[] = {W / 3, W / 2, 2 * W / 3};
            start = {xs[k], H + h0 + 100};
            end = {xs[2 - k], start.y};
            if (k == 0) sharedVia = {W / 2, static_cast<double>(static_cast<int>(Util::randRange(H / 5, H / 3)))};
            via = sharedVia;
        } else {
            start = {direction == 1 ? -w0 - 100 : W + w0 + 100,
                     static_cast<double>(Util::randInt(spawnTop_, spawnBottom_))};
            end = {static_cast<double>(direction == 1 ? Util::randInt(leftEndMin_, leftEndMax_)
                                                      : Util::randInt(rightEndMin_, rightEndMax_)),
                   endY};
            // The first fruit's start height and end set the via point for all three. From the
            // left, with a start y of 900 and an end x of 1000, they all pass (500, 300), wherever
            // the other two start and end.
            if (k == 0) {
                firstStartY = start.y;
                firstEndX = end.x;
            }
            via = {direction == 1 ? static_cast<double>(static_cast<int>(firstEndX / 2)) : W / 2,
                   static_cast<double>(static_cast<int>(firstStartY / 3))};
        }
        f.setPosition(start.x, start.y);
        WholeFruit* fp = &f;
        fly(f, end, via, 3 * GrownUpsOptions::pace(), fruitSpace * static_cast<double>(k) * GrownUpsOptions::pace(),
            [this, fp] { escape(*fp); });
        spin(f, Util::randRange(1, 3));
    }
}

void FruitNinja::sweep(eng::Vec2 from, eng::Vec2 to) {
    if (!actionLayer_) return;
    const double len = std::hypot(to.x - from.x, to.y - from.y);
    // Samples lie at most 16 apart, so a quick swipe doesn't skip a fruit: a length of 40 gives 3
    // steps and 4 tested points. The minimum of 1 keeps the division by steps valid when the
    // pointer hasn't moved.
    const int steps = std::max(1, static_cast<int>(std::ceil(len / 16)));
    for (eng::DisplayObject* c : actionLayer_->children()) {
        auto* f = dynamic_cast<WholeFruit*>(c);
        // Halves fail the cast, and a burst bomb can stay in the layer with sliced set, so neither
        // is cut again.
        if (!f || f->sliced) continue;
        for (int s = 0; s <= steps; ++s) {
            const double t = static_cast<double>(s) / steps;
            if (f->hitTestPoint({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t})) {
                slice(*f);
                break;
            }
        }
        // A bomb can end the game in mid-swipe; fruit further along must not score after that.
        if (ended()) return;
    }
}

void FruitNinja::slice(WholeFruit& f) {
    f.sliced = true;
    // Stops the flight before it completes, or escape would still charge life for a fruit that was
    // hit.
    tweens().killTweensOf(f);
    if (f.isBomb) {
        f.gotoAndStop(2);  // the burst stays where it stopped
        // If spendTry() succeeds, play goes on and the bomb is removed after half a second;
        // otherwise emptying the life bar runs the usual loss.
        if (spendTry())
            tweens().delayedCall(
                eng::Seconds{0.5}, [&f] { eng::Runtime::get().destroyLater(f.removeFromParent()); }, f);
        else setLife(0);
        return;
    }
    const int type = f.type, direction = f.direction;
    const bool coin = f.hasCoin;
    const double x = f.x(), y = f.y();
    eng::Runtime::get().destroyLater(f.removeFromParent());
    // Types run from 1 to TYPES and index the tables directly, so each table needs an entry at
    // index 8.
    setScore(score_ + Data::ScoreValue[static_cast<std::size_t>(type)]);
    if (coin) setCoins(coins_ + Data::CoinsValue[static_cast<std::size_t>(type)]);
    spawnHalfFruits(type, direction, x, y);
}

// The halves fly on the way the fruit was going, or apart after a wave from below. For direction
// 1, x = 300 and a width of 100, half 1 starts at 450 and ends between 650 and 850; an end of 750
// gives a middle of 600 and a via x of 600 to 675.
void FruitNinja::spawnHalfFruits(int type, int direction, double x, double y) {
    if (!actionLayer_) return;
    std::array<HalfFruit*, 2> halves{};
    for (int side = 1; side <= 2; ++side)
        halves[static_cast<std::size_t>(side - 1)] = actionLayer_->add(std::make_unique<HalfFruit>(type, side));
    const double w = halves[0]->width();
    // Start x of each half, then how far its end and its via point may lie from there.
    double start[2];
    int endFrom[2], endTo[2], viaSpread[2];
    if (direction == -1) {
        start[0] = x - 1.5 * w;
        start[1] = x;
        endFrom[0] = endFrom[1] = -200;
        endTo[0] = endTo[1] = -400;
        viaSpread[0] = viaSpread[1] = -75;
    } else if (direction == 0) {
        start[0] = x + w;
        start[1] = x - w;
        endFrom[0] = 50, endTo[0] = 200, viaSpread[0] = 50;
        endFrom[1] = -50, endTo[1] = -200, viaSpread[1] = -50;
    } else {
        start[0] = x + 1.5 * w;
        start[1] = x;
        endFrom[0] = endFrom[1] = 200;
        endTo[0] = endTo[1] = 400;
        viaSpread[0] = viaSpread[1] = 75;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        HalfFruit& h = *halves[i];
        const double endX = Util::randInt(start[i] + endFrom[i], start[i] + endTo[i]);
        const double endY = H + h.height();
        const int mid = static_cast<int>((start[i] + endX) / 2);
        const eng::Vec2 via{static_cast<double>(Util::randInt(mid, mid + viaSpread[i])),
                            static_cast<double>(static_cast<int>((y + endY) / 2))};
        h.setPosition(start[i], y);
        HalfFruit* hp = &h;
        fly(h, {endX, endY}, via, 1, 0, [hp] { eng::Runtime::get().destroyLater(hp->removeFromParent()); });
        spin(h, Util::randRange(2, 10));
    }
}

// Bombs, and fruit that lands after the end, leave without costing life. The kill is for the spin,
// which repeats without end and outlasts the flight.
void FruitNinja::escape(WholeFruit& f) {
    tweens().killTweensOf(f);
    const bool costs = !f.isBomb && !ended();
    const int type = f.type;
    eng::Runtime::get().destroyLater(f.removeFromParent());
    if (costs) setLife(life_ - Data::LifePenalty[static_cast<std::size_t>(type)]);
}

void FruitNinja::togglePause() {
    if (ended()) return;
    const bool pausing = !paused();
    if (actionLayer_) actionLayer_->setTouchChildren(!pausing);
    // The game's own pause holds this screen only: a panel opened over it still fades in.
    setStill(Still::Paused, pausing);
}

void FruitNinja::finish() {
    if (nextThrow_) tweens().kill(*nextThrow_);
    nextThrow_.reset();
    if (paused()) {
        // Ended while paused: what was in the air stays where it froze.
        for (eng::DisplayObject* c : actionLayer_ ? actionLayer_->children() : std::vector<eng::DisplayObject*>{})
            tweens().killTweensOf(*c);
        // Lifted only after the kills, since the frozen flights would otherwise run on.
        setStill(Still::Paused, false);
    }
    mouseDown_ = false;
    // highScore_ has followed the score upward, so it already includes this round.
    payOut(score_, static_cast<int>(coins_), highScore_);
}

}  // namespace game
