/*
 * Selects the eye-colour frame from the worn items each time init or initEyes runs.
 */
#include "game/pet/Eyes.hpp"

#include "game/state/Data.hpp"

namespace game {

namespace {
constexpr std::size_t EYES_CATEGORY = 7;
}

Eyes::Eyes() : GeneralProperties(SYMBOL) {}

void Eyes::init() {
    GeneralProperties::init();
    initEyes();
}

void Eyes::initEyes() {
    const auto& worn = Data::itemsPositionArray();
    // A too short array counts as 0: nothing worn.
    const int item = worn.size() > EYES_CATEGORY ? worn[EYES_CATEGORY] : 0;
    gotoAndStop(item != 0 ? item : totalFrames());
}

}  // namespace game
