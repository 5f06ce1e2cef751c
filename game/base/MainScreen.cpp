/*
 * Gives a screen its common start and passes its moves on to the root. init leads to initScreen,
 * which puts the art on frame 1, looks up named parts, hands the screen to the root so the pet can
 * be placed, attaches the tap handlers and then refreshes the counters. Overlays, the transition
 * and the moves are reached through root(), which may be null and is tested before use. Money,
 * level and XP live in Data; updateLevel changes the last two and saves. Reasons for standing
 * still collect as bits in still_, and leave lets the leave step run once.
 */
#include "engine/anim/Tweens.hpp"
#include "engine/core/Ease.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "game/base/MainScreen.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/display/TextField.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/base/Shell.hpp"
#include "game/base/Squash.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

/// Shortest decimal form of a number: 700 shows "700", 12.5 shows "12.5". From 100,000 on the
/// top bar's box holds no more digits, so three figures and a unit, cut (never rounded up):
/// 123,456 shows "123K", 1,999,999 "1.99M".
std::string shortNumber(double v) {
    if (std::isfinite(v) && v >= 100000) {
        // This cut-off comes before the cast, because converting a double too large for long long
        // is undefined.
        if (v >= 1e15) return "999T";
        const auto n = static_cast<long long>(v);
        if (n < 1000000) return std::to_string(n / 1000) + "K";
        const long long unit = n < 1000000000LL ? 1000000LL : n < 1000000000000LL ? 1000000000LL : 1000000000000LL;
        const char suffix = unit == 1000000LL ? 'M' : unit == 1000000000LL ? 'B' : 'T';
        // Working in hundredths of the unit keeps three figures by integer division: 12,345,678
        // gives 1234 and shows "12.3M", while 123,456,789 gives 12345 and shows "123M".
        const long long hundredths = n / (unit / 100);  // 100 to 99,999
        const std::string whole = std::to_string(hundredths / 100);
        const std::string tenth = std::to_string(hundredths / 10 % 10), hundredth = std::to_string(hundredths % 10);
        return (hundredths < 1000        ? whole + "." + tenth + hundredth
                    : hundredths < 10000 ? whole + "." + tenth
                                         : whole) +
            suffix;
    }
    // Whole values, negative ones included, go through an integer so that no exponent can appear;
    // the limit keeps the cast in range.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    // to_chars writes no terminating zero, so the string is built up to the returned end pointer.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, p) : std::string("0");
}

// A null holder, a missing child or a child that is not a text field leaves everything as it was,
// so callers may pass an overlay lookup straight in.
void setText(eng::DisplayObject* holder, std::string_view child, const std::string& text) {
    if (!holder) return;
    if (auto* t = dynamic_cast<eng::TextField*>(holder->find(child))) t->setText(text);
}

void showOverlay(std::string_view name) {
    if (Shell* s = GeneralProperties::root())
        if (auto* o = s->overlay(name)) o->setVisible(true);
}

/// Scenery that looks touchable and has no part in the game: it answers a poke with a wobble
/// and a small sound, so no touch of a child goes unanswered.
struct Scenery {
    std::string_view screen;
    std::string_view path;
};
constexpr Scenery SCENERY[] = {
    {"RoomScreen", "room/lamp"},
    {"RoomScreen", "room/picture"},
    {"RoomScreen", "room/category_3"},  // window
    {"RoomScreen", "room/category_5"},  // rug
    {"FOOD", "room/category_3"},
    {"FOOD", "room/category_4"},
    {"FOOD", "room/category_6"},  // cupboards, fridge, window
    {"BED", "room/window"},
    {"BED", "room/category_4"},  // shelf
    {"BATH", "room/category_3"},
    {"BATH", "room/category_4"},  // mirror, towels
    {"MapScreen", "tree"},
    {"HOSPITAL", "plant"},
    {"HOSPITAL", "cabinet"},
};

