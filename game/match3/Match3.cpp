/*
 * Plays one match-3 level on screen: Match3Model decides what happens, and this screen turns
 * touches into calls on it and its reports into tweens. A swap, a double tap or a booster leads to
 * showBreak, then runFill, which repeats the break while the refill makes new matches and
 * otherwise ends in atRest. There the level is won, lost or handed back to the player through
 * addGemListeners. input_ and armed_ decide which touches count, and delayed steps go through
 * later, so cancelTimed can drop them together.
 */
#include "game/match3/Match3.hpp"

#include <cmath>
#include <string>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Ease.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "engine/scene/Library.hpp"
#include "game/audio/Sounds.hpp"
#include "game/match3/Boosters.hpp"
#include "game/match3/Match3Panels.hpp"
#include "game/minigames/MiniGamePanels.hpp"
#include "game/state/Current.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

using M = Match3Model;
// The cell frame for a cell without a gem; showCell translates the model's EMPTY code to it, while
// the other codes are used as frame numbers directly.
constexpr int EMPTY_FRAME = 8;

// Row 3, column 5 gives "r_3_c_5" with the prefix "r_" and the middle "_c_", and "tween_3_5" with
// the prefix "tween_" and the default middle.
std::string cellName(const char* prefix, M3Cell c, const char* mid = "_") {
    return std::string(prefix) + std::to_string(c.r) + mid + std::to_string(c.c);
}

eng::Tweens& tweens() { return eng::Runtime::get().tweens(); }

eng::Ease elasticOut() { return eng::Ease::elastic(eng::EaseKind::ElasticOut, 1, 1); }

void tween(eng::DisplayObject& o, double seconds, std::vector<std::pair<std::string, double>> to, double delay = 0,
           eng::Ease ease = {}, eng::Callback done = {}) {
    eng::TweenVars v;
    v.to = std::move(to);
    v.delay = eng::Seconds{delay};
    v.ease = ease;
    v.onComplete = std::move(done);
    tweens().to(o, eng::Seconds{seconds}, std::move(v));
}

}  // namespace

int& Match3::itemsRemaining() { return StateOf<Match3State>::get().itemsRemaining; }

Match3::Match3() : MiniGamesMain(MATCH3_GAME) {}

Match3::~Match3() = default;

/// The names made from cell and booster numbers, kept for the life of the program (the list
/// holds views of them).
const std::vector<std::string>& numberedNames() {
    // Built once, on first use: 64 cells with 3 names, 4 boosters with 2 and 3 animations make 203
    // names. Changing the vector later could move the strings and break the views taken of them.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int r = 1; r <= 8; ++r)
            for (int c = 1; c <= 8; ++c) {
                n.push_back(cellName("r_", {r, c}, "_c_"));
                n.push_back(cellName("animation_", {r, c}));
                n.push_back(cellName("tween_", {r, c}));
            }
        for (int i = 0; i < 4; ++i) {
            n.push_back("booster_button_" + std::to_string(i));
            n.push_back("boosterUI_" + std::to_string(i));
        }
        for (int i = 0; i < 3; ++i) n.push_back("booster_animation_" + std::to_string(i));
        return n;
    }();
    return names;
}

NeededNames Match3::neededNames() const {
    NeededNames n = addNames(
        MiniGamesMain::neededNames(),
        {needs("score_UI"), needs("current_levelUI"), needs("moves_limit_UI"), needs("candy"), needs("candy_UI"),
         needs("effects_container"), needs("star_container"), needs("end_panel"), needs("game_over"),
         needs("goto_LevelSelect"), needs("baby_container"), mayLack("target_score_UI", "no target score shown"),
         mayLack("collectible", "no collectible icon"), mayLack("collectible_UI", "no collectible count"),
         mayLack("moves_left_animation", "no warning pulse"), mayLack("bonus_time", "the end bonuses start at once"),
         mayLack("tutorial", "no level tutorials"), mayLack("target_panel", "the goals are not presented")});
    for (const std::string& name : numberedNames()) n.push_back(needs(name));
    return n;
}

eng::Clip* Match3::cellClip(M3Cell c) const { return findAs<eng::Clip>(cellName("r_", c, "_c_")); }

// The gem's picture is the cell's second child, found by its place. A cell with fewer children
// gives null, which callers have to check.
eng::DisplayObject* Match3::picture(M3Cell c) const {
    eng::Clip* cell = cellClip(c);
    return cell && cell->numChildren() > 1 ? cell->childAt(1) : nullptr;
}

// The position is in the coordinates of the cell's parent and is used unconverted for the flying
// copies, the rays and the stars, so their holders must share that origin. A missing cell gives
// (0, 0).
eng::Vec2 Match3::centre(M3Cell c) const {
    eng::Clip* cell = cellClip(c);
    return cell ? eng::Vec2{cell->x(), cell->y()} : eng::Vec2{};
}

// --- set-up ---

void Match3::initScreen() {
    MiniGamesMain::initScreen();  // the frame keeps this label for "Load"
    initMatch3();
}

