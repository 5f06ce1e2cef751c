// burrow: parses the command line, picks the backend and runs the game.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "app/Options.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/backend/SdlHost.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/script/Script.hpp"
#include "engine/ads/RewardedVideo.hpp"
#include "game/Game.hpp"

namespace fs = std::filesystem;

namespace {

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

/// The art beside the executable when installed, else the source tree it was built from.
fs::path findAssets() {
    const fs::path dir = executableDir();
    for (const fs::path& p : {dir / "assets", dir.parent_path() / "share" / "burrow" / "assets"})
        if (fs::is_directory(p / "scenes")) return p;
    return fs::path(BURROW_SOURCE_DIR) / "assets";
}

nlohmann::json readSettings(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw app::UsageError("cannot read the settings file " + file.string());
    std::stringstream ss;
    ss << in.rdbuf();
    auto j = nlohmann::json::parse(ss.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object())
        throw app::UsageError("the settings file " + file.string() + " is not a JSON object");
    return j;
}

}  // namespace

int main(int argc, char** argv) {
    app::Options opt;
    nlohmann::json settings;
    std::vector<eng::ScriptCommand> script;
    const fs::path assets = findAssets();
    try {
        opt = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (opt.help) {
            std::cout << app::usage();
            return 0;
        }
        settings = readSettings(opt.settings ? *opt.settings : assets / "settings.json");
        if (opt.script) script = eng::loadScript(*opt.script);
    } catch (const app::UsageError& e) {
        std::cerr << "burrow: " << e.what() << "\nTry 'burrow --help'.\n";
        return 2;
    } catch (const eng::ScriptError& e) {
        std::cerr << "burrow: " << e.what() << '\n';
        return 1;
    }

    const fs::path sounds = executableDir() / "sounds";
    eng::RuntimeConfig cfg;
    cfg.virtualTime = opt.headless;
    cfg.dataDir = opt.dataDir ? *opt.dataDir : eng::defaultDataDirectory();
    cfg.seed = opt.seed;
    cfg.quality = opt.quality;
    cfg.sound = opt.headless ? eng::makeRecordingSoundBackend(sounds) : eng::makeMixerSoundBackend(sounds);
    eng::Runtime rt(std::move(cfg));
    rt.library().setArtDirectory(assets / "art");
    try {
        rt.library().loadDirectory(assets / "scenes");
    } catch (const eng::SceneError& e) {
        std::cerr << "burrow: " << e.what() << '\n';
        return 1;
    }

    std::unique_ptr<eng::Host> host;
    if (opt.headless) {
        host = std::make_unique<eng::HeadlessHost>(rt);
    } else {
        try {
            auto window = std::make_unique<eng::SdlHost>(rt, opt.quality);
            if (opt.stats) window->reportStats(&std::cerr);
            host = std::move(window);
        } catch (const std::exception& e) {
            std::cerr << "burrow: cannot open a window: " << e.what() << '\n';
            return 1;
        }
    }

    // The rewarded video is the in-game stand-in: no child ever meets an ad network.
    eng::LocalRewardedVideo video(rt.stage(), opt.adsReady);
    game::Game theGame(rt, video, settings);
    int code = 0;
    if (opt.script) {
        eng::ScriptRunner runner(*host, opt.script->string());
        code = runner.run(script, std::cerr);
    }
    if (code == 0 && !opt.headless && !rt.quitRequested()) host->runUntilQuit();
    return code;
}
