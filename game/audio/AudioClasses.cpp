/*
 * Gives the library a maker for each of three symbol names, so that each call makes a new object
 * with its class's default name.
 */
#include "game/audio/AudioClasses.hpp"

#include <memory>

#include "engine/scene/Library.hpp"
#include "game/audio/MusicHandler.hpp"
#include "game/audio/SoundToggles.hpp"

namespace game {

void registerAudioClasses(eng::Library& lib) {
    lib.bindClass("MusicHandler", [] { return std::make_unique<MusicHandler>(); });
    lib.bindClass("MusicButton", [] { return std::make_unique<MusicButton>(); });
    lib.bindClass("SoundButton", [] { return std::make_unique<SoundButton>(); });
}

}  // namespace game
