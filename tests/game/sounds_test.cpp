// The effects player, the music player and the two sound toggles, on the recording backend
// (every sound lasts 1 s of game time there).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingBackend.hpp"
#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Event.hpp"
#include "engine/scene/Library.hpp"
#include "game/audio/AudioClasses.hpp"
#include "game/audio/MusicHandler.hpp"
#include "game/audio/SoundToggles.hpp"
#include "game/audio/Sounds.hpp"
#include "game/state/Data.hpp"

namespace {

using game::MusicHandler;
using game::Sounds;

// The frame rate turned into a wait. Where a sound has to be over, the tests wait one tick more
// than its length, 61 in all, so that the end lies behind them.
constexpr int ONE_SECOND = 60;  // ticks

// The state of Sounds, Data and MusicButton is reached through static calls and outlives a test,
// while the runtime is a member and new for each one. The runtime is built before SetUp and
// destroyed after TearDown, so it exists during both.
class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Sounds::reset();
        game::Data::restoreDefaults();
        game::MusicButton::onVolumesChanged() = nullptr;
    }
    // Clears the same slots again, so that tests outside this fixture start clean. The volumes
    // callback has to go because a test may store a lambda that refers to its own local variables,
    // which are dead by now.
    void TearDown() override {
        Sounds::reset();
        game::MusicButton::onVolumesChanged() = nullptr;
    }

    // The reference form of the cast throws std::bad_cast if the runtime was given another kind of
    // backend, so a wrong setup fails here and not at a later check.
    [[nodiscard]] eng::RecordingSoundBackend& backend() {
        return dynamic_cast<eng::RecordingSoundBackend&>(rt.sound().backend());
    }
    [[nodiscard]] const std::vector<eng::SoundEvent>& history() { return rt.sound().history(); }
    /// How many times `asset` was started (as an effect or as music).
    [[nodiscard]] int starts(const std::string& asset) {
        int n = 0;
        // The comparison adds 0 or 1. The history keeps starts and not channels, so a sound that
        // has ended still counts, until the history is cleared.
        for (const auto& e : history()) n += e.asset == asset;
        return n;
    }
    void ticks(int n) {
        for (int i = 0; i < n; ++i) rt.tick();
    }

    // Built with the default configuration, which supplies the recording backend that backend()
    // casts to.
    eng::Runtime rt;
};

TEST_F(SoundsTest, AnEffectStartsAtTheEffectsVolumeAndBecomesCurrent) {
    for (double volume : {1.0, 0.5, 0.0}) {
        SCOPED_TRACE(volume);
        Sounds::effectsVolume() = volume;
        Sounds::playCustomSound("Tap");
        // Holds for volume 0.0 too: an effect that is switched off still starts and gets a
        // channel. Channel 0 means there is none, so the checks below would have nothing to look
        // at.
        ASSERT_NE(Sounds::currentSC(), 0);
        EXPECT_EQ(backend().asset(Sounds::currentSC()), "Tap");
        EXPECT_EQ(backend().volume(Sounds::currentSC()), volume);
        EXPECT_EQ(history().back().volume, volume);  // silent from its first moment when effects are off
        EXPECT_EQ(history().back().loops, 0);
    }
}

// The effects volume is read when an effect starts. The channel keeps the 1.0 it started with, the
// default after the reset, although the setting is 0 by the time it is read back.
TEST_F(SoundsTest, SwitchingEffectsOffLeavesAPlayingEffectAudible) {
    Sounds::playCustomSound("Cash");
    Sounds::effectsVolume() = 0;
    EXPECT_EQ(backend().volume(Sounds::currentSC()), 1.0);
}

TEST_F(SoundsTest, ALoopStartsSilentThenTakesTheEffectsVolumeAndKeepsPlaying) {
    Sounds::effectsVolume() = 0.5;
    Sounds::playCustomLoopSound("Soap");
    EXPECT_EQ(history().back().asset, "Soap");
    EXPECT_EQ(history().back().loops, 9999);
    // The history holds the volume passed at the start, the backend the volume now. Together they
    // show two steps: a start at 0.0, then a change to 0.5 on the same channel.
    EXPECT_EQ(history().back().volume, 0.0);
    EXPECT_EQ(backend().volume(Sounds::currentSC()), 0.5);

    // Kept aside because the next play overwrites currentSC, after which Sounds no longer leads to
    // the loop.
    const eng::ChannelId loop = Sounds::currentSC();
    Sounds::playCustomSound("Tap");
    // 300 ticks are five lengths of the sound, so the loop must have gone round several times
    // while the single play ended in the first.
    ticks(5 * ONE_SECOND);
    EXPECT_TRUE(rt.sound().isPlaying(loop));
    EXPECT_FALSE(rt.sound().isPlaying(Sounds::currentSC()));  // a single play is over after 1 s
}

