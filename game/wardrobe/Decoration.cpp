/*
 * Lets the player furnish rooms: DecorationContainer turns the pages, and the Decoration on each
 * page works on the table row of its own room number. Choices are kept twice, committed in
 * temporaryArray and previewed in Data::decoPositionArray(), both covering every room. Browsing
 * writes the preview and redraws through initCategories, and equipItem and removeItem commit.
 * Changing the place, turning the page, suspending or leaving restores the committed table.
 * decoType has to be set before a table is read, as it is the first index.
 */
#include "game/wardrobe/Decoration.hpp"

#include <algorithm>
#include <iterator>

#include "game/state/RoomTable.hpp"

namespace game {

namespace {

constexpr const char* kCategoryButtons[] = {"frame_1", "frame_2", "frame_3", "frame_4", "frame_5", "frame_6"};
static_assert(std::size(kCategoryButtons) == MOST_PLACES, "a button for every place a room may have");

bool showsPlace(std::string_view name) {
    using G = GeneralProperties;
    // Any of the three tags will do, so one place can be drawn as several pieces that follow the
    // same stored item.
    return G::hasTag(name, G::CATEGORY_TAG) || G::hasTag(name, G::OVER_CATEGORY_TAG) ||
        G::hasTag(name, G::UNDER_CATEGORY_TAG);
}

/// A slot of a nested table, grown to reach it (a short stored row still takes a choice).
template <typename Row>
typename Row::value_type& slot(Row& row, int i) {
    // New slots are empty rows or zeros, and a zero choice is later drawn as item 1. The index
    // must not be negative, and the reference holds until the same row grows again.
    if (row.size() <= static_cast<std::size_t>(i)) row.resize(static_cast<std::size_t>(i) + 1);
    return row[static_cast<std::size_t>(i)];
}

int price(int room, int item) {
    const auto& t = Data::decoPriceArray();
    // Room 0, item 0 and anything past the table's end give 0, which handleItemsUI takes neither
    // as a money price nor as a video item.
    if (room < 1 || static_cast<std::size_t>(room) >= t.size()) return 0;
    const auto& row = t[static_cast<std::size_t>(room)];
    return item >= 1 && static_cast<std::size_t>(item) < row.size() ? row[static_cast<std::size_t>(item)] : 0;
}

}  // namespace

// --- one room ------------------------------------------------------------------------------------

Decoration::Decoration(std::string_view symbol) : MainScreen(symbol) {}

Decoration::~Decoration() {
    // Writes back only while this room's copy is the registered one. When another room has already
    // registered its own, the record is left to that room.
    if (Data::committedDeco() == &temporaryArray) {
        Data::decoPositionArray() = temporaryArray;
        Data::committedDeco() = nullptr;
    }
}

NeededNames Decoration::neededNames() const {
    return addNames(MainScreen::neededNames(),
                    {needs("room"), needs("frame_1"), needs("panel/left"), needs("panel/right"), needs("panel/item"),
                     needs("ads_panel/buy")});
}

void Decoration::initScreen() {
    MainScreen::initScreen();
    initDecoration();
}

int& Decoration::chosen(Data::Table& t, int c) const { return slot(slot(t, decoType), c); }

std::vector<eng::Clip*> Decoration::categoryButtons() const {
    std::vector<eng::Clip*> buttons;
    for (const char* name : kCategoryButtons)
        if (auto* b = dynamic_cast<eng::Clip*>(childByName(name))) buttons.push_back(b);
    return buttons;
}

void Decoration::initDecoration() {
    // The container's frame number is the room number, so this comes before the table lookups
    // below. With no Clip as parent, decoType keeps its value of 1.
    if (auto* pages = dynamic_cast<eng::Clip*>(parent())) decoType = pages->currentFrame();
    temporaryArray = Data::decoPositionArray();
    Data::committedDeco() = &temporaryArray;
    initCategories();

    const eng::Watch self = watch();
    adsPanel_ = find("ads_panel");
    // The offer that is up takes every touch: the card behind it cannot change under the price.
    if (adsPanel_) adsPanel_->setModal(true);
    if (adsPanel_) {
        if (auto* buy = adsPanel_->find("buy"))
            buy->on(
                eng::EventType::Tap, [this](eng::Event&) { buyNoAds(); }, self);
        if (auto* close = adsPanel_->find("close"))
            close->on(
                eng::EventType::Tap, [this](eng::Event&) { refreshButton(); }, self);
    }
    panel_.init(*this, dynamic_cast<eng::Clip*>(childByName("panel")), [this](int step) { changeItem(step); });
    // A place with nothing stored holds 0, which goToPage turns into frame 1, the same item
    // initCategories draws for it.
    panel_.goToPage(1, chosen(temporaryArray, 1));

    for (eng::Clip* b : categoryButtons()) {
        b->gotoAndStop(1);
        b->setTouchChildren(false);
        // The category comes from the button's name, not its position in the list, because
        // categoryButtons() leaves out buttons the room lacks.
        const int category = numberField(b->name());
        b->on(
            eng::EventType::Tap,
            [this, b, category](eng::Event&) {
                pop(*b);
                onFrameClick(category);
            },
            self);
    }
}

void Decoration::initCategories() {
    const auto show = [this](eng::DisplayObject& holder) {
        for (auto* c : holder.children()) {
            auto* piece = dynamic_cast<eng::Clip*>(c);
            if (!piece || !showsPlace(c->name())) continue;
            const int item = slot(slot(Data::decoPositionArray(), decoType), numberField(c->name()));
            // On a piece of 4 frames, item 3 shows frame 3, while 0 or 7 shows frame 1.
            piece->gotoAndStop(item >= 1 && item <= piece->totalFrames() ? item : BASIC_ITEM);
        }
    };
    show(*this);
    if (auto* room = childByName("room")) show(*room);
}

void Decoration::dropPreview() {
    Data::decoPositionArray() = temporaryArray;
    initCategories();
    Data::saveData();
}

void Decoration::onFrameClick(int c) {
    playSound(snd::Tap);
    // Clears the last place's preview from the record, or the next equipItem would commit it along
    // with the new choice.
    dropPreview();
    if (category() != c || !panel_.shown()) {
        panel_.goToPage(c, chosen(temporaryArray, c));
    }
    ItemPanel::select(categoryButtons(), childByName(kCategoryButtons[std::clamp(c, 1, 6) - 1]));
    panel_.show();
    handleItemsUI();
}

void Decoration::changeItem(int step) {
    playSound(snd::Tap);
    panel_.step(step);
    chosen(Data::decoPositionArray(), category()) = shownItem();
    initCategories();
    Data::saveData();
    handleItemsUI();
}

void Decoration::handleItemsUI() {
    ActionButton& button = panel_.button();
    button.setAction(nullptr);
    const int i = shownItem();
    // In this table 1 means owned. Ownership is kept per room, place and item, but the price only
    // per room and item: item 3 costs the same at every place of a room and is bought separately
    // for each.
    auto& owned = slot(slot(slot(Data::decoLockedArray(), decoType), category()), i);
    const int cost = price(decoType, i);
    if (owned != 1 && cost > 0) {
        button.show(ActionButton::Price);
        button.setPrice(cost);
        button.setAction([this] { buyItem(); });
    } else if (owned != 1 && cost < 0) {
        button.show(ActionButton::Video);
        button.setAction([this] { tryRewardAdd(); });
    } else if (owned == 1) {
        const bool inPlace = chosen(temporaryArray, category()) == i;
        button.show(inPlace ? ActionButton::Worn : ActionButton::Wear);
        button.setAction([this, inPlace] { inPlace ? removeItem() : equipItem(); });
    }
}

// Callers check the balance beforehand, and a video reward passes 0. Ownership and payment come
// before equipItem, so its save follows them both.
void Decoration::grant(int money) {
    slot(slot(slot(Data::decoLockedArray(), decoType), category()), shownItem()) = 1;
    Data::money() -= money;
    playSound(snd::Cash);
    playStars(panel_.button().clip());
    updateMoney();
    equipItem();
}

void Decoration::buyItem() {
    const int cost = price(decoType, shownItem());
    if (cost > Data::money()) {
        noMoney();
        return;
    }
    grant(cost);
}

void Decoration::tryRewardAdd() {
    if (!VideoUnlock::ready()) {
        playSound(snd::PopIn);
        offered_ = {category(), shownItem()};
        if (adsPanel_) adsPanel_->setVisible(true);
        return;
    }
    const int c = category(), i = shownItem();
    video_.show(*this, [this, c, i] {
        panel_.button().setAction(nullptr);
        // The video covered the screen, so the same card is still shown.
        if (category() == c && shownItem() == i) grant(0);
    });
}

void Decoration::buyNoAds() {
    // The button stays idle until a later call sets it: refreshButton when nothing is bought,
    // equipItem through grant otherwise.
    panel_.button().setAction(nullptr);
    if (adsPanel_) adsPanel_->setVisible(false);
    // The offer pays for the card it was opened for, or for nothing.
    if (offered_ != std::pair{category(), shownItem()}) {
        refreshButton();
        return;
    }
    if (Data::money() < NO_VIDEO_PRICE) {
        noMoney();
        refreshButton();  // the card can be tried again once there is money
        return;
    }
    grant(NO_VIDEO_PRICE);
}

void Decoration::equipItem() {
    // The shown item goes in even if its preview was dropped meanwhile (by a suspend).
    chosen(Data::decoPositionArray(), category()) = shownItem();
    playSound(snd::Sparkle);
    panel_.button().show(ActionButton::Worn);
    // Only the shown place can differ from the committed table here, so copying all of it commits
    // one choice.
    temporaryArray = Data::decoPositionArray();
    initCategories();
    Data::saveData();
    panel_.button().setAction([this] { removeItem(); });
}

void Decoration::removeItem() {
    chosen(Data::decoPositionArray(), category()) = BASIC_ITEM;
    playSound(snd::PopOut);
    initCategories();
    // Commits while the entry is still item 1; a copy taken after the next statement would commit
    // the item being taken out.
    temporaryArray = Data::decoPositionArray();
    chosen(Data::decoPositionArray(), category()) =
        shownItem();  // the preview again; the room keeps item 1 until a tap
    panel_.button().show(ActionButton::Wear);
    Data::saveData();
    panel_.button().setAction([this] { equipItem(); });
}

// --- the rooms -----------------------------------------------------------------------------------

DecorationContainer::DecorationContainer() : MainScreen(ROOM_DECORATION_SCREEN) {}

NeededNames DecorationContainer::neededNames() const {
    return addNames(MainScreen::neededNames(),
                    {needs("left"), needs("right"), needs("decoration"), needs("goto_RoomScreen")});
}

void DecorationContainer::initScreen() {
    MainScreen::initScreen();
    for (const char* arrow : {LEFT_TAG, RIGHT_TAG})
        if (auto* a = childByName(arrow)) {
            const int step = std::string_view(arrow) == LEFT_TAG ? -1 : 1;
            a->setTouchChildren(false);
            a->on(
                eng::EventType::Tap,
                [this, a, step](eng::Event&) {
                    pop(*a);
                    nextButtons(step);
                },
                watch());
        }
}

Decoration* DecorationContainer::decoration() const { return dynamic_cast<Decoration*>(childByName("decoration")); }

void DecorationContainer::nextButtons(int step) {
    playSound(snd::Tap);
    // A new room copies its temporaryArray from the record in initDecoration, so the preview has
    // to be out before the page turns.
    if (Decoration* d = decoration()) Data::decoPositionArray() = d->temporaryArray;
    const int rooms = totalFrames();
    // C++ keeps the sign of a remainder, hence the added rooms: with 5 rooms, page 1 and step -1
    // give -1, then 4, then page 5.
    gotoAndStop(((currentFrame() - 1 + step) % rooms + rooms) % rooms + 1);
}

void DecorationContainer::onSuspend() {
    if (Decoration* d = decoration()) {
        d->dropPreview();
        // Matches the button to the choices just restored.
        d->handleItemsUI();
    }
}

void DecorationContainer::onLeave() {
    MainScreen::onLeave();
    if (Decoration* d = decoration()) d->dropPreview();
}

}  // namespace game
