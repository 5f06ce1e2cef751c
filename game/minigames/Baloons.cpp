/*
 * Runs a balloon-popping game in which each spawn schedules the next, so a single pending call
 * keeps the stream going. A balloon leaves in one of two ways: tapBaloon strips its layers and
 * pays for the last one, or its rise ends and escape takes life for it. Both ways close it to
 * touch and kill its tweens, so one balloon cannot be both popped and escaped. finish stops the
 * chain and pays out.
 */
#include "game/minigames/Baloons.hpp"

#include <algorithm>
#include <string>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/Stage.hpp"
#include "game/audio/Sounds.hpp"
#include "game/minigames/UIZepotGames.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

namespace {

std::string pictureOf(int type, bool isBomb) { return isBomb ? "BaloonBlack" : "Baloon_" + std::to_string(type); }

// A layer counts only while visible, which is how pop() uses one up without removing the child.
bool isLayer(const eng::DisplayObject* c) { return c->visible() && GeneralProperties::hasTag(c->name(), "layer"); }

}  // namespace

// --- one balloon -----------------------------------------------------------------------------

Baloon::Baloon(int t, bool bomb)
    : GeneralProperties(pictureOf(t, bomb), "baloon"),
      type(t),
      isBomb(bomb),
      hasCoin(!bomb && t == 4) {
    setName(bomb ? "bomb" : "baloon_" + std::to_string(t));
    // A colour variant: any frame of the picture; a bomb rests on its first.
    gotoAndStop(bomb ? 1 : Util::randInt(1, totalFrames()));
    setTouchChildren(false);
}

// Counted from the art each time, so there is no separate number to keep in step with pop().
int Baloon::lifes() const {
    const auto kids = children();
    return static_cast<int>(std::count_if(kids.begin(), kids.end(), isLayer));
}

void Baloon::pop() {
    const auto kids = children();
    // Goes from the last child back, as later children are drawn on top: the outermost visible
    // layer goes first.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (isLayer(*it)) {
            (*it)->setVisible(false);
            return;
        }
}

ExplosionBaloon::ExplosionBaloon() : GeneralProperties("ExplosionBaloon", "explosion") {
    setTouchEnabled(false);
    setTouchChildren(false);
}

void ExplosionBaloon::init() {
    GeneralProperties::init();
    gotoAndPlay(1);
    // The burst takes itself away at its last frame, so whoever adds it need not keep track of it.
    addFrameAction(totalFrames(), [this] {
        stop();
        eng::Runtime::get().destroyLater(removeFromParent());
    });
}

// --- the game --------------------------------------------------------------------------------

int Baloons::getRandomType() {
    // One roll is cut into bands: 49 gives type 1, 50 gives type 2, 89 gives type 3, and from 90
    // up it is type 4.
    const int c = Util::randInt(0, 100);
    if (c < 50) return 1;
    if (c < 75) return 2;
    if (c < 90) return 3;
    return 4;
}

void Baloons::initMiniGames() {
    MiniGamesMain::initMiniGames();
    Data::reset();
    if (auto* exit = find("exitButton")) {
        exit->setTouchChildren(false);
        exit->on(
            eng::EventType::Tap, [this](eng::Event&) { exitGame(); }, watch());
    }
    hud_ = findAs<UIZepotGames>("hudMc");
    actionLayer_ = find("actionLayer");
    spawnMin_ = 100;
    spawnMax_ = eng::STAGE_WIDTH - 100;
    setLife(100);
    setScore(0);
    setCoins(0);
    highScore_ = storedBest();
    if (hud_) hud_->setHighScore(highScore_);
    // The first balloon waits for the screen transition; from then on spawnBaloon schedules
    // itself.
    afterTransition([this] { spawnBaloon(); });
}

