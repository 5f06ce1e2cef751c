#pragma once
// The step mechanism of the washing screens (bath, teeth care, hair salon): numbered steps, each
// served by one tool found by name; press tools that play their own animation; drag tools that
// fill a progress bar while their hit box touches the step's item; the rinse; pages, one per frame
// of the screen; and the finish. What differs from screen to screen is data (StepRules).
#include <functional>
#include <string>
#include <vector>

#include "engine/anim/Tweens.hpp"
#include "engine/audio/Channel.hpp"
#include "engine/core/Signal.hpp"
#include "game/care/CaringScreen.hpp"

namespace eng {
class Clip;
}

namespace game {

class Baby;

/// The kinds of tool a step can have; the tool of step n is named "button_" KIND "_" n.
enum class ToolKind {
    Drag,       ///< "drag": dragged over the character, item n fades in
    DragAnim,   ///< "dragAnim": a press plays its animation, then item n shows and the sponge follows
    Brush,      ///< "brush": a press plays its animation (the brush is taken)
    Paste,      ///< "paste": a press plays on from frame 2 (toothpaste on the brush)
    DragBrush,  ///< "dragBrush": the brush follows the finger over the teeth until the foam is full
    Floss,      ///< "floss": the floss follows the finger between the teeth until the plaque is gone
};

/// How one screen's steps differ from the bath's.
struct StepRules {
    /// The kinds looked for at every step, in order; the first found is the step's tool.
    std::vector<ToolKind> order{ToolKind::Drag, ToolKind::DragAnim};
    /// The progress bar shows (empty) during press steps too.
    bool barOnPressSteps = false;
    /// A press tool wobbles on while its animation plays, and no Sparkle sounds at its end.
    bool pressKeepsWobbling = false;
    /// Washing plays "HeadWashing" on the character and item n while held, and pauses the
    /// character again when it stops; a finished drag or rinse sounds Sparkle; the wobble's
    /// squeeze is undone when the tool is pressed.
    bool washing = true;
    /// A drag tool's start is where it is pressed, not where it was offered.
    bool startOnPress = false;
    /// The loop sound of the drag tool from step 5 on ("Towel" in the bath).
    SoundAsset lateLoop = snd::Towel;
    /// Water drops ("remove_shower") come with each rinse and go with the lather and the drying.
    bool showerDrops = false;
};

class StepScreen : public CaringScreen {
public:
    // Timing and rates of every step screen.
    static constexpr double PROGRESS_PER_TICK = 0.005;  ///< 200 ticks of contact fill the bar
    static constexpr double DONE_TWEEN_S = 0.5;         ///< a finished tool back to its start
    static constexpr double RELEASE_TWEEN_S = 0.3;      ///< a released tool back to its start
    static constexpr double NEXT_STEP_DELAY_S = 0.7;    ///< from a done step to the next
    static constexpr double WOBBLE_S = 0.5;             ///< each half of the wobble
    static constexpr double HINT_AFTER_S = 3;           ///< an untouched tool is pointed at after this

    StepScreen(std::string_view symbol, StepRules rules);
    ~StepScreen() override;

    /// However the screen is left (a navigation button, a need indicator, a rebuild), its tools
    /// go with its children: every per-tick handler, listener, drag and loop of theirs stops first.
    void removeAllChildren() override;

    /// Starts a page: everything hidden and stopped, step 0, then the first step.
    void initStep();
    /// The next step: its tool is found by name and armed; no tool means the page is done.
    void updateStep();
    /// The sponge step that follows each press tool.
    void updateSponge();
    /// The rinse that follows each sponge step below step 5 (the step number stays).
    void updateShower();
    /// The page is done: the next frame as a new page, or the finish (once).
    void nextStep();

    // Press, per-tick and release handlers of the tools.
    void onDragButton();
    void onDragAnimButton();
    void onShowerButton();
    void handleDrag();
    void handleShower();
    void onDragUp();
    void onShowerUp();

    /// A finished tool goes back to its start, and is hidden there on its first frame.
    void tweenButtonOut();
    /// The wobble of the tool offered, until stopButton.
    void animateButton(eng::DisplayObject* tool);
    /// Stops the wobble and sets both scales back to 1.
    void stopButton(eng::DisplayObject* tool);

