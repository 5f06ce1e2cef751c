#pragma once
// The screen labels that folders beneath their owners lead to: the room (the home every panel
// returns to), sleep (the needs and the pause menu check for it), the wardrobe and the town map.
// Every other label sits beside its registry row, so changing one rebuilds its folder only.
namespace game {

inline constexpr const char* ROOM_SCREEN = "RoomScreen";
inline constexpr const char* SLEEP_SCREEN = "BED";
inline constexpr const char* DRESSUP_SCREEN = "DRESSUP";
inline constexpr const char* MAP_SCREEN = "MapScreen";

}  // namespace game
