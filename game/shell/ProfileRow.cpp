/*
 * Lays out the children's faces on the title, dresses each bunny from its profile's worn items and
 * turns taps into profile changes. init wires the fixed slots once and then calls showProfiles,
 * which can be run again because it sets visibility, positions and outfits afresh from Profiles. A
 * tap leads to choose or, past the gate, to addChildNow; both pass an id to Profiles::switchTo,
 * which does the actual change.
 */
#include "game/shell/ProfileRow.hpp"

#include <string>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/Squash.hpp"
#include "game/shell/GrownUpsGate.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/Profiles.hpp"

namespace game {

namespace {

// The number is the profile's id, not its place in the row: profiles 1 and 3 use face_1 and
// face_3.
std::string faceName(int id) { return "face_" + std::to_string(id); }

/// A worn-item holder ("category_4", "over_2") shows the item of its category, its last (empty)
/// frame for none; the eye colour is the head's "eyes/color".
void dress(eng::DisplayObject& part, const std::vector<int>& worn) {
    auto itemOf = [&worn](std::string_view holder) {
        const std::string f = GeneralProperties::field(holder, 1);
        // Only a single digit from 1 to 7 counts, so "category_4" reads worn[4] and any other
        // suffix gives 0, no item. The list must have at least 8 entries, which Profiles::wornOf
        // always returns.
        const int category = f.size() == 1 && f[0] >= '1' && f[0] <= '7' ? f[0] - '0' : 0;
        return category != 0 ? worn[static_cast<std::size_t>(category)] : 0;
    };
    for (auto* child : part.children()) {
        auto* holder = dynamic_cast<eng::Clip*>(child);
        if (!holder) continue;
        if (GeneralProperties::hasTag(child->name(), GeneralProperties::CATEGORY_TAG) ||
            GeneralProperties::hasTag(child->name(), GeneralProperties::OVER_CATEGORY_TAG)) {
            const int item = itemOf(child->name());
            holder->gotoAndStop(item != 0 ? item : holder->totalFrames());
        } else if (child->name() == "eyes") {
            if (auto* colour = dynamic_cast<eng::Clip*>(child->childByName("color")))
                colour->gotoAndStop(worn[7] != 0 ? worn[7] : colour->totalFrames());
        }
    }
}

}  // namespace

NeededNames ProfileRow::neededNames() const {
    return addNames(GeneralProperties::neededNames(),
                    {needs("face_1/mark"), needs("face_1/bunny/head"), needs("face_1/bunny/head_over"),
                     needs("face_2/mark"), needs("face_2/bunny/head"), needs("face_3/mark"), needs("face_3/bunny/head"),
                     needs("face_4/mark"), needs("face_4/bunny/head"), needs("add_child")});
}

void ProfileRow::init() {
    GeneralProperties::init();
    // Slots without a child are wired too, so a face that is shown later needs no new handler.
    for (int id = 1; id <= Profiles::MAX; ++id)
        if (auto* face = childByName(faceName(id))) {
            face->setTouchChildren(false);
            face->on(
                eng::EventType::Tap,
                [this, face, id](eng::Event&) {
                    squash(*face);
                    choose(id);
                },
                watch());
        }
    if (auto* add = childByName("add_child")) {
        add->setTouchChildren(false);
        add->on(
            eng::EventType::Tap,
            [add](eng::Event&) {
                squash(*add);
                addChild();
            },
            watch());
    }
    showProfiles();
}

void ProfileRow::showProfiles() {
    const auto& ids = Profiles::all();
    // With one child the title is as it always was: the first "+" is in the grown-ups' corner.
    setVisible(ids.size() > 1);
    const std::size_t shown = ids.size() + (Profiles::canAdd() ? 1 : 0);
    // Centres the row on x = 0 with "+" counted as one more place: three faces and "+" start at
    // -160 * 3 / 2 = -240 and stand at -240, -80, 80 and 240.
    double x = -SPACING * (static_cast<double>(shown) - 1) / 2;
    for (int id = 1; id <= Profiles::MAX; ++id)
        if (auto* face = childByName(faceName(id))) face->setVisible(false);
    for (int id : ids) {
        auto* face = childByName(faceName(id));
        if (!face) continue;
        face->setVisible(true);
        face->setX(x);
        x += SPACING;
        if (auto* mark = face->childByName("mark")) mark->setVisible(id == Profiles::current());
        const std::vector<int> worn = Profiles::wornOf(id);
        if (auto* bunny = face->childByName("bunny"))
            for (auto* part : bunny->children()) {
                if (auto* clip = dynamic_cast<eng::Clip*>(part); clip && part->name() == "head")
                    clip->gotoAndStop("Happy");
                dress(*part, worn);
            }
    }
    if (auto* add = childByName("add_child")) {
        add->setVisible(Profiles::canAdd());
        add->setX(x);
    }
}

void ProfileRow::choose(int id) {
    Sounds::playCustomSound(snd::Tap);
    // The current child's face gives only the sound and the squash. The installed function is
    // tested first because calling an empty std::function throws.
    if (id != Profiles::current() && Profiles::switchTo()) Profiles::switchTo()(id);
}

void ProfileRow::addChild() {
    Sounds::playCustomSound(snd::Tap);
    auto* root = MainClass::instance();
    auto* gate = root ? dynamic_cast<GrownUpsGate*>(root->overlay("grownups_gate")) : nullptr;
    if (!gate) return;
    // The callback captures nothing, so it does not depend on this row still being there when the
    // gate answers.
    gate->ask([] { addChildNow(); });
}

void ProfileRow::addChildNow() {
    const std::optional<int> id = Profiles::add(eng::Runtime::get().stores());
    // Profiles::add only lists the new profile, so the switch is a separate step; without an id
    // nothing changes.
    if (id && Profiles::switchTo()) Profiles::switchTo()(*id);
}

}  // namespace game
