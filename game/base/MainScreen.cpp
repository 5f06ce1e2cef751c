#include "game/base/MainScreen.hpp"

#include <charconv>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

/// Shortest decimal form of a number: 700 shows "700", 12.5 shows "12.5".
std::string shortNumber(double v) {
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc{} ? std::string(buf, p) : std::string("0");
}

void setText(eng::DisplayObject* holder, std::string_view child, const std::string& text) {
    if (!holder) return;
    if (auto* t = dynamic_cast<eng::TextField*>(holder->find(child))) t->setText(text);
}

}  // namespace

MainScreen::MainScreen(std::string_view symbol, std::string name) : GeneralProperties(symbol, std::move(name)) {
    if (auto* r = root()) label_ = r->currentLabel();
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

void MainScreen::initScreen() {
    gotoAndStop(1);
    transitionClip = root() ? root()->transition() : nullptr;
    darkLayer = find("dark");
    if (darkLayer) darkLayer->setVisible(false);
    setBabyProperties();
    babyContainer = find("baby_container");
    if (babyContainer) placeBaby();
    initGotoScreenButtons();
    initGeneralButtons();
    updateMoney();
    updateLevel();
    if (!checking_) {
        checking_ = true;
        checkConnection_ = eng::Runtime::get().onEnterFrame.connect([this] { onTick(); }, watch());
    }
}

void MainScreen::placeBaby() {
    baby = Data::global_baby();
    std::unique_ptr<eng::DisplayObject> owned = Data::takeBaby();
    if (!owned && baby) owned = baby->removeFromParent();
    if (!owned) {
        owned = eng::Runtime::get().library().create("Baby");
        baby = dynamic_cast<Baby*>(owned.get());
        if (!baby) return;  // the art has no character
        Data::setGlobalBaby(baby.get());
        // This screen is still starting, so its holder is not on the stage yet: start the new pet
        // on the root first, or its own set-up would undo the pose given below.
        if (MainClass* r = root(); r && r->stage()) {
            r->addChild(std::move(owned));
            owned = baby->removeFromParent();
        }
    }
    baby->setPosition(babyX, babyY);
    baby->setRotation(babyRotation);
    baby->setScale(babyScale);
    babyContainer->addChild(std::move(owned));
    if (Needs::isSleeping) {
        baby->pauseChar();
        baby->playFromLabel(Baby::SLEEP_ANIM);
        if (baby->charHead) baby->charHead->gotoAndStop(185);
        if (darkLayer) {
            darkLayer->setVisible(true);
            baby->setVisible(false);
            Sounds::startSnor();
        } else {
            baby->setVisible(true);
        }
    } else {
        baby->setVisible(true);
    }
}

void MainScreen::initGotoScreenButtons() {
    const eng::Watch self = watch();
    for (auto* c : children()) {
        const std::string& n = c->name();
        if (hasTag(n, GO_TO_SCREEN)) {
            if (auto* clip = dynamic_cast<eng::Clip*>(c)) clip->stop();
            c->on(eng::EventType::Tap, [this, c](eng::Event&) { gotoScreen(c); }, self);
        } else if (hasTag(n, NEED_TAG)) {
            c->on(eng::EventType::Tap, [this, c](eng::Event&) { gotoNeed(c); }, self);
        }
    }
}

void MainScreen::initGeneralButtons() {
    const eng::Watch self = watch();
    if (auto* more = childByName(MORE_GAMES))
        more->on(eng::EventType::Tap,
                 [](eng::Event&) {
                     Sounds::playCustomSound("Tap");
                     if (auto* r = root())
                         if (auto* promo = r->overlay("ad_mc2")) promo->setVisible(true);
                 },
                 self);
    if (auto* fb = childByName(FACEBOOK))
        fb->on(eng::EventType::Tap,
               [](eng::Event&) {
                   Sounds::playCustomSound("Tap");
                   moreGames(Data::facebookLink);
               },
               self);
    if (auto* shop = childByName("shop"))
        shop->on(eng::EventType::Tap,
                 [](eng::Event&) {
                     Sounds::playCustomSound("PopIn");
                     if (auto* r = root())
                         if (auto* items = r->overlay("items_shop")) items->setVisible(true);
                 },
                 self);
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

void MainScreen::updateMoney() {
    MainClass* r = root();
    if (!r) return;
    setText(r->overlay(GLOBAL_MONEY), "money_text", shortNumber(Data::money));
    setText(r->overlay(GLOBAL_DIAMONDS), "money_text", shortNumber(Data::diamonds));
}

void MainScreen::updateLevel() {
    MainClass* r = root();
    if (Data::XP >= 1) {
        Data::currentCharacterLevel += 1;
        Data::XP -= 1;
        if (r) {
            if (Data::currentCharacterLevel == 3)
                if (auto* rate = r->overlay("rate_mc")) rate->setVisible(true);
            if (auto* up = dynamic_cast<LevelUp*>(r->overlay("level_up"))) {
                up->setVisible(true);
                up->updatePanelLevel();
            }
        }
    }
    eng::DisplayObject* badge = r ? r->overlay(CHAR_LEVEL) : nullptr;
    if (badge)
        if (auto* mask = badge->find("lvl_mask")) mask->setScaleY(Data::XP);
    Data::saveData();
    setText(badge, "char_text", std::to_string(Data::currentCharacterLevel));
}

void MainScreen::noMoney() {
    if (auto* r = root())
        if (auto* p = r->overlay("nomoney_panel")) p->setVisible(true);
    if (baby) Data::setGlobalBaby(baby.get());
    Data::saveData();
}

void MainScreen::noDiamonds() {
    if (auto* r = root())
        if (auto* p = r->overlay("nodiamonds_panel")) p->setVisible(true);
    if (baby) Data::setGlobalBaby(baby.get());
    Data::saveData();
}

void MainScreen::setBabyProperties() {
    // The label is the holder's: for a screen, the root's current label.
    const std::string& lbl = root() ? root()->currentLabel() : label_;
    const PetPlace p = root() ? root()->screens().petPlace(lbl) : PetPlace{};
    babyX = p.x;
    babyY = p.y;
    babyScale = p.scale;
    babyRotation = p.rotation;
}

void MainScreen::moreGames(const std::string& address) { eng::Runtime::get().openLink(address); }

void MainScreen::removeCheck() {
    if (checking_) eng::Runtime::get().onEnterFrame.disconnect(checkConnection_);
    checking_ = false;
}

void MainScreen::onTick() {
    // A removed tool reads as none.
    if (!currentButton) return;
    // A dragged tool is hidden in the top band of the screen.
    currentButton->setVisible(currentButton->y() >= 230);
}

void MainScreen::startTransition(MainScreen& listener) {
    MainClass* r = root();
    // A label without a screen would leave an emptied screen behind: no move at all.
    if (!r || !r->screens().has(listener.target_framelabel)) return;
    eng::Clip* t = r->transition();
    if (!t) {
        listener.changeScreen();  // no transition art: move at once
        return;
    }
    transitionClip = t;
    // One move per covering: the last touch's mover replaces an earlier one still waiting.
    MainScreen* pending = r->pendingMover();
    if (pending && pending != &listener && pending->listening_) {
        t->off(eng::EventType::Signal, pending->midConnection_);
        pending->listening_ = false;
    }
    r->setPendingMover(listener);
    if (!listener.listening_) {
        listener.listening_ = true;
        listener.midConnection_ = t->on(
            eng::EventType::Signal,
            [&listener](eng::Event& e) {
                if (e.name == "MID_TRANSITION") listener.changeScreen();
            },
            listener.watch());
    }
    t->gotoAndPlay(2);
}

void MainScreen::gotoScreen(eng::DisplayObject* control) {
    current_target = control;
    target_framelabel = field(control->name(), 1);
    eng::Runtime::get().tweens().killAll();
    Sounds::playCustomSound("Tap");
    startTransition(*this);
}

void MainScreen::gotoScreenLabel(const std::string& lbl) {
    target_framelabel = lbl;
    eng::Runtime::get().tweens().killAll();
    startTransition(*this);
}

void MainScreen::gotoNeed(eng::DisplayObject* control) {
    MainClass* r = root();
    if (!r) return;
    const std::string lbl = field(control->name(), 1);
    // "need_name" and "needs_mask" carry the tag too but name no screen.
    if (!r->screens().has(lbl)) return;
    MainScreen* current = r->currentScreen();
    if (!current) return;  // the loading screen: the needs are not even loaded yet
    target_framelabel = lbl;
    current->target_framelabel = lbl;
    if (lbl == r->currentLabel()) return;
    if (!Needs::isSleeping && current->baby) current->baby->resumeChar();
    eng::Runtime::get().tweens().killAll();
    Sounds::playCustomSound("Tap");
    startTransition(*current);
}

void MainScreen::changeScreen() {
    Sounds::stopSnor();
    updateMoney();
    updateLevel();
    removeCheck();
    Data::saveData();
    if (babyContainer && baby && baby->parent()) {
        baby->initCategories();
        if (baby->heartsAnim) baby->heartsAnim->gotoAndStop(1);
        Data::setGlobalBaby(baby.get());
        Data::holdBaby(baby->removeFromParent());
    }
    if (transitionClip) {
        transitionClip->off(eng::EventType::Signal, midConnection_);
        transitionClip->play();
    }
    listening_ = false;
    const std::string next = target_framelabel;
    removeAllChildren();
    if (MainClass* r = root()) r->gotoLabel(next);  // this object may be gone from here on
}

void MainScreen::removeAllChildren() { eng::DisplayObject::removeAllChildren(); }

}  // namespace game
