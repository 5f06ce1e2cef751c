#include "game/audio/Sounds.hpp"

#include "engine/audio/Sound.hpp"
#include "engine/runtime/Runtime.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/state/Current.hpp"

namespace game {

namespace {

constexpr int LOOPS = 9999;

eng::Sound& sound() { return eng::Runtime::get().sound(); }

/// Starts an effect and makes it the current one; `startVolume` is what it starts at.
void startEffect(SoundAsset asset, double startVolume, int loops) {
    const eng::ChannelId ch = sound().play(asset.str(), startVolume, loops);
    Sounds::currentSC() = ch;
    Sounds::currentSCVolume() = 0;
    if (ch == 0) return;  // nothing started: there is nothing to stop or change later
    sound().setVolume(ch, Sounds::effectsVolume());
    Sounds::currentSCVolume() = Sounds::effectsVolume();
}

}  // namespace

void Sounds::playCustomSound(SoundAsset asset) { startEffect(asset, effectsVolume(), 0); }

void Sounds::playCustomLoopSound(SoundAsset asset) { startEffect(asset, 0, LOOPS); }

void Sounds::stopSound() {
    if (currentSC() != 0) sound().stop(currentSC());
}

void Sounds::pauseSound() {
    if (currentSC() == 0 || !(currentSCVolume() > 0)) return;
    sound().setVolume(currentSC(), 0);
    currentSCVolume() = 0;
}

void Sounds::resumeSound() {
    if (currentSC() == 0 || currentSCVolume() != 0) return;
    sound().setVolume(currentSC(), effectsVolume());
    currentSCVolume() = effectsVolume();
}

void Sounds::startSnor() { snorSC() = sound().play(snd::Snor.str(), effectsVolume(), LOOPS); }

void Sounds::stopSnor() {
    if (snorSC() != 0) sound().stop(snorSC());
}

SoundsState& Sounds::state() { return StateOf<SoundsState>::get(); }

void Sounds::reset() {
    // The settings panel's hook stays: it belongs to the game, not to a run of the player.
    auto hook = std::move(state().onVolumesChanged);
    state() = SoundsState{};
    state().onVolumesChanged = std::move(hook);
}

}  // namespace game
