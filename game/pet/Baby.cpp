#include "game/pet/Baby.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>

#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Event.hpp"
#include "engine/scene/Library.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Eyes.hpp"
#include "game/pet/Needs.hpp"
#include "game/base/MainScreen.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

namespace {

constexpr const char* BODY_PART_TAG = "bpart";
constexpr const char* HEAD_PART = "bpart_head_1";
constexpr const char* TANK_PART = "bpart_tank_3";
constexpr const char* HEARTS = "hearts";
constexpr const char* SKIN_HOLDER = "category_1";

// The middle of the head, in the character's own coordinates: taps there hit it square on.
constexpr double HEAD_MIDDLE_LEFT = 350;
constexpr double HEAD_MIDDLE_RIGHT = 430;

constexpr double PETTING_XP = 0.03;
// Eight strokes take the mood from 0 to full: 8 * 0.125 = 1.
constexpr double PETTING_HAPPINESS = 0.125;
// Inclusive: a need at exactly 0.25 already counts as low in extraIdle().
constexpr double MOOD_LOW = 0.25;
constexpr int SUPER_PUNCH_EVERY = 20;

// The category whose item covers the skin tank; while nothing is worn in it, the bare skin shows.
constexpr std::size_t CLOTHES = 2;

/// What the timeline does around each of its animations: the face its first frame shows and
/// whether its last frame starts it again (a loop) or goes back to the idle (a one-shot).
struct AnimScript {
    const char* label;
    const char* face;  ///< null: the face is left as it is
    bool loop;
    bool closedEyes;  ///< the head holds its sleeping frame instead of a face
};

constexpr AnimScript kScripts[] = {
    {Baby::NORMAL_ANIM, Baby::NORMAL_FACE, true, false},
    {Baby::PETTING_ANIM, Baby::PETTED_FACE, false, false},
    {Baby::HAPPY_ANIM, Baby::HAPPY_FACE, false, false},
    {Baby::RELAX_ANIM, Baby::NORMAL_FACE, false, false},
    {Baby::UNHAPPY_ANIM, Baby::SAD_FACE, false, false},
    {Baby::HUNGRY_ANIM, Baby::SAD_FACE, false, false},
    {Baby::SLEEPY_ANIM, Baby::SLEEPY_FACE, false, false},
    {Baby::TORSO_HIT, Baby::MAD_FACE, false, false},
    {Baby::TORSO_LEFT_HIT, Baby::SAD_FACE, false, false},
    {Baby::TORSO_RIGHT_HIT, Baby::SAD_FACE, false, false},
    {Baby::HEAD_HIT, Baby::SAD_CLOSED_FACE, false, false},
    {Baby::RIGHT_HEAD_HIT, Baby::MAD_FACE, false, false},
    {Baby::LEFT_HEAD_HIT, Baby::MAD_FACE, false, false},
    {Baby::RIGHT_LEG_HIT, Baby::SAD_FACE, false, false},
    {Baby::LEFT_LEG_HIT, Baby::SAD_FACE, false, false},
    {Baby::WASH_ANIM, nullptr, true, true},
    {Baby::SLEEP_ANIM, nullptr, true, false},
    {Baby::SQUATS_ANIM, Baby::NORMAL_FACE, true, false},
    {Baby::AEROBIC_ANIM, Baby::NORMAL_FACE, true, false},
    {Baby::HIP_EXTENSION_ANIM, Baby::NORMAL_FACE, true, false},
    {Baby::FEET_EXTENSION_ANIM, Baby::NORMAL_FACE, true, false},
    {Baby::LUNGE_ANIM, Baby::NORMAL_FACE, true, false},
};

/// The category a holder's name carries in its second field ("category_2" is 2); 0 if none.
int holderCategory(std::string_view name) {
    // The whole field must be a number: "category_2" gives 2, while a field such as "2a" stops the
    // parse early and gives 0.
    const std::string f = GeneralProperties::field(name, 1);
    int n = 0;
    auto [end, ec] = std::from_chars(f.data(), f.data() + f.size(), n);
    if (ec != std::errc{} || end != f.data() + f.size()) return 0;
    return n;
}

/// The item worn in a category, 0 for none (or a category the record does not have).
int wornItem(int category) {
    const auto& worn = Data::itemsPositionArray();
    if (category < 1 || static_cast<std::size_t>(category) >= worn.size()) return 0;
    return worn[static_cast<std::size_t>(category)];
}

bool isHolder(std::string_view name) {
    return GeneralProperties::hasTag(name, GeneralProperties::CATEGORY_TAG) ||
        GeneralProperties::hasTag(name, GeneralProperties::OVER_CATEGORY_TAG);
}

}  // namespace