void Match3::initMatch3() {
    if (!Data::match3FirstTime()) {
        Data::match3FirstTime() = true;
        Data::saveData();
    }
    // startProgress_ keeps the progress as it was before the model worked on it.
    progress_ = startProgress_ = Match3Progress::fromData();
    // Each random number handed to the model is also appended to the list behind draws_, in the
    // order drawn, just as actions_ keeps the player's actions in order.
    model_ = std::make_unique<Match3Model>(progress_, [draws = draws_] {
        const double r = eng::Runtime::get().random().uniform();
        draws->push_back(r);
        return r;
    });
    progress_.toData();  // the endless-mode counter and the gifts
    itemsRemaining() = model_->targetLeft();
    if (auto* b = findAs<eng::Clip>("bonus_time")) {
        b->gotoAndStop(1);
        b->setVisible(false);
    }
    if (auto* w = findAs<eng::Clip>("moves_left_animation")) {
        w->stop();
        w->setVisible(false);
    }
    const bool collect = model_->collectiblesWanted() > 0;
    if (auto* icon = findAs<eng::Clip>("collectible")) {
        icon->setVisible(collect);
        // Without collectibles the kind can be 0, which is no frame, so the hidden icon rests on
        // frame 1.
        icon->gotoAndStop(std::max(1, model_->collectibleKind()));
    }
    if (auto* t = find("collectible_UI")) t->setVisible(collect);
    if (auto* icon = findAs<eng::Clip>("candy")) icon->gotoAndStop(model_->targetColour());
    updateTexts();
    showBoard();
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) {
            const M3Cell cell{r, c};
            if (auto* a = findAs<eng::Clip>(cellName("animation_", cell))) {
                a->gotoAndStop(1);
                a->setVisible(false);
            }
            if (auto* f = findAs<eng::Clip>(cellName("tween_", cell))) {
                f->gotoAndStop(1);
                f->setVisible(false);
                // The flying copy is parked on its own cell, where fly picks it up and puts it
                // back.
                f->setPosition(centre(cell).x, centre(cell).y);
            }
            if (eng::Clip* clip = cellClip(cell)) {
                clip->setTouchChildren(false);
                clip->on(
                    eng::EventType::Press, [this, cell](eng::Event& e) { onGemDown(cell, e.stagePos); }, *this);
                clip->on(
                    eng::EventType::DoubleTap, [this, cell](eng::Event&) { onGemDoubleClick(cell); }, *this);
                // A plain tap matters only while a booster is chosen; onGemDown ignores presses
                // then, so the two do not compete for the same touch.
                clip->on(
                    eng::EventType::Tap,
                    [this, cell](eng::Event&) {
                        if (armed_) onBoosterClick(cell);
                    },
                    *this);
            }
        }
    // The drag and the release are watched at the stage, wherever the finger goes.
    eng::Stage& stage = eng::Runtime::get().stage();
    stage.on(
        eng::EventType::Move,
        [this](eng::Event& e) {
            if (input_ == Input::Pressed) handleGemMove(e.stagePos);
        },
        *this);
    stage.on(
        eng::EventType::Release,
        [this](eng::Event&) {
            if (input_ == Input::Pressed) onGemUp();
        },
        *this);
    if (auto* tut = findAs<Match3Tutorial>("tutorial")) tut->setUp(Data::actualMatchLevel());
    // The goals, once the screen has come in; the board answers 1.7 s after set-up.
    later(0.6, [this] {
        if (auto* panel = findAs<Match3TargetPanel>("target_panel"))
            panel->startPanel(model_->collectiblesWanted() > 0 ? 2 : 1, model_->targetColour(), model_->targetCount(),
                              model_->collectibleKind(), model_->collectiblesWanted());
    });
    // A level that is lost from the start goes straight to its end, without the board being opened
    // for input.
    later(INPUT_AFTER_START, [this] {
        if (model_->lostAtStart()) endGame(false);
        else addGemListeners();
    });
    for (int i = 0; i < 3; ++i)
        if (auto* a = findAs<eng::Clip>("booster_animation_" + std::to_string(i))) {
            a->gotoAndStop(1);
            a->setVisible(false);
        }
    initBoosterButtons();
}

// Writes the counters from the model, so it has to follow each change of the model that should be
// seen. The collectible counter shows what is still missing: 3 wanted and 1 collected give "2".
void Match3::updateTexts() {
    auto set = [this](const char* name, const std::string& t) {
        if (auto* f = findAs<eng::TextField>(name)) f->setText(t);
    };
    set("score_UI", std::to_string(model_->score()));
    set("current_levelUI", std::to_string(model_->displayedLevel()));
    set("target_score_UI", std::to_string(model_->targetScore()));
    set("moves_limit_UI", std::to_string(model_->movesLeft()));
    set("candy_UI", std::to_string(model_->targetLeft()));
    set("collectible_UI", std::to_string(model_->collectiblesWanted() - model_->collectiblesCollected()));
    itemsRemaining() = model_->targetLeft();
}

// Brings one cell to the model's present state at rest, cancelling whatever its picture was doing.
// Anything that starts a picture away from its place must therefore run after this.
void Match3::showCell(M3Cell c) {
    eng::Clip* clip = cellClip(c);
    if (!clip) return;
    const int code = model_->at(c);
    // The frame is set before the picture is looked up, so the changes below go to the child that
    // belongs to the new frame.
    clip->gotoAndStop(code == M::EMPTY ? EMPTY_FRAME : code);
    if (auto* pic = dynamic_cast<eng::Clip*>(picture(c))) {
        tweens().killTweensOf(*pic);
        pic->setPosition(0, 0);
        pic->setScale(1);
        pic->setVisible(true);
        // For a collectible the picture's frame is its kind; for the others frame 1 is the resting
        // look and frame 2 the pressed one.
        pic->gotoAndStop(code == M::BONUS_FRAME ? std::max(1, model_->collectibleKind()) : 1);
    }
}

