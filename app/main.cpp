// burrow: parses the command line, picks the backend and runs the game.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <iostream>
#include <optional>

#include <nlohmann/json.hpp>

#include "app/Options.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/backend/HeadlessHost.hpp"
#include "engine/backend/SdlHost.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/i18n/Translations.hpp"
#include "engine/display/TextField.hpp"
#include "engine/platform/Settings.hpp"
#include "engine/platform/StopSignals.hpp"
#include "engine/platform/TextFile.hpp"
#include "engine/scene/Library.hpp"
#include "engine/script/Script.hpp"
#include "engine/store/FolderLock.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/ads/RewardedVideo.hpp"
#include "game/Game.hpp"
#include "game/shell/Language.hpp"

namespace fs = std::filesystem;

namespace {

fs::path executableDir() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::current_path() : exe.parent_path();
}

/// A data folder beside the executable (the build tree), or in ../share/burrow when installed;
/// `inside` is a folder it must hold to count.
std::optional<fs::path> findData(const fs::path& name, const fs::path& inside = {}) {
    const fs::path dir = executableDir();
    for (const fs::path& p : {dir / name, dir.parent_path() / "share" / "burrow" / name})
        if (fs::is_directory(p / inside)) return p;
    return std::nullopt;
}

/// The art beside the executable or installed, else the source tree it was built from.
fs::path findAssets() { return findData("assets", "scenes").value_or(fs::path(BURROW_SOURCE_DIR) / "assets"); }

/// The catalogues beside the executable (the build tree) or in ../share/locale when installed;
/// else the build tree the executable was made in.
fs::path findLocale() {
    const fs::path dir = executableDir();
    for (const fs::path& p : {dir / "locale", dir.parent_path() / "share" / "locale"})
        if (fs::is_directory(p)) return p;
    return fs::path(BURROW_BINARY_DIR) / "locale";
}

/// The sounds made at build time; without them the game still plays, silent, and says so.
fs::path findSounds() {
    if (auto dir = findData("sounds")) return *dir;
    std::cerr << "burrow: no sounds beside the executable nor in ../share/burrow/sounds; the game is silent\n";
    return executableDir() / "sounds";
}

/// A file named on the command line, read whole; a fault is a usage error, `message` with its {why}.
std::string readInput(const fs::path& file, const std::string& message, std::uintmax_t limit) {
    try {
        return eng::readTextFile(file, limit);
    } catch (const eng::FileError& e) {
        throw app::UsageError(eng::fillIn(message, {{"why", e.what()}}));
    }
}

/// A language the game has, or a usage error naming those it has.
std::string checkLanguage(const std::string& wanted) {
    const auto shipped = eng::Translations::available();
    const std::string tag = eng::normaliseLanguage(wanted);
    std::string best = tag.empty() ? "en" : eng::bestLanguage({tag}, shipped);
    if (!tag.empty() && (best != "en" || tag.substr(0, tag.find('_')) == "en")) return best;
    std::string list;
    for (const auto& l : shipped) list += (list.empty() ? "" : " ") + l;
    throw app::UsageError(eng::fillIn(eng::tr("--lang: Burrow does not speak \"{value}\"; it speaks {list}"),
                                      {{"value", wanted}, {"list", list}}));
}

/// --help and the command line's faults speak as the game will, before the saved choice is read:
/// the language --lang names, else the environment's.
void speakForCommandLine(const std::vector<std::string>& args) {
    std::vector<std::string> wanted;
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--lang") wanted.push_back(args[i + 1]);
    for (auto& e : eng::languagesFromEnvironment(std::getenv)) wanted.push_back(std::move(e));
    (void)eng::Translations::choose(eng::bestLanguage(wanted, eng::Translations::available()));
}

nlohmann::json readSettings(const fs::path& file) {
    try {
        return eng::parseSettings(readInput(file, eng::tr("cannot read the settings file {why}"),
                                            eng::kMaxSettingsBytes),
                                  file.string());
    } catch (const eng::SettingsError& e) {
        throw app::UsageError(e.what());
    }
}

}  // namespace

