/*
 * Keeps one track going on the engine's music channel: the constructor starts it and listens for
 * its end, and the volume methods change only the level of the running track. Sounds::musicVolume
 * holds the shared level.
 */
#include "game/audio/MusicHandler.hpp"

#include "engine/core/Runtime.hpp"
#include "game/audio/Sounds.hpp"

namespace game {

namespace {

MusicHandler* instance = nullptr;

eng::Sound& sound() { return eng::Runtime::get().sound(); }

}  // namespace

MusicHandler::MusicHandler(std::string name) : GeneralProperties("MusicHandler", std::move(name)) {
    instance = this;
    currentVolume = Sounds::musicVolume;
    // The track plays once; each end starts it again, so it loops for the whole run.
    sound().musicEnded().connect([this] { startMusic(musicIsMuted ? 0 : Sounds::musicVolume); }, watch());
    startMusic(currentVolume);
}

MusicHandler::~MusicHandler() {
    // A newer player may have taken the place of this one, and must stay current when this one
    // goes.
    if (instance == this) instance = nullptr;
}

MusicHandler* MusicHandler::current() { return instance; }

void MusicHandler::startMusic(double volume) {
    sound().playMusic(currentMusic.str(), volume, 0);
    musicChannel = true;
}

void MusicHandler::setMusicVolumeToZero() {
    Sounds::musicVolume = 0;
    musicIsMuted = true;
    if (musicChannel) sound().setMusicVolume(0);
}

void MusicHandler::setMusicVolumeToNormal() {
    Sounds::musicVolume = 1;
    musicIsMuted = false;
    if (musicChannel) sound().setMusicVolume(1);
}

// musicIsMuted stays as it was; with a volume of 0, the next restart is silent anyway.
void MusicHandler::updateOnce() {
    currentVolume = Sounds::musicVolume;
    if (musicChannel) sound().setMusicVolume(Sounds::musicVolume);
}

}  // namespace game
