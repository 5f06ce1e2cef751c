/*
 * Simulates sound playback on a virtual clock instead of making noise. Starting a sound or track
 * works out its end time from the WAV header's length and the loop count, and update() moves the
 * clock on and removes whatever has reached its end. Effects live in a map keyed by rising ids and
 * music in a single optional slot, so a finished or stopped sound is simply absent. Queries
 * between updates see the same clock, however much real time passes.
 */
#include "engine/audio/RecordingBackend.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

namespace eng {

namespace {

constexpr double DEFAULT_DURATION_MS = 1000;

// NaN needs its own case: std::clamp compares false on both sides and would hand it back
// unchanged.
double clampVolume(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

// Assembles bytes lowest first, whatever the host's byte order: 44 AC 00 00 (hex) gives 68 + 172 *
// 256 = 44100.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

}  // namespace

std::optional<double> wavDurationMs(const std::filesystem::path& file) {
    std::error_code ec;
    const auto fileSize = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;

    std::array<unsigned char, 12> riff{};
    if (!in.read(reinterpret_cast<char*>(riff.data()), riff.size())) return std::nullopt;
    if (std::string_view(reinterpret_cast<char*>(riff.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<char*>(riff.data()) + 8, 4) != "WAVE")
        return std::nullopt;

    // Walk the chunks: "fmt " gives the frame size and rate, "data" the byte count.
    std::uint32_t rate = 0;
    std::uint16_t blockAlign = 0;
    std::uintmax_t pos = 12;
    // Needs room for a whole 8-byte chunk header, which also keeps `fileSize - body` below from
    // wrapping under zero.
    while (pos + 8 <= fileSize) {
        std::array<unsigned char, 8> head{};
        in.seekg(std::streamoff(pos));
        if (!in.read(reinterpret_cast<char*>(head.data()), head.size())) return std::nullopt;
        const std::string_view id(reinterpret_cast<char*>(head.data()), 4);
        const std::uint32_t size = le32(head.data() + 4);
        const std::uintmax_t body = pos + 8;
        if (id == "fmt ") {
            std::array<unsigned char, 16> fmt{};
            if (size < fmt.size() || !in.read(reinterpret_cast<char*>(fmt.data()), fmt.size())) return std::nullopt;
            rate = le32(fmt.data() + 4);
            blockAlign = le16(fmt.data() + 12);
        } else if (id == "data") {
            // The format must come before the data, since both divisors are taken from it. With
            // rate 44100 and blockAlign 2, 88200 bytes are 44100 frames, or 1000 ms.
            if (rate == 0 || blockAlign == 0) return std::nullopt;
            // A header written before the length was known may claim more than the file holds.
            const std::uintmax_t bytes = std::min<std::uintmax_t>(size, fileSize - body);
            // Whole frames only: a torn last frame does not sound.
            return double(bytes / blockAlign) * 1000.0 / rate;  // NOLINT(bugprone-integer-division)
        }
        // A chunk at 12 with size 5 has its body at 20, so the next header is at 26, not 25.
        pos = body + size + (size & 1u);  // chunks are padded to even sizes
    }
    return std::nullopt;
}

RecordingSoundBackend::RecordingSoundBackend(std::filesystem::path soundDir) : dir_(std::move(soundDir)) {}

double RecordingSoundBackend::durationMs(const std::string& asset) const {
    if (auto it = durations_.find(asset); it != durations_.end()) return it->second;
    double ms = DEFAULT_DURATION_MS;
    if (!dir_.empty())
        if (auto d = wavDurationMs(dir_ / (asset + ".wav"))) ms = *d;
    // The fallback length is cached too, so each asset's file is examined at most once and later
    // changes on disk go unnoticed.
    durations_.emplace(asset, ms);
    return ms;
}

// Loops count repeats after the first pass: at now_ = 1000, a 500 ms sound with loops 2 ends at
// 2500.
double RecordingSoundBackend::endTime(const std::string& asset, int loops) const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return now_ + durationMs(asset) * (double(loops) + 1);
}

ChannelId RecordingSoundBackend::play(const std::string& asset, double volume, int loops) {
    const ChannelId id = ++next_;
    playing_[id] = {asset, clampVolume(volume), endTime(asset, loops)};
    return id;
}

void RecordingSoundBackend::stop(ChannelId ch) { playing_.erase(ch); }

void RecordingSoundBackend::setVolume(ChannelId ch, double volume) {
    if (auto it = playing_.find(ch); it != playing_.end()) it->second.volume = clampVolume(volume);
}

bool RecordingSoundBackend::isPlaying(ChannelId ch) const { return playing_.contains(ch); }

std::optional<double> RecordingSoundBackend::volume(ChannelId ch) const {
    if (auto it = playing_.find(ch); it != playing_.end()) return it->second.volume;
    return std::nullopt;
}

std::string RecordingSoundBackend::asset(ChannelId ch) const {
    if (auto it = playing_.find(ch); it != playing_.end()) return it->second.asset;
    return {};
}

void RecordingSoundBackend::playMusic(const std::string& asset, double volume, int loops) {
    musicVolume_ = clampVolume(volume);
    // Replaces any current track without emitting musicEnded.
    music_ = Playing{asset, musicVolume_, endTime(asset, loops)};
}

void RecordingSoundBackend::stopMusic() { music_.reset(); }

void RecordingSoundBackend::setMusicVolume(double volume) {
    musicVolume_ = clampVolume(volume);
    if (music_) music_->volume = musicVolume_;
}

// Only stored for globalVolume(); the volumes reported per sound and for music stay unscaled.
void RecordingSoundBackend::setGlobalVolume(double volume) { global_ = clampVolume(volume); }

void RecordingSoundBackend::update(double dtMs) {
    // Written as a negation so that NaN is rejected along with zero and negative steps; a NaN
    // would stick in now_ for good.
    if (!(dtMs > 0)) return;
    now_ += dtMs;
    // A sound ending exactly at now_ is already over, while an infinite end time is never reached.
    std::erase_if(playing_, [this](const auto& kv) { return kv.second.endMs <= now_; });
    if (music_ && music_->endMs <= now_) {
        music_.reset();
        musicEnded.emit();  // last: a handler may start the next track
    }
}

std::unique_ptr<SoundBackend> makeRecordingSoundBackend(std::filesystem::path soundDir) {
    return std::make_unique<RecordingSoundBackend>(std::move(soundDir));
}

}  // namespace eng