TEST_F(SoundsTest, StopSoundStopsOnlyTheLastEffect) {
    Sounds::playCustomSound("Tap");
    const eng::ChannelId first = Sounds::currentSC();
    Sounds::playCustomSound("PopIn");
    const eng::ChannelId second = Sounds::currentSC();
    ASSERT_NE(first, second);

    // Acts on currentSC, which the second play has replaced. The first effect can no longer be
    // reached this way and has to run out by itself.
    Sounds::stopSound();
    EXPECT_FALSE(rt.sound().isPlaying(second));
    EXPECT_TRUE(rt.sound().isPlaying(first));
    ticks(ONE_SECOND + 1);
    EXPECT_FALSE(rt.sound().isPlaying(first));  // it played to its end
}

TEST_F(SoundsTest, PauseSilencesAndResumeRestoresTheCurrentEffect) {
    Sounds::effectsVolume() = 0.8;
    Sounds::playCustomLoopSound("HairDryer");
    const eng::ChannelId ch = Sounds::currentSC();

    // A pause sets the channel's volume to 0 and does not remember the old one. The resume takes
    // the effects volume of that moment, so the channel goes 0.8, 0, 0.6 and not back to 0.8.
    Sounds::pauseSound();
    EXPECT_EQ(backend().volume(ch), 0.0);
    Sounds::effectsVolume() = 0.6;
    Sounds::resumeSound();
    EXPECT_EQ(backend().volume(ch), 0.6);

    Sounds::effectsVolume() = 0.3;
    Sounds::resumeSound();  // already audible: unchanged
    EXPECT_EQ(backend().volume(ch), 0.6);

    // The reset forgets the channel but leaves its volume alone, which is why 0.6 can still be
    // read from it after the three calls.
    Sounds::reset();  // nothing current: nothing to pause, stop or resume
    Sounds::pauseSound();
    Sounds::resumeSound();
    Sounds::stopSound();
    EXPECT_EQ(backend().volume(ch), 0.6);
}

TEST_F(SoundsTest, AnEffectStartedSilentStaysSilentOnResumeUntilEffectsComeBack) {
    Sounds::effectsVolume() = 0;
    Sounds::playCustomLoopSound("Shower");
    const eng::ChannelId ch = Sounds::currentSC();
    // No pause came before this. Resume goes by the channel's volume being 0, so a loop started
    // with effects off is treated like a paused one and gets the present effects volume, first 0
    // and later 1.
    Sounds::resumeSound();
    EXPECT_EQ(backend().volume(ch), 0.0);
    Sounds::effectsVolume() = 1;
    Sounds::resumeSound();
    EXPECT_EQ(backend().volume(ch), 1.0);
}

TEST_F(SoundsTest, TheSnoringLoopHasItsOwnChannel) {
    Sounds::effectsVolume() = 0.7;
    Sounds::startSnor();
    ASSERT_NE(Sounds::snorSC(), 0);
    EXPECT_EQ(Sounds::currentSC(), 0);
    EXPECT_EQ(backend().asset(Sounds::snorSC()), "Snor");
    EXPECT_EQ(backend().volume(Sounds::snorSC()), 0.7);
    EXPECT_EQ(history().back().loops, 9999);

    // Gives stop and pause a current effect to act on. Without it they would have nothing to do,
    // and the snoring would survive them without proving that the channels are separate.
    Sounds::playCustomSound("Yawn");
    Sounds::stopSound();
    Sounds::pauseSound();
    EXPECT_TRUE(rt.sound().isPlaying(Sounds::snorSC()));
    EXPECT_EQ(backend().volume(Sounds::snorSC()), 0.7);

    ticks(10 * ONE_SECOND);
    EXPECT_TRUE(rt.sound().isPlaying(Sounds::snorSC()));
    Sounds::stopSnor();
    EXPECT_FALSE(rt.sound().isPlaying(Sounds::snorSC()));
    Sounds::stopSnor();  // twice is harmless
}

