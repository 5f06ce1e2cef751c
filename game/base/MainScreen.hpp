#pragma once
// The screen base: every screen, panel and shared button. Its common start places the character,
// wires the controls found by name, shows the counters, runs the level check and saves.
#include <string>

#include "engine/core/Lifetime.hpp"
#include "engine/core/Signal.hpp"
#include "game/base/GeneralProperties.hpp"

namespace game {

class Baby;

class MainScreen : public GeneralProperties {
public:
    explicit MainScreen(std::string_view symbol, std::string name = {});
    ~MainScreen() override;

    void init() override;
    [[nodiscard]] NeededNames neededNames() const override;
    /// The common start; overrides call the base first, then start themselves.
    virtual void initScreen();
    /// Moves to the screen named by the control's second name field, behind the transition.
    virtual void gotoScreen(eng::DisplayObject* control);
    /// Moves to a label behind the transition, without a touch.
    virtual void gotoScreenLabel(const std::string& label);
    /// Performs the move, at the middle of the transition.
    virtual void changeScreen();
    /// Removes every child, last first. Root panels override it to do nothing.
    virtual void removeAllChildren();
    /// A touch on a "need" control: moves to that care screen unless it is the current one.
    void gotoNeed(eng::DisplayObject* control);

    void initGotoScreenButtons();
    void initGeneralButtons();
    void initHints();
    void playHint(eng::DisplayObject* hint);
    /// Writes money and diamonds into the root's counters.
    static void updateMoney();
    /// The level rule: one level per call while XP is 1 or more; the badge; a save.
    static void updateLevel();
    void noMoney();
    void noDiamonds();
    void setBabyProperties();
    /// Opens an outside address (http, https and market links only).
    static void moreGames(const std::string& address);
    void removeCheck();
    /// Suspend writes back a screen's working copies here (the wardrobe's, the decoration's).
    virtual void onSuspend() {}

    /// The label this screen object was built for (the root's current label when it was made).
    [[nodiscard]] const std::string& label() const { return label_; }

    // Fields the screens use. Those that point into art read as null once it is gone (a frame
    // change, the screen's end), so a late handler never touches a destroyed object.
    eng::Ref<Baby> baby;
    eng::Ref<eng::DisplayObject> babyContainer;
    double babyX = 0, babyY = 0, babyScale = 1, babyRotation = 0;
    eng::Ref<eng::DisplayObject> darkLayer;
    eng::Ref<eng::Clip> transitionClip;
    std::string target_framelabel;
    eng::Ref<eng::DisplayObject> current_target;
    eng::Ref<eng::DisplayObject> currentButton;
    double initialX = 0, initialY = 0;
    int stepCounter = 0;

protected:
    /// Starts the transition with `listener`'s changeScreen waiting for its middle.
    void startTransition(MainScreen& listener);

private:
    void placeBaby();
    void onTick();
    std::string label_;
    eng::ConnectionId checkConnection_ = 0;
    bool checking_ = false;
    eng::ConnectionId midConnection_ = 0;
    bool listening_ = false;
};

}  // namespace game
