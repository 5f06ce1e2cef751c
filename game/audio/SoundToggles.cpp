/*
 * Turns taps on the two toggle buttons into volumes of 0 or 1 and shows the result as a frame.
 * Each init picks the frame from the stored volume, and each tap flips from the frame shown. Both
 * buttons end by running one shared hook, after the new volume is in place.
 */
#include "game/audio/SoundToggles.hpp"

#include "game/audio/MusicHandler.hpp"
#include "game/audio/Sounds.hpp"

namespace game {

namespace {

constexpr int ON = 1;
constexpr int OFF = 2;

void volumesChanged() {
    if (auto& changed = MusicButton::onVolumesChanged()) changed();
}

}  // namespace

MusicButton::MusicButton(std::string name) : GeneralButton("MusicButton", std::move(name)) {}

void MusicButton::initGeneralButton() {
    GeneralButton::initGeneralButton();
    initMusicButton();
}

void MusicButton::initMusicButton() {
    gotoAndStop(Sounds::musicVolume() == 0 ? OFF : ON);
    // A repeated call only refreshes the frame; a second listener would toggle twice per tap and
    // undo itself.
    if (armed_) return;
    armed_ = true;
    // The shared button's own listener has already played `Tap` for this touch.
    on(
        eng::EventType::Tap, [this](eng::Event&) { toggle(); }, *this);
}

void MusicButton::toggle() {
    MusicHandler* music = MusicHandler::current();
    // The frame decides, not the volume: with frame 2 showing, a tap sets frame 1 and volume 1,
    // music player or not.
    if (currentFrame() == ON) {
        gotoAndStop(OFF);
        if (music) music->setMusicVolumeToZero();
        else Sounds::musicVolume() = 0;
    } else {
        gotoAndStop(ON);
        if (music) music->setMusicVolumeToNormal();
        else Sounds::musicVolume() = 1;
    }
    volumesChanged();
}

SoundButton::SoundButton(std::string name) : GeneralButton("SoundButton", std::move(name)) {}

void SoundButton::initGeneralButton() {
    GeneralButton::initGeneralButton();
    initSoundButton();
}

void SoundButton::initSoundButton() {
    gotoAndStop(Sounds::effectsVolume() == 0 ? OFF : ON);
    if (armed_) return;
    armed_ = true;
    // The shared listener plays `Tap` first, so it sounds at the volume before the change.
    on(
        eng::EventType::Tap, [this](eng::Event&) { toggle(); }, *this);
}

void SoundButton::toggle() {
    if (currentFrame() == ON) {
        gotoAndStop(OFF);
        Sounds::effectsVolume() = 0;
    } else {
        gotoAndStop(ON);
        Sounds::effectsVolume() = 1;
    }
    volumesChanged();
}

}  // namespace game
