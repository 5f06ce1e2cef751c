/*
 * Teaches a song by ear: the game plays a lesson on the drums, then the player repeats it.
 * startLesson goes on note by note through delayed calls and at the end sets canPlay_, which lets
 * playSound judge taps and keys. A finished lesson leads through goNext to one a note longer or to
 * the win, and a wrong drum to a replay or the end. The delayed calls are owned by watch(), so
 * finish can cancel them together, and the music silenced in initScreen comes back there.
 */
#include "engine/anim/Tweens.hpp"
#include "engine/audio/Sound.hpp"
#include "engine/i18n/Translations.hpp"
#include "game/minigames/SoundEngine.hpp"

#include <cmath>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/MusicHandler.hpp"
#include "game/audio/Sounds.hpp"
#include "game/minigames/UIZepotGames.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

namespace {

// The number is filled in after translation, so one translated text serves all lessons.
std::string lessonText(std::size_t n) { return eng::fillIn(eng::tr("Lesson: {n}"), {{"n", std::to_string(n)}}); }

// Drums by pitch: 1 C, 2 D, 3 E, 4 F (A in the second song), 5 G.
const std::array<Song, 2> kSongs{{
    {                                                     // Ode to Joy: four phrases of 15, 15, 17 and 15 notes.
     {3, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2, 3, 3, 2, 2,        //
      3, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2, 3, 2, 1, 1,        //
      2, 2, 3, 1, 2, 3, 4, 3, 1, 2, 3, 4, 3, 2, 1, 2, 5,  //
      3, 3, 4, 5, 5, 4, 3, 2, 1, 1, 2, 3, 2, 1, 1},
     {0.5, 0.5, 0.5, 0.5, 0.5, 0.5,  0.5,  0.5, 0.5, 0.5, 0.5,  0.5,  0.75, 0.25, 1,            //
      0.5, 0.5, 0.5, 0.5, 0.5, 0.5,  0.5,  0.5, 0.5, 0.5, 0.5,  0.5,  0.75, 0.25, 1,            //
      0.5, 0.5, 0.5, 0.5, 0.5, 0.25, 0.25, 0.5, 0.5, 0.5, 0.25, 0.25, 0.5,  0.5,  0.5, 0.5, 1,  //
      0.5, 0.5, 0.5, 0.5, 0.5, 0.5,  0.5,  0.5, 0.5, 0.5, 0.5,  0.5,  0.75, 0.25, 1.5},
     {nullptr, "Sound1", "Sound2", "Sound3", "Sound4", "Sound5"}},
    {// Old MacDonald: "had a farm", "E-I-E-I-O", the moos, and the first line again.
     {1, 1, 1, 5, 4, 4, 5, 3, 3, 2, 2, 1,     //
      5, 1, 1, 1, 5, 4, 4, 5, 3, 3, 2, 2, 1,  //
      5, 5, 1, 1, 1, 5, 5, 1, 1, 1,           //
      1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,     //
      1, 1, 1, 5, 4, 4, 5, 3, 3, 2, 2, 1},
     {0.5,  0.5,  0.5, 0.5, 0.5, 0.5,  1,    0.5,  0.5, 0.5,  0.5,  1.5,       //
      0.5,  0.5,  0.5, 0.5, 0.5, 0.5,  0.5,  1,    0.5, 0.5,  0.5,  0.5, 1.5,  //
      0.25, 0.25, 0.5, 0.5, 1,   0.25, 0.25, 0.5,  0.5, 1,                     //
      0.5,  0.5,  1,   0.5, 0.5, 1,    0.25, 0.25, 0.5, 0.25, 0.25, 1,         //
      0.5,  0.5,  0.5, 0.5, 0.5, 0.5,  1,    0.5,  0.5, 0.5,  0.5,  1.5},
     {nullptr, "Sound1", "Sound2", "Sound3", "Sound6", "Sound5"}},
}};

eng::Tweens& tweens() { return eng::Runtime::get().tweens(); }

}  // namespace

const std::array<Song, 2>& SoundEngine::songs() { return kSongs; }

// Null when the art has no such drum, so callers test the result.
eng::Clip* SoundEngine::drum(int n) const { return findAs<eng::Clip>("d_" + std::to_string(n)); }

void SoundEngine::setText(const char* name, const std::string& text) {
    if (auto* t = findAs<eng::TextField>(name)) t->setText(text);
}

void SoundEngine::showTurn(bool players) {
    if (auto* l = find("listen_mc")) l->setVisible(!players);
    if (auto* r = find("repeat_mc")) r->setVisible(players);
}

