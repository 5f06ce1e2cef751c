/*
 * Runs the dress-up screen: page buttons and arrows change the panel's item, write it into the
 * record as a preview, redraw the bunny and set the action button to match. Two outfits are kept
 * apart, the committed one in temporaryArray and the preview in Data::itemsPositionArray(). Page
 * changes, suspends and leaving copy the first over the second; equipItem and removeItem copy the
 * other way. initDecoration has to run before the handlers, since it takes the committed copy and
 * binds the panel. A paid purchase ends in equipItem, which also saves.
 */
#include "game/wardrobe/BunnyDecoration.hpp"

#include "engine/display/TextField.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/pet/Baby.hpp"

namespace game {

namespace {

/// Entry (c, i) of a wardrobe table; 0 outside it.
int cell(const Data::Table& t, int c, int i) {
    if (c < 0 || i < 0 || static_cast<std::size_t>(c) >= t.size()) return 0;
    const auto& row = t[static_cast<std::size_t>(c)];
    return static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)] : 0;
}

// Grows the row with zeros until entry c exists: c = 7 on a row of 4 makes it 8 long. c must not
// be negative, and the reference holds only until the row next grows.
int& entry(Data::Row& row, int c) {
    if (row.size() <= static_cast<std::size_t>(c)) row.resize(static_cast<std::size_t>(c) + 1, 0);
    return row[static_cast<std::size_t>(c)];
}

// Stores 1, the value handleItemsUI takes as owned, adding missing rows and entries first.
void own(int c, int i) {
    auto& t = Data::bodyItemsArray();
    if (t.size() <= static_cast<std::size_t>(c)) t.resize(static_cast<std::size_t>(c) + 1);
    entry(t[static_cast<std::size_t>(c)], i) = 1;
}

void setText(eng::DisplayObject* holder, const char* name, int value) {
    if (!holder) return;
    if (auto* t = dynamic_cast<eng::TextField*>(holder->find(name))) t->setText(std::to_string(value));
}

constexpr const char* kCategoryButtons[] = {"frame_1", "frame_2", "frame_3", "frame_4",
                                            "frame_5", "frame_6", "frame_7"};

}  // namespace

BunnyDecoration::BunnyDecoration() : MainScreen(DRESSUP_SCREEN) {}

BunnyDecoration::~BunnyDecoration() {
    // Left by a way that passed none of this screen's own (a root panel's move): the committed
    // outfit is what the record keeps.
    if (Data::committedItems() == &temporaryArray) {
        // The pointer check leaves the record alone when another object has registered its own
        // copy. Clearing the pointer matters as much as the write, since temporaryArray dies with
        // this object.
        Data::itemsPositionArray() = temporaryArray;
        Data::committedItems() = nullptr;
    }
}

NeededNames BunnyDecoration::neededNames() const {
    NeededNames names =
        addNames(MainScreen::neededNames(),
                 {needs("baby_container"), needs("costume_button"), needs("panel/left"), needs("panel/right"),
                  needs("panel/item"), needs("panel/locked/level_text"), needs("unlock_panel/buy/price_text"),
                  needs("unlock_panel/locked/level_text"), needs("unlock_panel/close"), needs("ads_panel/buy"),
                  needs("goto_RoomScreen"), needs("goto_MapScreen")});
    for (const char* button : kCategoryButtons) names = addNames(names, {needs(button)});
    return names;
}

void BunnyDecoration::initScreen() {
    MainScreen::initScreen();
    initDecoration();
}

