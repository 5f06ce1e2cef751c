/*
 * Puts a hairstyle chooser in front of a step-by-step wash that is driven through StepScreen.
 * initCaring() hides the wash tools and opens the chooser; while it is open, a picked card changes
 * the worn style at once and the arrows turn the pages. closeChooser() is the hand-over: it resets
 * the step counter and starts the steps. finishTutorial() rounds the visit off and brings out a
 * way to leave.
 */
#include "game/care/HairSalon.hpp"

#include <charconv>

#include "engine/runtime/Runtime.hpp"
#include "game/audio/Sounds.hpp"
#include "game/care/CareScreens.hpp"
#include "game/pet/Baby.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

StepRules salonRules() {
    StepRules r;
    r.pressKeepsWobbling = true;
    r.washing = false;
    r.startOnPress = true;
    r.lateLoop = snd::HairDryer;
    r.showerDrops = true;
    return r;
}

/// The worn hairstyle is the item of wardrobe category 4.
constexpr std::size_t HAIR_CATEGORY = 4;

/// A card that was picked shrinks under the finger and springs back past its size (not the shared
/// squash: a picked style answers more slowly and boldly than a button).
void springPickedCard(eng::DisplayObject& card) {
    auto& tw = eng::Runtime::get().tweens();
    // A spring still running from an earlier tap would go on writing the scale. Start and end are
    // fixed values, 0.85 and 1, so quick repeated taps do not shrink the card further and further.
    tw.killTweensOf(card);
    card.setScale(0.85);
    eng::TweenVars back;
    back.to = {{"scaleX", 1}, {"scaleY", 1}};
    back.ease = eng::Ease{eng::EaseKind::BackOut};
    tw.to(card, eng::Seconds{0.25}, std::move(back));
}

/// The hairstyle number of a chooser button ("hair_7" is 7), or 0.
int hairNumber(std::string_view name) {
    const std::string f = GeneralProperties::field(name, 1);
    int n = 0;
    auto [p, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    // The whole field must be a number: "hair_7x", an empty field and a number too large for int
    // all give 0, which armHairButtons() skips.
    return ec == std::errc{} && p == f.data() + f.size() ? n : 0;
}

}  // namespace

HairSalon::HairSalon() : StepScreen(HAIR_SALON_SCREEN, salonRules()) {}

NeededNames HairSalon::neededNames() const {
    // Added to the base's names, not replacing them. A slash names a child inside a child, as
    // "left" within "hair_container".
    return addNames(StepScreen::neededNames(),
                    {needs("button_dragAnim_1"),
                     needs("button_dragAnim_3"),
                     needs("button_drag_5"),
                     needs("button_sponge"),
                     needs("button_shower"),
                     needs("item_1"),
                     needs("item_2"),
                     needs("item_3"),
                     needs("item_4"),
                     needs("item_5"),
                     needs("zone"),
                     needs("remove_shower"),
                     needs("hair_container"),
                     needs("hair_container/left"),
                     needs("hair_container/right"),
                     needs("hair_container/close"),
                     needs("loading_bar"),
                     needs("loading_bar/mask_bar"),
                     needs("goto_RoomScreen"),
                     needs("goto_RoomScreen_1"),
                     needs("goto_BED_1"),
                     needs("baby_container")});
}