Baby::Baby() : GeneralProperties("Baby"), idleTimer(eng::Millis{1000}, 5) {
    idleTimer.setOwner(*this);  // held with the screen the pet stands on
    // Every part moves a little each frame while the pet breathes, and drawing them is most of
    // a frame: the pose is laid out at 30 a second, the rest of the screen runs at 60.
    setPlacementEvery(2);
    installTimelineScripts();
}

Baby::~Baby() = default;

NeededNames Baby::neededNames() const {
    return addNames(GeneralProperties::neededNames(),
                    {needs(HEAD_PART), needs(HEARTS), needs(std::string_view("bpart_tank_3/category_1")),
                     needs("bpart_head_1/eyes/color")});
}

void Baby::init() {
    GeneralProperties::init();
    initBaby();
    // The callback is moved out of the member before it runs, so it fires once, and it may set a
    // new afterSetUp without destroying the function being executed.
    if (afterSetUp) std::exchange(afterSetUp, nullptr)(*this);
}

void Baby::initBaby() {
    gotoAndStop(1);
    heartsAnim = dynamic_cast<eng::Clip*>(childByName(HEARTS));
    // Laid out with the pose, on the same frames: the frames between draw nothing of the pet.
    if (heartsAnim) heartsAnim->setPlacementEvery(2);
    if (auto* tank = childByName(TANK_PART)) skinTank = dynamic_cast<eng::Clip*>(tank->childByName(SKIN_HOLDER));
    charHead = dynamic_cast<eng::Clip*>(childByName(HEAD_PART));
    // The heart burst and the extras (shadow, little effects) are not the character: touches
    // pass through them to whatever lies beneath.
    for (auto* c : children()) {
        const bool passThrough = c == heartsAnim.get() || field(c->name(), 1) == EXTRA_TAG;
        if (!passThrough) continue;
        c->setTouchEnabled(false);
        c->setTouchChildren(false);
    }
    initCategories();
    playNormalAnim();
    initTouchAnimations();
    armPressHandler();
}

// --- the timeline ---------------------------------------------------------------------------

void Baby::installTimelineScripts() {
    // Frame 1 is the neutral pose the character is built on.
    addFrameAction(1, [this] { playFace(SAD_FACE); });
    const auto& all = labels();
    // An animation ends one frame before the nearest later label, or on the last frame of the
    // timeline if none follows. With labels at 10 and 25, the first runs from 10 to 24. Labels the
    // timeline lacks are skipped.
    for (const AnimScript& s : kScripts) {
        const int first = frameOf(s.label);
        if (first == 0) continue;
        int last = totalFrames();
        for (const auto& [name, frame] : all)
            if (frame > first) last = std::min(last, frame - 1);
        if (last <= first) continue;  // a one-frame animation has nowhere to go back from
        if (s.closedEyes) addFrameAction(first, [this] { stopHeadOn(SLEEPING_FACE_FRAME); });
        else if (s.face) addFrameAction(first, [this, face = s.face] { playFace(face); });
        const char* next = s.loop ? s.label : NORMAL_ANIM;
        // Going back through playFromLabel() rather than a plain jump is what starts the idle
        // countdown again after a one-shot.
        addFrameAction(last, [this, next] { playFromLabel(next); });
    }
}

eng::Clip* Baby::head() {
    // The timeline's first frame plays its face before the set-up has found the head.
    return charHead ? charHead.get() : dynamic_cast<eng::Clip*>(childByName(HEAD_PART));
}

void Baby::playFace(const char* face) {
    if (auto* h = head()) h->gotoAndPlay(face);
}

void Baby::stopHeadOn(int frame) {
    if (auto* h = head()) h->gotoAndStop(frame);
}

// The one way into an animation that keeps idleTimer in step. Leaving the idle resets the
// countdown and drops its handler, so no extra idle can break into a hit or a stroke. Each loop of
// the idle also passes here, and idleAttached_ keeps it from connecting the handler again.
void Baby::playFromLabel(std::string_view label) {
    const bool idle = label == NORMAL_ANIM;
    if (idleAttached_ && !idle) {
        idleTimer.reset();
        idleTimer.onComplete.disconnect(idleConnection_);
        idleAttached_ = false;
    }
    gotoAndPlay(label);
    if (idle) {
        if (!idleAttached_) {
            idleConnection_ = idleTimer.onComplete.connect([this](eng::Timer&) { onIdleComplete(); }, watch());
            idleAttached_ = true;
        }
        idleTimer.start();  // a running timer keeps its count; a paused one continues it
    }
}

