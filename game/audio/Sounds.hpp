#pragma once
// The sound-effect player: one effects volume, the last effect started, and the snoring loop.
#include <string>

#include "engine/audio/Sound.hpp"

namespace game {

class Sounds {
public:
    static inline double musicVolume = 1;
    static inline double effectsVolume = 1;
    static inline eng::ChannelId currentSC = 0;  ///< 0 = none
    static inline eng::ChannelId snorSC = 0;
    /// The volume last given to `currentSC` (the platform does not report it back).
    static inline double currentSCVolume = 0;

    /// Starts an asset once at the effects volume; it becomes the current effect.
    static void playCustomSound(const std::string& asset);
    /// Starts an asset repeating 9999 times at the effects volume; it becomes the current effect.
    static void playCustomLoopSound(const std::string& asset);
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
    /// Back to the defaults of a fresh run; installs this player as the screen base's.
    static void reset();
};

}  // namespace game
