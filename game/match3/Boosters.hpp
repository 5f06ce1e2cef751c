#pragma once
// The boosters outside and inside the level: the root's booster choice ("booster_panel") where
// they are bought with diamonds and the game is started, the counters, the in-game buttons.
#include <functional>

#include "game/shell/Panels.hpp"
#include "game/state/Data.hpp"

namespace game {

/// A booster counter, named "boosterUI_" + index: frame 1 shows the count in "booster_UI",
/// frame 2 is the look of an empty stock outside the game.
class Booster : public GeneralProperties {
public:
    Booster() : GeneralProperties("Booster") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void init() override { initBooster(inLevel()); }
    /// Chooses the look by the count and where it stands (in the level an empty stock shows 0),
    /// and shows the count.
    void initBooster(bool inGame);
    void updateBoosterUI();
    /// Whether it stands in the level's screen (whose node is named by its label).
    [[nodiscard]] bool inLevel() const;
    /// The index from the instance name.
    [[nodiscard]] int index() const;
};

/// An in-game booster button, "booster_button_" + index: frame 1 available, frame 2 unavailable;
/// its first child shows idle (1) or chosen (2).
class BoosterButton : public GeneralProperties {
public:
    explicit BoosterButton(int index) : GeneralProperties("BoosterButton" + std::to_string(index)), index_(index) {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initBoosterButton();
    [[nodiscard]] bool available() const { return currentFrame() == 1; }
    [[nodiscard]] bool chosen() const;
    void setChosen(bool on);
    [[nodiscard]] int index() const { return index_; }

private:
    int index_;
};

/// The booster choice before the game: counters, buy controls "buy_PRICE_INDEX", the play control
/// "goto_Match3" and "close". A buy control takes two taps: the first grows it onto its price
/// (frame 2), the second buys; a tap anywhere else on the panel puts it back.
class BoosterPanel : public RootPanel {
public:
    /// How much a chosen buy control grows.
    static constexpr double CHOSEN_SCALE = 1.2;

    BoosterPanel() : RootPanel("BoosterPanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    /// Refreshes every counter and puts a chosen buy control back at once.
    void initBoosters();
    /// A tap on a buy control: the first chooses it, a second on the same one buys.
    void pressBuy(eng::DisplayObject* control);
    /// One more booster if the diamonds allow it.
    void buyBooster(eng::DisplayObject* control);
    /// The buy control waiting for its second tap, if any.
    [[nodiscard]] eng::DisplayObject* chosenBuy() const { return chosen_; }
    /// The play control hides the panel before the move.
    void gotoScreen(eng::DisplayObject* control) override;

private:
    /// The chosen buy control back to its resting look, shrinking (or at once).
    void putBack(bool animated);

    eng::Ref<eng::DisplayObject> chosen_;  ///< a child of this panel, which keeps its children
    eng::ConnectionId elsewhere_ = 0;      ///< the stage's tap, while a card is chosen
};

}  // namespace game
