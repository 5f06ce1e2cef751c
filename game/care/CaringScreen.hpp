#pragma once
// The base of every care screen (the room, feeding, the bath menu and the bath, teeth care, the
// hair salon, sleep and the gym). On top of the screen base it
//  - dresses the screen in the furnishing the player chose for its room: every child named
//    "category_N", "over_N" or "under_N" (and every such child of the room art, the child named
//    "room") stops on the frame of item N of row `decoType` of Data::decoPositionArray();
//  - decides whether the first-run tutorial runs (character level below 1), which hides the
//    shop, the map button and the need indicators;
//  - hides the offered tool (`currentButton`) while it is dragged into the top band (y < 230).
// Subclasses override initCaring: set `decoType` (roomNumber of the room's art), call the base,
// then start themselves. The tutorial helpers below are the pointers of the root's overlay "tutorial" (game/shell/Panels).
#include "game/base/MainScreen.hpp"
#include "game/state/RoomTable.hpp"

namespace game {

class Tutorial;

class CaringScreen : public MainScreen {
public:
    /// The top band of the screen: a tool dragged above this line is hidden.
    static constexpr double TOOL_BAND_Y = 230;

    using MainScreen::MainScreen;
    ~CaringScreen() override;

    /// The screen base's start, then initCaring.
    void initScreen() override;
    /// The care set-up. The base applies the decoration of `decoType`, then checkIfTutorial.
    virtual void initCaring();
    /// In the tutorial: hides "shop", "goto_MapScreen" and the four need indicators; otherwise
    /// shows the indicators. Both pointers go off the screen either way.
    void checkIfTutorial();
    /// Stops the tool check (the move calls it as the screen is left).
    void removeCheck() override;

    /// The first-run tutorial runs while the character level is below 1.
    [[nodiscard]] static bool inTutorial();
    /// The root's tutorial overlay, or null when the art has none.
    [[nodiscard]] static Tutorial* tutorial();
    /// Places a pointer so that it points at the middle of `target` and plays it.
    static void showHint(eng::Clip* hint, const eng::DisplayObject* target);
    /// Moves a pointer off the screen and stops it.
    static void hideHint(eng::Clip* hint);
    /// The hand hint over `target` (nothing without the overlay).
    static void showHandHint(const eng::DisplayObject* target);
    /// Both pointers of the overlay off the screen and stopped.
    static void hideTutorialHints();
    // The star burst over a finished step is the screen base's playStars.

    /// Which room's furnishing this screen shows: its number in the room table.
    int decoType = 1;
    /// The tool offered for dragging (hidden while above TOOL_BAND_Y), where it rests, and the
    /// screen's current step.
    eng::Ref<eng::DisplayObject> currentButton;
    double initialX = 0, initialY = 0;
    int stepCounter = 0;

protected:
    /// Shows one holder's chosen item of this screen's room.
    void showDecoration(eng::DisplayObject& holder) const;

private:
    void checkTool();
    eng::ConnectionId toolConnection_ = 0;
    bool toolChecking_ = false;
};

}  // namespace game