void passTouches(eng::DisplayObject& hint) {
    hint.setTouchEnabled(false);
    hint.setTouchChildren(false);
}

}  // namespace

MainScreen::MainScreen(std::string_view symbol, std::string name) : GeneralProperties(symbol, std::move(name)) {
    if (Shell* r = root()) label_ = r->currentLabel();
}

MainScreen::~MainScreen() = default;

NeededNames MainScreen::neededNames() const {
    // Every control of the common start is optional: a screen without one lacks that feature.
    return addNames(GeneralProperties::neededNames(),
                    {mayLack("dark", "no night overlay"), mayLack("baby_container", "no pet on this screen"),
                     mayLack(MORE_GAMES, "no promotion button: it comes with the promotion panel"),
                     mayLack(FACEBOOK, "no link to the game's page"),
                     mayLack("shop", "no shop button: it comes with the shop panels")});
}

void MainScreen::init() {
    GeneralProperties::init();
    initScreen();
}

// The order matters: frame 1 is set before any part is looked up, and the pet's placement fields
// are filled before the root receives the screen in placeCharacter. The level check comes last, so
// one start can raise the level by at most one.
void MainScreen::initScreen() {
    gotoAndStop(1);
    Shell* r = root();
    transitionClip = r ? r->transition() : nullptr;
    darkLayer = find("dark");
    if (darkLayer) darkLayer->setVisible(false);
    setBabyProperties();
    babyContainer = find("baby_container");
    if (babyContainer && r) r->placeCharacter(*this);
    initGotoScreenButtons();
    initGeneralButtons();
    initScenery();
    // The hints lie over what they point at, shown or not: the touch goes through them.
    for (auto* c : children())
        if (hasTag(c->name(), HINT_TAG)) passTouches(*c);
    updateMoney();
    updateLevel();
}

void MainScreen::initGotoScreenButtons() {
    const eng::Watch self = watch();
    // Only direct children are looked at. A name carrying both tags counts as a screen button,
    // since that test comes first.
    for (auto* c : children()) {
        const std::string& n = c->name();
        if (hasTag(n, GO_TO_SCREEN)) {
            if (auto* clip = dynamic_cast<eng::Clip*>(c)) clip->stop();
            c->on(
                eng::EventType::Tap, [this, c](eng::Event&) { gotoScreen(c); }, self);
        } else if (hasTag(n, NEED_TAG)) {
            c->on(
                eng::EventType::Tap, [this, c](eng::Event&) { gotoNeed(c); }, self);
        }
    }
}

void MainScreen::initGeneralButtons() {
    const eng::Watch self = watch();
    // With links off there is nowhere for these to lead.
    for (const char* out : {MORE_GAMES, FACEBOOK})
        if (auto* o = childByName(out); o && !GrownUpsOptions::links()) o->setVisible(false);
    // The handlers are attached even when links are off; hiding the button is what keeps it out of
    // reach. The option is read once here, so a later change shows on the button only after the
    // next start.
    if (auto* more = childByName(MORE_GAMES))
        more->on(
            eng::EventType::Tap,
            [](eng::Event&) {
                playSound(snd::Tap);
                showOverlay("ad_mc2");
            },
            self);
    if (auto* fb = childByName(FACEBOOK))
        fb->on(
            eng::EventType::Tap,
            [](eng::Event&) {
                playSound(snd::Tap);
                // OutsideLinks checks the links option again at the tap and may ask the gate
                // first.
                moreGames(Data::facebookLink());
            },
            self);
    if (auto* shop = childByName("shop"))
        shop->on(
            eng::EventType::Tap,
            [](eng::Event&) {
                playSound(snd::PopIn);
                Shell* r = root();
                eng::DisplayObject* panel = r ? r->overlay("items_shop") : nullptr;
                // A panel that is a MainScreen opens through its virtual initTweens, so an
                // override can animate it; another kind of object is simply shown. With no panel,
                // only the sound plays.
                if (auto* shopPanel = dynamic_cast<MainScreen*>(panel)) {
                    shopPanel->initTweens();
                } else if (panel) {
                    panel->setVisible(true);
                }
            },
            self);
}