void Match3::showBoard() {
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c) showCell({r, c});
}

// The call is tied to timed_ rather than to the screen itself, which lets cancelTimed drop it
// while the screen lives on.
void Match3::later(double seconds, std::function<void()> fn) {
    tweens().delayedCall(eng::Seconds{seconds}, std::move(fn), timed_->watch(this));
}

// Replacing the Lifetime ends the watches given out by later, so the calls still waiting do not
// run. Tweens and delayed calls tied to the screen itself carry on.
void Match3::cancelTimed() { timed_ = std::make_unique<eng::Lifetime>(); }

// --- input ---

void Match3::addGemListeners() {
    if (gameOver_) return;
    // Input comes back through this method alone, so the check for a board without moves is made
    // each time before the player gets control. If handleNoMoves returns false, the level is lost.
    if (!model_->handleNoMoves()) {
        input_ = Input::Disabled;
        endGame(false);
        return;
    }
    input_ = Input::Enabled;
    scheduleHint();
}

// Stops hints and other picture tweens half way and puts the pictures back at rest, so that a new
// press or an armed booster starts from a still board.
void Match3::snapBackGems() {
    for (int r = 1; r <= 8; ++r)
        for (int c = 1; c <= 8; ++c)
            if (auto* pic = dynamic_cast<eng::Clip*>(picture({r, c}))) {
                tweens().killTweensOf(*pic);
                pic->setPosition(0, 0);
                pic->setScale(1);
                // A collectible's frame is its kind, so resetting it to 1 could change what it
                // shows.
                if (model_->isPlain(model_->at(r, c))) pic->gotoAndStop(1);
            }
}

void Match3::onGemDown(M3Cell c, eng::Vec2 at) {
    if (input_ != Input::Enabled || armed_) return;
    // The board is put to rest before the pressed look is set below, as snapBackGems would reset
    // that look. cancelTimed also drops the waiting hint, which onGemUp or the end of the move
    // schedules again.
    snapBackGems();
    cancelTimed();
    pressed_ = c;
    if (model_->at(c) != M::BONUS_FRAME)
        if (auto* pic = dynamic_cast<eng::Clip*>(picture(c))) pic->gotoAndStop(2);
    input_ = Input::Pressed;
    pressAt_ = at;
}

void Match3::handleGemMove(eng::Vec2 at) {
    const double dx = at.x - pressAt_.x, dy = at.y - pressAt_.y;
    // The limit must be exceeded, not just reached. Sideways is tested first, so a jump past the
    // limit in both directions counts as horizontal. The arguments are row step, then column step:
    // right is (0, 1), down is (1, 0).
    if (dx > SWAP_PIXELS) swapGems(0, 1);
    else if (-dx > SWAP_PIXELS) swapGems(0, -1);
    else if (dy > SWAP_PIXELS) swapGems(1, 0);
    else if (-dy > SWAP_PIXELS) swapGems(-1, 0);
}

// Runs for a release without a swap, since swapGems has already left the Pressed state when a drag
// went far enough. Going through addGemListeners starts the wait for the hint afresh.
void Match3::onGemUp() {
    if (pressed_ && model_->at(*pressed_) != M::BONUS_FRAME)
        if (auto* pic = dynamic_cast<eng::Clip*>(picture(*pressed_))) pic->gotoAndStop(1);
    input_ = Input::Disabled;
    addGemListeners();
}

