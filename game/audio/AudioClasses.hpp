#pragma once
// Binds the audio classes to their art symbols.
namespace eng {
class Library;
}

namespace game {

/// "MusicHandler", "MusicButton" and "SoundButton" placed in art become the game's classes.
void registerAudioClasses(eng::Library& lib);

}  // namespace game