// Compares addresses, so a different object with the same name does not count.
bool MainScreen::isScenery(const eng::DisplayObject& o) const {
    return std::any_of(scenery_.begin(), scenery_.end(),
                       [&](const eng::Ref<eng::DisplayObject>& s) { return s.get() == &o; });
}

void MainScreen::initScenery() {
    for (const Scenery& s : SCENERY) {
        if (s.screen != name()) continue;
        // A bare name stands for every child of that name (the map's trees).
        std::vector<eng::DisplayObject*> found;
        if (s.path.find('/') != std::string_view::npos) {
            if (eng::DisplayObject* o = findPath(s.path)) found.push_back(o);
        } else {
            for (auto* c : children())
                if (c->name() == s.path) found.push_back(c);
        }
        for (eng::DisplayObject* o : found) {
            // Nothing clears scenery_ first, so a second run on the same art would append the same
            // objects again.
            scenery_.emplace_back(o);
            // The parts stop taking touches of their own; the handler sits on the whole object.
            o->setTouchChildren(false);
            o->on(
                eng::EventType::Tap,
                [o](eng::Event&) {
                    playSound(snd::PopOut);
                    wobble(*o);
                },
                watch());
        }
    }
}

void MainScreen::initHints() {
    for (auto* c : children())
        if (hasTag(c->name(), HINT_TAG)) {
            c->setVisible(false);
            if (auto* clip = dynamic_cast<eng::Clip*>(c)) clip->stop();
        }
}

void MainScreen::playHint(eng::DisplayObject* hint) {
    if (!hint) return;
    hint->setVisible(true);
    if (auto* clip = dynamic_cast<eng::Clip*>(hint)) clip->play();
}

// Positions are worked out in this screen's coordinates, so the hint has to be a direct child of
// the screen.
void MainScreen::slideHint(eng::DisplayObject& hint, const eng::DisplayObject& from, const eng::DisplayObject* to) {
    // The hand's fingertip is this far above its origin.
    constexpr double TIP = 50;
    // Finds where the hand's origin must go for its fingertip to touch the middle of an object.
    // Global bounds at 100, 200 of size 80 by 60 have their middle at 140, 230, so the origin goes
    // to 140, 280 before conversion to local coordinates.
    auto at = [this](const eng::DisplayObject& o) {
        const eng::Rect b = o.bounds(nullptr);
        return globalToLocal({b.x + b.w / 2, b.y + b.h / 2 + TIP});
    };
    auto& tweens = eng::Runtime::get().tweens();
    // An earlier slide repeats without end and would go on moving the hand away from its new
    // start.
    tweens.killTweensOf(hint);
    const eng::Vec2 start = at(from);
    hint.setPosition(start.x, start.y);
    bringToFront(&hint);
    playHint(&hint);
    // Without a destination the hand stays where it is, pointing at the first object.
    if (!to) return;
    // The end point is measured once, so a target that moves later is not followed.
    const eng::Vec2 end = at(*to);
    eng::TweenVars slide;
    slide.to = {{"x", end.x}, {"y", end.y}};
    slide.ease = eng::Ease{eng::EaseKind::SineInOut};
    // Endless repeats with yoyo make the hand go there and back; at 1.6 seconds one way, a round
    // takes 3.2 seconds.
    slide.repeat = -1;
    slide.yoyo = true;
    tweens.to(hint, eng::Seconds{HINT_SLIDE_S}, std::move(slide));
}

void MainScreen::updateMoney() {
    Shell* r = root();
    if (!r) return;
    setText(r->overlay(GLOBAL_MONEY), "money_text", shortNumber(Data::money()));
    setText(r->overlay(GLOBAL_DIAMONDS), "money_text", shortNumber(Data::diamonds()));
}

