/*
 * Shows the booster stock held in Data::boosterArray and sells boosters for diamonds. In the panel
 * a first tap stores the control in chosen_ and starts a stage listener, whose id is kept in
 * elsewhere_; putBack ends both together. A second tap goes through buyBooster, which changes the
 * stock and the diamonds and then has the counters read the stock again. The in-game buttons here
 * only change their look; the level decides what a tap on them does.
 */
#include "game/match3/Boosters.hpp"

#include <utility>

#include "engine/anim/Tweens.hpp"
#include "engine/core/Ease.hpp"
#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/Shell.hpp"
#include "game/match3/Match3.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

// An index outside the array reads as an empty stock, which covers both the -1 of a counter
// without a number in its name and an array that has not grown to four entries yet.
int count(int index) {
    return index >= 0 && static_cast<std::size_t>(index) < Data::boosterArray().size()
        ? Data::boosterArray()[static_cast<std::size_t>(index)]
        : 0;
}

}  // namespace

// --- counter ---

NeededNames Booster::neededNames() const { return {needs("booster_UI")}; }

// Climbs from the parent to the top of the tree, so it gives false while the counter is not
// attached under the level's node.
bool Booster::inLevel() const {
    for (const eng::DisplayObject* p = parent(); p; p = p->parent())
        if (p->name() == Match3::MATCH3_GAME) return true;
    return false;
}

// The name "boosterUI_2" gives 2; a name without a second field gives -1.
int Booster::index() const {
    const std::string i = field(name(), 1);
    return i.empty() ? -1 : std::atoi(i.c_str());
}

void Booster::initBooster(bool inGame) {
    stop();
    if (count(index()) == 0 && !inGame) {
        // Returns without writing the text, so the number is refreshed only together with frame 1.
        gotoAndStop(2);
        return;
    }
    gotoAndStop(1);
    updateBoosterUI();
}

void Booster::updateBoosterUI() {
    if (auto* t = findAs<eng::TextField>("booster_UI")) t->setText(std::to_string(count(index())));
}

// --- button ---

NeededNames BoosterButton::neededNames() const { return {needs("ring")}; }

void BoosterButton::initBoosterButton() { gotoAndStop(count(index_) == 0 ? 2 : 1); }

bool BoosterButton::chosen() const {
    // The ring is taken by its place, not by its name, so it must stay the first child.
    auto* ring = dynamic_cast<eng::Clip*>(childAt(0));
    return ring && ring->currentFrame() == 2;
}

void BoosterButton::setChosen(bool on) {
    if (auto* ring = dynamic_cast<eng::Clip*>(childAt(0))) ring->gotoAndStop(on ? 2 : 1);
}

// --- panel ---

NeededNames BoosterPanel::neededNames() const {
    return addNames(MainScreen::neededNames(),
                    {needs("boosterUI_0"), needs("boosterUI_1"), needs("boosterUI_2"), needs("boosterUI_3"),
                     needs("buy_1_0"), needs("buy_3_1"), needs("buy_3_2"), needs("buy_5_3"), needs("goto_Match3"),
                     needs("close")});
}

void BoosterPanel::initScreen() {
    MainScreen::initScreen();
    initBoosters();
    for (auto* c : children())
        if (hasTag(c->name(), "buy")) {
            c->setTouchChildren(false);
            c->on(
                eng::EventType::Tap, [this, c](eng::Event&) { pressBuy(c); }, *this);
        }
    wire(CLOSE_TAG, [this] {
        Sounds::playCustomSound(snd::Tap);
        hide();
    });
}

void BoosterPanel::initBoosters() {
    // A refresh cancels a pending choice, so no control keeps waiting for its second tap after the
    // counters change.
    putBack(false);
    for (int i = 0; i < 4; ++i)
        if (auto* b = findAs<Booster>("boosterUI_" + std::to_string(i))) b->initBooster(false);
}

void BoosterPanel::pressBuy(eng::DisplayObject* control) {
    // After a purchase initBoosters has already put the control back at once, and the putBack here
    // finds nothing to do. After a refused purchase chosen_ is still set, and this call shrinks
    // the control.
    if (control == chosen_) {
        buyBooster(control);
        putBack(true);
        return;
    }
    // Releases the previously chosen control and its stage listener first; otherwise the id in
    // elsewhere_ would be overwritten and that listener could no longer be removed.
    putBack(true);
    chosen_ = control;
    // Any other tap (the panel's card, a counter, close, play, outside) puts it back; the stage
    // hears every tap once its target has.
    elsewhere_ = eng::Runtime::get().stage().on(
        eng::EventType::Tap,
        [this](eng::Event& e) {
            // Taps on buy controls belong to pressBuy. Without this return the tap that chooses a
            // card would reach the stage afterwards and put the card straight back.
            for (const eng::DisplayObject* o = e.target; o; o = o->parent())
                if (o->parent() == this && hasTag(o->name(), "buy")) return;
            putBack(true);
        },
        watch());
    Sounds::playCustomSound(snd::PopIn);
    if (auto* clip = dynamic_cast<eng::Clip*>(control)) clip->gotoAndStop(2);
    bringToFront(control);
    auto& tweens = eng::Runtime::get().tweens();
    tweens.killTweensOf(*control);
    eng::TweenVars v;
    v.to = {{"scaleX", CHOSEN_SCALE}, {"scaleY", CHOSEN_SCALE}};
    v.ease = eng::Ease{eng::EaseKind::BackOut};
    tweens.to(*control, eng::Seconds{0.18}, std::move(v));
}

void BoosterPanel::putBack(bool animated) {
    // Clearing chosen_ first makes a repeated call return at the next line.
    eng::DisplayObject* c = std::exchange(chosen_, nullptr);
    if (!c) return;
    eng::Runtime::get().stage().off(eng::EventType::Tap, std::exchange(elsewhere_, 0));
    if (auto* clip = dynamic_cast<eng::Clip*>(c)) clip->gotoAndStop(1);
    auto& tweens = eng::Runtime::get().tweens();
    // A growing tween still under way would otherwise work against the return to scale 1.
    tweens.killTweensOf(*c);
    if (!animated) {
        c->setScale(1);
        return;
    }
    eng::TweenVars v;
    v.to = {{"scaleX", 1.0}, {"scaleY", 1.0}};
    tweens.to(*c, eng::Seconds{0.14}, std::move(v));
}

void BoosterPanel::buyBooster(eng::DisplayObject* control) {
    Sounds::playCustomSound(snd::Tap);
    // "buy_3_2" costs 3 diamonds and adds one to booster 2.
    const int price = std::atoi(field(control->name(), 1).c_str());
    const int index = std::atoi(field(control->name(), 2).c_str());
    if (index < 0 || index > 3 || price <= 0 || price > Data::diamonds()) return;
    if (Data::boosterArray().size() < 4) Data::boosterArray().resize(4, 0);
    // Taken after the resize, which may move the elements and would leave an earlier reference
    // dangling.
    int& held = Data::boosterArray()[static_cast<std::size_t>(index)];
    if (held >= Data::MAX_COUNT) return;  // a full stock: no diamond spent
    ++held;
    Data::diamonds() -= price;
    updateMoney();
    initBoosters();
}

void BoosterPanel::gotoScreen(eng::DisplayObject* control) {
    putBack(false);
    hide();
    MainScreen::gotoScreen(control);
}

}  // namespace game
