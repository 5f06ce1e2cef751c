// Every service's state belongs to the game that made it: a game starts on fresh state whatever
// was done before it, and whatever it changed goes with it, so the next game or test finds every
// field, hook and instance as a fresh run has it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/audio/MusicHandler.hpp"
#include "game/audio/SoundToggles.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/BaseState.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/base/PausableGame.hpp"
#include "game/base/Shell.hpp"
#include "game/match3/Match3.hpp"
#include "game/pet/Needs.hpp"
#include "game/promo/Mobile.hpp"
#include "game/shell/Language.hpp"
#include "game/shell/Panels.hpp"
#include "game/shell/ShellState.hpp"
#include "game/shell/Title.hpp"
#include "game/state/Current.hpp"
#include "game/state/DataState.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::Needs;
using game::Sounds;

namespace {

/// Everything of every service that a game may change, as seen through the services.
nlohmann::json everything() {
    return {
        {"data", Data::toJson()},
        {"character", Data::global_baby() != nullptr},
        {"committed", {Data::committedItems() != nullptr, Data::committedDeco() != nullptr}},
        {"needs", Needs::toJson()},
        {"needsViews",
         {Needs::_root() != nullptr, Needs::video() != nullptr, Needs::energyUI() != nullptr,
          Needs::hungerUI() != nullptr, Needs::poopUI() != nullptr, Needs::happinessUI() != nullptr,
          Needs::hairUI() != nullptr, Needs::sleepTimerUI() != nullptr, Needs::rewardVideo() != nullptr,
          Needs::pet().subscriptions != nullptr, Needs::pet().videoService != nullptr,
          Needs::pet().wiredButton != nullptr, Needs::pet().videoFinished}},
        {"sounds",
         {Sounds::musicVolume(), Sounds::effectsVolume(), Sounds::currentSC(), Sounds::snorSC(),
          Sounds::currentSCVolume()}},
        {"hooks",
         {game::GeneralProperties::soundPlayer() != nullptr, static_cast<bool>(game::PausableGame::openMenu()),
          static_cast<bool>(game::OutsideLinks::gate()), static_cast<bool>(game::MusicButton::onVolumesChanged()),
          static_cast<bool>(Needs::onVideoWake())}},
        {"gateOn", game::OutsideLinks::gateOn()},
        {"squashRests", game::BaseState::current().squashRests.size()},
        {"shell",
         {game::RatePanel::storePage(), game::ConsentBar::privacyPage(), game::ConsentBar::privacyPageIsOwn(),
          game::ConsentBar::fetchTimeout().count()}},
        {"promo", {game::Mobile::instance() != nullptr, game::Mobile::listAddress(), game::Mobile::timeout().count()}},
        {"itemsRemaining", game::Match3::itemsRemaining()},
        {"instances",
         {game::Shell::current() != nullptr, game::MainClass::instance() != nullptr,
          game::MusicHandler::current() != nullptr}},
        {"language", {game::Language::commandLine.has_value(), game::Language::environment != nullptr}},
    };
}

/// The same with every state new, as a fresh run starts.
nlohmann::json fresh() {
    game::Owned<game::DataState> data;
    game::Owned<game::NeedsState> needs;
    game::Owned<game::SoundsState> sounds;
    game::Owned<game::BaseState> base;
    game::Owned<game::ShellState> shell;
    game::Owned<game::MobileState> mobile;
    game::Owned<game::Match3State> match3;
    return everything();
}

const char* fakeEnv(const char*) { return nullptr; }

}  // namespace

TEST(OwnedState, AGameStartsFreshAndLeavesEveryServiceAsAFreshRunHasIt) {
    const nlohmann::json expected = fresh();
    // A part built on its own before the game, and the start-up's choices main makes.
    Data::money() = 5;
    Needs::hungerValue() = 0.9;
    Sounds::effectsVolume() = 0;
    game::Match3::itemsRemaining() = 4;
    game::Language::commandLine = "en";
    game::Language::environment = fakeEnv;
    {
        TempDir dir;
        const nlohmann::json settings = {{"store_page", "market://details?id=burrow"},
                                         {"social_page", "market://details?id=burrow.page"},
                                         {"ad_app_id", "app"},
                                         {"ad_rewarded_unit", "unit"},
                                         {"fetch_timeout_ms", 1234},
                                         {"grownups_gate", false}};
        GameRun g(dir.path(), true, 1'800'000'000'000, settings);
        // None of what was done before reaches the game.
        EXPECT_EQ(Data::money(), 700);
        EXPECT_EQ(Needs::hungerValue(), 0.25);
        EXPECT_EQ(Sounds::effectsVolume(), 1);
        EXPECT_EQ(game::Match3::itemsRemaining(), 0);

        g.toRoom();
        ASSERT_EQ(g.label(), "RoomScreen");
        ASSERT_EQ(g.play("tap settings_button\nwait 1\ntap settings/quality_2\nwait 0.1\ntap need_FOOD\nwait 1\n"), 0)
            << g.lastError;
        Data::money() += 10;
        Needs::hungerValue() = 0.5;
        Sounds::playCustomSound(game::snd::Tap);
        game::Match3::itemsRemaining() = 7;
        // The game did change what is checked below (else the test would see nothing).
        const nlohmann::json during = everything();
        for (const char* part : {"data", "needs", "needsViews", "sounds", "hooks", "gateOn", "squashRests", "shell",
                                 "promo", "itemsRemaining", "instances"})
            EXPECT_NE(during.at(part), expected.at(part)) << part;
    }
    const nlohmann::json after = everything();
    for (const auto& [part, value] : expected.items()) EXPECT_EQ(after.at(part), value) << part;
}
