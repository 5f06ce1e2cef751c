#pragma once
// What a grown-up chose in the grown-ups' corner: links out, a daily play-time limit and the
// gentle mode of the arcade games. They are the device's (shared by every child) and kept in a
// store of their own. Left alone, every one of them leaves the game as it always played.
#include <array>
#include <functional>
#include <string>

namespace eng {
class LocalStore;
}

namespace game {

class GrownUpsOptions {
public:
    static constexpr const char* STORE = "GrownUpsCorner";
    /// The daily limits a grown-up can choose, in minutes (0 = no limit).
    static constexpr std::array<int, 5> LIMITS{0, 15, 30, 45, 60};
    /// Tries in the cup, drum and bug games in gentle mode (one otherwise).
    static constexpr int GENTLE_TRIES = 3;
    /// Gentle mode lets balloons and fruit take this much longer on their way (and between them).
    static constexpr double GENTLE_PACE = 1.6;

    /// Whether anything may leave the game: the promotion list and its pictures, the privacy
    /// page from an address, every outside link. Off means no request at all.
    [[nodiscard]] static bool& links();
    /// Minutes of play a day, 0 for no limit (one of LIMITS).
    [[nodiscard]] static int& limitMinutes();
    /// Kinder arcade games: more tries, a slower pace, bombs that only cost a try.
    [[nodiscard]] static bool& gentle();

    /// Runs when a grown-up switches links back on (the promotion service fetches its list then).
    [[nodiscard]] static std::function<void()>& linksTurnedOn();

    /// Reads the options from `store`; a missing or odd value keeps the default.
    static void load(const eng::LocalStore& store);
    /// Writes the options into `store` and asks for it to be written out.
    static void save(eng::LocalStore& store);
    /// The device's corner store of the running game.
    [[nodiscard]] static eng::LocalStore& store();
    /// Tries a game gives in its current mode.
    [[nodiscard]] static int tries() { return gentle() ? GENTLE_TRIES : 1; }
    /// How much longer a falling or rising thing takes in the current mode.
    [[nodiscard]] static double pace() { return gentle() ? GENTLE_PACE : 1.0; }
    /// The choices as a device that never saw the corner has them.
    static void reset();
};

/// The choices in use, one per game (Game owns it): read from the device's store as it starts.
struct GrownUpsOptionsState {
    bool links = true;
    int limitMinutes = 0;
    bool gentle = false;
    std::function<void()> linksTurnedOn;
};

}  // namespace game
