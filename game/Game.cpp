#include "game/Game.hpp"

#include "engine/core/Runtime.hpp"
#include "game/audio/AudioClasses.hpp"
#include "game/audio/SoundToggles.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/CareScreens.hpp"
#include "game/match3/Match3Screens.hpp"
#include "game/minigames/MiniGameScreens.hpp"
#include "game/pet/BaseNeed.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/Panels.hpp"
#include "game/shell/ShellScreens.hpp"
#include "game/state/Data.hpp"
#include "game/wardrobe/WardrobeScreens.hpp"

namespace game {

namespace {

template <typename T>
std::function<std::unique_ptr<eng::DisplayObject>()> factory() {
    return [] { return std::make_unique<T>(); };
}

std::string setting(const nlohmann::json& s, const char* key) {
    auto it = s.find(key);
    return it != s.end() && it->is_string() ? it->get<std::string>() : std::string{};
}

}  // namespace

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
    registerAudioClasses(lib);
    registerNeedsClasses(lib);
    registerPetClasses(lib);
    registerMatch3Classes(lib);
    registerMiniGameClasses(lib);
}

void registerGameScreens(ScreenRegistry& screens) {
    registerShellScreens(screens);
    registerCareScreens(screens);
    registerWardrobeScreens(screens);
    registerMatch3Screens(screens);
    registerMiniGameScreens(screens);
}

void resetGameStatics() {
    Data::restoreDefaults();
    Needs::reset();
    Sounds::reset();
    RatePanel::storePage.clear();
    MusicButton::onVolumesChanged = nullptr;
}

Game::Game(eng::Runtime& rt, eng::RewardedVideo& video, const nlohmann::json& settings) : rt_(rt) {
    resetGameStatics();
    Data::facebookLink = setting(settings, "social_page");
    Data::adAppId = setting(settings, "ad_app_id");
    Data::adRewardedUnitId = setting(settings, "ad_rewarded_unit");
    RatePanel::storePage = setting(settings, "store_page");
    registerGameClasses(rt.library());
    ScreenRegistry screens;
    registerGameScreens(screens);
    root_ = rt.stage().add(std::make_unique<MainClass>(video, std::move(screens)));
}

Game::~Game() {
    if (root_) root_->removeFromParent();
    resetGameStatics();
}

}  // namespace game
