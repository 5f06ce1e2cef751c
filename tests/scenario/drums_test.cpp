// Drum lessons through the real game: the songs, points and coins per lesson, the tutorial of
// the first game, the keyboard, one end.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "engine/audio/RecordingBackend.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/audio/Sounds.hpp"
#include "game/minigames/SoundEngine.hpp"
#include "game/state/Data.hpp"
#include "support/MiniGameRun.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;
using game::Data;
using game::SoundEngine;

namespace {

// Plays whole drum lessons through taps and keys and checks score, coins, sounds and the end of
// the game. A lesson runs in a fixed order: the engine demonstrates it, untilTurn() waits until
// drums are accepted, repeatLesson() plays the notes back, and about a second later the engine
// pays and moves on, or ends the game. The tests therefore wait 1.05 seconds after a last or wrong
// note before they look at the result. This accessor throws when another screen is shown, so a
// helper stops there instead of using a null pointer.
SoundEngine& drums(GameRun& g) {
    auto* s = dynamic_cast<SoundEngine*>(g.root().currentScreen());
    if (!s) throw std::runtime_error("the drum game is not shown");
    return *s;
}

/// Waits for the player's turn (the demonstration of the lesson played).
void untilTurn(GameRun& g) {
    // Gives up after 3600 ticks, a minute at 60 ticks a second, or as soon as the game has ended,
    // so a stuck demonstration fails the ASSERT instead of hanging the run.
    for (int t = 0; t < 60 * 60 && !drums(g).canPlay() && !drums(g).ended(); ++t) g.ticks(1);
    ASSERT_TRUE(drums(g).canPlay());
}

void tapDrum(GameRun& g, int n) { tapAt(g, centreOf(*drums(g).find("d_" + std::to_string(n)))); }

/// Repeats the current lesson without a mistake, by taps or by keys.
void repeatLesson(GameRun& g, bool keys = false) {
    // Indexed by drum number: drum 1 is z, drum 5 is c, and slot 0 is unused.
    static const char* names[] = {"", "z", "s", "x", "d", "c"};
    // Copied before the first note, so the loop does not depend on engine state that the notes
    // themselves change.
    const std::vector<int> lesson = drums(g).currentLesson();
    for (int n : lesson) {
        if (keys) g.play(std::string("key ") + names[n] + "\n");
        else tapDrum(g, n);
    }
}

}  // namespace

TEST(Drums, TheSongsHaveTheirLengthsAndTheirDrums) {
    const auto& songs = SoundEngine::songs();
    EXPECT_EQ(songs[0].notes.size(), 62u);
    EXPECT_EQ(songs[1].notes.size(), 59u);
    for (const auto& s : songs) {
        // Notes and durations are parallel lists: note i lasts durations[i].
        EXPECT_EQ(s.durations.size(), s.notes.size());
        for (int n : s.notes) EXPECT_TRUE(n >= 1 && n <= 5);
        // Comparing doubles exactly works here because these fractions have exact binary forms.
        for (double d : s.durations) EXPECT_TRUE(d == 0.25 || d == 0.5 || d == 0.75 || d == 1 || d == 1.5) << d;
        for (int n = 1; n <= 5; ++n) EXPECT_NE(std::count(s.notes.begin(), s.notes.end(), n), 0) << "drum " << n;
    }
    // drumSounds is indexed by drum number, so this is the fourth drum, the one whose sound
    // differs between the songs here.
    EXPECT_STREQ(songs[1].drumSounds[4], "Sound6");
    EXPECT_STREQ(songs[0].drumSounds[4], "Sound4");
}