void BunnyDecoration::initDecoration() {
    temporaryArray = Data::itemsPositionArray();
    entry(temporaryArray, CATEGORIES);  // every category has its entry
    Data::committedItems() = &temporaryArray;

    const eng::Watch self = watch();
    adsPanel_ = find("ads_panel");
    unlockPanel_ = find("unlock_panel");
    // An offer that is up takes every touch: the card behind it cannot change under the price.
    for (eng::DisplayObject* offer : {adsPanel_.get(), unlockPanel_.get()})
        if (offer) offer->setModal(true);
    if (adsPanel_) {
        if (auto* buy = adsPanel_->find("buy"))
            buy->on(
                eng::EventType::Tap, [this](eng::Event&) { buyNoAds(); }, self);
        // Closed without paying: the video item can be tried again at once.
        if (auto* close = adsPanel_->find("close"))
            close->on(
                eng::EventType::Tap, [this](eng::Event&) { refreshButton(); }, self);
    }
    if (unlockPanel_)
        if (auto* buy = unlockPanel_->find("buy"))
            buy->on(
                eng::EventType::Tap, [this](eng::Event&) { buyDiamonds(); }, self);

    panel_.init(*this, dynamic_cast<eng::Clip*>(childByName("panel")), [this](int step) { browse(step); });
    const int worn = temporaryArray[1];
    panel_.goToPage(1, worn);
    // With nothing on in category 1, worn is 0 and goToPage falls back to frame 1. shownItem() is
    // then 1, so item 1 is tried on to keep the preview in step with the card.
    if (shownItem() != worn) tryOn(1, shownItem());

    for (int c = 1; c <= CATEGORIES; ++c)
        if (auto* b = dynamic_cast<eng::Clip*>(childByName("frame_" + std::to_string(c)))) {
            b->gotoAndStop(1);
            b->setTouchChildren(false);
            b->on(
                eng::EventType::Tap,
                [this, b, c](eng::Event&) {
                    pop(*b);
                    onFrameClick(c);
                },
                self);
        }
    if (auto* b = dynamic_cast<eng::Clip*>(childByName("costume_button"))) {
        b->gotoAndStop(1);
        b->setTouchChildren(false);
        b->on(
            eng::EventType::Tap,
            [this, b](eng::Event&) {
                pop(*b);
                onCostumeClick();
            },
            self);
    }

    // At level 1 with XP up to 0.2 the room button is hidden; after that it is the map button
    // instead.
    const bool early = Data::currentCharacterLevel() == 1 && Data::XP() <= 0.2;
    if (auto* hide = childByName(early ? "goto_RoomScreen" : "goto_MapScreen")) hide->setVisible(false);
}

void BunnyDecoration::refreshBaby() {
    if (baby) baby->initCategories();
}

void BunnyDecoration::dropPreview() {
    // The record is put back first, so that the redraw and the save both follow the committed
    // outfit.
    Data::itemsPositionArray() = temporaryArray;
    refreshBaby();
    Data::saveData();
}

void BunnyDecoration::tryOn(int category, int item) {
    entry(Data::itemsPositionArray(), category) = item;
    refreshBaby();
    Data::saveData();
}

void BunnyDecoration::tryOnCostume() {
    // Costume 3 is stored as 13 in both entries. The right-hand assignment runs first, so the
    // SHOES entry grows the row to at least 4 and the later CLOTHES lookup cannot move it.
    entry(Data::itemsPositionArray(), CLOTHES) = entry(Data::itemsPositionArray(), SHOES) =
        shownItem() + COSTUME_OFFSET;
}

void BunnyDecoration::selectButton(eng::DisplayObject* selected) {
    std::vector<eng::Clip*> buttons{dynamic_cast<eng::Clip*>(childByName("costume_button"))};
    for (const char* name : kCategoryButtons) buttons.push_back(dynamic_cast<eng::Clip*>(childByName(name)));
    ItemPanel::select(buttons, selected);
}

void BunnyDecoration::onFrameClick(int category) {
    playSound(snd::Tap);
    // Without this, an item tried on in the category being left would stay in the record and be
    // committed by the next equipItem.
    dropPreview();
    if (page() != category || !panel_.shown()) {
        const int worn = entry(temporaryArray, category);
        panel_.goToPage(category, worn);
        if (shownItem() != worn) tryOn(category, shownItem());
    }
    selectButton(childByName(kCategoryButtons[category - 1]));
    panel_.show();
    handleItemsUI();
}

