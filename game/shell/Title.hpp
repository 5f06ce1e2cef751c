#pragma once
// The title screen, the consent bar with the privacy page, and the age wheel.
#include <array>
#include <chrono>
#include <string>

#include "engine/core/Signal.hpp"
#include "game/base/MainScreen.hpp"
#include "game/shell/ShellState.hpp"

namespace eng {
class WebView;
}

namespace game {

class MainClass;

/// The first screen the player can touch: "goto_RoomScreen" leads to the room.
class TitleScreen : public MainScreen {
public:
    static constexpr const char* TITLE_SCREEN = "TitleScreen";

    TitleScreen() : MainScreen(TITLE_SCREEN) {}
    [[nodiscard]] NeededNames neededNames() const override;
    /// The screen-base start, then the start button plays its animation.
    void initScreen() override;
};

/// The consent bar, its privacy page and the store "nocookiesvar"; set up by the root on the
/// first arrival at the title screen.
class ConsentBar {
public:
    static constexpr const char* STORE = "nocookiesvar";
    static constexpr const char* KEY = "user";
    static constexpr const char* ACCEPTED = "fara";
    /// Where the privacy page shows, in the root's space.
    static constexpr double VIEW_X = 200, VIEW_Y = 380, VIEW_W = 420, VIEW_H = 540;

    /// Hides the bar if it was accepted before and wires its controls. `view` is the root's web
    /// view, off the display until the page is shown.
    static void setUp(MainClass& root);
    static void accept(MainClass& root);
    /// The bar shows on the title until it is accepted, and never over a game screen.
    static void showOnTitle(MainClass& root, bool onTitle);
    [[nodiscard]] static bool accepted();
    static void showPrivacyPage(MainClass& root);
    static void hidePrivacyPage(MainClass& root);
    /// The privacy page's address and the time limit of its fetch (settings); a page in the
    /// assets is the game's own, and its texts are in the catalogue.
    [[nodiscard]] static std::string& privacyPage() { return ShellState::current().privacyPage; }
    [[nodiscard]] static bool& privacyPageIsOwn() { return ShellState::current().privacyPageIsOwn; }
    [[nodiscard]] static std::chrono::milliseconds& fetchTimeout() { return ShellState::current().fetchTimeout; }
};

/// The age picker: a wheel of birth years dragged up and down, snapped to rows, with OK enabled
/// only while a year is on the selection line. The year chosen is neither stored nor sent.
class AgePanel : public GeneralProperties {
public:
    static constexpr double LIMIT_TOP = 427.05;
    static constexpr double LIMIT_BOT = 853.35;
    static constexpr double SCROLL_CENTER = 640.2;
    static constexpr double SCROLL_SPEED = 0.1;
    static constexpr double TEXT_DIFF = 71.05;
    static constexpr std::array<double, 7> REST_POINTS = {427.05, 498.1, 569.15, 640.2, 711.25, 782.3, 853.35};
    static constexpr const char* PLACEHOLDER = "----";

    AgePanel() : GeneralProperties("AgePanel") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void init() override;

    /// The text below / above `text` on the wheel.
    [[nodiscard]] static std::string next(const std::string& text);
    [[nodiscard]] static std::string previous(const std::string& text);

    /// One frame of the drag with the pointer at `pointerY` (panel space).
    void scroll(double pointerY);
    void snap();
    void check();
    /// The text on the selection line, or empty when no row rests there.
    [[nodiscard]] std::string selection() const;
    [[nodiscard]] bool dragging() const { return dragging_; }

private:
    void press();
    void release();
    void choose();
    bool dragging_ = false;
    bool okArmed_ = false;
    eng::ConnectionId frameConn_ = 0, releaseConn_ = 0;
};

}  // namespace game
