#pragma once
// What the game's benchmarks share: the real game on the headless host, played to its busiest
// moment with the automation script, and frames ticked and drawn as the window draws them.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/CairoPtr.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/scene/Library.hpp"
#include "engine/script/Script.hpp"
#include "game/Game.hpp"

namespace bench {

/// A scratch data folder, removed with everything in it afterwards.
struct ScratchFolder {
    std::filesystem::path path;
    explicit ScratchFolder(const std::string& tag) {
        if (tag.empty()) return;
        path = std::filesystem::temp_directory_path() / ("burrow-bench-" + tag + "-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
    }
    ~ScratchFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

/// The whole game with every scene file of the repository, a rewarded video always ready.
struct GameScene {
    /// How a benchmark's game starts: with no stores at all, or from a saved game in a scratch
    /// folder (the main store's text), with the random source fixed by a seed.
    struct Start {
        std::string folderTag;  ///< empty: no data folder, the stores do not write
        std::string mainStore;  ///< written as the main store before the game starts
        std::optional<std::uint64_t> seed;
    };

    ScratchFolder folder;
    eng::Runtime rt;
    std::unique_ptr<eng::LocalRewardedVideo> video;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::HeadlessHost> host;

    GameScene() : GameScene(Start{}) {}
    explicit GameScene(const Start& start) : folder(start.folderTag), rt(config(folder, start)) {
        const std::filesystem::path assets = std::filesystem::path(BURROW_SOURCE_DIR) / "assets";
        rt.library().setArtDirectory(assets / "art");
        rt.library().loadDirectory(assets / "scenes");
        video = std::make_unique<eng::LocalRewardedVideo>(rt.stage(), true);
        game = std::make_unique<game::Game>(rt, *video);
        host = std::make_unique<eng::HeadlessHost>(rt);
    }
    ~GameScene() {
        // The game leaves before the runtime and the folder its stores live in.
        game.reset();
        video.reset();
        host.reset();
    }

    /// Plays automation script lines; a line that fails stops the benchmark with its message.
    void play(const std::string& script) {
        eng::ScriptRunner runner(*host, "bench");
        std::ostringstream err;
        if (runner.run(eng::parseScript(script, "bench"), err) != 0) throw std::runtime_error(err.str());
    }

private:
    static eng::RuntimeConfig config(const ScratchFolder& folder, const Start& start) {
        eng::RuntimeConfig cfg;
        cfg.dataDir = folder.path;
        cfg.seed = start.seed;
        if (!folder.path.empty() && !start.mainStore.empty())
            std::ofstream(folder.path / "pomvela.json") << start.mainStore;
        return cfg;
    }
};

/// One frame as the window makes it: a tick, then the stage drawn at 800 x 1280, quality 3, by
/// the renderer that keeps what did not change.
class WindowFrames {
public:
    WindowFrames() : surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280)) {}

    /// Ticks and draws one frame and keeps how long it took.
    void frame(eng::Runtime& rt) {
        const auto t0 = std::chrono::steady_clock::now();
        rt.tick();
        eng::CairoPtr cr(cairo_create(surface_.get()));
        renderer_.render(cr.get(), rt.stage(), 3);
        cairo_surface_flush(surface_.get());
        ms_.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }

    /// The p-th fraction of the frames kept so far (0.5 the median), in ms.
    [[nodiscard]] double percentile(double p) {
        if (ms_.empty()) return 0;
        std::sort(ms_.begin(), ms_.end());
        return ms_[static_cast<std::size_t>(p * static_cast<double>(ms_.size() - 1))];
    }

    /// Writes the median and the 95th percentile into the benchmark's counters.
    void report(benchmark::State& state) {
        state.counters["p50_ms"] = percentile(0.5);
        state.counters["p95_ms"] = percentile(0.95);
        state.SetLabel("800x1280, quality 3");
    }

private:
    eng::SurfacePtr surface_;
    eng::Renderer renderer_;
    std::vector<double> ms_;
};

}  // namespace bench
