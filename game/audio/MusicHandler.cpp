/*
 * Keeps one music track playing and its volume in step with the player's choice. The constructor
 * registers this object as the current player, hooks the track's end and starts the track. Later
 * volume changes go through apply, where a game's silence wins over the choice. The choice itself
 * lives in Sounds, so it can be read and set without a music player.
 */
#include "game/audio/MusicHandler.hpp"

#include "engine/audio/Sound.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/state/Current.hpp"

namespace game {

namespace {

eng::Sound& sound() { return eng::Runtime::get().sound(); }

}  // namespace

MusicHandler::MusicHandler(std::string name) : GeneralProperties("MusicHandler", std::move(name)) {
    Current<MusicHandler>::set(*this);
    currentVolume = Sounds::musicVolume();
    // The track plays once; each end starts it again, so it loops for the whole run.
    sound().musicEnded().connect([this] { startMusic(musicIsMuted || silencedForGame_ ? 0 : Sounds::musicVolume()); },
                                 watch());
    startMusic(currentVolume);
}

MusicHandler::~MusicHandler() { Current<MusicHandler>::clear(*this); }

MusicHandler* MusicHandler::current() { return Current<MusicHandler>::get(); }

void MusicHandler::startMusic(double volume) {
    sound().playMusic(currentMusic.str(), volume, 0);
    musicChannel = true;
}

void MusicHandler::setMusicVolumeToZero() {
    Sounds::musicVolume() = 0;
    musicIsMuted = true;
    apply(0);
}

void MusicHandler::setMusicVolumeToNormal() {
    Sounds::musicVolume() = 1;
    musicIsMuted = false;
    apply(1);
}

void MusicHandler::updateOnce() {
    currentVolume = Sounds::musicVolume();
    apply(Sounds::musicVolume());
}

void MusicHandler::silenceForGame(bool silent) {
    silencedForGame_ = silent;
    apply(musicIsMuted ? 0 : Sounds::musicVolume());
}

// With silencedForGame_ set, a volume of 1 still reaches the engine as 0; until musicChannel is
// true nothing is sent.
void MusicHandler::apply(double volume) {
    if (musicChannel) sound().setMusicVolume(silencedForGame_ ? 0 : volume);
}

}  // namespace game
