#pragma once
// The two sound toggles of the settings panel and the pause menu: frame 1 on, frame 2 off.
#include <functional>
#include <string>

#include "game/audio/Sounds.hpp"
#include "game/base/GeneralButton.hpp"

namespace game {

/// Switches the music on and off through the music player.
class MusicButton : public GeneralButton {
public:
    explicit MusicButton(std::string name = "music_button");

    void initGeneralButton() override;
    /// Shows the music's state (frame 2 when `Sounds::musicVolume()` is 0) and arms the toggle.
    void initMusicButton();

    /// Runs after either toggle changed a volume; the game installs the settings panel's store
    /// of the volumes there.
    [[nodiscard]] static std::function<void()>& onVolumesChanged() { return Sounds::state().onVolumesChanged; }

private:
    void toggle();
    bool armed_ = false;
};

/// Switches the effects on and off (`Sounds::effectsVolume()` 1 or 0).
class SoundButton : public GeneralButton {
public:
    explicit SoundButton(std::string name = "sound_button");

    void initGeneralButton() override;
    /// Shows the effects' state (frame 2 when `Sounds::effectsVolume()` is 0) and arms the toggle.
    void initSoundButton();

private:
    void toggle();
    bool armed_ = false;
};

}  // namespace game
