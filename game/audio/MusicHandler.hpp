#pragma once
// The background music: one track started when the player is created, restarted each time it
// ends, at volume 0 while muted. It is the root overlay "music_handler".
#include <string>

#include "game/base/SoundAsset.hpp"
#include "game/base/GeneralProperties.hpp"

namespace game {

class MusicHandler : public GeneralProperties {
public:
    /// Starts `currentMusic` once at `Sounds::musicVolume()`.
    explicit MusicHandler(std::string name = MUSIC_HANDLER);
    ~MusicHandler() override;

    /// The music player of this run, or null when there is none.
    [[nodiscard]] static MusicHandler* current();

    /// Music off: `Sounds::musicVolume()` = 0, muted, the playing track silent.
    void setMusicVolumeToZero();
    /// Music on: `Sounds::musicVolume()` = 1, not muted, the playing track at full volume.
    void setMusicVolumeToNormal();
    /// Applies `Sounds::musicVolume()` (after the sound settings were read).
    void updateOnce();
    /// A game that needs quiet silences the track while it plays, leaving the player's choice
    /// (`Sounds::musicVolume()`, `musicIsMuted`) as it is; off again, that choice sounds again.
    void silenceForGame(bool silent);

    SoundAsset currentMusic = snd::MusicDay;
    /// True once the track has been started (the engine has one music channel).
    bool musicChannel = false;
    double currentVolume = 1;
    bool musicIsMuted = false;

private:
    void startMusic(double volume);
    /// Sets the playing track's volume: `volume`, or 0 while a game keeps it silent.
    void apply(double volume);
    bool silencedForGame_ = false;
};

}  // namespace game