void Baloons::spawnBaloon() {
    // The stored call has just fired, so its handle is dropped before the early return; finish()
    // then has nothing stale to kill.
    nextSpawn_.reset();
    if (ended() || !actionLayer_) return;
    auto& rt = eng::Runtime::get();
    const int type = getRandomType();
    const bool bomb = Util::randRange(0, 100) < Data::bombChance().value_or(10);
    Baloon* b = actionLayer_->add(std::make_unique<Baloon>(type, bomb));
    const double h = b->height();
    // Starts a full height below the stage and rises to a full height above it, so it appears and
    // vanishes out of sight.
    b->setPosition(Util::randInt(spawnMin_, spawnMax_), eng::STAGE_HEIGHT + h);

    eng::TweenVars rise;
    rise.to = {{"y", -h}};
    rise.ease = {eng::EaseKind::Linear};
    rise.onComplete = {*this, [this, b] { escape(*b); }};
    rt.tweens().to(*b, eng::Seconds{3 * GrownUpsOptions::pace()}, rise);

    eng::TweenVars sway;
    sway.to = {{"x", b->x() + Util::randInt(0, 200)}};
    sway.ease = {eng::EaseKind::SineInOut};
    // Swings back and forth without end and so never completes by itself; popping or escaping has
    // to kill it. It moves only x, leaving y to the rise.
    sway.repeat = -1;
    sway.yoyo = true;
    rt.tweens().to(*b, eng::Seconds{0.5}, sway);

    b->on(
        eng::EventType::Press, [this, b](eng::Event& e) { tapBaloon(*b, e.stagePos); }, watch());

    const double wait =
        Util::randRange(Data::minDelay().value_or(1.5), Data::maxDelay().value_or(3)) * GrownUpsOptions::pace();
    // The handle is kept so that finish() can cancel the next spawn.
    nextSpawn_ = rt.tweens().delayedCall(
        eng::Seconds{wait}, [this] { spawnBaloon(); }, watch());
    raiseDifficulty(false);
}

void Baloons::tapBaloon(Baloon& b, eng::Vec2 stagePoint) {
    if (ended() || !b.touchEnabled()) return;
    b.pop();
    auto burst = std::make_unique<ExplosionBaloon>();
    const eng::Vec2 p = globalToLocal(stagePoint);
    burst->setPosition(p.x, p.y);
    addChild(std::move(burst));  // on top of everything on the screen
    // With layers left the balloon flies on: one showing two layers needs two taps, and only the
    // second goes past this line.
    if (b.lifes() > 0) return;

    b.setTouchEnabled(false);
    // Stops the rise as well as the sway, so escape() cannot later be called for a balloon already
    // popped.
    eng::Runtime::get().tweens().killTweensOf(b);
    if (b.isBomb) {
        Sounds::playCustomSound("BaloonBad");
        b.gotoAndStop(2);  // the burst stays where it stopped
        if (spendTry())
            eng::Runtime::get().tweens().delayedCall(
                eng::Seconds{0.5}, [&b] { eng::Runtime::get().destroyLater(b.removeFromParent()); }, b);
        else setLife(0);
        return;
    }
    Sounds::playCustomSound("BaloonGood");
    // Type and coin are read before the balloon is given up for destruction, because the scoring
    // comes after it.
    const int type = b.type;
    const bool coin = b.hasCoin;
    eng::Runtime::get().destroyLater(b.removeFromParent());
    setScore(score_ + Data::ScoreValue[static_cast<std::size_t>(type)]);
    if (coin) setCoins(coins_ + Data::CoinsValue[static_cast<std::size_t>(type)]);
}

void Baloons::escape(Baloon& b) {
    b.setTouchEnabled(false);
    eng::Runtime::get().tweens().killTweensOf(b);
    // Bombs may fly off at no cost, and nothing is taken once the game has ended.
    const bool costs = !b.isBomb && !ended();
    const int type = b.type;
    eng::Runtime::get().destroyLater(b.removeFromParent());
    if (costs) setLife(life_ - Data::LifePenalty[static_cast<std::size_t>(type)]);
}

void Baloons::finish() {
    // A spawn still waiting is cancelled before the payout, so the chain ends here.
    if (nextSpawn_) eng::Runtime::get().tweens().kill(*nextSpawn_);
    nextSpawn_.reset();
    payOut(score_, static_cast<int>(coins_), highScore_);
}

}  // namespace game
