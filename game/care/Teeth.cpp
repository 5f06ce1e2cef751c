/*
 * Runs teeth care on the step mechanism of StepScreen, giving it the tool kinds to look for and
 * the screen's own beginning and end. initCaring pauses the character, dresses the muzzle, hides
 * the end buttons and then starts the steps; finishTutorial closes the screen once they are done.
 * Which buttons show depends on inTutorial at both ends.
 */
#include "game/care/Teeth.hpp"

#include "game/audio/Sounds.hpp"
#include "game/care/Bath.hpp"
#include "game/care/CareScreens.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

StepRules teethRules() {
    StepRules r;
    // Tool names carry the step number, so step 2 tries button_drag_2, then button_brush_2, and
    // finds button_paste_2.
    r.order = {ToolKind::Drag, ToolKind::Brush, ToolKind::Paste, ToolKind::DragBrush, ToolKind::Floss};
    r.barOnPressSteps = true;
    return r;
}

}  // namespace

Teeth::Teeth() : StepScreen(TEETH_SCREEN, teethRules()) {}

NeededNames Teeth::neededNames() const {
    return addNames(StepScreen::neededNames(),
                    {needs("button_brush_1"), needs("button_paste_2"), needs("button_dragBrush_3"),
                     needs("button_floss_4"), needs("item_brush"), needs("brush_remove"), needs("airfloss_remove"),
                     needs("extra_1"), needs("extra_11"), needs("mouth"), needs("mouth/nose"), needs("loading_bar"),
                     needs("loading_bar/mask_bar"), needs("goto_BATHMENU"), needs("goto_BATHMENU_1"),
                     needs("goto_BATH_1"), needs("baby_container")});
}

void Teeth::initCaring() {
    CaringScreen::initCaring();
    if (baby) baby->pauseChar();
    // The muzzle around the mouth in the worn fur colour.
    if (auto* mouth = childByName("mouth"))
        if (auto* nose = dynamic_cast<eng::Clip*>(mouth->find("nose"))) {
            const auto& worn = Data::itemsPositionArray();
            const int skin = worn.size() > 1 ? worn[1] : 0;
            // Frames count from 1, so an absent or zero entry falls back to frame 1, while skin 4
            // shows frame 4.
            nose->gotoAndStop(skin > 0 ? skin : 1);
        }
    for (const char* n : {"goto_BATHMENU_1", "goto_BATH_1"})
        if (auto* c = childByName(n)) c->setVisible(false);
    if (inTutorial())
        if (auto* back = childByName("goto_BATHMENU")) back->setVisible(false);
    initStep();
}

void Teeth::finishTutorial() {
    if (inTutorial()) {
        // Set before Needs::updateNeeds below, so that the update sees the new value.
        Needs::poopValue() = 1;
        offerTutorialButton("goto_BATH_1");
    } else {
        cleanUp();
    }
    Needs::updateNeeds();
    if (auto* mouth = childByName("mouth")) mouth->setVisible(false);
    celebrate();
    if (auto* c = childByName("goto_BATHMENU_1")) c->setVisible(true);
}

void Teeth::onLeave() {
    StepScreen::onLeave();
    leaveSteps();
}

}  // namespace game
