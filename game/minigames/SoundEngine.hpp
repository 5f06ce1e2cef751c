#pragma once
// Drum lessons: the game plays the first notes of a melody on five drums, the player repeats
// them; every lesson is one note longer. A wrong drum ends the game.
#include <array>
#include <string>
#include <vector>

#include "engine/audio/Channel.hpp"
#include "game/minigames/MiniGamesMain.hpp"

namespace game {

class UIZepotGames;

/// A melody on the five drums: each note's drum (1 to 5), the time to the next note, and the
/// sound each drum plays.
struct Song {
    std::vector<int> notes;
    std::vector<double> durations;
    std::array<const char*, 6> drumSounds;  ///< by drum number; entry 0 unused
};

class SoundEngine : public MiniGamesMain {
public:
    static constexpr int DRUMS = 5;
    /// The first lesson's notes; every lesson adds one, the last stops a note short of the song.
    static constexpr int FIRST_LESSON = 3;

    /// Its screen label (and art symbol).
    static constexpr const char* SOUND_GAME = "SoundGame";
    SoundEngine() : MiniGamesMain(SOUND_GAME) {}

    /// Ode to Joy (62 notes) and Old MacDonald (59 notes).
    [[nodiscard]] static const std::array<Song, 2>& songs();

    void initScreen() override;
    void createLessonArray();
    void startLesson(std::size_t i);
    void hitDrum(int drum);
    void nextDrumInLesson(std::size_t i);
    /// A tap on drum n, or its key.
    void playSound(int drum);
    void correctActions();
    void goNext();
    void goInitaiteEnd();
    /// After a miss with a try left: the same lesson is played to the child again.
    void replayLesson();
    void showEndPannel();
    void stopAndPay() override;
    void closeMinigame();
    /// Z S X D C play drums 1 to 5, exactly as a tap on them would.
    void checkKey(const std::string& key);

    [[nodiscard]] bool canPlay() const { return canPlay_; }
    [[nodiscard]] int level() const { return level_; }
    [[nodiscard]] int score() const { return score_; }
    [[nodiscard]] int coins() const { return coins_; }
    [[nodiscard]] bool tutorialActive() const { return tutorialActive_; }
    [[nodiscard]] const Song& song() const { return *song_; }
    [[nodiscard]] const std::vector<int>& currentLesson() const { return currentLesson_; }
    [[nodiscard]] std::size_t lessonCount() const { return lessons_.size(); }

private:
    eng::Clip* drum(int n) const;
    void setText(const char* name, const std::string& text);
    void showTurn(bool players);
    void finish();

    eng::Ref<UIZepotGames> hud_;
    const Song* song_ = nullptr;
    std::vector<std::vector<int>> lessons_;
    std::size_t currentLessonArrayPosition_ = 0;
    std::vector<int> currentLesson_;
    std::size_t currentArrayPos_ = 0;
    int currentNr_ = 0;
    int level_ = 1;
    int score_ = 0;
    int coins_ = 0;
    int highScore_ = 0;
    bool canPlay_ = false;
    bool tutorialActive_ = true;
    eng::ChannelId drumSound_ = 0;
};

}  // namespace game
