/*
 * Provides the start-up and the tool check that care screens share. initScreen runs the base
 * set-up, connects a per-tick check and calls the virtual initCaring, where a subclass picks its
 * room before calling back into this class. That call dresses the holders from the saved
 * furnishing and then adapts the screen to the tutorial.
 */
#include "game/care/CaringScreen.hpp"

#include <charconv>

#include "engine/runtime/Runtime.hpp"
#include "game/base/Shell.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

bool isDecorationHolder(std::string_view name) {
    return GeneralProperties::hasTag(name, GeneralProperties::CATEGORY_TAG) ||
        GeneralProperties::hasTag(name, GeneralProperties::OVER_CATEGORY_TAG) ||
        GeneralProperties::hasTag(name, GeneralProperties::UNDER_CATEGORY_TAG);
}

// Reads the number in "over_3" as 3; a missing or partly numeric field gives 0, which
// showDecoration skips.
int placeNumber(std::string_view name) {
    const std::string f = GeneralProperties::field(name, 1);
    int n = 0;
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    return ec == std::errc{} && p == f.data() + f.size() ? n : 0;
}

}  // namespace

CaringScreen::~CaringScreen() = default;

void CaringScreen::initScreen() {
    MainScreen::initScreen();
    // The flag keeps a second initScreen from connecting the check twice.
    if (!toolChecking_) {
        toolChecking_ = true;
        toolConnection_ = eng::Runtime::get().onEnterFrame.connect([this] { checkTool(); }, watch());
    }
    initCaring();
}

void CaringScreen::initCaring() {
    auto dress = [this](eng::DisplayObject& holder) {
        for (auto* c : holder.children())
            if (isDecorationHolder(c->name())) showDecoration(*c);
    };
    dress(*this);
    // The walk covers direct children only, so the holders inside the room art need a pass of
    // their own.
    if (auto* room = childByName("room")) dress(*room);
    checkIfTutorial();
}

void CaringScreen::showDecoration(eng::DisplayObject& holder) const {
    auto* clip = dynamic_cast<eng::Clip*>(&holder);
    const int n = placeNumber(holder.name());
    // Rooms and places both count from 1. With decoType 2, the holder "over_3" reads row 2, entry
    // 3; a missing row or entry leaves the holder on its present frame.
    if (!clip || n <= 0 || decoType <= 0) return;
    const auto& rows = Data::decoPositionArray();
    if (static_cast<std::size_t>(decoType) >= rows.size()) return;
    const auto& row = rows[static_cast<std::size_t>(decoType)];
    if (static_cast<std::size_t>(n) >= row.size()) return;
    const auto item = row[static_cast<std::size_t>(n)];
    // Items are 1 to 4; a stored value outside the holder's frames keeps the first item.
    const int frame = item >= 1 && item <= clip->totalFrames() ? static_cast<int>(item) : 1;
    clip->gotoAndStop(frame);
}

void CaringScreen::checkIfTutorial() {
    if (inTutorial()) {
        for (const char* n : {"shop", "goto_MapScreen"})
            if (auto* c = childByName(n)) c->setVisible(false);
        Needs::hideNeeds();
    } else {
        Needs::showNeeds();
    }
    // The hair indicator leads to the salon, out of the tutorial's order: the hints are the only
    // way on until level 1.
    if (Needs::hairUI()) Needs::hairUI()->setVisible(!inTutorial());
    // Outside the tutorial too: a pointer left by the map must not point into this screen.
    hideTutorialHints();
}

void CaringScreen::removeCheck() {
    // Safe to call repeatedly: the flag allows one disconnect for each connect.
    if (toolChecking_) eng::Runtime::get().onEnterFrame.disconnect(toolConnection_);
    toolChecking_ = false;
}

void CaringScreen::checkTool() {
    if (!currentButton) return;  // none offered, or a frame change removed it
    // Sets visibility both ways on each tick: a tool at y 229 is hidden and at 230 shown. Code
    // that wants to hide the tool itself must clear currentButton first, or the next tick shows it
    // again.
    currentButton->setVisible(currentButton->y() >= TOOL_BAND_Y);
}

bool CaringScreen::inTutorial() { return Data::currentCharacterLevel() < 1; }

Tutorial* CaringScreen::tutorial() { return Tutorial::overlay(); }

void CaringScreen::showHint(eng::Clip* hint, const eng::DisplayObject* target) { Tutorial::showHint(hint, target); }

void CaringScreen::hideHint(eng::Clip* hint) { Tutorial::hideHint(hint); }

void CaringScreen::showHandHint(const eng::DisplayObject* target) {
    if (auto* t = tutorial()) showHint(t->handHint, target);
}

void CaringScreen::hideTutorialHints() { Tutorial::hideHints(); }

}  // namespace game
