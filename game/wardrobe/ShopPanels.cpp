/*
 * Shows and hides a sliding overlay of shop links, and extends the lists of control names that
 * three screens need. Opening makes the overlay visible, slides its tagged children in and arms
 * closing. Closing disarms itself first, slides the same children back and leaves the hiding to a
 * delayed call. Following a link skips the slide: the overlay is hidden and disarmed before
 * MainScreen handles the control.
 */
#include "game/wardrobe/ShopPanels.hpp"

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/base/Shell.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

constexpr const char* kLinks[] = {"goto_BUYFOOD_tween", "goto_DRESSUP_tween", "goto_ROOMDECORATION_tween"};

NeededNames withLinks(NeededNames base) {
    for (const char* l : kLinks) base = addNames(base, {needs(l)});
    return base;
}

}  // namespace

// --- the shop panel ------------------------------------------------------------------------------

ItemsShopPanel::ItemsShopPanel() : MainScreen("ItemsShopPanel", "items_shop") {}

NeededNames ItemsShopPanel::neededNames() const {
    return addNames(withLinks(MainScreen::neededNames()), {needs("close1"), needs("close2")});
}

void ItemsShopPanel::initScreen() {
    MainScreen::initScreen();
    setVisible(false);
    for (auto* c : children())
        if (hasTag(c->name(), CLOSE_TAG)) {
            c->setTouchChildren(false);
            c->on(
                eng::EventType::Tap, [this](eng::Event&) { close(); }, watch());
        }
}

void ItemsShopPanel::slide(double from, double to) {
    auto& tweens = eng::Runtime::get().tweens();
    double delay = 0;
    for (auto* c : children()) {
        if (!hasTag(c->name(), TWEEN_TAG)) continue;
        // The opposite slide may still be running; without this, two tweens would write the same
        // x.
        tweens.killTweensOf(*c);
        c->setX(from);
        eng::TweenVars v;
        v.to = {{"x", to}};
        v.delay = eng::Seconds{delay};
        tweens.to(*c, eng::Seconds{SLIDE_SECONDS}, std::move(v));
        // Only tagged children advance the delay, so the others leave no gap: three links start at
        // 0, 0.05 and 0.10 seconds.
        delay += STEP_SECONDS;
    }
}

void ItemsShopPanel::initTweens() {
    setVisible(true);
    slide(OFF_X, LINK_X);
    closeArmed_ = true;
}

void ItemsShopPanel::close() {
    // A second tap while the links slide out ends here; otherwise it would throw them back to
    // LINK_X and replay the sound.
    if (!closeArmed_) return;
    closeArmed_ = false;
    playSound(snd::Tap);
    slide(LINK_X, OFF_X);
    // The hide must come after the last link has left: with three links that is 0.10 + 0.15 = 0.25
    // seconds, inside HIDE_SECONDS.
    eng::Runtime::get().tweens().delayedCall(
        eng::Seconds{HIDE_SECONDS}, [this] { setVisible(false); }, watch());
}

void ItemsShopPanel::gotoScreen(eng::DisplayObject* control) {
    setVisible(false);
    closeArmed_ = false;
    // The screen shown is the one left: its own leave step puts the pet and its controls back.
    MainScreen::gotoScreen(control);
}

// --- the mall and the unlock panel ---------------------------------------------------------------

NeededNames Mall::neededNames() const {
    return addNames(withLinks(MainScreen::neededNames()), {needs("goto_MapScreen"), needs("goto_RoomScreen")});
}

NeededNames UnlockDiamonds::neededNames() const {
    return addNames(MainScreen::neededNames(), {needs("locked/level_text"), needs("buy/price_text"), needs("close")});
}

void UnlockDiamonds::initScreen() {
    MainScreen::initScreen();
    if (auto* c = find("close")) {
        c->setTouchChildren(false);
        c->on(
            eng::EventType::Tap,
            [this](eng::Event&) {
                playSound(snd::Tap);
                setVisible(false);
            },
            watch());
    }
    if (auto* buy = find("buy")) buy->setTouchChildren(false);
}

}  // namespace game