// An exception none of the handlers below expects ends the run through std::terminate, which
// names it: there is nothing better to do with it.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    app::Options opt;
    nlohmann::json settings;
    std::vector<eng::ScriptCommand> script;
    const fs::path assets = findAssets();
    eng::Translations::setDirectory(findLocale());
    speakForCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    try {
        opt = app::parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (opt.help) {
            std::cout << app::usage();
            return 0;
        }
        settings = readSettings(opt.settings ? *opt.settings : assets / "settings.json");
        if (opt.lang) game::Language::commandLine = checkLanguage(*opt.lang);
        if (opt.script)
            script =
                eng::parseScript(readInput(*opt.script, eng::tr("cannot read the script {why}"), eng::kMaxScriptBytes),
                                 opt.script->string());
    } catch (const app::UsageError& e) {
        std::cerr << "burrow: " << e.what() << '\n' << eng::tr("Try 'burrow --help'.") << '\n';
        return 2;
    } catch (const eng::ScriptError& e) {
        std::cerr << "burrow: " << e.what() << '\n';
        return 1;
    }

    // A game whose saves cannot land loses an afternoon's play without a word: refuse to start.
    const fs::path dataDir = opt.dataDir ? *opt.dataDir : eng::defaultDataDirectory();
    if (const std::string why = eng::checkDataDirectory(dataDir); !why.empty()) {
        std::cerr << "burrow: " << why << '\n'
                  << eng::tr(
                         "Nothing could be saved, so the game does not start; choose another folder with --data-dir.")
                  << '\n';
        return 2;
    }

    // One copy a save: a second one would overwrite what the first keeps, and the other way round.
    const eng::FolderLock lock(dataDir);
    if (lock.state() == eng::FolderLock::State::inUse) {
        const std::string why = eng::tr("Burrow is already open: another copy of the game is using this saved game.");
        std::cerr << "burrow: " << why << " (" << dataDir.string() << ")\n"
                  << eng::tr("This copy does not start; the other one keeps the saves.") << '\n';
        if (!opt.headless)
            eng::showMessageWindow("Burrow", why + "\n\n" + eng::tr("Switch to the open game, or close it first."));
        return 2;
    }
    if (lock.state() == eng::FolderLock::State::failed) {
        std::cerr
            << "burrow: " << lock.error() << '\n'
            << eng::tr(
                   "Nothing could be saved safely, so the game does not start; choose another folder with --data-dir.")
            << '\n';
        return 2;
    }

    // The terminal closed, Ctrl-C or a shutdown end the run with its exit save (before the
    // window's library, which then keeps these handlers).
    eng::catchStopSignals();
    // Past a file-size limit a save fails like one on a full disk (and is told as one), rather
    // than the limit's signal ending the game with the progress unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    const fs::path sounds = findSounds();
    eng::RuntimeConfig cfg;
    cfg.virtualTime = opt.headless;
    cfg.dataDir = dataDir;
    cfg.seed = opt.seed;
    cfg.quality = opt.quality;
    cfg.sound = opt.headless ? eng::makeRecordingSoundBackend(sounds) : eng::makeMixerSoundBackend(sounds);
    eng::Runtime rt(std::move(cfg));
    rt.library().setArtDirectory(assets / "art");
    // Where the art and the sounds were found: an installed copy must use its own.
    rt.addDumpSection(
        "folders",
        [assets, sounds] {
            return nlohmann::json{{"assets", assets.string()}, {"sounds", sounds.string()}};
        },
        eng::Unowned{});
    // The art and the fonts are read while the window opens (which mostly waits on the display):
    // they are most of a start-up. The art's fault is still told first.
    auto art = std::async(std::launch::async | std::launch::deferred,
                          [&rt, &assets] { rt.library().loadDirectory(assets / "scenes"); });
    auto fonts = std::async(std::launch::async | std::launch::deferred, eng::prepareFonts);
    std::unique_ptr<eng::Host> host;
    std::string windowFault;
    if (opt.headless) {
        host = std::make_unique<eng::HeadlessHost>(rt);
    } else {
        try {
            std::optional<eng::WindowSize> size;
            if (opt.window) size = eng::WindowSize{opt.window->first, opt.window->second};
            auto window = std::make_unique<eng::SdlHost>(rt, opt.quality, size);
            if (opt.stats) window->reportStats(&std::cerr);
            host = std::move(window);
        } catch (const std::exception& e) {
            windowFault = e.what();
        }
    }
    try {
        art.get();
    } catch (const eng::SceneError& e) {
        std::cerr << "burrow: " << e.what() << '\n';
        return 1;
    }
    if (!host) {
        std::cerr << "burrow: cannot open a window: " << windowFault
                  << "\n(--headless --script FILE runs without one)\n";
        return 2;
    }

    fonts.wait();
    // The rewarded video is the in-game stand-in: no child ever meets an ad network.
    eng::LocalRewardedVideo video(rt.stage(), opt.adsReady);
    game::Language::environment = [](const char* name) -> const char* { return std::getenv(name); };
    game::Game theGame(rt, video, settings);
    // The settings panel applied the stored choice as the game started; the command line wins.
    if (opt.qualityGiven) rt.setQuality(opt.quality);
    int code = 0;
    if (opt.script) {
        eng::ScriptRunner runner(*host, opt.script->string());
        code = runner.run(script, std::cerr);
    }
    if (code == 0 && !opt.headless && !rt.quitRequested()) host->runUntilQuit();
    // A full or read-only disk: the player is told the progress since was not kept, and so is
    // whoever reads the exit code.
    rt.flushStores();
    if (const std::string lost = rt.stores().unsaved(); !lost.empty()) {
        std::cerr << "burrow: the last changes were not saved:\n" << lost;
        if (!opt.headless)
            eng::showMessageWindow("Burrow",
                                   "The last changes were not saved: the disk is full or cannot be "
                                   "written.\n\n" +
                                       lost);
        return code == 0 ? 3 : code;
    }
    return code;
}