    /// The progress shown by the bar (the vertical scale of "mask_bar").
    [[nodiscard]] double progress() const;
    /// The activity of this screen finished (its end buttons are offered).
    [[nodiscard]] bool finished() const { return finished_; }
    /// The tool of the step shown (null between steps and at the end).
    [[nodiscard]] eng::DisplayObject* tool() const { return currentButton; }

protected:
    /// What the screen does when the steps of its last page are done.
    virtual void finishTutorial() = 0;
    /// Leaving: stops the loop sound and the drag and resumes the character.
    void leaveSteps();
    /// The step's item n, "item_n".
    [[nodiscard]] eng::DisplayObject* item(int n) const;
    /// A direct child by name, as a clip when it is one.
    [[nodiscard]] eng::Clip* clipNamed(std::string_view n) const;
    /// Shows `button` and makes its tap add 0.1 experience (the tutorial's end buttons).
    void offerTutorialButton(std::string_view button);
    /// The character plays its applause and the star burst plays.
    void celebrate();
    /// Starts a loop sound as the current effect, and keeps its channel to stop it on leaving.
    void startLoop(SoundAsset asset);
    void stopLoop();
    /// Stops every per-tick handler this screen runs.
    void stopTicking();
    /// Runs `fn` every tick until stopTicking.
    void tickEvery(std::function<void()> fn);
    /// Runs `fn` once, on the stage's next release, until the release listener is dropped.
    void listenRelease(std::function<void()> fn);
    void stopListeningRelease();
    [[nodiscard]] bool touchesTarget(eng::DisplayObject& tool) const;
    void setProgress(double p);
    void hideBar();
    void showBar();
    /// The step's tool is offered: shown, its start remembered (if `rememberStart`), wobbling.
    void offer(eng::DisplayObject* tool, bool rememberStart = true);
    /// Arms a tool's press; a tool has at most one press handler.
    void armPress(eng::DisplayObject* tool, std::function<void()> fn);
    void disarmPress(eng::DisplayObject* tool);
    /// Hides the hints ("hint" children) and stops their slides and the pointing still to come.
    void hideHints();
    /// After HINT_AFTER_S untouched, the hand ("tool_hint") points at the tool and, for a tool that
    /// is moved, slides to its target (`hintTarget_`) and back until the tool is pressed.
    void scheduleHint(eng::DisplayObject* tool);
    /// After the 0.7 s pause, `fn`.
    void afterPause(std::function<void()> fn);
    /// Adds `delta` to an object's opacity within 0..1; returns the new opacity.
    static double fade(eng::DisplayObject* o, double delta);

    StepRules rules_;
    /// Item n of the step (foam, the clean look) and the one before it.
    eng::Ref<eng::DisplayObject> stepItem_;
    eng::Ref<eng::DisplayObject> previousItem_;
    /// Where the hand slides to from the tool (null: it points at the tool only).
    eng::Ref<eng::DisplayObject> hintTarget_;

private:
    void offerPressTool(eng::Clip* tool, ToolKind kind);
    void offerDragTool(eng::Clip* tool);
    void startWashing(bool rinsing);
    void stopWashing();
    void dragDone();
    void showerDone();
    void releaseTool();
    void pressToolDone(eng::Clip* tool, ToolKind kind);
    /// Every per-tick handler, release listener, drag, loop and pointing still to come stops.
    void stopWork();
    void startBrushing(eng::Clip* tool);
    void brushTick(eng::Clip* tool);
    void startFlossing(eng::Clip* tool);
    void flossTick(eng::Clip* tool);
    void dropFoodBits();
    /// The tool follows the pointer: its origin on the pointer.
    void followPointer(eng::DisplayObject& tool) const;

    ToolKind pressKind_ = ToolKind::DragAnim;
    bool finished_ = false;
    bool bitsFallen_ = false;
    eng::ChannelId loopChannel_ = 0;
    std::vector<eng::ConnectionId> ticks_;
    eng::ConnectionId releaseId_ = 0;
    eng::TweenId hintCall_ = 0;
    struct Press {
        eng::Ref<eng::DisplayObject> tool;
        eng::ConnectionId id;
    };
    std::vector<Press> presses_;
};

}  // namespace game