// A platform on which no sound ever starts.
class SilentPlatform final : public eng::SoundBackend {
public:
    // Counts the two calls that act on a channel. Starts and music are left out, so the value
    // stays 0 as long as Sounds touches no channel.
    int calls = 0;
    eng::ChannelId play(const std::string&, double, int) override { return 0; }
    void stop(eng::ChannelId) override { ++calls; }
    void setVolume(eng::ChannelId, double) override { ++calls; }
    [[nodiscard]] bool isPlaying(eng::ChannelId) const override { return false; }
    void playMusic(const std::string&, double, int) override {}
    void stopMusic() override {}
    void setMusicVolume(double) override {}
    void setGlobalVolume(double) override {}
};

// Does not use the fixture, whose runtime would bring its own backend. The static state of Sounds
// is therefore reset by hand at both ends.
TEST(SoundsWithoutOutput, NothingStartedLeavesNothingCurrent) {
    Sounds::reset();
    auto platform = std::make_unique<SilentPlatform>();
    // Taken before the move, which leaves `platform` empty. Ownership passes through the
    // configuration to the runtime, and this pointer merely looks on.
    SilentPlatform* silent = platform.get();
    eng::RuntimeConfig cfg;
    cfg.sound = std::move(platform);
    eng::Runtime rt(std::move(cfg));

    Sounds::playCustomSound("Tap");
    EXPECT_EQ(Sounds::currentSC(), 0);
    Sounds::playCustomLoopSound("Soap");
    EXPECT_EQ(Sounds::currentSC(), 0);
    Sounds::stopSound();
    Sounds::pauseSound();
    Sounds::resumeSound();
    // Covers the loop as well: its change from silent to the effects volume, normally made right
    // after the start, must be skipped when the start returned 0.
    EXPECT_EQ(silent->calls, 0);  // there was nothing to stop or change
    Sounds::reset();
}

TEST_F(SoundsTest, ResetRestoresTheDefaults) {
    // Every value is moved away from its default first, so the checks after the reset cannot pass
    // by chance.
    Sounds::musicVolume() = 0;
    Sounds::effectsVolume() = 0;
    Sounds::playCustomSound("Tap");
    Sounds::startSnor();
    Sounds::reset();
    EXPECT_EQ(Sounds::musicVolume(), 1);
    EXPECT_EQ(Sounds::effectsVolume(), 1);
    EXPECT_EQ(Sounds::currentSC(), 0);
    EXPECT_EQ(Sounds::snorSC(), 0);
}

// --- music ---------------------------------------------------------------------------------------

TEST_F(SoundsTest, TheMusicStartsOnceWhenThePlayerIsCreated) {
    // Must be set before the player is created, because the constructor starts the track and reads
    // the volume for it.
    Sounds::musicVolume() = 0.4;
    MusicHandler music;
    EXPECT_EQ(music.name(), "music_handler");
    EXPECT_EQ(MusicHandler::current(), &music);
    EXPECT_STREQ(music.currentMusic.name(), "MusicDay");
    EXPECT_EQ(music.currentVolume, 0.4);
    EXPECT_FALSE(music.musicIsMuted);
    EXPECT_EQ(backend().musicAsset(), "MusicDay");
    EXPECT_EQ(backend().musicVolume(), 0.4);
    ASSERT_EQ(starts("MusicDay"), 1);
    EXPECT_TRUE(history().back().music);
    EXPECT_EQ(history().back().loops, 0);  // once; the player restarts it itself
}

TEST_F(SoundsTest, TheTrackRestartsAtEachEndAtTheMusicVolume) {
    MusicHandler music;
    ticks(ONE_SECOND + 1);
    EXPECT_EQ(starts("MusicDay"), 2);
    EXPECT_EQ(backend().musicVolume(), 1.0);

    Sounds::musicVolume() = 0.3;  // read afresh at each restart
    // The second round began within the first 61 ticks, so 60 more are enough to reach its end and
    // the third start.
    ticks(ONE_SECOND);
    EXPECT_EQ(starts("MusicDay"), 3);
    EXPECT_EQ(backend().musicVolume(), 0.3);
    EXPECT_TRUE(backend().musicPlaying());
}

