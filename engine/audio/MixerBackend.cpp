// SDL_mixer output. Effects go to mixer channels, music to SDL_mixer's single music stream.
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/RecordingBackend.hpp"
#include "engine/audio/Sound.hpp"

namespace eng {

namespace {

constexpr int RATE = 44100;
constexpr int OUT_CHANNELS = 2;
constexpr int BUFFER_FRAMES = 1024;
constexpr int CHANNEL_COUNT = 32;

// SDL_mixer's music hook takes no user data and runs on the audio thread: it only raises this
// flag, and the game thread turns it into musicEnded in update().
std::atomic<bool> g_musicFinished{false};
// SDL_mixer's device and channels are process-wide, so only one backend may drive them.
std::atomic<bool> g_mixerInUse{false};

void SDLCALL onMusicFinished() { g_musicFinished.store(true); }

double clampVolume(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }
int mixVolume(double v) { return int(std::lround(clampVolume(v) * MIX_MAX_VOLUME)); }

struct ChunkFree {
    void operator()(Mix_Chunk* c) const { Mix_FreeChunk(c); }
};
struct MusicFree {
    void operator()(Mix_Music* m) const { Mix_FreeMusic(m); }
};

class MixerSoundBackend final : public SoundBackend {
public:
    explicit MixerSoundBackend(std::filesystem::path dir, int channels)
        : dir_(std::move(dir)),
          slots_(std::size_t(channels)) {
        g_musicFinished.store(false);
        Mix_HookMusicFinished(&onMusicFinished);
    }

    ~MixerSoundBackend() override {
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        chunks_.clear();
        music_.clear();
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_mixerInUse.store(false);
    }

    MixerSoundBackend(const MixerSoundBackend&) = delete;
    MixerSoundBackend& operator=(const MixerSoundBackend&) = delete;

    ChannelId play(const std::string& asset, double volume, int loops) override {
        Mix_Chunk* chunk = loadChunk(asset);
        if (!chunk) return 0;
        const int ch = freeChannel();
        if (ch < 0) return 0;
        Slot& s = slots_[std::size_t(ch)];
        s.volume = clampVolume(volume);
        Mix_Volume(ch, mixVolume(s.volume * global_));  // before starting, so there is no blip
        if (Mix_PlayChannel(ch, chunk, loops < 0 ? -1 : loops) < 0) return 0;
        s.id = ++next_;
        return s.id;
    }

    void stop(ChannelId id) override {
        if (const int ch = channelOf(id); ch >= 0) Mix_HaltChannel(ch);
    }

    void setVolume(ChannelId id, double volume) override {
        const int ch = channelOf(id);
        if (ch < 0) return;
        slots_[std::size_t(ch)].volume = clampVolume(volume);
        Mix_Volume(ch, mixVolume(slots_[std::size_t(ch)].volume * global_));
    }

    [[nodiscard]] bool isPlaying(ChannelId id) const override {
        const int ch = channelOf(id);
        return ch >= 0 && Mix_Playing(ch) != 0;
    }

    void playMusic(const std::string& asset, double volume, int loops) override {
        stopMusic();
        musicVolume_ = clampVolume(volume);
        Mix_Music* m = loadMusic(asset);
        if (!m) return;
        Mix_VolumeMusic(mixVolume(musicVolume_ * global_));
        // SDL_mixer counts plays (0 and 1 both mean once); ours counts repeats.
        const int plays = loops < 0 ? -1 : loops + 1;
        musicActive_ = Mix_PlayMusic(m, plays) == 0;
    }

    void stopMusic() override {
        Mix_HaltMusic();
        // The hook ran inside Mix_HaltMusic: a stop is not an end of the track.
        g_musicFinished.store(false);
        musicActive_ = false;
    }

    void setMusicVolume(double volume) override {
        musicVolume_ = clampVolume(volume);
        Mix_VolumeMusic(mixVolume(musicVolume_ * global_));
    }

    void setGlobalVolume(double volume) override {
        global_ = clampVolume(volume);
        for (std::size_t ch = 0; ch < slots_.size(); ++ch)
            if (slots_[ch].id != 0) Mix_Volume(int(ch), mixVolume(slots_[ch].volume * global_));
        Mix_VolumeMusic(mixVolume(musicVolume_ * global_));
    }

    void update(double) override {
        if (g_musicFinished.exchange(false) && musicActive_) {
            musicActive_ = false;
            musicEnded.emit();
        }
    }

private:
    struct Slot {
        ChannelId id = 0;  ///< the sound started last on this mixer channel
        double volume = 1;
    };

    // A stale id never matches: a newer sound on the same mixer channel has a newer id.
    [[nodiscard]] int channelOf(ChannelId id) const {
        if (id == 0) return -1;
        for (std::size_t ch = 0; ch < slots_.size(); ++ch)
            if (slots_[ch].id == id) return int(ch);
        return -1;
    }

    [[nodiscard]] int freeChannel() const {
        for (std::size_t ch = 0; ch < slots_.size(); ++ch)
            if (Mix_Playing(int(ch)) == 0) return int(ch);
        return -1;  // all busy: the new sound is dropped, the ones playing carry on
    }

    [[nodiscard]] std::string fileOf(const std::string& asset) const { return (dir_ / (asset + ".wav")).string(); }

    // Loaded on first use and kept; a missing file is remembered so it is not retried on every tap.
    Mix_Chunk* loadChunk(const std::string& asset) {
        auto it = chunks_.find(asset);
        if (it == chunks_.end())
            it =
                chunks_.emplace(asset, std::unique_ptr<Mix_Chunk, ChunkFree>(Mix_LoadWAV(fileOf(asset).c_str()))).first;
        return it->second.get();
    }

    Mix_Music* loadMusic(const std::string& asset) {
        auto it = music_.find(asset);
        if (it == music_.end())
            it = music_.emplace(asset, std::unique_ptr<Mix_Music, MusicFree>(Mix_LoadMUS(fileOf(asset).c_str()))).first;
        return it->second.get();
    }

    std::filesystem::path dir_;
    std::vector<Slot> slots_;
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkFree>> chunks_;
    std::map<std::string, std::unique_ptr<Mix_Music, MusicFree>> music_;
    ChannelId next_ = 0;
    double musicVolume_ = 1;
    double global_ = 1;
    bool musicActive_ = false;
};

}  // namespace

std::unique_ptr<SoundBackend> makeMixerSoundBackend(std::filesystem::path soundDir) {
    if (g_mixerInUse.exchange(true)) {
        std::fprintf(stderr, "sound: the audio device is already in use; this sound is silent\n");
        return makeRecordingSoundBackend(std::move(soundDir));
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "sound: no audio (%s); sound is silent\n", SDL_GetError());
        g_mixerInUse.store(false);
        return makeRecordingSoundBackend(std::move(soundDir));
    }
    if (Mix_OpenAudio(RATE, MIX_DEFAULT_FORMAT, OUT_CHANNELS, BUFFER_FRAMES) != 0) {
        std::fprintf(stderr, "sound: cannot open the audio device (%s); sound is silent\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        g_mixerInUse.store(false);
        return makeRecordingSoundBackend(std::move(soundDir));
    }
    const int channels = Mix_AllocateChannels(CHANNEL_COUNT);
    return std::make_unique<MixerSoundBackend>(std::move(soundDir), channels);
}

}  // namespace eng