void Match3::swapGems(int dr, int dc) {
    if (!pressed_) return;
    const M3Cell cur = *pressed_;
    // Leaving Pressed at once keeps further movement of the same finger from starting a second
    // swap while the gems glide.
    input_ = Input::Disabled;
    if (model_->at(cur) != M::BONUS_FRAME)
        if (auto* pic = dynamic_cast<eng::Clip*>(picture(cur))) pic->gotoAndStop(1);
    Sounds::playCustomSound(snd::Swap);
    const std::optional<M3Cell> partner = M::neighbour(cur, dr, dc);
    eng::DisplayObject* pic = picture(cur);
    if (!partner || !model_->checkIfSwapAvailable(cur, *partner)) {
        // The wobble: out by 50 and back, no move spent.
        if (!pic) return addGemListeners();
        // The direction comes from the step: a drag to the left has dc = -1 and dr = 0, so the
        // picture moves to x = -50 and y = 0. Input returns only when the way back has ended.
        tween(*pic, DENIED_TWEEN_DURATION, {{"x", dc * DENIED_SWAP_PIXELS}, {"y", dr * DENIED_SWAP_PIXELS}}, 0, {},
              {*this, [this, pic = eng::Ref<eng::DisplayObject>(pic)] {
                   Sounds::playCustomSound(snd::SwapBack);
                   if (!pic) return addGemListeners();
                   tween(*pic, DENIED_TWEEN_DURATION, {{"x", 0.0}, {"y", 0.0}}, 0, {},
                         {*this, [this] { addGemListeners(); }});
               }});
        return;
    }
    eng::Clip* a = cellClip(cur);
    eng::Clip* b = cellClip(*partner);
    eng::DisplayObject* other = picture(*partner);
    // With input already disabled, each early exit has to go through addGemListeners, or the board
    // would stay dead.
    if (!a || !b || !pic || !other) return addGemListeners();
    // The dragged gem passes above (and the two go back to their places in the drawing if undone).
    const bool raised = a->parent() == b->parent() && a->parent()->childIndex(a) < a->parent()->childIndex(b);
    if (raised) a->parent()->swapChildren(a, b);
    // The cells stay where they are; only their pictures, which rest at (0, 0) inside them, move.
    // With cells at x = 100 and x = 180, d.x is 80, so the dragged picture goes to 80 and its
    // partner to -80.
    const eng::Vec2 d{b->x() - a->x(), b->y() - a->y()};
    // Moves a picture for the full duration while its scale goes to the pulse in the first half
    // and back to 1 in the second.
    auto glide = [this](eng::DisplayObject& p, eng::Vec2 to, double pulse, eng::Callback done) {
        tween(p, TWEEN_DURATION, {{"x", to.x}, {"y", to.y}}, 0, {}, std::move(done));
        tween(p, TWEEN_DURATION / 2, {{"scaleX", pulse}, {"scaleY", pulse}}, 0, {},
              {*this, [p = eng::Ref<eng::DisplayObject>(&p)] {
                   if (p) tween(*p, TWEEN_DURATION / 2, {{"scaleX", 1.0}, {"scaleY", 1.0}});
               }});
    };
    // The partner's glide has no completion of its own; the dragged gem's alone carries on, so the
    // model is asked to swap once.
    glide(*other, {-d.x, -d.y}, SCALE_DOWN, {});
    glide(*pic, d, SCALE_UP,
          {*this, [this, cur, partner, d, raised, ra = eng::Ref<eng::Clip>(a), rb = eng::Ref<eng::Clip>(b)] {
               // Recorded before the result is known, so swaps that are undone are in the list
               // too.
               actions_.push_back({Action::Swap, cur, partner});
               const SwapResult result = model_->swap(cur, partner);
               if (result == SwapResult::Stands) {
                   // The model has exchanged the codes by now, so putting both pictures back at
                   // (0, 0) with their new frames looks the same as the end of the glide.
                   showCell(cur);
                   showCell(*partner);
                   afterMoveSpent();
                   return;
               }
               // Undone: back the way they came, the pulses reversed.
               Sounds::playCustomSound(snd::SwapBack);
               eng::DisplayObject* p1 = picture(cur);
               eng::DisplayObject* p2 = picture(*partner);
               if (!p1 || !p2) return addGemListeners();
               auto back = [this](eng::DisplayObject& p, double pulse, eng::Callback done) {
                   tween(p, TWEEN_DURATION, {{"x", 0.0}, {"y", 0.0}}, 0, {}, std::move(done));
                   tween(p, TWEEN_DURATION / 2, {{"scaleX", pulse}, {"scaleY", pulse}}, 0, {},
                         {*this, [p = eng::Ref<eng::DisplayObject>(&p)] {
                              if (p) tween(*p, TWEEN_DURATION / 2, {{"scaleX", 1.0}, {"scaleY", 1.0}});
                          }});
               };
               back(*p2, SCALE_UP, {});
               back(*p1, SCALE_DOWN, {*this, [this, raised, ra, rb] {
                                          // The cells are looked at again because time has passed
                                          // since the order was changed; they may be gone or have
                                          // different parents.
                                          if (raised && ra && rb && ra->parent() == rb->parent())
                                              ra->parent()->swapChildren(ra.get(), rb.get());
                                          addGemListeners();
                                      }});
               (void)d;
           }});
}

void Match3::onGemDoubleClick(M3Cell c) {
    // Both states are accepted because the second press of a double tap may already have moved
    // input_ from Enabled to Pressed.
    if (gameOver_ || armed_ || (input_ != Input::Enabled && input_ != Input::Pressed)) return;
    cancelTimed();
    snapBackGems();
    // Leaves input_ and pressed_ alone, so a press on an ordinary gem can still become a drag.
    if (!M::isBonus(model_->at(c))) return;
    input_ = Input::Disabled;
    pressed_.reset();
    actions_.push_back({Action::DoubleTap, c, std::nullopt});
    (void)model_->doubleTap(c);
    afterMoveSpent();
}

void Match3::scheduleHint() {
    // No hint before the first move, nor while the tutorial shows.
    auto* tut = findAs<Match3Tutorial>("tutorial");
    if (model_->movesLeft() >= model_->movesAtStart() || (tut && tut->visibleOnStage())) return;
    // Without a possible move there is nothing to show, and no timer is started.
    const auto move = model_->findMove();
    if (!move) return;
    const M3Cell a = move->first, b = move->second;
    later(HINT_WAIT, [this, a, b] {
        eng::DisplayObject* pa = picture(a);
        eng::DisplayObject* pb = picture(b);
        if (!pa || !pb || input_ != Input::Enabled) return;
        // Only plain gems take the pressed look: a collectible's frame is its kind.
        for (M3Cell c : {a, b})
            if (model_->isPlain(model_->at(c)))
                if (auto* clip = dynamic_cast<eng::Clip*>(picture(c))) clip->gotoAndStop(2);
        const eng::Vec2 d{centre(b).x - centre(a).x, centre(b).y - centre(a).y};
        auto legs = [](eng::DisplayObject& p, eng::Vec2 to) {
            eng::TweenVars v;
            v.to = {{"x", to.x}, {"y", to.y}};
            // Three repeats after the first run make four legs, out and back twice, so the
            // pictures end at their places. The wait of 4 * HINT_LEG below matches this and must
            // change with it.
            v.repeat = 3;
            v.yoyo = true;
            tweens().to(p, eng::Seconds{HINT_LEG}, std::move(v));
        };
        legs(*pa, d);
        legs(*pb, {-d.x, -d.y});
        // Schedules the next round, so the hint comes back after another HINT_WAIT until input is
        // no longer enabled or the timers are cancelled.
        later(4 * HINT_LEG, [this] {
            if (input_ != Input::Enabled) return;
            snapBackGems();
            scheduleHint();
        });
    });
}

