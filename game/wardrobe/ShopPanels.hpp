#pragma once
// The ways to the shops: the sliding shop panel of the care screens ("items_shop", a root
// overlay), the mall of the town map ("MALL"), and the wardrobe's unlock-with-diamonds panel.
#include "game/base/MainScreen.hpp"

namespace game {

/// Three links that slide in one after another from the left, and two ways to close it.
class ItemsShopPanel : public MainScreen {
public:
    /// Where the links rest, and where they wait off the screen.
    static constexpr double LINK_X = 30;
    static constexpr double OFF_X = -600;
    static constexpr double SLIDE_SECONDS = 0.15;
    /// Each link starts this much after the one before it.
    static constexpr double STEP_SECONDS = 0.05;
    /// From a tap on a close control to the panel being hidden.
    static constexpr double HIDE_SECONDS = 0.35;

    ItemsShopPanel();
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    /// The panel stays on the root with its links across changes of screen.
    void removeAllChildren() override {}
    /// Opens the panel: shows it and slides the links in.
    void initTweens() override;
    /// A link: the panel goes at once and the move starts.
    void gotoScreen(eng::DisplayObject* control) override;
    void close();

    [[nodiscard]] bool closeArmed() const { return closeArmed_; }

private:
    void slide(double from, double to);
    bool closeArmed_ = false;
};

/// The mall: the same three links as big shop doors, and the ways back to the map and home.
class Mall : public MainScreen {
public:
    static constexpr const char* MALL_SCREEN = "MALL";

    Mall() : MainScreen(MALL_SCREEN) {}
    [[nodiscard]] NeededNames neededNames() const override;
};

/// The wardrobe's offer of a level-locked item for diamonds. The wardrobe fills in its texts and
/// arms its "buy"; its "close" only closes it.
class UnlockDiamonds : public MainScreen {
public:
    UnlockDiamonds() : MainScreen("UnlockDiamonds") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
};

}  // namespace game
