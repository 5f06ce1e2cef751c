#pragma once
// The grown-ups' corner, reached from the settings panel past the gate: sound, drawing quality,
// language, links out, the daily play-time limit, gentle arcade games, the exit and the
// controls a child should not reach, and the child's game reset, saved to a file or brought
// back. Also the two panels of the play-time limit: the friendly "time to rest soon" and the
// bedtime screen that only a grown-up passes.
#include <cstdint>
#include <functional>
#include <string>

#include "game/shell/Panels.hpp"

namespace game {

class GrownUpsCorner : public RootPanel {
public:
    GrownUpsCorner() : RootPanel("GrownUpsCorner") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;

    /// Shows the corner with every control showing the current choice.
    void open();
    void close();
    /// Every control shows the options as they are.
    void showChoices();

    /// The soft step of the music's and the effects' volume (loud is 1, off 0).
    static constexpr double SOFT = 0.5;
    /// Loud, then soft, then off, then loud again.
    [[nodiscard]] static double nextVolume(double volume);
    /// The music's volume, applied to the playing track and stored at once.
    void setMusicVolume(double volume);
    /// The effects' volume, stored at once.
    void setEffectsVolume(double volume);
    /// Switches links out on or off (stored at once); off hides the ways out.
    void setLinks(bool on);
    void setLimit(int minutes);
    void setGentle(bool on);
    /// Saves the child's game to the backup file; the message says how it went.
    void saveCopy();
    /// Brings the child's game back from the backup file (the game starts again from it), or
    /// says why not and changes nothing.
    void bringBack();
    /// Wipes the child's game; the game starts again as a first start.
    void resetChild();

    /// The game starts again from its stores (installed by the game; the corner calls it after a
    /// reset or a restore).
    [[nodiscard]] static std::function<void()>& restartGame();

private:
    void say(const std::string& text);
    /// Shows or hides the controls that lead out of the game.
    void showWaysOut();
};

/// The yawn before the limit: a friendly panel that play ends soon.
class RestPanel : public RootPanel {
public:
    RestPanel() : RootPanel("RestPanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;
    void open();
};

/// Counts the day's play (only while the game is in front) and, once the limit is reached,
/// saves and covers the game with the bedtime screen until the next day or a grown-up.
class Bedtime : public RootPanel {
public:
    /// The rest panel shows this long before the limit.
    static constexpr double WARN_BEFORE_MS = 2 * 60 * 1000;
    /// The day's count reaches the disk this often while a limit is set (and at every suspend
    /// and exit).
    static constexpr std::uint64_t SAVE_EVERY_TICKS = 5 * 60;

    Bedtime() : RootPanel("Bedtime") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;

    /// Milliseconds played on the day being counted.
    [[nodiscard]] double playedMs() const { return playedMs_; }
    /// The day counted, as YYYYMMDD of the local calendar; it never goes back.
    [[nodiscard]] std::int64_t day() const { return day_; }
    /// A grown-up let play go on today.
    [[nodiscard]] bool passedToday() const { return passedDay_ == day_; }
    /// Whether the bedtime screen is up.
    [[nodiscard]] bool showing() const { return visible(); }
    /// The local calendar day of a wall-clock time, as YYYYMMDD.
    [[nodiscard]] static std::int64_t dayOf(std::int64_t wallMs);

    /// One tick of play: counts it when the game is in front, and checks the limit.
    void count();
    /// Applies the limit at once (a new choice in the corner, the start).
    void check();
    /// A grown-up chose another limit: it applies at once and warns before its end.
    void limitChanged();

private:
    void load();
    void store();
    /// A new calendar day starts the count again; a clock set back keeps the later day.
    void rollDay();
    void goToBed();
    void letPlay();
    double playedMs_ = 0;
    std::int64_t day_ = 0;
    std::int64_t passedDay_ = 0;
    std::int64_t warnedDay_ = 0;
    std::uint64_t sinceSave_ = 0;
};

}  // namespace game
