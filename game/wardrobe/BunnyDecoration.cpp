#include "game/wardrobe/BunnyDecoration.hpp"

#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Baby.hpp"

namespace game {

namespace {

/// Entry (c, i) of a wardrobe table; 0 outside it.
int cell(const Data::Table& t, int c, int i) {
    if (c < 0 || i < 0 || static_cast<std::size_t>(c) >= t.size()) return 0;
    const auto& row = t[static_cast<std::size_t>(c)];
    return static_cast<std::size_t>(i) < row.size() ? row[static_cast<std::size_t>(i)] : 0;
}

int& entry(Data::Row& row, int c) {
    if (row.size() <= static_cast<std::size_t>(c)) row.resize(static_cast<std::size_t>(c) + 1, 0);
    return row[static_cast<std::size_t>(c)];
}

void own(int c, int i) {
    auto& t = Data::bodyItemsArray;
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
    if (Data::committedItems == &temporaryArray) Data::committedItems = nullptr;
}

NeededNames BunnyDecoration::neededNames() const {
    NeededNames names = addNames(MainScreen::neededNames(),
                                 {needs("baby_container"), needs("costume_button"), needs("panel/left"),
                                  needs("panel/right"), needs("panel/item"), needs("panel/locked/level_text"),
                                  needs("unlock_panel/buy/price_text"), needs("unlock_panel/locked/level_text"),
                                  needs("unlock_panel/close"), needs("ads_panel/buy"), needs("goto_RoomScreen"),
                                  needs("goto_MapScreen")});
    for (const char* button : kCategoryButtons) names = addNames(names, {needs(button)});
    return names;
}

void BunnyDecoration::initScreen() {
    MainScreen::initScreen();
    initDecoration();
}

int BunnyDecoration::costumePage() const { return panel_ ? panel_->totalFrames() : CATEGORIES + 1; }

int BunnyDecoration::shownItem() const {
    const eng::Clip* strip = scroller_.strip();
    return strip ? strip->currentFrame() : 0;
}

void BunnyDecoration::initDecoration() {
    temporaryArray = Data::itemsPositionArray;
    entry(temporaryArray, CATEGORIES);  // every category has its entry
    Data::committedItems = &temporaryArray;

    const eng::Watch self = watch();
    adsPanel_ = find("ads_panel");
    if (adsPanel_) {
        if (auto* buy = adsPanel_->find("buy")) buy->on(eng::EventType::Tap, [this](eng::Event&) { buyNoAds(); }, self);
        // Closed without paying: the video item can be tried again at once.
        if (auto* close = adsPanel_->find("close"))
            close->on(eng::EventType::Tap, [this](eng::Event&) { refreshButton(); }, self);
    }
    unlockPanel_ = find("unlock_panel");
    if (unlockPanel_)
        if (auto* buy = unlockPanel_->find("buy")) buy->on(eng::EventType::Tap, [this](eng::Event&) { buyDiamonds(); }, self);

    panel_ = dynamic_cast<eng::Clip*>(childByName("panel"));
    if (panel_) {
        panel_->setVisible(false);
        for (const char* arrow : {LEFT_TAG, RIGHT_TAG})
            if (auto* a = panel_->childByName(arrow)) {
                const int step = std::string_view(arrow) == LEFT_TAG ? -1 : 1;
                a->on(eng::EventType::Tap,
                      [this, step](eng::Event&) {
                          onCostumePage() ? changeCostume(step) : changeItem(step);
                          scroller_.arrived(step);
                      },
                      self);
            }
        scroller_.arm(*this, [this](int step) { onCostumePage() ? changeCostume(step) : changeItem(step); });
        button_.setSuppressed([this] { return scroller_.dragged(); });
        const int worn = temporaryArray[1];
        goToPage(1, worn);
        if (shownItem() != worn) tryOn(1, shownItem());
    }

    for (int c = 1; c <= CATEGORIES; ++c)
        if (auto* b = dynamic_cast<eng::Clip*>(childByName("frame_" + std::to_string(c)))) {
            b->gotoAndStop(1);
            b->setTouchChildren(false);
            b->on(eng::EventType::Tap, [this, c](eng::Event&) { onFrameClick(c); }, self);
        }
    if (auto* b = dynamic_cast<eng::Clip*>(childByName("costume_button"))) {
        b->gotoAndStop(1);
        b->setTouchChildren(false);
        b->on(eng::EventType::Tap, [this](eng::Event&) { onCostumeClick(); }, self);
    }

    const bool early = Data::currentCharacterLevel == 1 && Data::XP <= 0.2;
    if (auto* hide = childByName(early ? "goto_RoomScreen" : "goto_MapScreen")) hide->setVisible(false);
}

void BunnyDecoration::goToPage(int page, int item) {
    if (!panel_) return;
    panel_->gotoAndStop(page);
    page_ = panel_->currentFrame();
    auto* strip = panel_->numChildren() > 1 ? dynamic_cast<eng::Clip*>(panel_->childAt(1)) : nullptr;
    scroller_.bind(strip);
    if (!strip) return;
    // An item the strip has no card for (a costume top on the clothes page) shows the first.
    strip->gotoAndStop(item >= 1 && item <= strip->totalFrames() ? item : 1);
    button_.bind(dynamic_cast<eng::Clip*>(strip->find(ITEM_TAG)), watch());
}

void BunnyDecoration::refreshBaby() {
    if (baby) baby->initCategories();
}

void BunnyDecoration::dropPreview() {
    Data::itemsPositionArray = temporaryArray;
    refreshBaby();
    Data::saveData();
}

void BunnyDecoration::tryOn(int category, int item) {
    entry(Data::itemsPositionArray, category) = item;
    refreshBaby();
    Data::saveData();
}

void BunnyDecoration::selectButton(eng::DisplayObject* selected) {
    for (int c = 1; c <= CATEGORIES + 1; ++c) {
        auto* b = dynamic_cast<eng::Clip*>(c <= CATEGORIES ? childByName("frame_" + std::to_string(c))
                                                             : childByName("costume_button"));
        if (b) b->gotoAndStop(b == selected ? 2 : 1);
    }
}

void BunnyDecoration::onFrameClick(int category) {
    playSound(snd::Tap);
    dropPreview();
    if (page_ != category || !panel_ || !panel_->visible()) {
        const int worn = entry(temporaryArray, category);
        goToPage(category, worn);
        if (shownItem() != worn) tryOn(category, shownItem());
    }
    selectButton(childByName("frame_" + std::to_string(category)));
    if (panel_) panel_->setVisible(true);
    handleItemsUI();
}

void BunnyDecoration::onCostumeClick() {
    playSound(snd::Tap);
    dropPreview();
    if (!onCostumePage() || !panel_ || !panel_->visible()) {
        const int worn = entry(temporaryArray, CLOTHES) - COSTUME_OFFSET;
        goToPage(costumePage(), worn);
        if (shownItem() != worn) {
            entry(Data::itemsPositionArray, CLOTHES) = entry(Data::itemsPositionArray, SHOES) =
                shownItem() + COSTUME_OFFSET;
            refreshBaby();
            Data::saveData();
        }
    }
    selectButton(childByName("costume_button"));
    if (panel_) panel_->setVisible(true);
    handleCostumeUI();
}

namespace {

int wrap(int item, int step, int count) { return count < 1 ? 1 : ((item - 1 + step) % count + count) % count + 1; }

}  // namespace

void BunnyDecoration::changeItem(int step) {
    eng::Clip* strip = scroller_.strip();
    if (!strip) return;
    playSound(snd::Tap);
    strip->gotoAndStop(wrap(strip->currentFrame(), step, strip->totalFrames()));
    tryOn(page_, strip->currentFrame());
    handleItemsUI();
}

void BunnyDecoration::changeCostume(int step) {
    eng::Clip* strip = scroller_.strip();
    if (!strip) return;
    playSound(snd::Tap);
    strip->gotoAndStop(wrap(strip->currentFrame(), step, strip->totalFrames()));
    entry(Data::itemsPositionArray, CLOTHES) = entry(Data::itemsPositionArray, SHOES) =
        strip->currentFrame() + COSTUME_OFFSET;
    refreshBaby();
    Data::saveData();
    handleCostumeUI();
}

void BunnyDecoration::refreshButton() { onCostumePage() ? handleCostumeUI() : handleItemsUI(); }

void BunnyDecoration::showLock(int level) {
    eng::Clip* strip = scroller_.strip();
    auto* lock = strip ? strip->find(LOCKED_TAG) : nullptr;
    if (!lock) return;
    lock->setVisible(level > 0);
    lock->setTouchEnabled(false);
    lock->setTouchChildren(false);
    if (level > 0) setText(lock, "level_text", level);
}

void BunnyDecoration::letTapsThrough() {
    // The card's picture lies over its button: a tap on it is a tap on the button.
    if (eng::Clip* strip = scroller_.strip())
        if (auto* pic = strip->childByName("picture")) {
            pic->setTouchEnabled(false);
            pic->setTouchChildren(false);
        }
}

void BunnyDecoration::handleItemsUI() {
    button_.setAction(nullptr);
    letTapsThrough();
    const int c = page_, i = shownItem();
    const int price = cell(Data::bodyPriceArray, c, i);
    const int level = cell(Data::bodyLockedArray, c, i);
    const bool reachable = level <= Data::currentCharacterLevel;
    if (cell(Data::bodyItemsArray, c, i) == 1) {
        showLock(0);
        const bool worn = entry(temporaryArray, c) == i;
        button_.show(worn ? ActionButton::Worn : ActionButton::Wear);
        button_.setAction([this, worn] { worn ? removeItem() : equipItem(); });
    } else if (price > 0) {
        button_.show(ActionButton::Price);
        button_.setPrice(price);
        if (reachable) {
            showLock(0);
            button_.setAction([this] { buyItem(); });
        } else {
            showLock(level);
            if (unlockPanel_) {
                if (auto* locked = unlockPanel_->find(LOCKED_TAG)) setText(locked, "level_text", level);
                if (auto* buy = unlockPanel_->find("buy")) setText(buy, "price_text", price / 10);
            }
            button_.setAction([this] { tryUnlock(); });
        }
    } else if (price < 0) {
        button_.show(ActionButton::Video);
        showLock(reachable ? 0 : level);
        if (reachable) button_.setAction([this] { tryRewardAdd(); });
    } else {
        showLock(0);
        button_.show(ActionButton::Wear);
    }
}

void BunnyDecoration::handleCostumeUI() {
    button_.setAction(nullptr);
    letTapsThrough();
    showLock(0);
    const bool worn = entry(temporaryArray, CLOTHES) == shownItem() + COSTUME_OFFSET;
    button_.show(worn ? ActionButton::Worn : ActionButton::Wear);
    button_.setAction([this, worn] { worn ? removeItem() : equipItem(); });
}

void BunnyDecoration::grant(int money, int diamonds) {
    own(page_, shownItem());
    Data::money -= money;
    Data::diamonds -= diamonds;
    playSound(snd::Cash);
    updateMoney();
    equipItem();
}

void BunnyDecoration::buyItem() {
    const int price = cell(Data::bodyPriceArray, page_, shownItem());
    if (price > Data::money) {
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
    const int cost = cell(Data::bodyPriceArray, page_, shownItem()) / 10;
    if (cost > Data::diamonds) {
        noDiamonds();
        return;
    }
    showLock(0);
    grant(0, cost);
}

void BunnyDecoration::tryRewardAdd() {
    button_.setAction(nullptr);
    const int c = page_, i = shownItem();
    if (!VideoUnlock::ready()) {
        playSound(snd::PopIn);
        if (adsPanel_) adsPanel_->setVisible(true);
        return;
    }
    Data::itemsPositionArray = temporaryArray;
    video_.show(*this, [this, c, i] {
        own(c, i);
        // The video covered the screen, so the same card is still shown.
        if (page_ == c && shownItem() == i) {
            equipItem();
        } else {
            refreshButton();
        }
    });
}

void BunnyDecoration::buyNoAds() {
    if (adsPanel_) adsPanel_->setVisible(false);
    if (Data::money < NO_VIDEO_PRICE) {
        noMoney();
        return;
    }
    grant(NO_VIDEO_PRICE, 0);
}

void BunnyDecoration::equipItem() {
    // The shown item goes on even if its preview was dropped meanwhile (by a suspend).
    if (onCostumePage()) {
        entry(Data::itemsPositionArray, CLOTHES) = entry(Data::itemsPositionArray, SHOES) = shownItem() + COSTUME_OFFSET;
    } else {
        entry(Data::itemsPositionArray, page_) = shownItem();
    }
    playSound(snd::Sparkle);
    button_.show(ActionButton::Worn);
    temporaryArray = Data::itemsPositionArray;
    refreshBaby();
    Data::saveData();
    button_.setAction([this] { removeItem(); });
}

void BunnyDecoration::removeItem() {
    const bool costume = onCostumePage();
    auto& worn = Data::itemsPositionArray;
    if (costume) {
        entry(worn, CLOTHES) = entry(worn, SHOES) = 0;
    } else {
        entry(worn, page_) = 0;
    }
    playSound(snd::PopOut);
    refreshBaby();
    temporaryArray = worn;
    // The shown item is the preview again; the bunny keeps showing it off until a tap.
    if (costume) {
        entry(worn, CLOTHES) = entry(worn, SHOES) = shownItem() + COSTUME_OFFSET;
    } else {
        entry(worn, page_) = shownItem();
    }
    button_.show(ActionButton::Wear);
    Data::saveData();
    button_.setAction([this] { equipItem(); });
}

void BunnyDecoration::gotoScreen(eng::DisplayObject* control) {
    dropPreview();
    MainScreen::gotoScreen(control);
}

void BunnyDecoration::onSuspend() {
    dropPreview();
    refreshButton();
}

}  // namespace game
