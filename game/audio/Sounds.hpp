#pragma once
// The sound-effect player: one effects volume, the last effect started, and the snoring loop.
#include <functional>
#include <string>

#include "engine/audio/Channel.hpp"
#include "game/base/SoundAsset.hpp"

namespace game {

/// The player's state, one per game (Game owns it); Sounds' functions of the same names reach it.
struct SoundsState {
    double musicVolume = 1;
    double effectsVolume = 1;
    eng::ChannelId currentSC = 0;  ///< 0 = none
    eng::ChannelId snorSC = 0;
    /// The volume last given to `currentSC` (the platform does not report it back).
    double currentSCVolume = 0;
    /// MusicButton::onVolumesChanged(): runs after either toggle changed a volume.
    std::function<void()> onVolumesChanged;
};

class Sounds {
public:
    /// The player in use: the running game's, else the spare.
    [[nodiscard]] static SoundsState& state();

    [[nodiscard]] static double& musicVolume() { return state().musicVolume; }
    [[nodiscard]] static double& effectsVolume() { return state().effectsVolume; }
    [[nodiscard]] static eng::ChannelId& currentSC() { return state().currentSC; }
    [[nodiscard]] static eng::ChannelId& snorSC() { return state().snorSC; }
    [[nodiscard]] static double& currentSCVolume() { return state().currentSCVolume; }

    /// Starts an asset once at the effects volume; it becomes the current effect.
    static void playCustomSound(SoundAsset asset);
    /// Starts an asset repeating 9999 times at the effects volume; it becomes the current effect.
    static void playCustomLoopSound(SoundAsset asset);
    /// Stops the current effect, if any.
    static void stopSound();
    /// Silences the current effect while it is audible.
    static void pauseSound();
    /// Gives a silenced current effect the effects volume again.
    static void resumeSound();
    /// Starts the snoring loop on its own channel at the effects volume.
    static void startSnor();
    /// Stops the snoring loop, if any.
    static void stopSnor();
    /// Back to the defaults of a fresh run; the game's hook onVolumesChanged stays.
    static void reset();
};

}  // namespace game
