/*
 * Sets up the town map from the character level and experience, then opens the puzzle or the
 * notice from it. initScreen picks one of three states, showing and wiring the controls that state
 * offers. openMatch3 raises the experience, brings the places back and either enters the level or
 * opens the booster panel on the shell. Whatever changes the house's visibility must be followed
 * by syncHomeButton.
 */
#include "game/match3/Map.hpp"

#include "game/audio/Sounds.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/base/Shell.hpp"
#include "game/match3/Match3.hpp"
#include "game/match3/Boosters.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

constexpr const char* OPEN_MATCH3 = "open_match3";
constexpr const char* OPEN_COMING_SOON = "open_coming_soon";
constexpr const char* HOME_BUTTON = "goto_RoomScreen_1";

}  // namespace

Map::Map() : MainScreen(MAP_SCREEN) {}

void Map::initScreen() {
    MainScreen::initScreen();
    const eng::Watch self = watch();
    // Looks the control up by name and does nothing if it is absent; the listener is tied to this
    // map's watch.
    auto wire = [&](const char* name, void (Map::*fn)()) {
        if (auto* c = childByName(name)) {
            c->setTouchChildren(false);
            c->on(
                eng::EventType::Tap, [this, fn](eng::Event&) { (this->*fn)(); }, self);
        }
    };
    if (Data::currentCharacterLevel() < 1) {
        show({OPEN_MATCH3, OPEN_COMING_SOON, "goto_MALL", "goto_HAIRSALON", "goto_RoomScreen", "goto_HOSPITAL"}, false);
        pointAt(GYM_HINT);
    } else if (Data::currentCharacterLevel() == 1 && Data::XP() <= 0.2) {
        // This flag is not cleared again, so boostersWait stays true on this map even after
        // openMatch3 has raised the experience. From 0.1, for instance, one press gives 0.4, which
        // is past the 0.2 limit.
        puzzleTutorial_ = true;
        wire(OPEN_MATCH3, &Map::openMatch3);
        show({OPEN_COMING_SOON, "goto_MALL", "goto_HAIRSALON", "goto_RoomScreen", "goto_GYM", "goto_HOSPITAL"}, false);
        pointAt(MATCH3_HINT);
    } else {
        show({"goto_MALL", "goto_HAIRSALON", "goto_RoomScreen", "goto_GYM", OPEN_MATCH3}, true);
        wire(OPEN_MATCH3, &Map::openMatch3);
        wire(OPEN_COMING_SOON, &Map::openComingSoon);
        Tutorial::hideHints();
    }
    syncHomeButton();
}

void Map::syncHomeButton() {
    auto* house = childByName("goto_RoomScreen");
    // A map without a house counts as one whose house is hidden, so the round button shows.
    if (auto* home = childByName(HOME_BUTTON)) home->setVisible(!house || !house->visible());
}

bool Map::boostersWait() const { return puzzleTutorial_ || Data::actualMatchLevel() <= 1; }

void Map::show(std::initializer_list<const char*> names, bool visible) {
    for (const char* n : names)
        if (auto* c = childByName(n)) c->setVisible(visible);
}

void Map::pointAt(eng::Vec2 at) { Tutorial::showHandAt(at.x, at.y); }

void Map::openMatch3() {
    Sounds::playCustomSound(snd::PopIn);
    Data::XP() += MATCH3_XP;  // shown as a level rise at the next change of screen
    show({"goto_MALL", "goto_HAIRSALON", "goto_RoomScreen", "goto_GYM", OPEN_MATCH3}, true);
    syncHomeButton();
    if (Tutorial* tut = Tutorial::overlay()) Tutorial::hideHint(tut->handHint);
    if (boostersWait()) {
        gotoScreenLabel(Match3::MATCH3_GAME);
        return;
    }
    if (Shell* r = root())
        if (auto* boosters = r->overlay("booster_panel")) {
            boosters->setVisible(true);
            // The panel may have been filled before the stock last changed, so its counters are
            // read again on opening.
            if (auto* panel = dynamic_cast<BoosterPanel*>(boosters)) panel->initBoosters();
            if (auto* holder = boosters->parent()) holder->bringToFront(boosters);
        }
}

void Map::openComingSoon() {
    Sounds::playCustomSound("PopIn");
    if (Shell* r = root())
        if (auto* soon = r->overlay("coming_soon")) soon->setVisible(true);
}

void Map::onLeave() {
    MainScreen::onLeave();
    Tutorial::hideHints();
}

}  // namespace game
