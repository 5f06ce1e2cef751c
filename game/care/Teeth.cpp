#include "game/care/Teeth.hpp"

#include "game/audio/Sounds.hpp"
#include "game/care/Bath.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

StepRules teethRules() {
    StepRules r;
    r.order = {ToolKind::Drag, ToolKind::Brush, ToolKind::Paste, ToolKind::DragBrush, ToolKind::Floss};
    r.barOnPressSteps = true;
    return r;
}

}  // namespace

Teeth::Teeth() : StepScreen(TEETH_SCREEN, teethRules()) {}

const std::vector<std::string>& Teeth::requiredNames() {
    static const std::vector<std::string> names{
        "button_brush_1", "button_paste_2", "button_dragBrush_3", "button_floss_4", "item_brush", "brush_remove",
        "airfloss_remove", "extra_1", "extra_11", "mouth", "mouth/nose", "loading_bar", "loading_bar/mask_bar",
        "goto_BATHMENU", "goto_BATHMENU_1", "goto_BATH_1", "baby_container"};
    return names;
}

void Teeth::initCaring() {
    CaringScreen::initCaring();
    if (baby) baby->pauseChar();
    // The muzzle around the mouth in the worn fur colour.
    if (auto* mouth = childByName("mouth"))
        if (auto* nose = dynamic_cast<eng::Clip*>(mouth->find("nose"))) {
            const auto& worn = Data::itemsPositionArray();
            const int skin = worn.size() > 1 ? worn[1] : 0;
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