// --- the chain of a move ---

void Match3::afterMoveSpent() {
    // Swaps that stand and double taps pass through here. A booster goes directly to showBreak, so
    // it does not raise the moves warning.
    if (model_->movesWarning()) {
        Sounds::playCustomSound(snd::MovesLeft);
        if (auto* w = findAs<eng::Clip>("moves_left_animation")) {
            w->setVisible(true);
            w->gotoAndPlay(1);
        }
    }
    if (auto* tut = findAs<Match3Tutorial>("tutorial")) tut->hideStep();
    showBreak();
}

// Sends the cell's hidden copy to a counter, with code as its frame, so the cell itself can be
// emptied and refilled while the gem is still in the air. There is one copy per cell, which is
// hidden and returned to its cell on landing.
void Match3::fly(M3Cell c, int code, eng::Vec2 to, double delay, bool curve) {
    auto* copy = findAs<eng::Clip>(cellName("tween_", c));
    if (!copy) return;
    const eng::Vec2 from = centre(c);
    copy->gotoAndStop(code);
    if (code == M::BONUS_FRAME)
        if (auto* pic = dynamic_cast<eng::Clip*>(copy->numChildren() > 1 ? copy->childAt(1) : nullptr))
            pic->gotoAndStop(std::max(1, model_->collectibleKind()));
    copy->setPosition(from.x, from.y);
    copy->setVisible(true);
    if (auto* holder = copy->parent()) holder->bringToFront(copy);
    eng::TweenVars v;
    v.to = {{"x", to.x}, {"y", to.y}};
    v.delay = eng::Seconds{delay};
    v.ease = {eng::EaseKind::Linear};
    // The path bends through a point 50 lower and 50 towards the middle: from (300, 500) it passes
    // (350, 550), from (500, 500) it passes (450, 550).
    if (curve) v.through = eng::Vec2{from.x + (from.x < 400 ? 50 : -50), from.y + 50};
    v.onComplete = {*this, [copy = eng::Ref<eng::Clip>(copy), from] {
                        if (!copy) return;
                        copy->setVisible(false);
                        copy->setPosition(from.x, from.y);
                        Sounds::playCustomSound(snd::TargetCandy);
                    }};
    tweens().to(*copy, eng::Seconds{CANDY_DURATION}, std::move(v));
}

// Shows the break the model has just made, from its report. With chain false no refill follows,
// because endGameBonusBreak times the next steps itself.
void Match3::showBreak(double extraTargetDelay, bool chain) {
    const StepReport r = model_->report();
    for (const SoundAsset& s : r.sounds) Sounds::playCustomSound(s);
    const eng::Vec2 candy = find("candy") ? eng::Vec2{find("candy")->x(), find("candy")->y()} : eng::Vec2{};
    int flown = 0, flownBonus = 0;
    for (const auto& b : r.broken) {
        if (b.target) {
            // Targets leave one after another in two rows with their own counters. With no extra
            // delay, two ordinary ones start at 0 and CANDY_DELAY, and two broken by a bonus at
            // BONUS_DELAY and BONUS_DELAY + CANDY_DELAY.
            const double delay =
                b.fromBonus ? BONUS_DELAY + extraTargetDelay + CANDY_DELAY * flownBonus++ : CANDY_DELAY * flown++;
            fly(b.cell, b.code, candy, delay, true);
        }
        auto burst = [this, cell = b.cell](int code) {
            auto* a = findAs<eng::Clip>(cellName("animation_", cell));
            // Only codes 1 to 13 have a burst; for others the cell just changes without one.
            if (!a || code < 1 || code > 13) return;
            a->gotoAndStop(code);
            a->setVisible(true);
            if (auto* inner = dynamic_cast<eng::Clip*>(a->childAt(0))) inner->gotoAndPlay(1);
            // Tied to the screen and not to timed_, so cancelTimed cannot leave a burst standing
            // on the board.
            tweens().delayedCall(
                eng::Seconds{0.32},
                [a = eng::Ref<eng::Clip>(a)] {
                    if (a) a->setVisible(false);
                },
                *this);
        };
        // These cells keep their old look until the bonus reaches them. showCell then reads the
        // model, so the cell shows what stands there at that moment.
        if (b.delayed) {
            later(BONUS_DELAY, [this, burst, code = b.code, cell = b.cell] {
                burst(code);
                showCell(cell);
            });
        } else {
            // A target gem is seen flying to its counter instead of bursting.
            if (!b.target) burst(b.code);
            if (eng::Clip* clip = cellClip(b.cell)) clip->gotoAndStop(EMPTY_FRAME);
        }
    }
    // Comes after the loop above, which empties broken cells; in the other order a bonus created
    // on a broken cell would be wiped from view.
    for (const auto& c : r.created) showCell(c.cell);
    if (auto* fx = find("effects_container"))
        for (const auto& ray : r.rays) {
            auto effect = std::make_unique<MultiColorEffect>();
            MultiColorEffect* e = fx->add(std::move(effect));
            e->tweenEffect(centre(ray.from), centre(ray.to), ray.colour);
        }
    updateTexts();
    if (chain) afterBreak();
}

