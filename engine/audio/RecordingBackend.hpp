#pragma once
// A silent sound backend for tests and headless runs: every sound "plays" for the length of its
// WAV file in game time, so a test can ask what is playing and at what volume.
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "engine/audio/Sound.hpp"

namespace eng {

/// Length in milliseconds of the sample data of a PCM WAV file; nullopt if unreadable.
[[nodiscard]] std::optional<double> wavDurationMs(const std::filesystem::path& file);

/// Makes no noise; time moves only through update().
class RecordingSoundBackend final : public SoundBackend {
public:
    /// Assets are looked up as `soundDir/ASSET.wav`; an empty dir makes every sound 1 s long.
    explicit RecordingSoundBackend(std::filesystem::path soundDir);

    ChannelId play(const std::string& asset, double volume, int loops) override;
    void stop(ChannelId ch) override;
    void setVolume(ChannelId ch, double volume) override;
    [[nodiscard]] bool isPlaying(ChannelId ch) const override;
    void playMusic(const std::string& asset, double volume, int loops) override;
    /// Stops the music without a musicEnded notice: that is only for tracks that end by themselves.
    void stopMusic() override;
    void setMusicVolume(double volume) override;
    void setGlobalVolume(double volume) override;
    void update(double dtMs) override;

    /// Length of one pass of `asset` in ms: its WAV file's, or 1000 ms when there is none.
    [[nodiscard]] double durationMs(const std::string& asset) const;
    /// Volume of a playing sound, nullopt once it has stopped.
    [[nodiscard]] std::optional<double> volume(ChannelId ch) const;
    /// Asset name of a playing sound, empty once it has stopped.
    [[nodiscard]] std::string asset(ChannelId ch) const;
    /// Number of effects playing now.
    [[nodiscard]] std::size_t playingCount() const { return playing_.size(); }
    [[nodiscard]] bool musicPlaying() const { return music_.has_value(); }
    /// The music asset playing now, empty if none.
    [[nodiscard]] std::string musicAsset() const { return music_ ? music_->asset : std::string{}; }
    [[nodiscard]] double musicVolume() const { return musicVolume_; }
    [[nodiscard]] double globalVolume() const { return global_; }
    /// Game time this backend has been advanced by, in ms.
    [[nodiscard]] double nowMs() const { return now_; }

private:
    struct Playing {
        std::string asset;
        double volume = 1;
        double endMs = 0;  ///< infinity for endless loops
    };
    [[nodiscard]] double endTime(const std::string& asset, int loops) const;

    std::filesystem::path dir_;
    mutable std::map<std::string, double> durations_;
    std::map<ChannelId, Playing> playing_;
    std::optional<Playing> music_;
    ChannelId next_ = 0;
    double now_ = 0;
    double musicVolume_ = 1;
    double global_ = 1;
};

}  // namespace eng
