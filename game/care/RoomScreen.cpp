#include "game/care/RoomScreen.hpp"

#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/care/CareScreens.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/base/Shell.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

constexpr double TUTORIAL_PET_XP = 0.2;

/// The furnishing place of the room that opens the mini-games: the toy corner.
constexpr const char* TOY_CORNER = "category_4";

/// The indicator the tutorial points at when it resumes on the room after a suspension there.
BaseNeed* indicatorFor(const std::string& label) {
    if (label == FOOD_SCREEN) return Needs::hungerUI();
    if (label == BATH_MENU_SCREEN) return Needs::poopUI();
    if (label == SLEEP_SCREEN) return Needs::energyUI();
    return nullptr;
}

}  // namespace

RoomScreen::RoomScreen() : CaringScreen(ROOM_SCREEN) {}

void RoomScreen::initCaring() {
    decoType = roomNumber("RoomArt");
    CaringScreen::initCaring();
    const eng::Watch self = watch();
    if (inTutorial()) {
        if (auto* games = childByName("open_minigames")) {
            if (auto* clip = dynamic_cast<eng::Clip*>(games)) clip->stop();
            games->setVisible(false);
        }
        resumeTutorial();
        return;
    }
    eng::DisplayObject* room = childByName("room");
    eng::DisplayObject* toys = room ? room->childByName(TOY_CORNER) : childByName(TOY_CORNER);
    for (eng::DisplayObject* c : {toys, childByName("open_minigames")})
        if (c)
            c->on(
                eng::EventType::Tap, [this](eng::Event&) { openMinigames(); }, self);
}

void RoomScreen::resumeTutorial() {
    const std::string& at = Data::currentScreen();
    if (at == ROOM_SCREEN) {
        if (Needs::happinessUI()) Needs::happinessUI()->setVisible(true);
        startPettingStep();
    } else if (BaseNeed* need = indicatorFor(at)) {
        need->setVisible(true);
        showHandHint(need);
    } else if (at == BATH_SCREEN || at == TEETH_SCREEN || at == HAIR_SALON_SCREEN || at == GYM_SCREEN) {
        switchNow(at);
    } else if (at == MAP_SCREEN) {
        // Left on the map, the last step: without the way there the tutorial could never end.
        if (auto* map = childByName("goto_MapScreen")) {
            map->setVisible(true);
            showHandHint(map);
        }
    }
}

void RoomScreen::startPettingStep() {
    Tutorial* tut = tutorial();
    if (tut) showHint(tut->petHint, baby);
    if (!baby) return;
    baby->pauseChar();
    baby->armPressHandler();
    waitingForPet_ = true;
    pettedConnection_ = baby->on(
        eng::EventType::Signal,
        [this](eng::Event& e) {
            if (e.name == Baby::CHARACTER_PETTED) onPetted();
        },
        watch());
}

void RoomScreen::onPetted() {
    if (!waitingForPet_) return;
    waitingForPet_ = false;
    if (baby) baby->off(eng::EventType::Signal, pettedConnection_);
    if (Tutorial* tut = tutorial()) hideHint(tut->petHint);
    // The bunny answers the very first touch, stroke or not.
    if (baby) {
        baby->playFromLabel(Baby::PETTING_ANIM);
        if (baby->heartsAnim) baby->heartsAnim->gotoAndPlay(2);
    }
    Sounds::playCustomSound("Sparkle");
    playStars(baby);
    Needs::happinessValue() = 1;
    Needs::updateNeeds();
    Data::XP() += TUTORIAL_PET_XP;
    updateLevel();
    if (Needs::hungerUI()) {
        Needs::hungerUI()->setVisible(true);
        showHandHint(Needs::hungerUI());
    }
    Data::reachFirstRunStep(FOOD_SCREEN);  // next: the kitchen, by the hunger indicator
}

void RoomScreen::openMinigames() {
    Sounds::playCustomSound("PopIn");
    Shell* r = root();
    if (!r) return;
    // Until the menu comes, a friendly notice says the games are on their way.
    eng::DisplayObject* menu = r->overlay("minigames_panel");
    if (!menu) menu = r->overlay("coming_soon");
    if (menu) menu->setVisible(true);
}

void RoomScreen::leaving() {
    hideTutorialHints();
    if (baby && !Needs::isSleeping()) baby->resumeChar();
}

void RoomScreen::switchNow(const std::string& label) {
    // Not while this screen is still being placed: at the start of the next tick.
    const eng::Watch self = watch();
    eng::Runtime::get().post([this, self, label] {
        if (!self.alive()) return;
        target_framelabel = label;
        changeScreen();
    });
}

void RoomScreen::onLeave() {
    CaringScreen::onLeave();
    leaving();
}

}  // namespace game
