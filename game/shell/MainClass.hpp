#pragma once
// The application root: the screen sequence, the overlays above it, the transition, start-up,
// suspend and resume, the back key and leaving.
#include <memory>
#include <string>

#include "engine/anim/Timer.hpp"
#include "game/base/GeneralProperties.hpp"
#include "game/shell/ScreenRegistry.hpp"

namespace eng {
class Runtime;
class RewardedVideo;
}  // namespace eng

namespace game {

class MainScreen;

class MainClass : public GeneralProperties {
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
    void gotoLabel(const std::string& label);
    /// The current label; empty while the loading screen shows.
    [[nodiscard]] const std::string& currentLabel() const { return label_; }
    /// The current screen object (the root's first child), or null on the loading screen.
    [[nodiscard]] MainScreen* currentScreen() const;
    [[nodiscard]] bool beyondLoading() const { return !label_.empty(); }
    [[nodiscard]] bool onGameScreen() const { return beyondLoading() && label_ != TITLE_SCREEN; }
    /// An overlay by name (null if the art lacks it).
    [[nodiscard]] eng::DisplayObject* overlay(std::string_view name) const { return childByName(name); }
    [[nodiscard]] eng::Clip* transition() const;

    /// The exit question's "yes": save and quit.
    void handleExit();
    /// The exit question's "no" and "close": hide it.
    void closeExit();

    void suspend();
    void resume();
    void backKey();

    [[nodiscard]] eng::RewardedVideo& video() { return video_; }
    [[nodiscard]] eng::Timer* exitCountdown() const { return exitCountdown_.get(); }

    /// The object whose changeScreen waits for the transition's middle (null when none or gone).
    [[nodiscard]] MainScreen* pendingMover() const;
    void setPendingMover(MainScreen& mover);

    /// Every screen of the sequence, by label.
    [[nodiscard]] const ScreenRegistry& screens() const { return screens_; }
    [[nodiscard]] ScreenRegistry& screens() { return screens_; }

private:
    void openingTransition();
    void requestVideo();
    void arrive(const std::string& label);
    eng::RewardedVideo& video_;
    ScreenRegistry screens_;
    std::string label_;
    eng::DisplayObject* loadingScreen_ = nullptr;
    std::unique_ptr<eng::Timer> exitCountdown_;
    bool titleReached_ = false;
    eng::Ref<MainScreen> pendingMover_;
};

}  // namespace game