void SoundEngine::initScreen() {
    MiniGamesMain::initScreen();
    // 1. Silence, for this game only: the player's music choice is neither changed nor stored.
    if (MusicHandler* m = MusicHandler::current()) m->silenceForGame(true);
    // 2. The controls.
    if (auto* tut = findAs<eng::Clip>("tutorial_mc")) {
        tut->gotoAndStop(1);
        tut->setVisible(false);
        tut->setTouchEnabled(false);
        tut->setTouchChildren(false);
    }
    if (auto* close = childByName("close_button")) {
        close->setTouchChildren(false);
        close->on(
            eng::EventType::Tap, [this](eng::Event&) { closeMinigame(); }, watch());
    }
    if (auto* bar = findAs<eng::Clip>("level_mc")) bar->gotoAndStop(1);
    showTurn(false);
    setText("lesson_txt", lessonText(1));
    setText("level_txt", "1");
    hud_ = findAs<UIZepotGames>("hudMc");
    highScore_ = static_cast<int>(storedBest());
    if (hud_) {
        hud_->setScore(0);
        hud_->setHighScore(highScore_);
        hud_->setCoins(0);
        hud_->hideLife();
    }
    // 3. The song.
    createLessonArray();
    // 4. The drums and the keys.
    for (int n = 1; n <= DRUMS; ++n)
        if (eng::Clip* d = drum(n)) {
            d->gotoAndStop("Normal");
            d->setTouchChildren(false);
            d->on(
                eng::EventType::Press, [this, n](eng::Event&) { playSound(n); }, watch());
        }
    // Keys are wired only if the screen is already on a stage at this point.
    if (this->stage())
        on(
            eng::EventType::Key, [this](eng::Event& e) { checkKey(e.name); }, watch());
    // 5. Lesson 1.
    currentLesson_ = lessons_.front();
    currentNr_ = currentLesson_.front();
    setText("txt", "0/" + std::to_string(currentLesson_.size()));
    // 6. It plays 1 s after the transition.
    afterTransition([this] {
        tweens().delayedCall(
            eng::Seconds{1}, [this] { startLesson(0); }, watch());
    });
}

void SoundEngine::createLessonArray() {
    // The first play gets the first song and leaves tutorialActive_ as it was. The flag is saved
    // at once, so a game broken off still counts as the first play.
    if (Data::flowerFirstTime()) {
        song_ = &kSongs[0];
        Data::flowerFirstTime() = false;
        Data::saveData();
    } else {
        song_ = &kSongs[Util::randRange(0, 1) < 0.5 ? 0 : 1];
        tutorialActive_ = false;
        if (auto* tut = find("tutorial_mc")) tut->setVisible(false);
    }
    lessons_.clear();
    // Each lesson is the song's opening, one note longer than the one before, so a position in a
    // lesson is also an index into the song's durations. The length stops below the song's: the 62
    // notes of the first song give a longest lesson of 61.
    for (std::size_t len = FIRST_LESSON; len < song_->notes.size(); ++len)
        lessons_.emplace_back(song_->notes.begin(), song_->notes.begin() + static_cast<std::ptrdiff_t>(len));
}

void SoundEngine::hitDrum(int n) {
    if (eng::Clip* d = drum(n)) d->gotoAndPlay("sound_ok");
    auto& sound = eng::Runtime::get().sound();
    // The last drum is cut off so that quick hits do not overlap. Sound slot 0 is null, which lets
    // drum numbers 1 to 5 index the list directly.
    if (drumSound_) sound.stop(drumSound_);
    drumSound_ = sound.play(song_->drumSounds[static_cast<std::size_t>(n)], 1);
}

void SoundEngine::startLesson(std::size_t i) {
    if (ended()) return;
    // Plays note i and comes back with i + 1 after that note's own length; past the last note the
    // turn goes to the player. A note of 0.25 s is thus followed twice as soon as one of 0.5 s.
    if (i < currentLesson_.size()) {
        hitDrum(currentLesson_[i]);
        tweens().delayedCall(
            eng::Seconds{song_->durations[i]}, [this, i] { nextDrumInLesson(i + 1); }, watch());
        return;
    }
    if (tutorialActive_)
        if (auto* tut = findAs<eng::Clip>("tutorial_mc")) {
            tut->gotoAndStop(1);  // the hint follows this lesson's notes from its first
            tut->setVisible(true);
        }
    showTurn(true);
    canPlay_ = true;
}

void SoundEngine::nextDrumInLesson(std::size_t i) { startLesson(i); }