TEST_F(SoundsTest, MutedMusicRestartsSilentlyAndComesBackAtFullVolume) {
    MusicHandler music;
    music.setMusicVolumeToZero();
    EXPECT_EQ(Sounds::musicVolume(), 0);
    EXPECT_TRUE(music.musicIsMuted);
    EXPECT_EQ(backend().musicVolume(), 0.0);

    Sounds::musicVolume() = 0.5;  // muted wins over the volume at a restart
    ticks(ONE_SECOND + 1);
    EXPECT_EQ(starts("MusicDay"), 2);
    EXPECT_EQ(history().back().volume, 0.0);
    EXPECT_TRUE(backend().musicPlaying());

    // Writes the full volume of 1 and clears the mute. The 0.5 set in between is overwritten, not
    // restored.
    music.setMusicVolumeToNormal();
    EXPECT_EQ(Sounds::musicVolume(), 1);
    EXPECT_FALSE(music.musicIsMuted);
    EXPECT_EQ(backend().musicVolume(), 1.0);  // at once, not at the next restart
}

// A game's quiet holds over the player's toggles and the track's restarts, and changes nothing
// of the player's choice, which sounds again once the game ends.
TEST_F(SoundsTest, AGamesQuietLeavesThePlayersChoiceAsItIs) {
    struct Case {
        bool switchedOffDuring;
        double after;
    };
    // The order matters, as nothing resets the volumes between the turns. The first case leaves
    // the music volume at 1, which the second expects at its start; the second leaves it at 0, and
    // the first would fail after it.
    for (const Case& c : {Case{false, 1.0}, Case{true, 0.0}}) {
        MusicHandler music;
        music.silenceForGame(true);
        EXPECT_EQ(Sounds::musicVolume(), 1);
        EXPECT_FALSE(music.musicIsMuted);
        EXPECT_EQ(backend().musicVolume(), 0.0);
        if (c.switchedOffDuring) music.setMusicVolumeToZero();
        // Asks for full volume in both cases while the quiet holds. The backend must stay at 0
        // even so, and the request shows up later as the 1.0 of the first case.
        music.setMusicVolumeToNormal();
        if (c.switchedOffDuring) music.setMusicVolumeToZero();
        EXPECT_EQ(backend().musicVolume(), 0.0);
        ticks(ONE_SECOND + 1);
        EXPECT_EQ(history().back().volume, 0.0) << "a restart keeps the quiet";
        // Applies the choice at once, without waiting for a restart: 1.0 if the music was left on,
        // 0.0 if it was switched off during the quiet.
        music.silenceForGame(false);
        EXPECT_EQ(backend().musicVolume(), c.after);
        EXPECT_EQ(Sounds::musicVolume(), c.after);
    }
}

TEST_F(SoundsTest, UpdateOnceAppliesTheLoadedMusicVolume) {
    MusicHandler music;
    Sounds::musicVolume() = 0;
    music.updateOnce();
    EXPECT_EQ(music.currentVolume, 0);
    EXPECT_EQ(backend().musicVolume(), 0.0);
    // A volume of 0 is not the same as muted. The flag is set by setMusicVolumeToZero, and
    // updateOnce passes on the volume without touching it.
    EXPECT_FALSE(music.musicIsMuted);
}

TEST_F(SoundsTest, AGonePlayerNoLongerRestartsTheTrack) {
    { MusicHandler music; }
    EXPECT_EQ(MusicHandler::current(), nullptr);
    // Long enough for at least two restarts. The one start that is counted is the constructor's,
    // made before the player went out of scope.
    ticks(3 * ONE_SECOND);
    EXPECT_EQ(starts("MusicDay"), 1);
}

// --- toggles ---------------------------------------------------------------------------------------

class TogglesTest : public SoundsTest {
protected:
    void SetUp() override {
        SoundsTest::SetUp();
        rt.library().loadFile(std::filesystem::path(BURROW_SOURCE_DIR) / "assets/scenes/audio.json");
        // The buttons play their tap through this slot, not by calling Sounds themselves. It is
        // shared by all tests, so TearDown empties it before the base class cleans up.
        game::GeneralProperties::soundPlayer() = &Sounds::playCustomSound;  // as the game installs it
    }
    void TearDown() override {
        game::GeneralProperties::soundPlayer() = nullptr;
        SoundsTest::TearDown();
    }
    /// Places a button on the stage, which runs its start.
    template <typename T>
    T* place() {
        // The stage takes ownership; the pointer returned is for looking and tapping and must not
        // be deleted.
        auto* b = rt.stage().add(std::make_unique<T>());
        rt.tick();
        return b;
    }
    // Hands the event straight to the target, so neither the position nor the size of a button
    // matters. The target is filled in by hand for handlers that read it.
    void tap(eng::DisplayObject* target) {
        eng::Event e;
        e.type = eng::EventType::Tap;
        e.target = target;
        target->dispatch(e);
    }
};