void Baby::playNormalAnim() { playFromLabel(NORMAL_ANIM); }

// The handler is dropped and the timer reset before extraIdle() starts an animation, so
// playFromLabel() finds nothing left to detach and the next idle counts from the start.
void Baby::onIdleComplete() {
    idleTimer.onComplete.disconnect(idleConnection_);
    idleAttached_ = false;
    idleTimer.reset();
    extraIdle();
}

void Baby::extraIdle() {
    if (Needs::happinessValue() <= MOOD_LOW) {
        playFromLabel(UNHAPPY_ANIM);
    } else if (Needs::hungerValue() <= MOOD_LOW) {
        playFromLabel(HUNGRY_ANIM);
    } else if (Needs::energyValue() <= MOOD_LOW) {
        playFromLabel(SLEEPY_ANIM);
        Sounds::playCustomSound(snd::Yawn);
    } else {
        playFromLabel(Util::randInt(1, 2) == 1 ? HAPPY_ANIM : RELAX_ANIM);
    }
}

// Freezes the pet on the first idle frame. The timer is stopped, not reset, so a pause during the
// idle keeps the time already counted and resumeChar() goes on from there.
void Baby::pauseChar() {
    gotoAndStop(frameOf(NORMAL_ANIM));
    idleTimer.stop();
    removeTouchAnimations();
    disarmPressHandler();
}

void Baby::resumeChar() {
    playFromLabel(NORMAL_ANIM);
    initTouchAnimations();
    armPressHandler();
}

// --- taps -----------------------------------------------------------------------------------

Baby::Zone Baby::zoneOf(std::string_view partName) {
    const std::string tag = field(partName, 1);
    if (tag == "head" || tag == "headOver" || tag == "lear" || tag == "rear") return Zone::Head;
    if (tag == "chest" || tag == "tank" || tag == "larm" || tag == "lpalm" || tag == "lforearm" || tag == "rarm" ||
        tag == "rpalm" || tag == "rforearm")
        return Zone::Torso;
    if (tag == "lthigh" || tag == "llegdown") return Zone::LeftLeg;
    if (tag == "rthigh" || tag == "rlegdown") return Zone::RightLeg;
    return Zone::None;
}

void Baby::initTouchAnimations() {
    if (tapsArmed_) return;
    tapsArmed_ = true;
    for (auto* part : children()) {
        if (!hasTag(part->name(), BODY_PART_TAG)) continue;
        const Zone zone = zoneOf(part->name());
        if (zone == Zone::None) continue;
        const eng::ConnectionId id = part->on(
            eng::EventType::Tap, [this, zone](eng::Event& e) { onPartTap(zone, e); }, watch());
        partTaps_.push_back({part, id});
    }
}

void Baby::removeTouchAnimations() {
    for (const PartTap& t : partTaps_)
        if (t.part) t.part->off(eng::EventType::Tap, t.id);
    partTaps_.clear();
    tapsArmed_ = false;
}

void Baby::onPartTap(Zone zone, const eng::Event& e) {
    switch (zone) {
    case Zone::Head: {
        // The tap's x in the character's own coordinates: the art puts the middle of the
        // head between 350 and 430 there, the head's left half (as drawn) below 350.
        const double x = globalToLocal(e.stagePos).x;
        if (x >= HEAD_MIDDLE_LEFT && x <= HEAD_MIDDLE_RIGHT) playFromLabel(HEAD_HIT);
        else if (x < HEAD_MIDDLE_LEFT) playFromLabel(RIGHT_HEAD_HIT);
        else playFromLabel(LEFT_HEAD_HIT);
        break;
    }
    case Zone::Torso: {
        const int pick = Util::randInt(1, 3);
        playFromLabel(pick == 1 ? TORSO_HIT : pick == 2 ? TORSO_LEFT_HIT : TORSO_RIGHT_HIT);
        break;
    }
    // The sides are mirrored: the parts drawn on the left play the animation named R.
    case Zone::LeftLeg:
        playFromLabel(RIGHT_LEG_HIT);
        break;
    case Zone::RightLeg:
        playFromLabel(LEFT_LEG_HIT);
        break;
    case Zone::None:
        return;
    }
    playHitSounds();
}

void Baby::playHitSounds() {
    Sounds::playCustomSound(snd::Ouch);
    ++punchCounter_;
    // The counter has already gone up, so hits 20, 40, 60 and so on get the special sound in place
    // of an ordinary punch.
    if (punchCounter_ % SUPER_PUNCH_EVERY == 0) Sounds::playCustomSound(snd::SuperPunch);
    else Sounds::playCustomSound(Util::randInt(1, 2) == 1 ? snd::Punch1 : snd::Punch2);
}

