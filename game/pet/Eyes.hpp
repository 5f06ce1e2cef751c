#pragma once
// The character's eye colour: the child "color" of the head's child "eyes". Frames 1 to 9 are
// the eye colours of the wardrobe, the last frame shows none (the plain eyes beneath).
#include "game/base/GeneralProperties.hpp"

namespace game {

class Eyes : public GeneralProperties {
public:
    /// The art symbol the eye-colour clip is built from.
    static constexpr const char* SYMBOL = "BunnyEyeColor";

    Eyes();

    void init() override;
    /// Shows the worn eye colour (entry 7 of itemsPositionArray), or the last frame when none.
    void initEyes();
};

}  // namespace game
