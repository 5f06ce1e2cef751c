#pragma once
// The runtime the game stands on: the stage, input, tweens, timers, clocks, stores, sound and
// the art library. One exists at a time; tests make a fresh one for each case.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Signal.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Clock.hpp"

namespace eng {

// The services are declared only: a file that uses one includes its header, so a change to the
// sound or the network rebuilds their users, not everything that reaches the runtime.
class DisplayObject;
class Fetcher;
class Input;
class Library;
class Sound;
class SoundBackend;
class Stage;
class Stores;
class Timers;
class Tweens;

struct RuntimeConfig {
    RuntimeConfig();
    ~RuntimeConfig();
    RuntimeConfig(RuntimeConfig&&) noexcept;
    RuntimeConfig& operator=(RuntimeConfig&&) noexcept;

    bool virtualTime = true;  ///< headless: time moves only with ticks
    std::filesystem::path
        dataDir;  ///< where stores live (empty = a fresh temp folder is not made: stores do not write)
    std::optional<std::uint64_t> seed;    ///< fixes the random source
    std::int64_t startWallMs = 0;         ///< virtual clock start (0 = the real time now)
    std::unique_ptr<SoundBackend> sound;  ///< null = a recording stand-in
    int quality = 3;                      ///< rendering quality 1..3
    /// Where the URL opener is taken from (by default the system's own folders; tests give their own).
    std::vector<std::filesystem::path> openerFolders;
};

class Runtime {
public:
    explicit Runtime(RuntimeConfig cfg = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    /// The runtime in use; stops the program with a message when there is none.
    [[nodiscard]] static Runtime& get();
    [[nodiscard]] static bool exists();

    [[nodiscard]] Stage& stage() { return *stage_; }
    [[nodiscard]] Input& input() { return *input_; }
    [[nodiscard]] Tweens& tweens() { return *tweens_; }
    [[nodiscard]] Timers& timers() { return *timers_; }
    [[nodiscard]] WallClock& clock() { return clock_; }
    [[nodiscard]] Random& random() { return random_; }
    [[nodiscard]] Stores& stores() { return *stores_; }
    [[nodiscard]] Sound& sound() { return *sound_; }
    [[nodiscard]] Library& library() { return *library_; }
    /// Network fetches; their answers arrive through post().
    [[nodiscard]] Fetcher& net() { return *net_; }

    /// One frame tick: frames of clips, enter-frame handlers, timers, tweens and delayed calls;
    /// then what was left for its end: objects to destroy, stores to write.
    void tick();
    [[nodiscard]] std::uint64_t tickCount() const { return ticks_; }
    /// Game time since start, in ms.
    [[nodiscard]] double gameMs() const { return static_cast<double>(ticks_) * 1000.0 / TICKS_PER_SECOND; }

    /// Every tick, before anything moves: what decides which parts of the tree are held still.
    Signal<> onTickStart;
    /// Every tick, after the clips have moved; a handler whose owner is held still is skipped.
    Signal<> onEnterFrame;
    /// The app came back to the foreground / went to the background / is closing.
    Signal<> onActivate;
    Signal<> onDeactivate;
    Signal<> onExit;
    void activate();
    void deactivate();
    [[nodiscard]] bool active() const { return active_; }
    /// The window's close button: sends onExit (the game saves), then the run ends.
    void close();
    /// The game asks to end the run (after it has saved); the stores are written first.
    void requestQuit();
    [[nodiscard]] bool quitRequested() const { return quit_; }

    [[nodiscard]] int quality() const { return quality_; }
    void setQuality(int q);

    /// Opens an outside address with the system (http, https, market only); a headless run only
    /// records it. False when the address is refused or could not be opened.
    bool openLink(const std::string& address);
    /// Every address opened (or, headless, that would have been).
    [[nodiscard]] const std::vector<std::string>& openedLinks() const { return links_; }

    /// Runs `fn` on the game thread at the start of the next tick; safe from any thread.
    void post(std::function<void()> fn);
    /// Keeps a detached object alive until the end of the current tick (or of the next one, when
    /// called between ticks), so that whatever of it is still running can return first.
    void destroyLater(std::unique_ptr<DisplayObject> object);
    /// Writes every store that asked to be written (LocalStore::requestFlush). The runtime does
    /// it at the end of every tick, on deactivation, on close and before quitting.
    void flushStores();

    /// What `dump` writes beside the display tree; the section is dropped with its owner.
    void addDumpSection(const std::string& key, std::function<nlohmann::json()> fn, const Owner& owner);
    /// The display tree and every registered section.
    [[nodiscard]] nlohmann::json dump();
    /// One display object as the dump writes it.
    [[nodiscard]] static nlohmann::json dumpTree(const DisplayObject& o);

private:
    void destroyRetired();
    std::unique_ptr<Stage> stage_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Timers> timers_;
    WallClock clock_;
    Random random_;
    std::unique_ptr<Stores> stores_;
    std::unique_ptr<Sound> sound_;
    std::unique_ptr<Library> library_;
    std::uint64_t ticks_ = 0;
    bool active_ = true;
    bool quit_ = false;
    int quality_ = 3;
    std::vector<std::string> links_;
    std::vector<std::filesystem::path> openerFolders_;
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    struct DumpSection {
        std::string key;
        std::function<nlohmann::json()> fn;
        Watch owner;
    };
    std::vector<DumpSection> dumpSections_;
    std::vector<std::unique_ptr<DisplayObject>> retired_;
    // Last: its worker posts into this runtime, so it stops first.
    std::unique_ptr<Fetcher> net_;
};

}  // namespace eng
