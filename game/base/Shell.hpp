#pragma once
// The application root as the objects below the shell see it. The clip base, the screen base and
// the button base sit below the character, the audio and the shell, so whatever they need from
// above (the overlays, the moves, the character) they reach through this.
// The root installs itself while it lives.
#include <string>
#include <string_view>

namespace eng {
class Clip;
class DisplayObject;
}  // namespace eng

namespace game {

class MainScreen;

/// Where the pet stands in a screen's "baby_container": position, scale (both axes), rotation in
/// degrees. The default is a label without a placement of its own.
struct PetPlace {
    double x = 0;
    double y = 0;
    double scale = 1;
    double rotation = 0;
};

class Shell {
public:
    virtual ~Shell();

    /// The root in use, or null before it exists (a test that builds a panel on its own).
    [[nodiscard]] static Shell* current();

    /// The current label; empty while the loading screen shows.
    [[nodiscard]] virtual const std::string& currentLabel() const = 0;
    /// The current screen object, or null on the loading screen.
    [[nodiscard]] virtual MainScreen* currentScreen() const = 0;
    /// An overlay by name (null if the art lacks it).
    [[nodiscard]] virtual eng::DisplayObject* overlay(std::string_view name) const = 0;
    /// The shared transition, or null when the art has none.
    [[nodiscard]] virtual eng::Clip* transition() const = 0;
    /// Where the pet stands on a label's screen.
    [[nodiscard]] virtual PetPlace petPlace(std::string_view label) const = 0;

    // The moves, as the screen base's operations of the same names.
    virtual void gotoScreen(MainScreen& from, eng::DisplayObject* control) = 0;
    virtual void gotoScreenLabel(MainScreen& from, const std::string& label) = 0;
    virtual void gotoNeed(MainScreen& from, eng::DisplayObject* control) = 0;
    virtual void changeScreen(MainScreen& leaving) = 0;

    /// Puts the character into `screen`'s "baby_container" as the common start does.
    virtual void placeCharacter(MainScreen& screen) = 0;
    /// Makes `screen`'s character the one handed on (Data::global_baby).
    virtual void keepCharacter(MainScreen& screen) = 0;
    /// Shows the level-up panel with the new level.
    virtual void showLevelUp() = 0;

protected:
    Shell();
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
};

}  // namespace game
