#pragma once
// The real game on a headless runtime, with its own data folder, driven by ticks or scripts.
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/scene/Library.hpp"
#include "engine/script/Script.hpp"
#include "game/Game.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/Profiles.hpp"
#include "game/state/Data.hpp"
#include "support/Run.hpp"

namespace testing_support {

/// Where the game keeps the store `name` of the child played first (the only one, unless a test
/// adds more).
inline std::filesystem::path firstChildFile(const std::filesystem::path& dataDir, const std::string& name) {
    return dataDir / game::Profiles::FOLDER / "1" / (name + ".json");
}

/// The shipped scenes and art, read once per test program: reading the scene files is most of a
/// game's start, and every run reads the same ones. Each run gets its own copy to change.
inline const eng::Library& shippedLibrary() {
    static const eng::Library library = [] {
        const auto assets = std::filesystem::path(BURROW_SOURCE_DIR) / "assets";
        eng::Library l;
        l.setArtDirectory(assets / "art");
        l.loadDirectory(assets / "scenes");
        return l;
    }();
    return library;
}

class GameRun {
public:
    /// A first start (or a restart, when the folder already holds a save).
    explicit GameRun(const std::filesystem::path& dataDir, bool adsReady = true,
                     std::int64_t wallMs = 1'800'000'000'000,
                     const nlohmann::json& settings = nlohmann::json::object()) {
        eng::RuntimeConfig cfg;
        cfg.dataDir = dataDir;
        cfg.seed = 1;
        cfg.startWallMs = wallMs;
        cfg.sound = eng::makeRecordingSoundBackend(std::filesystem::path(BURROW_BINARY_DIR) / "sounds");
        rt = std::make_unique<eng::Runtime>(std::move(cfg));
        rt->library() = shippedLibrary();
        video = std::make_unique<eng::LocalRewardedVideo>(rt->stage(), adsReady);
        game = std::make_unique<game::Game>(*rt, *video, settings);
        host = std::make_unique<eng::HeadlessHost>(*rt);
    }
    ~GameRun() {
        game.reset();
        video.reset();
        host.reset();
        rt.reset();
    }
    /// Plays script lines through the real input; fails the test on a bad line.
    int play(const std::string& text) {
        eng::ScriptRunner runner(*host, "test");
        std::ostringstream err;
        int code = runner.run(eng::parseScript(text, "test"), err);
        lastError = err.str();
        return code;
    }
    void ticks(std::uint64_t n) { host->runTicks(n); }
    /// Runs until the title screen shows (at most 10 s of game time).
    void toTitle() {
        for (int i = 0; i < 600 && root().currentLabel() != "TitleScreen"; ++i) rt->tick();
    }
    /// The title, then the room behind the transition; a new pet is taken past the first-run
    /// tutorial (level 1) unless `tutorial` asks for it.
    void toRoom(bool tutorial = false) {
        toTitle();
        if (!tutorial && game::Data::currentCharacterLevel() < 1) game::Data::currentCharacterLevel() = 1;
        play("tap goto_RoomScreen\nwait 1\n");
    }
    [[nodiscard]] game::MainClass& root() { return game->root(); }
    [[nodiscard]] std::string label() { return root().currentLabel(); }

    std::unique_ptr<eng::Runtime> rt;
    std::unique_ptr<eng::LocalRewardedVideo> video;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<eng::HeadlessHost> host;
    std::string lastError;
};

}  // namespace testing_support
