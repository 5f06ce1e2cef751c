#pragma once
// The rooms, one row each: the record's three room tables (what is in place, what is owned, the
// prices), the decoration's pages and the care screens' room numbers come from here, and
// tools/art/wardrobe.py makes one decoration page per row from the row's furnished art. A new room
// is its art, a row here and the care screen that shows it.
#include <array>
#include <cstddef>
#include <string_view>

namespace game {

/// Every furnishing place offers items 1 to ROOM_ITEMS (the frames of its holder in the art).
inline constexpr int ROOM_ITEMS = 4;
/// The decoration's column of place buttons holds this many.
inline constexpr int MOST_PLACES = 6;
/// The price mark of an item unlocked by a rewarded video.
inline constexpr int VIDEO_PRICE = -50;

struct RoomRow {
    /// The furnished room's symbol; its holders "category_1" to "category_N" are the places.
    const char* art;
    /// How many furnishing places the room has (the art's "category_N" holders).
    int places;
    /// Items 1 to ROOM_ITEMS, the same in every place: money, or VIDEO_PRICE.
    std::array<int, ROOM_ITEMS> prices;
};

// Room i is row i - 1; one line a row (the art generator reads them).
inline constexpr std::array ROOMS{
    RoomRow{"RoomArt", 5, {0, 50, VIDEO_PRICE, 100}},
    RoomRow{"KitchenArt", 6, {0, 50, VIDEO_PRICE, 100}},
    RoomRow{"BedroomArt", 5, {0, 50, VIDEO_PRICE, 100}},
    RoomRow{"BathroomArt", 4, {0, 50, VIDEO_PRICE, 125}},
};

/// Rooms are numbered 1 to ROOM_COUNT; entry 0 of the record's room tables is a placeholder.
inline constexpr int ROOM_COUNT = static_cast<int>(ROOMS.size());

constexpr bool placesFit() {
    for (const RoomRow& r : ROOMS)
        if (r.places < 1 || r.places > MOST_PLACES) return false;
    return true;
}
static_assert(placesFit(), "every room has 1 to MOST_PLACES furnishing places");

/// The number of the room whose furnished art is `art`; a name without a row does not compile.
consteval int roomNumber(std::string_view art) {
    for (std::size_t i = 0; i < ROOMS.size(); ++i)
        if (art == ROOMS[i].art) return static_cast<int>(i) + 1;
    throw "no room has this art";  // not a constant expression: the caller fails to compile
}

}  // namespace game