void MainScreen::updateLevel() {
    Shell* r = root();
    // One level is taken per call and the rest is kept: XP of 2.3 becomes 1.3, and the next call
    // takes another. This happens without a root too; only the panels are then left out.
    if (Data::XP() >= 1) {
        Data::currentCharacterLevel() += 1;
        Data::XP() -= 1;
        if (r) {
            // The exact comparison offers this panel only on the step to level 3, not on later
            // ones.
            if (Data::currentCharacterLevel() == 3 && GrownUpsOptions::links()) showOverlay("rate_mc");
            r->showLevelUp();
        }
    }
    eng::DisplayObject* badge = r ? r->overlay(CHAR_LEVEL) : nullptr;
    // XP still above 1 after a level is taken would stretch the mask past full height, so the
    // scale stops at 1.
    if (badge)
        if (auto* mask = badge->find("lvl_mask")) mask->setScaleY(std::min(Data::XP(), 1.0));
    // Saving follows both changes, so level and XP are stored as a pair. It runs on each call,
    // level gained or not.
    Data::saveData();
    setText(badge, "char_text", std::to_string(Data::currentCharacterLevel()));
}

void MainScreen::noMoney() {
    showOverlay("nomoney_panel");
    // The character is handed on before the save that follows.
    if (Shell* r = root()) r->keepCharacter(*this);
    Data::saveData();
}

void MainScreen::noDiamonds() {
    showOverlay("nodiamonds_panel");
    if (Shell* r = root()) r->keepCharacter(*this);
    Data::saveData();
}

void MainScreen::playStars(const eng::DisplayObject* target) {
    Shell* r = root();
    auto* stars = r ? dynamic_cast<eng::Clip*>(r->overlay("stelutze")) : nullptr;
    if (!stars) return;
    eng::Vec2 at{400, 640};
    if (target) {
        // Bounds are taken in the space of the burst's parent, because setPosition is relative to
        // it. A target with empty bounds falls back to the fixed point above.
        const eng::Rect b = target->bounds(stars->parent());
        if (!b.empty) at = b.centre();
    }
    stars->setPosition(at.x, at.y);
    // The burst lies over the pet and the controls: touches go through it.
    stars->setTouchEnabled(false);
    stars->setTouchChildren(false);
    stars->setVisible(true);
    stars->gotoAndPlay(2);
}

void MainScreen::setBabyProperties() {
    // The label is the holder's: for a screen, the root's current label.
    Shell* r = root();
    // Without a root the defaults apply: position 0, 0, scale 1 and no rotation.
    const PetPlace p = r ? r->petPlace(r->currentLabel()) : PetPlace{};
    babyX = p.x;
    babyY = p.y;
    babyScale = p.scale;
    babyRotation = p.rotation;
}

void MainScreen::moreGames(const std::string& address) { OutsideLinks::open(address); }

void MainScreen::gotoScreen(eng::DisplayObject* control) {
    if (Shell* r = root()) r->gotoScreen(*this, control);
}

void MainScreen::gotoScreenLabel(const std::string& lbl) {
    if (Shell* r = root()) r->gotoScreenLabel(*this, lbl);
}

void MainScreen::gotoNeed(eng::DisplayObject* control) {
    if (Shell* r = root()) r->gotoNeed(*this, control);
}

void MainScreen::changeScreen() {
    if (Shell* r = root()) r->changeScreen(*this);
}

void MainScreen::setStill(Still why, bool on) {
    const auto bit = static_cast<unsigned>(why);
    // Each reason is one bit, not a count: adding it twice still needs one removal. Suspended and
    // Covered together make 6; dropping Suspended leaves 4, so the screen stays paused.
    still_ = on ? (still_ | bit) : (still_ & ~bit);
    setPaused(still_ != 0);
}

void MainScreen::leave() {
    if (left_) return;
    // Set before onLeave runs, so an override that leads back here returns at once. The screen is
    // also already paused by the time onLeave is called.
    left_ = true;
    setStill(Still::Leaving, true);
    onLeave();
}

}  // namespace game
