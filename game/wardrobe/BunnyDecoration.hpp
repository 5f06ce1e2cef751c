#pragma once
// The wardrobe ("DRESSUP"): seven category pages and a costume page of items, each tried on the
// bunny the moment it is shown. Items are worn and taken off, bought with money, unlocked early
// with diamonds or unlocked by a rewarded video (or 50 money when there is none). The outfit the
// player committed is kept in `temporaryArray`; Data::itemsPositionArray() carries the preview
// while the screen is open, and every way out of the screen puts the committed outfit back.
#include "game/base/MainScreen.hpp"
#include "game/state/Data.hpp"
#include "game/wardrobe/ItemPanel.hpp"

namespace game {

class BunnyDecoration : public MainScreen {
public:
    static constexpr int CATEGORIES = 7;
    /// What a video item costs when no video is available.
    static constexpr int NO_VIDEO_PRICE = 50;
    /// A costume k is item COSTUME_OFFSET + k of clothes (2) and of shoes (3).
    static constexpr int COSTUME_OFFSET = 10;
    static constexpr int CLOTHES = 2;
    static constexpr int SHOES = 3;

    BunnyDecoration();
    ~BunnyDecoration() override;

    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    void initDecoration();

    /// Opens the page of category 1 to 7.
    void onFrameClick(int category);
    void onCostumeClick();
    /// Browses by one item: -1 is "left", +1 "right", wrapping at both ends.
    void changeItem(int step);
    void changeCostume(int step);
    void handleItemsUI();
    void handleCostumeUI();

    void buyItem();
    void tryUnlock();
    void buyDiamonds();
    void tryRewardAdd();
    void buyNoAds();
    void equipItem();
    void removeItem();

    /// However the wardrobe is left, the outfit tried on goes back to the one chosen.
    void onLeave() override;
    /// The committed outfit back into the record: a suspend never stores a preview.
    void onSuspend() override;

    /// The outfit actually worn (entry c: the item of category c, 0 for none).
    Data::Row temporaryArray;

    /// The panel's page: 1 to 7, or the costume page (the panel's last frame).
    [[nodiscard]] int page() const { return panel_.page(); }
    [[nodiscard]] bool onCostumePage() const { return page() == costumePage(); }
    [[nodiscard]] int costumePage() const { return panel_.pages(); }
    /// The item (or costume) shown in the page's strip.
    [[nodiscard]] int shownItem() const { return panel_.shownItem(); }
    [[nodiscard]] const ActionButton& actionButton() const { return panel_.button(); }

private:
    void dropPreview();
    /// The record's entry c becomes `item`, the bunny shows it and the record is saved.
    void tryOn(int category, int item);
    /// The shown costume on top and bottom.
    void tryOnCostume();
    void selectButton(eng::DisplayObject* selected);
    void refreshButton();
    void refreshBaby();
    /// The item just got: owned, worn, paid for with `money` and `diamonds`.
    void grant(int money, int diamonds);
    void showLock(int level);
    void browse(int step);
    [[nodiscard]] ActionButton& button() { return panel_.button(); }

    ItemPanel panel_;
    eng::Ref<eng::DisplayObject> unlockPanel_;
    eng::Ref<eng::DisplayObject> adsPanel_;
    std::pair<int, int> offered_{-1, -1};  ///< the page and item the video offer was opened for
    VideoUnlock video_;
};

}  // namespace game
