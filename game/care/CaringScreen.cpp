#include "game/care/CaringScreen.hpp"

#include <charconv>

#include "engine/core/Runtime.hpp"
#include "game/pet/Needs.hpp"
#include "game/base/Shell.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

/// Where a hidden pointer waits: off the left edge of the stage.
constexpr double OFF_SCREEN_X = -500;
/// The hand's fingertip is this far above the hand hint's origin.
constexpr double HAND_TIP = 50;

bool isDecorationHolder(std::string_view name) {
    return GeneralProperties::hasTag(name, GeneralProperties::CATEGORY_TAG) ||
           GeneralProperties::hasTag(name, GeneralProperties::OVER_CATEGORY_TAG) ||
           GeneralProperties::hasTag(name, GeneralProperties::UNDER_CATEGORY_TAG);
}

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
    if (auto* room = childByName("room")) dress(*room);
    checkIfTutorial();
}

void CaringScreen::showDecoration(eng::DisplayObject& holder) const {
    auto* clip = dynamic_cast<eng::Clip*>(&holder);
    const int n = placeNumber(holder.name());
    if (!clip || n <= 0 || decoType <= 0) return;
    const auto& rows = Data::decoPositionArray;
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
    // Outside the tutorial too: a pointer left by the map must not point into this screen.
    hideTutorialHints();
}

void CaringScreen::removeCheck() {
    if (toolChecking_) eng::Runtime::get().onEnterFrame.disconnect(toolConnection_);
    toolChecking_ = false;
}

void CaringScreen::checkTool() {
    // The tool is set by the screen while it lives; remember its life so a removed one is never touched.
    if (currentButton != toolSeen_) {
        toolSeen_ = currentButton;
        toolWatch_ = currentButton ? currentButton->watch() : eng::Watch{};
    }
    if (!currentButton) return;
    if (!toolWatch_.alive()) {
        currentButton = toolSeen_ = nullptr;
        return;
    }
    currentButton->setVisible(currentButton->y() >= TOOL_BAND_Y);
}

bool CaringScreen::inTutorial() { return Data::currentCharacterLevel < 1; }

Tutorial* CaringScreen::tutorial() {
    Shell* r = root();
    return r ? dynamic_cast<Tutorial*>(r->overlay("tutorial")) : nullptr;
}

void CaringScreen::showHint(eng::Clip* hint, const eng::DisplayObject* target) {
    if (!hint) return;
    if (target && hint->parent()) {
        const eng::Rect b = target->bounds(hint->parent());
        if (!b.empty) {
            // The hand's fingertip rests on the middle of the target.
            Tutorial* t = tutorial();
            const double tip = t && hint == t->handHint ? HAND_TIP : 0;
            hint->setPosition(b.centre().x, b.centre().y + tip);
        }
    }
    hint->setVisible(true);
    hint->play();
    if (auto* t = tutorial()) t->setVisible(true);
}

void CaringScreen::hideHint(eng::Clip* hint) {
    if (!hint) return;
    hint->setX(OFF_SCREEN_X);
    hint->gotoAndStop(1);  // the pointers rest on an empty first frame
}

void CaringScreen::showHandHint(const eng::DisplayObject* target) {
    if (auto* t = tutorial()) showHint(t->handHint, target);
}

void CaringScreen::hideTutorialHints() {
    if (auto* t = tutorial()) {
        hideHint(t->handHint);
        hideHint(t->petHint);
    }
}

void CaringScreen::playStars(const eng::DisplayObject* target) {
    Shell* r = root();
    auto* stars = r ? dynamic_cast<eng::Clip*>(r->overlay("stelutze")) : nullptr;
    if (!stars) return;
    eng::Vec2 at{400, 640};
    if (target) {
        const eng::Rect b = target->bounds(stars->parent());
        if (!b.empty) at = b.centre();
    }
    stars->setPosition(at.x, at.y);
    stars->setVisible(true);
    stars->gotoAndPlay(2);
}

}  // namespace game