void Match3::afterBreak() {
    // The refill waits longer after a bonus, so that the cells delayed by BONUS_DELAY have burst
    // before gems fall into them.
    later(FILL_DELAY + (model_->bonusBroke() ? BONUS_DELAY : 0), [this] { runFill(); });
}

void Match3::runFill() {
    // Read before fill moves the model on, so it still speaks of the break just shown.
    const double x = model_->bonusBroke() ? BONUS_DELAY : 0;
    const AfterFill next = model_->fill();
    showFill();
    switch (next) {
    case AfterFill::BreakAgain:
        // Waits until the fallen gems can be seen in place, then shows the next break. showBreak
        // leads back to runFill, and this circle goes on until fill returns another outcome.
        later(CANDY_DURATION + FILL_DELAY + x, [this] {
            model_->breakAgain();
            showBreak();
        });
        break;
    case AfterFill::EndPhaseBreak:
        endGameBonusBreak();
        break;
    case AfterFill::Rest:
        atRest();
        break;
    }
}

// Draws the board in its final state first, then sets the moved pictures back to where they came
// from and lets them fall to y = 0. The model is already done; only the pictures are late.
void Match3::showFill() {
    const StepReport r = model_->report();
    for (const SoundAsset& s : r.sounds) Sounds::playCustomSound(s);
    const eng::Vec2 target =
        find("collectible") ? eng::Vec2{find("collectible")->x(), find("collectible")->y()} : eng::Vec2{};
    for (std::size_t i = 0; i < r.collected.size(); ++i)
        fly(r.collected[i], M::BONUS_FRAME, target, CANDY_DELAY * static_cast<double>(i), false);
    // Must come before the offsets below, because showCell stops the tweens and resets the
    // positions.
    showBoard();
    // Nine places a side let rows and columns 1 to 8 be used as indices directly; index 0 stays
    // unused.
    std::array<std::array<int, 9>, 9> how{};  // 1 moved, 2 dropped
    std::array<std::array<eng::Vec2, 9>, 9> from{};
    for (const auto& f : r.falls) {
        // The start offset is the difference in height: a gem falling from row 2 to row 5, with
        // rows 80 apart, starts at y = -240 inside its new cell.
        how[static_cast<std::size_t>(f.to.r)][static_cast<std::size_t>(f.to.c)] = 1;
        from[static_cast<std::size_t>(f.to.r)][static_cast<std::size_t>(f.to.c)] = {0,
                                                                                    centre(f.from).y - centre(f.to).y};
    }
    // Written after the falls, so a cell listed in both is treated as a new gem.
    for (const auto& d : r.drops) how[static_cast<std::size_t>(d.cell.r)][static_cast<std::size_t>(d.cell.c)] = 2;
    for (int rr = 1; rr <= 8; ++rr)
        for (int c = 1; c <= 8; ++c) {
            eng::DisplayObject* pic = picture({rr, c});
            const int h = how[static_cast<std::size_t>(rr)][static_cast<std::size_t>(c)];
            if (!pic || h == 0) continue;
            if (h == 1) {
                pic->setY(from[static_cast<std::size_t>(rr)][static_cast<std::size_t>(c)].y);
                tween(*pic, DROP_DURATION / 3, {{"y", 0.0}}, 0, elasticOut());
            } else {
                pic->setY(-DROP_DIFFERENCE);
                // Hidden until its tween starts, or the new gem would hang above its cell, over
                // other gems, during DROP_DELAY.
                pic->setVisible(false);
                eng::TweenVars v;
                v.to = {{"y", 0.0}};
                v.delay = eng::Seconds{DROP_DELAY};
                v.ease = elasticOut();
                v.onStart = {*this, [p = eng::Ref<eng::DisplayObject>(pic)] {
                                 if (p) p->setVisible(true);
                             }};
                tweens().to(*pic, eng::Seconds{DROP_DURATION}, std::move(v));
            }
        }
    updateTexts();
}

void Match3::atRest() {
    // After a bonus each outcome is put off by BONUS_DELAY as well.
    const double x = model_->bonusBroke() ? BONUS_DELAY : 0;
    switch (model_->restOutcome()) {
    case RestOutcome::Win:
        later(0.7 + x, [this] { endGame(true); });
        break;
    case RestOutcome::Lose:
        later(0.7 + x, [this] { endGame(false); });
        break;
    case RestOutcome::PlayOn:
        // The tutorial goes first: addGemListeners schedules the hint, and scheduleHint holds it
        // back if a tutorial step is on the stage by then.
        later(1.1 + x, [this] {
            if (auto* tut = findAs<Match3Tutorial>("tutorial")) tut->handleTutorial();
        });
        later(1.2 + x, [this] { addGemListeners(); });
        later(1.3 + x, [this] { initBoosterButtons(); });
        break;
    }
}

