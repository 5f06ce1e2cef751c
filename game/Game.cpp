#include "game/Game.hpp"

#include <cctype>
#include <chrono>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/scene/Library.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/audio/AudioClasses.hpp"
#include "game/audio/SoundToggles.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/CareScreens.hpp"
#include "game/match3/Match3Screens.hpp"
#include "game/minigames/MiniGameScreens.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/base/BaseState.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/base/PausableGame.hpp"
#include "game/care/Sleep.hpp"
#include "game/match3/Match3.hpp"
#include "game/promo/Mobile.hpp"
#include "game/shell/Corner.hpp"
#include "game/shell/GrownUpsGate.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/Panels.hpp"
#include "game/shell/ProfileRow.hpp"
#include "game/shell/Profiles.hpp"
#include "game/shell/SaveSign.hpp"
#include "game/shell/Language.hpp"
#include "game/shell/LanguagePanel.hpp"
#include "game/shell/Settings.hpp"
#include "engine/i18n/Translations.hpp"
#include "game/shell/ShellScreens.hpp"
#include "game/shell/ShellState.hpp"
#include "game/shell/Title.hpp"
#include "game/state/Current.hpp"
#include "game/state/Data.hpp"
#include "game/state/DataState.hpp"
#include "game/wardrobe/WardrobeScreens.hpp"

