#pragma once
// The room decoration ("ROOMDECORATION"): a container paging through the rooms of the room table
// (game/state/RoomTable.hpp), each page a `Decoration` of its room. A room's furnishing places are
// chosen with the category buttons, and their four items browsed in the panel, each shown in the
// room at once; an item is put in place, taken out (item 1 comes back), bought with money or
// unlocked by a video (or 50 money). The committed choices are the room's `temporaryArray`;
// Data::decoPositionArray() carries the preview.
#include "game/base/MainScreen.hpp"
#include "game/state/Data.hpp"
#include "game/wardrobe/ItemPanel.hpp"

namespace game {

class Decoration : public MainScreen {
public:
    /// What a video item costs when no video is available.
    static constexpr int NO_VIDEO_PRICE = 50;
    /// The item a place shows when nothing else is chosen.
    static constexpr int BASIC_ITEM = 1;

    /// Built with the art of room `symbol` ("Decoration_1" to "Decoration_N", one per room).
    explicit Decoration(std::string_view symbol);
    ~Decoration() override;

    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    void initDecoration();
    /// Shows the room's pieces as Data::decoPositionArray() has them.
    void initCategories();
    void onFrameClick(int category);
    void changeItem(int step);
    void handleItemsUI();
    void buyItem();
    void tryRewardAdd();
    void buyNoAds();
    void equipItem();
    void removeItem();
    /// The preview goes: the record holds the committed choices again, the room shows them.
    void dropPreview();

    /// The room, 1 to ROOM_COUNT: the container's page.
    int decoType = 1;
    /// The committed choices of every room.
    Data::Table temporaryArray;

    [[nodiscard]] int category() const { return panel_.page(); }
    [[nodiscard]] int shownItem() const { return panel_.shownItem(); }
    [[nodiscard]] bool panelShown() const { return panel_.shown(); }
    [[nodiscard]] const ActionButton& actionButton() const { return panel_.button(); }

private:
    void grant(int money);
    void refreshButton() { handleItemsUI(); }
    /// Entry (room, c) of a table of choices.
    [[nodiscard]] int& chosen(Data::Table& t, int c) const;
    [[nodiscard]] std::vector<eng::Clip*> categoryButtons() const;

    ItemPanel panel_;
    eng::Ref<eng::DisplayObject> adsPanel_;
    std::pair<int, int> offered_{-1, -1};  ///< the room and item the video offer was opened for
    VideoUnlock video_;
};

/// The rooms, paged with "left" and "right" (wrapping); "goto_RoomScreen" leaves.
class DecorationContainer : public MainScreen {
public:
    static constexpr const char* ROOM_DECORATION_SCREEN = "ROOMDECORATION";

    DecorationContainer();
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    /// The next room (+1) or the one before (-1); the preview of the room left is dropped.
    void nextButtons(int step);
    /// However the decoration is left, the furniture tried goes back to the one chosen.
    void onLeave() override;
    void onSuspend() override;

    /// The room shown now (null while none is).
    [[nodiscard]] Decoration* decoration() const;
    [[nodiscard]] int room() const { return currentFrame(); }
};

}  // namespace game
