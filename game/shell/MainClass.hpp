#pragma once
// The application root: the screen sequence, the overlays above it, the transition, start-up,
// suspend and resume, the back key and leaving.
#include <memory>
#include <string>

#include "engine/anim/Timer.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/base/Shell.hpp"
#include "game/shell/Navigator.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace eng {
class Runtime;
class RewardedVideo;
class WebView;
}  // namespace eng

namespace game {

class MainScreen;

class MainClass : public GeneralProperties, public Shell {
public:
    /// The root; `video` is the rewarded-video service (it must outlive the root); `screens`
    /// holds one row for every label of the sequence.
    MainClass(eng::RewardedVideo& video, ScreenRegistry screens);
    ~MainClass() override;

    [[nodiscard]] static MainClass* instance();

    void init() override;
    /// The overlays and what in them the shell, the screen base and the needs look up.
    [[nodiscard]] NeededNames neededNames() const override;

    /// Moves the sequence to a label (builds the new screen object), then the arrival steps.
    void gotoLabel(const std::string& label) { navigator_.moveTo(label); }
    /// The arrival steps after every move (the navigator runs them).
    void arrive(const std::string& label);
    [[nodiscard]] bool beyondLoading() const { return !currentLabel().empty(); }
    /// Past the loading and the title screen.
    [[nodiscard]] bool onGameScreen() const;
    [[nodiscard]] Navigator& navigator() { return navigator_; }

    // --- the root as the objects below the shell see it ---
    [[nodiscard]] const std::string& currentLabel() const override { return navigator_.label(); }
    [[nodiscard]] MainScreen* currentScreen() const override { return navigator_.current(); }
    [[nodiscard]] eng::DisplayObject* overlay(std::string_view name) const override { return childByName(name); }
    [[nodiscard]] eng::Clip* transition() const override { return navigator_.transition(); }
    [[nodiscard]] PetPlace petPlace(std::string_view label) const override { return screens_.petPlace(label); }
    void gotoScreen(MainScreen& from, eng::DisplayObject* control) override { navigator_.gotoScreen(from, control); }
    void gotoScreenLabel(MainScreen& from, const std::string& label) override {
        navigator_.gotoScreenLabel(from, label);
    }
    void gotoNeed(MainScreen& from, eng::DisplayObject* control) override { navigator_.gotoNeed(from, control); }
    void changeScreen(MainScreen& leaving) override { navigator_.changeScreen(leaving); }
    void placeCharacter(MainScreen& screen) override { navigator_.placeCharacter(screen); }
    void keepCharacter(MainScreen& screen) override;
    void showLevelUp() override;

    /// Hides every root panel a screen opened that is still up (and the privacy page's web view)
    /// when the screen is left. The level-up and the rating prompt are the character's, not the
    /// screen's: they stay for the next screen; the bedtime screen stays over every screen.
    void closePanels();
    /// The root panels that take every touch below them while they are up.
    static constexpr const char* MODAL_PANELS[] = {"nomoney_panel", "nodiamonds_panel", "coming_soon",
                                                   "booster_panel", "credits",          "rate_mc",
                                                   "items_shop",    "level_up",         "exit_panel",
                                                   "end_panel",     "minigames_panel",  "age_panel",
                                                   "settings",      "pause_panel",      "ad_mc2",
                                                   "privacy_panel", "grownups_corner",  "rest_panel",
                                                   "bedtime",       "grownups_gate"};
    /// A game stands still while a root panel is up over it and goes on when it closes: checked
    /// at the start of every tick, and at once by the panels that open over a game.
    void holdCoveredGame();
    /// A level gained over a game in progress: the wardrobe is offered on the next screen.
    void offerWardrobeLater() { wardrobeOffered_ = true; }

    /// What leaving saves: the needs with the time of leaving, the screen's working copies, the
    /// record.
    void saveAll();
    /// The exit question's "yes": save and quit.
    void handleExit();
    /// The exit question's "no" and "close": hide it.
    void closeExit();

    void suspend();
    void resume();
    void backKey();

    [[nodiscard]] eng::RewardedVideo& video() { return video_; }

    /// The web view of the privacy page: kept off the display until shown.
    void setWebView(std::unique_ptr<eng::WebView> view);
    /// Puts the web view on top of the display; null when there is none.
    eng::WebView* showWebView();
    /// Takes the web view off the display (it keeps its page).
    void hideWebView();
    [[nodiscard]] eng::WebView* webView() const { return webView_.get(); }
    [[nodiscard]] eng::Timer* exitCountdown() const { return exitCountdown_.get(); }

    /// The object whose changeScreen waits for the transition's middle (null when none or gone).
    [[nodiscard]] MainScreen* pendingMover() const { return navigator_.pendingMover(); }

    /// Every screen of the sequence, by label.
    [[nodiscard]] const ScreenRegistry& screens() const { return screens_; }
    [[nodiscard]] ScreenRegistry& screens() { return screens_; }

private:
    void requestVideo();

    /// The needs stop counting: the time of leaving is stored with them and their timers stop.
    void pauseNeeds();
    eng::RewardedVideo& video_;
    ScreenRegistry screens_;
    Navigator navigator_;
    std::unique_ptr<eng::Timer> exitCountdown_;
    eng::Ref<eng::WebView> webView_;
    std::unique_ptr<eng::WebView> webViewOff_;  ///< owns the view while it is off the display
    bool titleReached_ = false;
    bool wardrobeOffered_ = false;
    eng::Ref<MainScreen> heldGame_;  ///< the game held under a panel
};

}  // namespace game