void SoundEngine::playSound(int n) {
    // startLesson sets canPlay_ when the lesson has been played, and a miss or a finished lesson
    // clears it, so hits during the pauses do nothing.
    if (!canPlay_ || ended()) return;
    hitDrum(n);
    if (n != currentNr_) {
        if (eng::Clip* d = drum(n)) d->gotoAndPlay("Sound_wrong");
        Sounds::playCustomSound("ABLose");
        canPlay_ = false;
        // With one try the first miss ends the game; with three, two misses lead to a replay and
        // the third ends it.
        if (spendTry())
            tweens().delayedCall(
                eng::Seconds{1}, [this] { replayLesson(); }, watch());
        else
            tweens().delayedCall(
                eng::Seconds{1}, [this] { goInitaiteEnd(); }, watch());
        return;
    }
    // Keeps the hint in step with the notes hit; an active tutorial was set to frame 1 when the
    // turn began.
    if (auto* tut = findAs<eng::Clip>("tutorial_mc")) tut->nextFrame();
    if (auto* bar = findAs<eng::Clip>("level_mc")) {
        // Each note's share of 100 frames, rounded: 8 notes give 12.5, so 13. Eight such steps
        // from frame 1 would ask for frame 105, which is why the move is capped at the last frame.
        const int step = static_cast<int>(std::floor(100.0 / static_cast<double>(currentLesson_.size()) + 0.5));
        bar->gotoAndStop(std::min(bar->currentFrame() + step, bar->totalFrames()));
    }
    // Moves currentArrayPos_ on, so the lines below see the count of right notes, which is also
    // the index of the next one.
    correctActions();
    if (currentArrayPos_ < currentLesson_.size()) {
        currentNr_ = currentLesson_[currentArrayPos_];
        setText("txt", std::to_string(currentArrayPos_) + "/" + std::to_string(currentLesson_.size()));
        return;
    }
    setText("txt", std::to_string(currentArrayPos_) + "/" + std::to_string(currentLesson_.size()));
    if (auto* tut = find("tutorial_mc")) tut->setVisible(false);
    // Closed before the pause, so an extra hit cannot be judged against a lesson already finished.
    canPlay_ = false;
    tweens().delayedCall(
        eng::Seconds{1}, [this] { goNext(); }, watch());
}

void SoundEngine::correctActions() {
    ++currentArrayPos_;
    // The n-th right note is worth 5 times n: the first three give 5 + 10 + 15 = 30. A replay
    // starts again at 5, but points already scored stay.
    score_ += 5 * static_cast<int>(currentArrayPos_);
    if (hud_) hud_->setScore(score_);
    if (score_ > highScore_) highScore_ = score_;  // the stored best shows until the end
}

void SoundEngine::goNext() {
    if (ended()) return;
    // Added before level_ goes up, so the coins are those of the level just done.
    coins_ += level_;
    if (hud_) hud_->setCoins(coins_);
    // The song's last lesson done: the game is won.
    if (currentLessonArrayPosition_ + 1 >= lessons_.size()) {
        Sounds::playCustomSound("ABWin");
        showEndPannel();
        return;
    }
    if (auto* bar = findAs<eng::Clip>("level_mc")) bar->gotoAndStop(1);
    ++level_;
    setText("level_txt", std::to_string(level_));
    showTurn(false);
    // The lesson, position and expected drum are set before startLesson(0), which plays the first
    // note at once.
    ++currentLessonArrayPosition_;
    currentLesson_ = lessons_[currentLessonArrayPosition_];
    currentArrayPos_ = 0;
    currentNr_ = currentLesson_.front();
    setText("txt", "0/" + std::to_string(currentLesson_.size()));
    startLesson(0);
    setText("lesson_txt", lessonText(currentLessonArrayPosition_ + 1));
}

void SoundEngine::goInitaiteEnd() { showEndPannel(); }

void SoundEngine::replayLesson() {
    if (ended()) return;
    if (auto* bar = findAs<eng::Clip>("level_mc")) bar->gotoAndStop(1);
    showTurn(false);
    // The position goes back to the start; score, coins and level stay as they are.
    currentArrayPos_ = 0;
    currentNr_ = currentLesson_.front();
    setText("txt", "0/" + std::to_string(currentLesson_.size()));
    startLesson(0);
}

void SoundEngine::showEndPannel() {
    // A delayed end after a miss, the last lesson and the close button all come here, and claimEnd
    // lets the first through.
    if (!claimEnd()) return;
    stopAndPay();
    handleEndPanel();
}

void SoundEngine::stopAndPay() {
    // The music comes back however the game ends, left by the exit question too.
    canPlay_ = false;
    finish();
    payOut(score_, coins_, highScore_);
}

void SoundEngine::finish() {
    // Cancels a pending note, replay, next lesson or end, so none of them acts after the game is
    // over.
    tweens().killDelayedCallsOf(watch());
    if (drumSound_) eng::Runtime::get().sound().stop(drumSound_);
    // 0 stands for no sound, so the stop above is skipped if nothing has played since.
    drumSound_ = 0;
    if (MusicHandler* m = MusicHandler::current()) m->silenceForGame(false);
}

void SoundEngine::closeMinigame() {
    if (ended()) return;
    Sounds::playCustomSound("Tap");
    showEndPannel();
}

void SoundEngine::checkKey(const std::string& key) {
    // In drum order: "z" is drum 1 and "c" is drum 5. Other keys do nothing, and playSound's check
    // on the turn holds for keys as well as taps.
    static constexpr std::array<const char*, DRUMS> keys{"z", "s", "x", "d", "c"};
    for (int n = 1; n <= DRUMS; ++n)
        if (key == keys[static_cast<std::size_t>(n - 1)]) {
            playSound(n);
            return;
        }
}

}  // namespace game