// --- boosters ---

void Match3::initBoosterButtons() {
    for (int i = 0; i < 4; ++i) {
        auto* button = findAs<BoosterButton>("booster_button_" + std::to_string(i));
        if (!button) continue;
        // This runs again after each move that leaves the game going. Without removing the old
        // listeners one tap would call handleBooster twice, choosing the booster and letting it go
        // again.
        button->offAll(eng::EventType::Tap);
        button->initBoosterButton();
        button->setTouchChildren(false);
        // An empty stock gets no listener, so a tap on its button does nothing.
        if (progress_.boosters[static_cast<std::size_t>(i)] > 0)
            button->on(
                eng::EventType::Tap, [this, i](eng::Event&) { handleBooster(i); }, *this);
        if (auto* counter = findAs<Booster>("boosterUI_" + std::to_string(i))) counter->initBooster(true);
    }
}

// Chooses a booster or, on a second tap, lets it go. While one is chosen input_ is Disabled and
// armed_ is true, so gems answer to taps but not to drags. Tapping a different button moves the
// choice there and armed_ stays true.
void Match3::handleBooster(int index) {
    // The buttons answer only while the board does (or while a booster is chosen).
    if (!(input_ == Input::Enabled || armed_) || gameOver_) return;
    auto* button = findAs<BoosterButton>("booster_button_" + std::to_string(index));
    if (!button) return;
    boosterType_ = index;
    if (auto* tut = findAs<Match3Tutorial>("tutorial")) tut->handleTutorial();
    if (button->available()) {
        if (!button->chosen()) {
            button->setChosen(true);
            // A waiting hint has to be dropped and a running one stopped, or gems would go on
            // moving while the player picks a cell.
            cancelTimed();
            snapBackGems();
            input_ = Input::Disabled;
            armed_ = true;
        } else {
            button->setChosen(false);
            armed_ = false;
            addGemListeners();
        }
    }
    for (int i = 0; i < 4; ++i)
        if (i != index)
            if (auto* other = findAs<BoosterButton>("booster_button_" + std::to_string(i)))
                if (other->available()) other->setChosen(false);
}

void Match3::onBoosterClick(M3Cell c) {
    if (!armed_ || boosterType_ < 0) return;
    // The single-cell booster on a collectible: ignored, the booster stays chosen.
    if (!model_->markBooster(boosterType_, c)) return;
    actions_.push_back({Action::Booster, c, std::nullopt, boosterType_});
    armed_ = false;
    // The counters read the stock from Data, so the model's new count is written there before
    // updateBoosterUI.
    progress_.toData();
    Sounds::playCustomSound(snd::BoosterSound);
    if (auto* tut = findAs<Match3Tutorial>("tutorial")) tut->hideStep();
    for (int i = 0; i < 4; ++i)
        if (auto* b = findAs<BoosterButton>("booster_button_" + std::to_string(i))) {
            b->initBoosterButton();
            b->setChosen(false);  // the one just used too, even when its stock is gone
        }
    if (auto* counter = findAs<Booster>("boosterUI_" + std::to_string(boosterType_))) counter->updateBoosterUI();
    // This kind has no animation to wait for, so the break follows at once.
    if (boosterType_ == M::COLOUR_BOOSTER) {
        model_->breakStep();
        showBreak();
        return;
    }
    auto* anim = findAs<eng::Clip>("booster_animation_" + std::to_string(boosterType_));
    // The break must happen even without the clip: input is disabled, and it is the chain of the
    // break that gives it back.
    if (!anim) {
        model_->breakStep();
        showBreak();
        return;
    }
    const eng::Vec2 at = centre(c);
    const eng::Vec2 home{anim->x(), anim->y()};
    // The column booster takes only its x from the cell and plays at a fixed height; the others
    // play on the cell itself.
    anim->setPosition(at.x, boosterType_ == M::COLUMN_BOOSTER ? COLUMN_ANIMATION_Y : at.y);
    anim->setVisible(true);
    if (auto* holder = anim->parent()) holder->bringToFront(anim);
    anim->gotoAndPlay(1);
    eng::Ref<eng::Clip> a(anim);
    // The break waits for the last frame. The action removes itself there, since another use of
    // the same booster adds a new one and would otherwise break twice. The clip also goes home for
    // its next use.
    anim->addFrameAction(anim->totalFrames(), [this, a, home] {
        if (!a) return;
        a->removeFrameAction(a->totalFrames());
        a->gotoAndStop(1);
        a->setVisible(false);
        a->setPosition(home.x, home.y);
        model_->breakStep();
        showBreak();
    });
}

// --- the end ---

void Match3::endGame(bool won) {
    // A loss sets gameOver_ here, while a win leaves it unset until handleSucces, because the
    // bonus phase still has breaks and refills to run.
    if (gameOver_) return;
    input_ = Input::Disabled;
    if (!won) {
        gameOver_ = true;
        model_->lose();
        progress_.toData();
        if (auto* panel = findAs<GameOverPanel>("game_over")) {
            bringToFront(panel);
            // Set before the panel starts, so that the way out is in place when the player can use
            // it.
            panel->stopLevel = [this] { handleExitGame(); };
            panel->setVisible(true);
            panel->startPanel();
        }
        return;
    }
    const bool bonusTime = model_->win();
    progress_.toData();
    if (progress_.saves > 0) {
        progress_.saves = 0;
        Data::saveData();
    }
    // Without bonus time the success panel follows directly; with it, the clip's last frame leads
    // to handleEndGameBonuses, or that runs at once if there is no clip.
    if (!bonusTime) return handleSucces();
    Sounds::playCustomSound(snd::BonusTimeSound);
    auto* clip = findAs<eng::Clip>("bonus_time");
    if (!clip) return handleEndGameBonuses();
    clip->setVisible(true);
    clip->gotoAndPlay(1);
    clip->addFrameAction(clip->totalFrames(), [this] { handleEndGameBonuses(); });
}

