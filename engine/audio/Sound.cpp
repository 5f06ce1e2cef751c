/*
 * Forwards playback calls to the backend it owns and keeps its own record of what was started.
 * Starts are recorded before the backend is asked, with volume and loops as the caller gave them,
 * so a start that fails is listed too.
 */
#include "engine/audio/Sound.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace eng {

namespace {
constexpr std::size_t RECENT_LIMIT = 50;
}

// The backend must not be null: the other methods call through it without a test.
Sound::Sound(std::unique_ptr<SoundBackend> backend) : backend_(std::move(backend)) {}

ChannelId Sound::play(const std::string& asset, double volume, int loops) {
    record({asset, volume, loops, false});
    return backend_->play(asset, volume, loops);
}

void Sound::stop(ChannelId ch) { backend_->stop(ch); }

void Sound::setVolume(ChannelId ch, double volume) { backend_->setVolume(ch, volume); }

// 0 is what a failed play() returns, so it is answered here without asking the backend.
bool Sound::isPlaying(ChannelId ch) const { return ch != 0 && backend_->isPlaying(ch); }

void Sound::playMusic(const std::string& asset, double volume, int loops) {
    record({asset, volume, loops, true});
    backend_->playMusic(asset, volume, loops);
}

void Sound::stopMusic() { backend_->stopMusic(); }

void Sound::setMusicVolume(double volume) { backend_->setMusicVolume(volume); }

void Sound::setGlobalVolume(double volume) {
    if (std::isnan(volume)) return;  // a broken slider value keeps the current level
    global_ = std::clamp(volume, 0.0, 1.0);
    // The backend gets the clamped value, the same one globalVolume() reports.
    backend_->setGlobalVolume(global_);
}

std::vector<std::string> Sound::recent() const { return {recent_.begin(), recent_.end()}; }

void Sound::record(SoundEvent e) {
    // Copied before e is moved into the history below.
    recent_.push_back(e.asset);
    if (recent_.size() > RECENT_LIMIT) recent_.pop_front();
    history_.push_back(std::move(e));
    // Dropped in halves, so the cost of moving what is kept is spread over many starts.
    if (history_.size() >= 2 * kHistoryLimit)
        history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>(kHistoryLimit));
}

}  // namespace eng
