#pragma once
// The bath menu and the bath: the bath undresses the character and leads through the washing
// steps (shower gel, lather, rinse, bath foam, lather, rinse, towel); its end raises poop.
#include "game/care/StepScreen.hpp"

namespace game {

class BathMenu : public CaringScreen {
public:
    BathMenu();
    void initCaring() override;
    [[nodiscard]] NeededNames neededNames() const override;
};

class Bath : public StepScreen {
public:
    Bath();
    void initCaring() override;
    void onLeave() override;
    [[nodiscard]] NeededNames neededNames() const override;

protected:
    void finishTutorial() override;

private:
    void initToys();
    void wobbleToys();
};

/// Poop after a bath or a brushing outside the tutorial: +0.5 up to 1, and 0.1 experience when
/// it was below 0.8. Nothing when it is already 1.
void cleanUp();

}  // namespace game
