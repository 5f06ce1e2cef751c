#pragma once
// The hair salon: a free hairstyle from a paged chooser, then the wash (shampoo, lather, rinse,
// conditioner, lather, rinse, dry). A finished wash earns experience and changes no need.
#include "game/care/StepScreen.hpp"

namespace game {

class HairSalon : public StepScreen {
public:
    HairSalon();
    void initCaring() override;
    void onLeave() override;
    [[nodiscard]] NeededNames neededNames() const override;

    /// Turns the chooser one page back ("left") or on ("right"), wrapping.
    void turnPage(bool forward);
    /// Wears hairstyle `n` at once (free of charge).
    void pickHairstyle(int n);
    /// Closes the chooser and starts the wash.
    void closeChooser();

protected:
    void finishTutorial() override;

private:
    void armHairButtons();
};

}  // namespace game