namespace game {

namespace {

// T needs a constructor callable without arguments, such as one whose name parameter has a
// default.
template <typename T>
std::function<std::unique_ptr<eng::DisplayObject>()> factory() {
    return [] { return std::make_unique<T>(); };
}

// A missing key and a value that is not a string both give an empty string, so a number under
// "store_page" counts as not set.
std::string setting(const nlohmann::json& s, const char* key) {
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

/// A file of the game's own assets as a file address.
std::string bundled(eng::Runtime& rt, const std::filesystem::path& inAssets) {
    std::error_code ec;
    const std::filesystem::path file =
        std::filesystem::absolute(rt.library().artDirectory().parent_path() / inAssets, ec);
    std::string out = "file://";
    static constexpr char hex[] = "0123456789ABCDEF";
    for (unsigned char c : file.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') out += static_cast<char>(c);
        else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

/// An address setting: an address with a scheme as it is, a file name of the game's assets as
/// that file, nothing as the bundled default.
std::string address(eng::Runtime& rt, const nlohmann::json& s, const char* key, const char* inAssets) {
    std::string a = setting(s, key);
    if (a.empty()) return bundled(rt, inAssets);
    if (a.find("://") != std::string::npos) return a;
    if (a.find("..") != std::string::npos) return {};  // only files inside the assets
    return bundled(rt, a);
}

/// A root panel of the running game by its name in the art (null without one).
template <typename Panel>
Panel* rootPanel(const char* name) {
    MainClass* root = MainClass::instance();
    return root ? dynamic_cast<Panel*>(root->overlay(name)) : nullptr;
}

/// The ways the lower layers reach the game's own pieces: the screen base plays through the
/// sound service, a game's pause button opens the root's pause menu, an outside link asks the
/// grown-ups' gate, a toggle's new volumes are stored, a finished video wakes the bedroom.
void installHooks() {
    GeneralProperties::soundPlayer() = &Sounds::playCustomSound;
    PausableGame::openMenu() = [] {
        if (auto* menu = rootPanel<PauseMenu>("pause_panel")) menu->open();
    };
    OutsideLinks::gate() = [](std::function<void()> pass) {
        auto* gate = rootPanel<GrownUpsGate>("grownups_gate");
        if (!gate) return false;
        gate->ask(std::move(pass));
        return true;
    };
    MusicButton::onVolumesChanged() = &Settings::setSounds;
    Needs::onVideoWake() = &Sleep::wakeByVideo;
    GrownUpsOptions::linksTurnedOn() = [] {
        if (Mobile* m = Mobile::instance()) m->fetchList();
    };
}

}  // namespace

/// Every service's state for one game; each is the one in use from its making to its end, and
/// leaves a fresh spare behind.
struct Game::States {
    Owned<BaseState> base;
    Owned<SoundsState> sounds;
    Owned<ShellState> shell;
    Owned<GrownUpsOptionsState> options;
    Owned<ProfilesState> profiles;
    Owned<MobileState> mobile;
    Owned<Match3State> match3;
    Owned<NeedsState> needs;
    Owned<DataState> data;  // the first to go: the character it holds may still reach the rest
};

void registerGameClasses(eng::Library& lib) {
    lib.bindClass("LevelUp", factory<LevelUp>());
    lib.bindClass("NoMoney", factory<NoMoney>());
    lib.bindClass("NoDiamonds", factory<NoDiamonds>());
    lib.bindClass("ExitPanel", factory<ExitPanel>());
    lib.bindClass("RatePanel", factory<RatePanel>());
    lib.bindClass("Credits", factory<Credits>());
    lib.bindClass("ComingSoon", factory<ComingSoon>());
    lib.bindClass("AdsNotAvailable", factory<AdsNotAvailable>());
    lib.bindClass("Tutorial", factory<Tutorial>());
    lib.bindClass("AgePanel", factory<AgePanel>());
    lib.bindClass("ProfileRow", factory<ProfileRow>());
    lib.bindClass("Settings", factory<Settings>());
    lib.bindClass("LanguagePanel", factory<LanguagePanel>());
    lib.bindClass("SettingsButton", factory<SettingsButton>());
    lib.bindClass("PauseMenu", factory<PauseMenu>());
    lib.bindClass("PauseButton", factory<PauseButton>());
    lib.bindClass("LeaderButton", factory<LeaderButton>());
    lib.bindClass("GrownUpsGate", factory<GrownUpsGate>());
    lib.bindClass("GrownUpsCorner", factory<GrownUpsCorner>());
    lib.bindClass("RestPanel", factory<RestPanel>());
    lib.bindClass("Bedtime", factory<Bedtime>());
    registerAudioClasses(lib);
    registerNeedsClasses(lib);
    registerPetClasses(lib);
    registerMatch3Classes(lib);
    registerWardrobeClasses(lib);
    registerMiniGameClasses(lib);
}

void registerGameScreens(ScreenRegistry& screens) {
    registerShellScreens(screens);
    registerCareScreens(screens);
    registerWardrobeScreens(screens);
    registerMatch3Screens(screens);
    registerMiniGameScreens(screens);
}

Game::Game(eng::Runtime& rt, eng::RewardedVideo& video) : Game(rt, video, nlohmann::json::object()) {}

Game::Game(eng::Runtime& rt, eng::RewardedVideo& video, const nlohmann::json& settings)
    : rt_(rt),
      video_(video),
      settings_(std::make_unique<nlohmann::json>(settings)) {
    build();
}

Game::~Game() {
    tearDown();
    // The run's language inputs (--lang, the environment) outlive a rebuild, not the game.
    Language::reset();
    (void)eng::Translations::choose("en");
}

void Game::build() {
    eng::Runtime& rt = rt_;
    const nlohmann::json& settings = *settings_;
    states_ = std::make_unique<States>();
    installHooks();
    // Before the root reads the record: which child's stores it reads.
    Profiles::open(rt.stores());
    // The grown-ups' choices before anything may ask the network.
    GrownUpsOptions::load(GrownUpsOptions::store());
    Data::facebookLink() = setting(settings, "social_page");
    Data::adAppId() = setting(settings, "ad_app_id");
    Data::adRewardedUnitId() = setting(settings, "ad_rewarded_unit");
    RatePanel::storePage() = setting(settings, "store_page");
    Mobile::listAddress() = address(rt, settings, "promo_list", "promo/mobileGameAd2.xml");
    ConsentBar::privacyPage() = address(rt, settings, "privacy_page", "privacy-mobile.html");
    ConsentBar::privacyPageIsOwn() = setting(settings, "privacy_page").find("://") == std::string::npos;
    if (auto t = settings.find("fetch_timeout_ms"); t != settings.end() && t->is_number_integer() && *t > 0)
        Mobile::timeout() = ConsentBar::fetchTimeout() = std::chrono::milliseconds{t->get<std::int64_t>()};
    if (auto g = settings.find("grownups_gate"); g != settings.end() && g->is_boolean()) OutsideLinks::gateOn() = *g;
    registerGameClasses(rt.library());
    // Before the first text is built: every text field is translated as it is made.
    Language::chooseAtStart(rt.stores().get(Settings::STORE), settings, [](const char* name) -> const char* {
        return Language::environment ? Language::environment(name) : nullptr;
    });
    ScreenRegistry screens;
    registerGameScreens(screens);
    root_ = rt.stage().add(std::make_unique<MainClass>(video_, std::move(screens)));
    // Made while the loading screen shows: it starts fetching the promotion list at once.
    Mobile::getInstance(*root_);
    SaveSign::place(rt);
    // Both are asked inside a touch on the root: the old game goes between two ticks, when no
    // handler of it is on the stack.
    GrownUpsCorner::restartGame() = [this, root = root_->watch()] {
        rt_.post([this, root] {
            if (root.alive()) restart();
        });
    };
    Profiles::switchTo() = [this, root = root_->watch()](int id) {
        rt_.post([this, root, id] {
            if (root.alive()) switchProfile(id);
        });
    };
}

void Game::tearDown() {
    Mobile::reset();
    if (root_) root_->removeFromParent();
    root_ = nullptr;
    if (auto* sign = rt_.stage().childByName(SaveSign::NAME)) sign->removeFromParent();
    states_.reset();  // the spares in use again, made new
}

void Game::restart() {
    tearDown();
    build();
}

void Game::switchProfile(int id) {
    if (!root_ || id == Profiles::current()) return;
    root_->saveAll();
    rt_.flushStores();
    if (rt_.stores().failing()) return;  // the save sign tells; this child's progress stays in memory
    Profiles::choose(rt_.stores(), id);
    rt_.flushStores();
    tearDown();
    build();
}

}  // namespace game