void BunnyDecoration::onCostumeClick() {
    playSound(snd::Tap);
    dropPreview();
    if (!onCostumePage() || !panel_.shown()) {
        // Taking the offset off finds the costume: clothes 13 gives 3. Ordinary clothes such as 4
        // give -6, which goToPage turns into frame 1, so costume 1 is tried on.
        const int worn = entry(temporaryArray, CLOTHES) - COSTUME_OFFSET;
        panel_.goToPage(costumePage(), worn);
        if (shownItem() != worn) {
            tryOnCostume();
            refreshBaby();
            Data::saveData();
        }
    }
    selectButton(childByName("costume_button"));
    panel_.show();
    handleCostumeUI();
}

void BunnyDecoration::browse(int step) { onCostumePage() ? changeCostume(step) : changeItem(step); }

void BunnyDecoration::changeItem(int step) {
    playSound(snd::Tap);
    panel_.step(step);
    tryOn(page(), shownItem());
    handleItemsUI();
}

void BunnyDecoration::changeCostume(int step) {
    playSound(snd::Tap);
    panel_.step(step);
    tryOnCostume();
    refreshBaby();
    Data::saveData();
    handleCostumeUI();
}

void BunnyDecoration::refreshButton() { onCostumePage() ? handleCostumeUI() : handleItemsUI(); }

void BunnyDecoration::showLock(int level) {
    eng::Clip* strip = panel_.strip();
    auto* lock = strip ? strip->find(LOCKED_TAG) : nullptr;
    if (!lock) return;
    lock->setVisible(level > 0);
    if (level > 0) setText(lock, "level_text", level);
}

void BunnyDecoration::handleItemsUI() {
    // The old action goes first, so a case that sets none leaves the button idle rather than
    // acting for the previous card.
    button().setAction(nullptr);
    const int c = page(), i = shownItem();
    const int price = cell(Data::bodyPriceArray(), c, i);
    const int level = cell(Data::bodyLockedArray(), c, i);
    const bool reachable = level <= Data::currentCharacterLevel();
    // Ownership is tested before price and level, so an owned item can be worn even if its level
    // is above the player's.
    if (cell(Data::bodyItemsArray(), c, i) == 1) {
        showLock(0);
        const bool worn = entry(temporaryArray, c) == i;
        button().show(worn ? ActionButton::Worn : ActionButton::Wear);
        button().setAction([this, worn] { worn ? removeItem() : equipItem(); });
    } else if (price > 0) {
        button().show(ActionButton::Price);
        button().setPrice(price);
        if (reachable) {
            showLock(0);
            button().setAction([this] { buyItem(); });
        } else {
            // With price 120 and level 5 at player level 3, the card shows 120 and a lock of 5,
            // and the offer asks 120 / 10 = 12 diamonds. Integer division drops the rest, so 125
            // also gives 12, the same sum buyDiamonds charges.
            showLock(level);
            if (unlockPanel_) {
                if (auto* locked = unlockPanel_->find(LOCKED_TAG)) setText(locked, "level_text", level);
                if (auto* buy = unlockPanel_->find("buy")) setText(buy, "price_text", price / 10);
            }
            button().setAction([this] { tryUnlock(); });
        }
    } else if (price < 0) {
        // A negative price marks a video item. Below its level it shows the lock and gets no
        // action, so the diamond offer does not open for it.
        button().show(ActionButton::Video);
        showLock(reachable ? 0 : level);
        if (reachable) button().setAction([this] { tryRewardAdd(); });
    } else {
        showLock(0);
        button().show(ActionButton::Wear);
    }
}

void BunnyDecoration::handleCostumeUI() {
    button().setAction(nullptr);
    showLock(0);
    // Only the clothes entry is compared: costume 3 counts as worn when clothes is 13.
    const bool worn = entry(temporaryArray, CLOTHES) == shownItem() + COSTUME_OFFSET;
    button().show(worn ? ActionButton::Worn : ActionButton::Wear);
    button().setAction([this, worn] { worn ? removeItem() : equipItem(); });
}

