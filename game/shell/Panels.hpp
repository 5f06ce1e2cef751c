#pragma once
// The message panels: level-up, coin and diamond shortage, exit question, rating prompt,
// credits, coming soon, no video, and the tutorial pointers.
#include <string>

#include "game/base/MainScreen.hpp"
#include "game/shell/ShellState.hpp"

namespace game {

/// Root panels keep their children across changes of screen.
class RootPanel : public MainScreen {
public:
    using MainScreen::MainScreen;
    void removeAllChildren() override {}

protected:
    /// Wires a child control by name to `fn` (if the art has it).
    void wire(std::string_view child, std::function<void()> fn);
    void hide() { setVisible(false); }
};

class LevelUp : public RootPanel {
public:
    LevelUp() : RootPanel("LevelUp") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    /// Plays the fanfare (when a level was just gained), shows the level and grows the panel.
    void updatePanelLevel(bool gained = true);
    void close();
};

class NoMoney : public RootPanel {
public:
    NoMoney() : RootPanel("NoMoney") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    void close();
};

class NoDiamonds : public RootPanel {
public:
    NoDiamonds() : RootPanel("NoDiamonds") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
};

class ExitPanel : public RootPanel {
public:
    ExitPanel() : RootPanel("ExitPanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    /// "goto_BED": hide, and put the character to bed unless it is already there.
    void gotoScreen(eng::DisplayObject* control) override;
};

class RatePanel : public MainScreen {
public:
    RatePanel() : MainScreen("RatePanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    void removeAllChildren() override {}
    /// Plays Tap, opens this game's store page outside and hides the prompt.
    static void showRate();
    /// This game's store page (a setting).
    [[nodiscard]] static std::string& storePage() { return ShellState::current().storePage; }
};

class Credits : public RootPanel {
public:
    Credits() : RootPanel("Credits") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
};

class ComingSoon : public RootPanel {
public:
    ComingSoon() : RootPanel("ComingSoon") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
};

/// The no-video notice inside the wardrobe and the decoration; its "buy" belongs to the screen.
class AdsNotAvailable : public MainScreen {
public:
    AdsNotAvailable() : MainScreen("AdsNotAvailable") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
};

/// The pointers of the first-run tutorial. Showing one places it over its target and plays it;
/// hiding it moves it off the screen and rests it on its empty first frame.
class Tutorial : public GeneralProperties {
public:
    /// Where a hidden pointer waits: off the left edge of the stage.
    static constexpr double OFF_SCREEN_X = -500;
    /// The hand's fingertip is this far above the hand hint's origin.
    static constexpr double HAND_TIP = 50;

    Tutorial() : GeneralProperties("Tutorial") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void init() override;

    /// The root's tutorial overlay, or null when the art has none.
    [[nodiscard]] static Tutorial* overlay();
    /// Places a pointer over the middle of `target` (the hand's fingertip on it) and plays it.
    static void showHint(eng::Clip* hint, const eng::DisplayObject* target);
    /// Puts the hand hint's origin at a point of the stage and plays it.
    static void showHandAt(double x, double y);
    /// Moves a pointer off the screen and stops it on its empty first frame.
    static void hideHint(eng::Clip* hint);
    /// Both pointers away.
    static void hideHints();
    eng::Ref<eng::Clip> handHint;
    eng::Ref<eng::Clip> petHint;
    eng::Ref<eng::DisplayObject> sleepPotion;
};

}  // namespace game