TEST(Drums, TheFirstGamePlaysSongOneWithTheHintAndLessonOneScoresThirtyAndPaysOneCoin) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_SoundGame_4");
    // Compares addresses: song() refers to an entry of the static table, so identity tells which
    // song was picked.
    EXPECT_EQ(&drums(g).song(), &SoundEngine::songs()[0]);
    EXPECT_TRUE(drums(g).tutorialActive());
    EXPECT_EQ(drums(g).lessonCount(), 59u);
    EXPECT_EQ(textOf(&drums(g), "txt"), "0/3");
    tapDrum(g, 1);  // during the demonstration: ignored
    EXPECT_FALSE(drums(g).ended());
    untilTurn(g);
    EXPECT_TRUE(drums(g).find("tutorial_mc")->visible());
    EXPECT_TRUE(drums(g).find("repeat_mc")->visible());
    EXPECT_FALSE(drums(g).find("listen_mc")->visible());
    repeatLesson(g);
    // The notes of a lesson pay 5, 10, 15 and so on, so three notes give 30.
    EXPECT_EQ(drums(g).score(), 30);
    EXPECT_EQ(textOf(&drums(g), "txt"), "3/3");
    g.play("wait 1.05\n");
    EXPECT_EQ(drums(g).coins(), 1);
    EXPECT_EQ(drums(g).level(), 2);
    EXPECT_EQ(textOf(&drums(g), "lesson_txt"), "Lesson: 2");
    untilTurn(g);
    repeatLesson(g, true);  // by the keys this time
    // Lesson 2 has four notes and its pay starts again at 5, adding 50 for a total of 80.
    EXPECT_EQ(drums(g).score(), 30 + 5 + 10 + 15 + 20);
    g.play("wait 1.05\n");
    // Lesson 1 paid 1 coin and lesson 2 paid 2.
    EXPECT_EQ(drums(g).coins(), 3);
}

// The game's quiet is its own: the settings panel opened during it shows the player's music
// choice, a sound toggle touched there stores that choice, and a restart keeps the music on.
TEST(Drums, TheGamesQuietIsNeverStoredAsThePlayersMusicChoice) {
    TempDir dir;
    {
        GameRun g(dir.path());
        startGame(g, "goto_SoundGame_4");
        auto& music = dynamic_cast<eng::RecordingSoundBackend&>(g.rt->sound().backend());
        EXPECT_EQ(music.musicVolume(), 0) << "silent while the drums play";
        // Two taps leave the sound setting where it was, but the settings get stored while the
        // music is silenced. That is the moment when the game's own 0 could be saved as the
        // player's choice.
        ASSERT_EQ(g.play("tap settings_button\nwait 0.5\ntap settings/sound_button\ntap settings/sound_button\n"), 0)
            << g.lastError;
        EXPECT_EQ(g.root().overlay("settings")->findAs<eng::Clip>("music_button")->currentFrame(), 1) << "shown on";
        g.rt->flushStores();
        // The fallback is 0, so a missing entry fails the check instead of passing for music on.
        EXPECT_EQ(g.rt->stores().get("BrenthawSound").get("musicVolume")->asNumber(0), 1);
        EXPECT_EQ(music.musicVolume(), 0) << "still silent while the drums play";
        ASSERT_EQ(g.play("tap settings/close\nwait 0.5\n"), 0) << g.lastError;
        drums(g).closeMinigame();
        EXPECT_EQ(music.musicVolume(), 1) << "the player's choice sounds again";
    }
    // The first game ended with its block, so this one starts on the same directory and has to
    // read the choice from disk.
    GameRun again(dir.path());
    again.toTitle();
    EXPECT_EQ(game::Sounds::musicVolume(), 1);
}

TEST(Drums, AWrongFirstDrumEndsWithNothingAndOtherKeysDoNothing) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_SoundGame_4");
    const double money = Data::money();
    untilTurn(g);
    g.play("key q\nkey space\n");
    EXPECT_TRUE(drums(g).canPlay());
    const int expected = drums(g).currentLesson().front();
    // Drum 1 is z and drum 5 is c, so whichever drum is expected, the key pressed is another one.
    g.play(std::string("key ") + (expected == 1 ? "c" : "z") + "\n");  // a wrong key is a wrong drum
    // Input closes at once, but the end follows about a second later, hence the wait.
    EXPECT_FALSE(drums(g).canPlay());
    g.play("wait 1.05\n");
    EXPECT_TRUE(drums(g).ended());
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    EXPECT_EQ(Data::score(), 0);
    EXPECT_EQ(Data::money(), money);
}

