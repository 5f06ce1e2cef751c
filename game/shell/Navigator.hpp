#pragma once
// The one owner of the moves between screens: the shared transition, the mover waiting for its
// middle, and the replacement of the current screen. The screen base's gotoScreen,
// gotoScreenLabel, gotoNeed and changeScreen forward here. A screen that is left is detached
// at once and destroyed at the end of the tick, never while one of its own operations runs.
#include <string>

#include "engine/core/Lifetime.hpp"

namespace eng {
class Clip;
class DisplayObject;
}  // namespace eng

namespace game {

class MainClass;
class MainScreen;
class ScreenRegistry;

class Navigator {
public:
    /// Both must outlive the navigator (the root owns it and the registry).
    Navigator(MainClass& root, const ScreenRegistry& screens);

    /// Wires the transition and holds the sequence at the loading screen (the root's art child
    /// "loading_screen"). Run once, from the root's start.
    void init();
    /// The opening: the transition covers the loading screen, which shows its second frame, and
    /// 2 s after the middle the sequence moves to the title screen.
    void playOpening();

    /// `from` moves to the label in the control's second name field; plays `Tap`.
    void gotoScreen(MainScreen& from, eng::DisplayObject* control);
    /// `from` moves to `label`, silently.
    void gotoScreenLabel(MainScreen& from, const std::string& label);
    /// A need control: the current screen moves to its label, unless it is already there.
    void gotoNeed(MainScreen& from, eng::DisplayObject* control);
    /// The move itself, at the transition's middle: the current screen runs its leave step,
    /// saves, hands the character on and empties itself, then the sequence moves to the
    /// `target_framelabel` of `mover` (the current screen, or a panel that asked).
    void changeScreen(MainScreen& mover);
    /// Moves the sequence to a label at once: the current screen goes, the new one is built and
    /// the root's arrival steps run. A label without a screen changes nothing.
    void moveTo(const std::string& label);

    /// Puts the character into `screen`'s container as the common start does (made on first use).
    void placeCharacter(MainScreen& screen);

    /// The current label; empty while the loading screen shows.
    [[nodiscard]] const std::string& label() const { return label_; }
    /// The current screen object, or null on the loading screen.
    [[nodiscard]] MainScreen* current() const;
    /// The screen whose changeScreen waits for the transition's middle (null when none or gone).
    [[nodiscard]] MainScreen* pendingMover() const;
    [[nodiscard]] eng::Clip* transition() const;

private:
    /// Starts the current screen's move to `label`: one move per covering, the last label
    /// replaces one still waiting.
    void start(const std::string& label);
    /// The one leave step of a screen, run once whichever way it is left.
    void leave(MainScreen& screen);
    void onMiddle();
    MainClass& root_;
    const ScreenRegistry& screens_;
    std::string label_;
    eng::Ref<eng::DisplayObject> loadingScreen_;
    eng::Ref<MainScreen> pending_;
    bool opening_ = false;
};

}  // namespace game