// Callers have to check the funds first, as the amounts are subtracted unchecked. Ownership and
// payment come before equipItem, so its save follows all the changes.
void BunnyDecoration::grant(int money, int diamonds) {
    own(page(), shownItem());
    Data::money() -= money;
    Data::diamonds() -= diamonds;
    playSound(snd::Cash);
    playStars(button().clip());
    updateMoney();
    equipItem();
}

void BunnyDecoration::buyItem() {
    const int price = cell(Data::bodyPriceArray(), page(), shownItem());
    if (price > Data::money()) {
        noMoney();
        return;
    }
    grant(price, 0);
}

void BunnyDecoration::tryUnlock() {
    playSound(snd::PopIn);
    if (unlockPanel_) unlockPanel_->setVisible(true);
}

void BunnyDecoration::buyDiamonds() {
    if (unlockPanel_) unlockPanel_->setVisible(false);
    const int cost = cell(Data::bodyPriceArray(), page(), shownItem()) / 10;
    if (cost > Data::diamonds()) {
        noDiamonds();
        return;
    }
    showLock(0);
    grant(0, cost);
}

void BunnyDecoration::tryRewardAdd() {
    // With no action the button ignores further taps while the offer is up. Closing the offer
    // brings the action back through refreshButton.
    button().setAction(nullptr);
    const int c = page(), i = shownItem();
    if (!VideoUnlock::ready()) {
        playSound(snd::PopIn);
        offered_ = {c, i};
        if (adsPanel_) adsPanel_->setVisible(true);
        return;
    }
    // The preview leaves the record while the video runs; equipItem writes the shown item in again
    // once it is earned.
    Data::itemsPositionArray() = temporaryArray;
    video_.show(*this, [this, c, i] {
        own(c, i);
        // The video covered the screen, so the same card is still shown.
        if (page() == c && shownItem() == i) {
            equipItem();
        } else {
            refreshButton();
        }
    });
}

void BunnyDecoration::buyNoAds() {
    if (adsPanel_) adsPanel_->setVisible(false);
    // The offer pays for the card it was opened for, or for nothing.
    if (offered_ != std::pair{page(), shownItem()}) {
        // tryRewardAdd cleared the action, so each way out that buys nothing has to set it again.
        refreshButton();
        return;
    }
    if (Data::money() < NO_VIDEO_PRICE) {
        noMoney();
        refreshButton();  // the card can be tried again once there is money
        return;
    }
    grant(NO_VIDEO_PRICE, 0);
}

void BunnyDecoration::equipItem() {
    // The shown item goes on even if its preview was dropped meanwhile (by a suspend).
    if (onCostumePage()) {
        tryOnCostume();
    } else {
        entry(Data::itemsPositionArray(), page()) = shownItem();
    }
    playSound(snd::Sparkle);
    button().show(ActionButton::Worn);
    // Page changes drop the preview, so the record differs from the committed outfit only in the
    // shown page's entries. Copying the whole row therefore commits just this item or costume.
    temporaryArray = Data::itemsPositionArray();
    refreshBaby();
    Data::saveData();
    button().setAction([this] { removeItem(); });
}

void BunnyDecoration::removeItem() {
    const bool costume = onCostumePage();
    auto& worn = Data::itemsPositionArray();
    if (costume) {
        entry(worn, CLOTHES) = entry(worn, SHOES) = 0;
    } else {
        entry(worn, page()) = 0;
    }
    playSound(snd::PopOut);
    refreshBaby();
    // The copy is taken while the entry is still 0. Taken after the shown item is written back, it
    // would commit the very item just removed.
    temporaryArray = worn;
    // The shown item is the preview again; the bunny keeps showing it off until a tap.
    if (costume) {
        tryOnCostume();
    } else {
        entry(worn, page()) = shownItem();
    }
    button().show(ActionButton::Wear);
    Data::saveData();
    button().setAction([this] { equipItem(); });
}

void BunnyDecoration::onSuspend() {
    dropPreview();
    // Comes after the drop, and also gives back an action that tryRewardAdd had cleared.
    refreshButton();
}

void BunnyDecoration::onLeave() {
    MainScreen::onLeave();
    dropPreview();
}

}  // namespace game
