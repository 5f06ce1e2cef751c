#pragma once
// A small sign over everything while the game cannot save (a full or read-only disk), in words
// for the grown-up nearby. Play goes on under it; it goes away by itself once a save lands.

#include "engine/i18n/Translations.hpp"

namespace eng {
class Runtime;
}

namespace game {

class SaveSign {
public:
    static constexpr const char* NAME = "save_sign";
    /// Its words, translated as the sign is shown and again when the language changes.
    static constexpr const char* TEXT =
        eng::marked("Burrow cannot save: the disk is full or cannot be written. It keeps trying.");
    /// Puts the sign on the stage above the game, hidden, and shows it on every tick that a save
    /// has failed and not landed since.
    static void place(eng::Runtime& rt);
};

}  // namespace game
