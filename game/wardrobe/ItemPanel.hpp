#pragma once
// The pieces the wardrobe and the room decoration share: the item card's action button with its
// four frames and one tap action, the strip that scrolls under a finger, and the rewarded video
// that unlocks a video item.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.hpp"
#include "engine/display/Clip.hpp"

namespace game {

class MainScreen;

/// The second "_" field of a control name as a number ("frame_3" is 3); 0 when there is none.
[[nodiscard]] int numberField(std::string_view name, std::size_t field = 1);

/// The answer to a finger: `o` springs back to its size from a little smaller.
void pop(eng::DisplayObject& o);

/// The action button "item" of the card shown: which frame it shows and what a tap does.
class ActionButton {
public:
    enum Frame { Wear = 1, Worn = 2, Price = 3, Video = 4 };

    /// Takes the button of a strip (null: the strip has none; everything is skipped).
    void bind(eng::Clip* button, eng::Watch owner);
    void show(Frame f);
    /// Writes the price into the price frame's "price_text".
    void setPrice(int price);
    /// What the next tap does; it replaces every earlier action. Empty: the button takes no tap.
    void setAction(std::function<void()> fn) { action_ = std::move(fn); }
    /// A finger that slid the strip lifts on the button: that is not a tap on it.
    void setSuppressed(std::function<bool()> dragged) { dragged_ = std::move(dragged); }

    [[nodiscard]] eng::Clip* clip() const { return button_.get(); }
    [[nodiscard]] int frame() const { return button_ ? button_->currentFrame() : 0; }
    [[nodiscard]] bool takesTaps() const { return static_cast<bool>(action_); }

private:
    eng::Ref<eng::Clip> button_;
    std::function<void()> action_;
    std::function<bool()> dragged_;
};

/// The item strip of a panel page: frame i shows item i. It follows a finger sideways and, once
/// let go far enough, steps to the neighbour that the finger brought to the middle; the arrows
/// step it with the same short slide.
class StripScroller {
public:
    /// How far (stage units) a finger moves before it scrolls rather than taps.
    static constexpr double DRAG_START = 14;
    /// A finger let go beyond this share of a card's step brings the neighbour in.
    static constexpr double STEP_SHARE = 0.3;
    /// From one card to the next in the strip's art.
    static constexpr double STEP = 150;
    static constexpr double SETTLE_SECONDS = 0.18;

    /// Arms the stage-wide move and release once; `onStep(+1)` is the next item, -1 the last.
    void arm(MainScreen& owner, std::function<void(int)> onStep);
    /// The strip now shown (a page change makes a new one).
    void bind(eng::Clip* strip);
    [[nodiscard]] eng::Clip* strip() const { return strip_.get(); }
    /// An arrow moved the strip one item: the new card slides in from that side.
    void arrived(int step);
    /// The current press slid the strip (a tap at its end is not a tap on the card).
    [[nodiscard]] bool dragged() const { return dragged_; }

private:
    void settle(double from);

    MainScreen* owner_ = nullptr;  ///< the screen this panel is a member of: it outlives the panel
    std::function<void(int)> onStep_;
    eng::Ref<eng::Clip> strip_;
    double restX_ = 0;
    double pressX_ = 0;
    bool pressed_ = false;
    bool dragged_ = false;
};

/// The item panel of a screen: its pages (panel frames), the strip of the page shown (the
/// panel's second child), the arrows and the finger that browse it, and the card's button.
class ItemPanel {
public:
    /// Takes the panel (hidden until a page is chosen); `browse(step)` runs for an arrow or a
    /// finger: -1 the item before, +1 the one after.
    void init(MainScreen& owner, eng::Clip* panel, std::function<void(int)> browse);
    /// Shows page `page` with `item` in its strip (the first item when the strip has no such card).
    void goToPage(int page, int item);
    /// Moves the strip by `step` cards, wrapping at both ends.
    void step(int step);
    void show();

    [[nodiscard]] bool shown() const { return panel_ && panel_->visible(); }
    [[nodiscard]] int page() const { return panel_ ? panel_->currentFrame() : 0; }
    [[nodiscard]] int pages() const { return panel_ ? panel_->totalFrames() : 0; }
    [[nodiscard]] int shownItem() const { return scroller_.strip() ? scroller_.strip()->currentFrame() : 0; }
    [[nodiscard]] eng::Clip* strip() const { return scroller_.strip(); }
    [[nodiscard]] ActionButton& button() { return button_; }
    [[nodiscard]] const ActionButton& button() const { return button_; }

    /// Frame 2 for the selected one of `buttons`, frame 1 for the others.
    static void select(const std::vector<eng::Clip*>& buttons, const eng::DisplayObject* selected);

private:
    void letTapsThrough();

    eng::Ref<eng::Clip> panel_;
    eng::Watch owner_;
    ActionButton button_;
    StripScroller scroller_;
};

/// A rewarded video that unlocks one item: the reward runs when the video, watched to its end,
/// is closed while the screen that asked is still the current one.
class VideoUnlock {
public:
    /// Whether the service has a video ready now.
    [[nodiscard]] static bool ready();
    /// Shows the video; `reward` runs on closing if it was watched to its end. False (and
    /// nothing shown) when no video is ready.
    bool show(MainScreen& owner, std::function<void()> reward);

private:
    bool finished_ = false;
    bool listening_ = false;
    std::function<void()> reward_;
};

}  // namespace game
