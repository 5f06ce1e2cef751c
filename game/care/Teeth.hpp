#pragma once
// Teeth care: a close-up of the mouth over the character; the brush is taken, toothpaste put on
// it, the teeth brushed until the foam covers them and the floss knocks the food bits out.
#include "game/care/StepScreen.hpp"

namespace game {

class Teeth : public StepScreen {
public:
    Teeth();
    void initCaring() override;
    void onLeave() override;
    [[nodiscard]] NeededNames neededNames() const override;

protected:
    void finishTutorial() override;
};

}  // namespace game