TEST(Drums, ClosingDuringTheDemonstrationStopsItAndPaysTheCoinsSoFar) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_SoundGame_4");
    const double money = Data::money();
    untilTurn(g);
    repeatLesson(g);
    // Lesson 1 is paid after about a second, so 1.3 seconds falls early in the demonstration of
    // lesson 2. The ASSERT confirms it before the close.
    g.play("wait 1.3\n");  // lesson 2 is being played
    ASSERT_FALSE(drums(g).canPlay());
    ASSERT_EQ(g.play("tap root/SoundGame/close_button\n"), 0) << g.lastError;
    // Cleared after the close, so notes already played do not count; anything recorded from here
    // on would come from a demonstration still running.
    eng::Runtime::get().sound().clearHistory();
    g.play("wait 3\n");
    EXPECT_TRUE(eng::Runtime::get().sound().recent().empty());  // no further note
    EXPECT_EQ(Data::money(), money + 1);
    EXPECT_EQ(Data::coins(), 1);
}

TEST(Drums, LaterGamesPickEitherSongWithoutTheHintAndSongTwosFourthDrumPlaysSoundSix) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_SoundGame_4");
    bool sawSecond = false;
    // The pick may fall on song one several times in a row, so the game is restarted up to 12
    // times until song two comes.
    for (int run = 0; run < 12 && !sawSecond; ++run) {
        g.play("tap root/SoundGame/close_button\ntap root/end_panel/reset\nwait 1.5\n");
        ASSERT_EQ(g.label(), "SoundGame");
        EXPECT_FALSE(drums(g).tutorialActive());
        sawSecond = &drums(g).song() == &SoundEngine::songs()[1];
    }
    ASSERT_TRUE(sawSecond);
    untilTurn(g);
    // The demonstration plays the same drum sounds, so its history is dropped to leave just what
    // the tap causes.
    eng::Runtime::get().sound().clearHistory();
    tapDrum(g, 4);
    const auto played = eng::Runtime::get().sound().recent();
    EXPECT_NE(std::find(played.begin(), played.end(), "Sound6"), played.end());
    EXPECT_FALSE(drums(g).find("tutorial_mc")->visible());
}

TEST(Drums, TheLastLessonOfTheSongWinsTheGame) {
    TempDir dir;
    GameRun g(dir.path());
    startGame(g, "goto_SoundGame_4");
    const double money = Data::money();
    for (int lesson = 1; lesson <= 59; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        untilTurn(g);
        // Lesson 1 has 3 notes and each later one has one more, up to 61 in lesson 59.
        ASSERT_EQ(drums(g).currentLesson().size(), static_cast<std::size_t>(lesson + 2));
        repeatLesson(g, lesson % 2 == 0);
        if (lesson == 5) screenshotIfAsked(g, "drums.png");
        g.play("wait 1.05\n");
    }
    EXPECT_TRUE(drums(g).ended());
    EXPECT_TRUE(overlayShown(g, "end_panel"));
    int score = 0;
    // A lesson of n notes pays 5 + 10 + ... + 5n, which is 5n(n+1)/2: 30 for three notes, 50 for
    // four. One of n and n+1 is even, so the integer division is exact.
    for (int n = 3; n <= 61; ++n) score += 5 * n * (n + 1) / 2;
    EXPECT_EQ(Data::score(), score);
    // Lesson k pays k coins, 1770 in all.
    const int coins = 59 * 60 / 2;  // 1 + 2 + ... + 59
    EXPECT_EQ(Data::coins(), coins);
    EXPECT_EQ(Data::money(), money + coins);
    EXPECT_EQ(Data::highscores()[4], score);
}