void Match3::handleEndGameBonuses() {
    if (auto* clip = findAs<eng::Clip>("bonus_time")) {
        // Removed so that the last frame cannot start the bonuses a second time.
        clip->removeFrameAction(clip->totalFrames());
        clip->gotoAndStop(1);
        clip->setVisible(false);
    }
    const int moves = model_->movesLeft();
    // The cells are drawn in one go, before the first bonus is placed, so the star, the shrinking
    // gem and the new bonus agree on the cell.
    const std::vector<M3Cell> cells = model_->drawEndBonusCells();
    auto* stars = find("star_container");
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const M3Cell c = cells[k];
        // The starts are spaced evenly: the first cell begins at 0, the third (k = 2) at 2 *
        // END_BONUS_DELAY.
        const double delay = END_BONUS_DELAY * static_cast<double>(k);
        if (stars) {
            // A star flies from the score to the cell, growing and turning, and hides there.
            auto* star = stars->add(std::make_unique<eng::Clip>(eng::Runtime::get().library(), "BonusStar"));
            star->setPosition(200, 185);
            star->setScale(0.1);
            const eng::Vec2 to = centre(c);
            tween(*star, 0.3, {{"x", to.x}, {"y", to.y}, {"scaleX", 0.6}, {"scaleY", 0.6}, {"rotation", 180.0}}, delay,
                  {}, {*this, [s = eng::Ref<eng::Clip>(star)] {
                           if (s) s->setVisible(false);
                       }});
        }
        later(delay, [this, c] {
            if (eng::DisplayObject* pic = picture(c)) tween(*pic, 0.15, {{"scaleX", 0.0}, {"scaleY", 0.0}});
        });
        // Runs when the old gem has had its 0.15 s to shrink, so the change of frame happens while
        // nothing of it is seen.
        later(delay + 0.15, [this, c, delay] {
            model_->placeEndBonus(c);
            showCell(c);
            updateTexts();
            Sounds::playCustomSound(snd::EndBonus);
            if (eng::DisplayObject* pic = picture(c)) {
                // Has to follow showCell, which sets the scale to 1.
                pic->setScale(0);
                tween(*pic, 0.15, {{"scaleX", 1.0}, {"scaleY", 1.0}}, delay, {eng::EaseKind::BounceOut});
            }
        });
    }
    // With 5 moves left the break comes after 5 * END_BONUS_DELAY, one step after the start of a
    // fifth cell; with none left there is no such wait.
    later(END_BONUS_DELAY * moves, [this] { endGameBonusBreak(); });
}

// One round of the final phase, repeated while endPhaseAgain says so. The stars were merely hidden
// on landing and are taken off the stage here.
void Match3::endGameBonusBreak() {
    if (auto* stars = find("star_container")) stars->removeAllChildren();
    model_->endPhaseBreak();
    // The timers below carry the phase on, so the usual chain is switched off; otherwise a refill
    // would run in between them.
    showBreak(0, false);
    // Gravity twice, then again the break while a bonus stands, else the refill with its cascades.
    later(0.3, [this] {
        model_->endPhaseGravity();
        showFill();
    });
    later(0.9, [this] {
        model_->endPhaseGravity();
        showFill();
    });
    later(1.2, [this] {
        // Leaving through runFill returns to the ordinary cascade, which can lead back here if the
        // refill ends in EndPhaseBreak.
        if (model_->endPhaseAgain()) endGameBonusBreak();
        else runFill();
    });
}

void Match3::handleSucces() {
    // From here on addGemListeners, boosters, double taps and a second endGame return early.
    gameOver_ = true;
    if (auto* panel = findAs<Match3EndPanel>("end_panel")) {
        bringToFront(panel);
        panel->handleSuccesPanel(1, model_->entry().collectibleKind, [this] { handleExitGame(); });
    }
}

// The way out handed to both end panels. It saves, then silences what could still act on the
// board: the clip's frame action, the sound, the timed steps, the running picture tweens and the
// booster taps.
void Match3::handleExitGame() {
    Data::saveData();
    if (auto* clip = findAs<eng::Clip>("bonus_time")) {
        clip->removeFrameAction(clip->totalFrames());
        clip->gotoAndStop(1);
        clip->setVisible(false);
    }
    input_ = Input::Disabled;
    armed_ = false;
    if (auto* w = findAs<eng::Clip>("moves_left_animation")) {
        w->stop();
        w->setVisible(false);
    }
    Sounds::stopSound();
    // Drops steps of the chain still waiting, which would otherwise go on changing the model and
    // the board after the exit.
    cancelTimed();
    snapBackGems();
    for (int i = 0; i < 4; ++i)
        if (auto* b = find("booster_button_" + std::to_string(i))) b->offAll(eng::EventType::Tap);
}

}  // namespace game