// --- press and stroke -----------------------------------------------------------------------

void Baby::armPressHandler() {
    if (pressArmed_) return;
    pressArmed_ = true;
    pressConnection_ = on(
        eng::EventType::Press, [this](eng::Event&) { handleMouseDown(); }, watch());
}

void Baby::disarmPressHandler() {
    if (!pressArmed_) return;
    pressArmed_ = false;
    off(eng::EventType::Press, pressConnection_);
}

void Baby::handleMouseDown() {
    disarmPressHandler();
    eng::Runtime& rt = eng::Runtime::get();
    const eng::Vec2 at = globalToLocal(rt.input().pointer());
    initX = at.x;
    initY = at.y;
    if (!following_) {
        following_ = true;
        tickConnection_ = rt.onEnterFrame.connect([this] { onStrokeTick(); }, watch());
        releaseConnection_ = rt.stage().on(
            eng::EventType::Release, [this](eng::Event&) { onStrokeRelease(); }, watch());
    }
    if (Data::currentCharacterLevel() < 1) sendSignal(CHARACTER_PETTED);
}

void Baby::stopFollowing() {
    if (!following_) return;
    following_ = false;
    eng::Runtime& rt = eng::Runtime::get();
    rt.onEnterFrame.disconnect(tickConnection_);
    rt.stage().off(eng::EventType::Release, releaseConnection_);
}

void Baby::onStrokeTick() {
    const eng::Vec2 at = globalToLocal(eng::Runtime::get().input().pointer());
    if (!(std::abs(at.x - initX) > MOVE_DIFF || std::abs(at.y - initY) > MOVE_DIFF)) return;
    stopFollowing();
    playFromLabel(PETTING_ANIM);
    if (heartsAnim) heartsAnim->gotoAndPlay(2);
    if (Needs::happinessValue() < 1) {
        Data::XP() += PETTING_XP;
        MainScreen::updateLevel();
        Needs::happinessValue() = std::min(1.0, Needs::happinessValue() + PETTING_HAPPINESS);
    }
    Needs::updateNeeds();
    armPressHandler();
}

void Baby::onStrokeRelease() {
    stopFollowing();
    armPressHandler();
}

// --- worn items -----------------------------------------------------------------------------

template <typename Fn>
void Baby::forEachHolder(Fn fn) {
    for (auto* part : children()) {
        if (!hasTag(part->name(), BODY_PART_TAG)) continue;
        for (auto* child : part->children())
            if (auto* clip = dynamic_cast<eng::Clip*>(child)) fn(*clip);
    }
}

void Baby::initCategories() {
    forEachHolder([](eng::Clip& c) {
        const int item = isHolder(c.name()) ? wornItem(holderCategory(c.name())) : 0;
        // The item's number is its frame: item 3 shows frame 3. The last frame stands for nothing
        // worn, and clips that are not holders are sent there as well.
        c.gotoAndStop(item != 0 ? item : c.totalFrames());
    });
    // The eyes are set up after the loop, which may have moved clips inside the head.
    if (auto* h = head())
        if (auto* eyes = h->childByName("eyes"))
            if (auto* colour = dynamic_cast<Eyes*>(eyes->childByName("color"))) colour->initEyes();
    if (skinTank) skinTank->setVisible(wornItem(CLOTHES) == 0);
}

// Puts categories 2 and 3 on frame 1 whatever the record says, and hides the bare skin. The record
// is not touched, so initCategories() brings the pet's own clothes back.
void Baby::initGym() {
    forEachHolder([](eng::Clip& c) {
        if (c.name() == "category_2" || c.name() == "category_3") c.gotoAndStop(1);
    });
    if (skinTank) skinTank->setVisible(false);
}

// Undresses categories 2, 3 and 6 on screen only; other categories keep their frame, and the bare
// skin shows in place of the clothes.
void Baby::removeCategories() {
    forEachHolder([](eng::Clip& c) {
        if (c.name() == "category_2" || c.name() == "category_3" || c.name() == "category_6")
            c.gotoAndStop(c.totalFrames());
    });
    if (skinTank) skinTank->setVisible(true);
}

// --- binding --------------------------------------------------------------------------------

void registerPetClasses(eng::Library& lib) {
    // Each factory builds a new object and passes its ownership on through the unique_ptr.
    lib.bindClass("Baby", [] { return std::make_unique<Baby>(); });
    lib.bindClass(Eyes::SYMBOL, [] { return std::make_unique<Eyes>(); });
}

}  // namespace game