TEST_F(TogglesTest, TheMusicToggleMutesAndUnmutesThePlayer) {
    auto* music = rt.stage().add(std::make_unique<MusicHandler>());
    int stored = 0;
    // Refers to the local counter, so it may not be called once this test has returned.
    game::MusicButton::onVolumesChanged() = [&] { ++stored; };
    auto* button = place<game::MusicButton>();
    EXPECT_EQ(button->currentFrame(), 1);

    // Drops what was recorded while the player and the button were set up, so that the count below
    // covers the touch alone.
    rt.sound().clearHistory();
    tap(button);
    EXPECT_EQ(button->currentFrame(), 2);
    EXPECT_EQ(Sounds::musicVolume(), 0);
    EXPECT_TRUE(music->musicIsMuted);
    EXPECT_EQ(backend().musicVolume(), 0.0);
    EXPECT_EQ(starts("Tap"), 1);  // one tap sound a touch
    EXPECT_EQ(stored, 1);

    tap(button);
    EXPECT_EQ(button->currentFrame(), 1);
    EXPECT_EQ(Sounds::musicVolume(), 1);
    EXPECT_FALSE(music->musicIsMuted);
    EXPECT_EQ(backend().musicVolume(), 1.0);
    EXPECT_EQ(stored, 2);
}

TEST_F(TogglesTest, TheEffectsToggleSoundsItsTapAtTheVolumeBeforeTheChange) {
    auto* button = place<game::SoundButton>();
    EXPECT_EQ(button->currentFrame(), 1);

    rt.sound().clearHistory();
    tap(button);
    EXPECT_EQ(button->currentFrame(), 2);
    EXPECT_EQ(Sounds::effectsVolume(), 0);
    ASSERT_EQ(starts("Tap"), 1);
    EXPECT_EQ(history().back().volume, 1.0);

    tap(button);  // switching effects back on is silent
    EXPECT_EQ(button->currentFrame(), 1);
    EXPECT_EQ(Sounds::effectsVolume(), 1);
    // The second tap is started like the first, only at volume 0: the sound comes before the
    // change, so the volumes are 1.0 when switching off and 0.0 when switching on.
    ASSERT_EQ(starts("Tap"), 2);
    EXPECT_EQ(history().back().volume, 0.0);
}

TEST_F(TogglesTest, TogglesShowTheStoredStateAndRefreshWithoutDoubling) {
    // Set before the buttons are placed, because their start picks the frame from the volumes: 1
    // for on, 2 for off.
    Sounds::musicVolume() = 0;
    Sounds::effectsVolume() = 0;
    auto* music = place<game::MusicButton>();
    auto* effects = place<game::SoundButton>();
    EXPECT_EQ(music->currentFrame(), 2);
    EXPECT_EQ(effects->currentFrame(), 2);

    // The panel opens again: the look follows the volumes, and one touch is still one toggle.
    Sounds::musicVolume() = 1;
    music->initMusicButton();
    music->initMusicButton();
    EXPECT_EQ(music->currentFrame(), 1);
    tap(music);
    EXPECT_EQ(music->currentFrame(), 2);
    EXPECT_EQ(Sounds::musicVolume(), 0);  // no player: the volume still follows the toggle

    // If this refresh added a second listener to the one from the start, a tap would toggle twice,
    // from off to on and back, and leave frame 2 and volume 0.
    effects->initSoundButton();
    tap(effects);
    EXPECT_EQ(effects->currentFrame(), 1);
    EXPECT_EQ(Sounds::effectsVolume(), 1);
}

TEST_F(TogglesTest, ArtPlacedTogglesBecomeTheGameClasses) {
    // Ties the names used by the art to the game's classes. It has to run before create, which
    // then builds the object registered for a name.
    game::registerAudioClasses(rt.library());
    EXPECT_NE(dynamic_cast<game::MusicButton*>(rt.library().create("MusicButton").get()), nullptr);
    EXPECT_NE(dynamic_cast<game::SoundButton*>(rt.library().create("SoundButton").get()), nullptr);
    auto handler = rt.library().create("MusicHandler");
    EXPECT_NE(dynamic_cast<MusicHandler*>(handler.get()), nullptr);
    // Creating the player is enough to start the track; it does not have to be on the stage. A
    // count of 1 also shows that registering the class started nothing.
    EXPECT_EQ(starts("MusicDay"), 1);
}

}  // namespace