void HairSalon::initCaring() {
    // Calls CaringScreen's version directly, not StepScreen's; the tools are prepared by the loop
    // below.
    CaringScreen::initCaring();
    if (baby) baby->pauseChar();
    if (inTutorial())
        if (auto* back = childByName("goto_RoomScreen")) back->setVisible(false);
    // These two exits stay hidden until finishTutorial() brings out the one that fits: the bed in
    // the first run, the room otherwise.
    for (const char* n : {"goto_RoomScreen_1", "goto_BED_1"})
        if (auto* c = childByName(n)) c->setVisible(false);
    for (auto* c : children()) {
        const std::string& n = c->name();
        auto* clip = dynamic_cast<eng::Clip*>(c);
        if (hasTag(n, ITEM_TAG) || hasTag(n, REMOVE_TAG)) {
            c->setVisible(false);
            // Items and remove controls are made transparent as well as hidden, so
            // setVisible(true) alone does not bring them into view; the tools in the other branch
            // are only hidden.
            c->setAlpha(0);
        } else if (hasTag(n, ANIM_TAG) || hasTag(n, BUTTON_TAG)) {
            c->setVisible(false);
            if (clip) clip->stop();
        }
    }
    if (auto* chooser = clipNamed("hair_container")) {
        chooser->gotoAndStop(1);
        chooser->setVisible(true);
        const eng::Watch self = watch();
        // Connects a tap on a chooser control by name; a control absent from the art is passed
        // over.
        auto wire = [&](const char* name, std::function<void()> fn) {
            if (auto* c = chooser->find(name))
                c->on(
                    eng::EventType::Tap, [fn = std::move(fn)](eng::Event&) { fn(); }, self);
        };
        wire(LEFT_TAG, [this] { turnPage(false); });
        wire(RIGHT_TAG, [this] { turnPage(true); });
        wire(CLOSE_TAG, [this] { closeChooser(); });
        armHairButtons();
    }
    hideBar();
}

void HairSalon::armHairButtons() {
    auto* chooser = clipNamed("hair_container");
    if (!chooser) return;
    // The buttons of a page are new objects each time the page shows: arm the ones shown now.
    for (auto* c : chooser->children()) {
        const int n = hasTag(c->name(), "hair") ? hairNumber(c->name()) : 0;
        if (n <= 0) continue;
        // A button that is still the same object after a page turn would otherwise gain a second
        // handler and pick its style twice per tap.
        c->offAll(eng::EventType::Tap);
        c->on(
            eng::EventType::Tap,
            [this, n, c](eng::Event&) {
                pickHairstyle(n);
                springPickedCard(*c);
            },
            watch());
    }
}

void HairSalon::turnPage(bool forward) {
    auto* chooser = clipNamed("hair_container");
    if (!chooser) return;
    Sounds::playCustomSound("Tap");
    const int total = chooser->totalFrames();
    const int f = chooser->currentFrame();
    // Frames count from 1 and each is a page. With 3 pages, forward from 3 goes to 1 and back from
    // 1 goes to 3. The buttons are armed after the jump because they belong to the new page.
    chooser->gotoAndStop(forward ? (f >= total ? 1 : f + 1) : (f <= 1 ? total : f - 1));
    armHairButtons();
}

void HairSalon::pickHairstyle(int n) {
    Sounds::playCustomSound("Tap");
    auto& worn = Data::itemsPositionArray();
    // A shorter list is filled up with zeros: with 2 entries it grows to 5, so that index 4
    // exists. Entries already there keep their values.
    if (worn.size() <= HAIR_CATEGORY) worn.resize(HAIR_CATEGORY + 1, 0);
    worn[HAIR_CATEGORY] = n;
    if (baby) baby->initCategories();
}

void HairSalon::closeChooser() {
    Sounds::playCustomSound("Tap");
    if (auto* chooser = childByName("hair_container")) chooser->setVisible(false);
    initHints();
    // The counter has to be reset before updateStep(), so that the wash begins at step 0.
    stepCounter = 0;
    updateStep();
}

// Runs outside the first run too, despite its name. Only there does it add experience itself; in
// the first run it offers the way to bed instead. Both cases celebrate.
void HairSalon::finishTutorial() {
    if (inTutorial()) {
        offerTutorialButton("goto_BED_1");
    } else {
        Data::XP() += 0.2;
        updateLevel();
        if (auto* c = childByName("goto_RoomScreen_1")) c->setVisible(true);
    }
    celebrate();
}

void HairSalon::onLeave() {
    StepScreen::onLeave();
    leaveSteps();
}

}  // namespace game
