/*
 * Runs the start of play: the title screen's button animation, the consent bar with its privacy
 * page, and the wheel on which a birth year is picked. Accepting the bar writes a key to the
 * consent store and brings up the age panel; from then on the presence of that key keeps the bar
 * hidden. On the wheel, a press starts scrolling on every frame, and the release stops it, snaps
 * the rows to their rest points and only then decides whether OK can be tapped. Controls are
 * looked up by name, and one that is not found is skipped.
 */
#include "engine/anim/Tweens.hpp"
#include "engine/display/Stage.hpp"
#include "engine/input/Input.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "game/shell/Title.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/TextField.hpp"
#include "engine/web/WebView.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/shell/MainClass.hpp"

namespace game {

// --- the title ------------------------------------------------------------------------------

NeededNames TitleScreen::neededNames() const {
    return addNames(MainScreen::neededNames(),
                    {needs("goto_RoomScreen"), mayLack("profile_row", "without it one child plays on the device")});
}

void TitleScreen::initScreen() {
    MainScreen::initScreen();
    if (auto* start = dynamic_cast<eng::Clip*>(childByName("goto_RoomScreen"))) start->play();
}

// --- the consent bar ------------------------------------------------------------------------

namespace {

// A null `o` is passed over, so callers can hand in a lookup result unchecked.
void tapOn(MainClass& root, eng::DisplayObject* o, std::function<void()> fn) {
    if (!o) return;
    o->setTouchChildren(false);
    o->on(
        eng::EventType::Tap, [fn = std::move(fn)](eng::Event&) { fn(); }, root);
}

void setVisible(MainClass& root, const char* name, bool v) {
    if (auto* o = root.childByName(name)) o->setVisible(v);
}

}  // namespace

// Each call adds its tap handlers anew, so a second call on the same root would make one tap act
// twice.
void ConsentBar::setUp(MainClass& root) {
    // The page's own links never load inside it: they leave the game, past the gate.
    auto view = std::make_unique<eng::WebView>("privacy_view");
    // Connected before the view is moved into the root, since `view` is empty after that move.
    view->navigating.connect(
        [](const std::string& address, bool& cancel) {
            cancel = true;
            OutsideLinks::open(address);
        },
        root);
    root.setWebView(std::move(view));
    auto& store = eng::Runtime::get().stores().get(STORE);
    // Only the key's presence counts, not the value stored under it.
    const bool accepted = store.has(KEY);
    for (const char* n : {"privacy_bar", "close_privacy", "learn_more"}) setVisible(root, n, !accepted);
    setVisible(root, "privacy_panel", false);
    setVisible(root, "age_panel", false);
    tapOn(root, root.childByName("close_privacy"), [&root] { accept(root); });
    tapOn(root, root.childByName("learn_more"), [&root] { showPrivacyPage(root); });
    // Wired whether or not the bar was accepted, so the page can still be opened once the bar is
    // gone.
    tapOn(root, root.childByName("privacy_button"), [&root] { showPrivacyPage(root); });
    if (auto* panel = root.childByName("privacy_panel"))
        tapOn(root, panel->find("dispose"), [&root] { hidePrivacyPage(root); });
}

bool ConsentBar::accepted() { return eng::Runtime::get().stores().get(STORE).has(KEY); }

void ConsentBar::showOnTitle(MainClass& root, bool onTitle) {
    // Off the title the store is not even asked; on the title the bar comes back until accept()
    // has written the key.
    for (const char* n : {"privacy_bar", "close_privacy", "learn_more"}) setVisible(root, n, onTitle && !accepted());
}

void ConsentBar::accept(MainClass& root) {
    Sounds::playCustomSound(snd::Tap);
    auto& store = eng::Runtime::get().stores().get(STORE);
    store.set(KEY, ACCEPTED);
    store.requestFlush();
    for (const char* n : {"privacy_bar", "close_privacy", "learn_more"}) setVisible(root, n, false);
    // The only place that shows the age panel: setUp() hides it, so a player who accepted in an
    // earlier run does not meet it again.
    if (auto* age = root.childByName("age_panel")) {
        age->setVisible(true);
        root.bringToFront(age);
    }
}

void ConsentBar::showPrivacyPage(MainClass& root) {
    Sounds::playCustomSound(snd::Tap);
    auto* panel = root.childByName("privacy_panel");
    if (!panel) return;
    panel->setVisible(true);
    root.bringToFront(panel);
    eng::WebView* view = root.showWebView();
    if (!view) return;
    view->setViewRect(VIEW_X, VIEW_Y, VIEW_W, VIEW_H);
    // The time limit is set before load() starts the fetch.
    view->setTimeout(fetchTimeout());
    // With links off only the game's own page is shown: an address would be a request out.
    if (privacyPageIsOwn() || GrownUpsOptions::links()) view->load(privacyPage(), privacyPageIsOwn());
}

void ConsentBar::hidePrivacyPage(MainClass& root) {
    Sounds::playCustomSound(snd::Tap);
    root.hideWebView();
    setVisible(root, "privacy_panel", false);
}

// --- the age wheel --------------------------------------------------------------------------

namespace {

constexpr int NEWEST = 2018;
constexpr int OLDEST = 1918;
constexpr int FIRST_AFTER_LINE = 1999;  // the years below the placeholder
// Top to bottom in the order next() gives, because scroll() works out each new text from the row
// at the end of the wheel. The placeholder is in the middle, so no year is chosen at the start.
const char* const START_TEXTS[5] = {"2001", "2000", AgePanel::PLACEHOLDER, "1999", "1998"};

eng::TextField* rowText(eng::DisplayObject* row) {
    return row ? dynamic_cast<eng::TextField*>(row->find("age_text")) : nullptr;
}

// Coordinates are doubles, so they are compared with a tolerance far smaller than the row spacing.
bool near(double a, double b) { return std::abs(a - b) < 1e-6; }

}  // namespace

// Counts down through a closed ring: 2001, 2000, the placeholder, 1999 and so on to 1918, then
// 2018. Other texts must be numbers, as std::stoi throws on anything else, an empty text included.
// previous() must stay its exact inverse, or years would change when the wheel is turned back.
std::string AgePanel::next(const std::string& text) {
    if (text == "2000") return PLACEHOLDER;
    if (text == PLACEHOLDER) return std::to_string(FIRST_AFTER_LINE);
    const int y = std::stoi(text);
    return std::to_string(y == OLDEST ? NEWEST : y - 1);
}

std::string AgePanel::previous(const std::string& text) {
    if (text == std::to_string(FIRST_AFTER_LINE)) return PLACEHOLDER;
    if (text == PLACEHOLDER) return "2000";
    const int y = std::stoi(text);
    return std::to_string(y == NEWEST ? OLDEST : y + 1);
}

NeededNames AgePanel::neededNames() const {
    return addNames(GeneralProperties::neededNames(),
                    {needs("age_1/age_text"), needs("age_2/age_text"), needs("age_3/age_text"), needs("age_4/age_text"),
                     needs("age_5/age_text"), needs("ok_button"), needs("touch")});
}

void AgePanel::init() {
    GeneralProperties::init();
    if (auto* ok = dynamic_cast<eng::Clip*>(childByName("ok_button"))) {
        // Frame 2 is the look of the disabled button; it matches okArmed_ being false while the
        // placeholder is on the selection line.
        ok->gotoAndStop(2);
        ok->setTouchEnabled(false);
        ok->setTouchChildren(false);
        ok->on(
            eng::EventType::Tap,
            [this](eng::Event&) {
                if (okArmed_) choose();
            },
            *this);
    }
    for (int i = 0; i < 5; ++i) {
        auto* row = childByName("age_" + std::to_string(i + 1));
        if (!row) continue;
        row->setTouchEnabled(false);
        row->setTouchChildren(false);
        // The five rows take rest points 1 to 5 of 0 to 6, which puts the third row at 640.2, the
        // selection line.
        row->setY(REST_POINTS[static_cast<std::size_t>(i) + 1]);
        if (auto* t = rowText(row)) t->setText(START_TEXTS[i]);
    }
    if (auto* touch = childByName("touch"))
        touch->on(
            eng::EventType::Press,
            [this](eng::Event&) {
                // A second press during a drag would overwrite both connection ids, and release()
                // could then no longer disconnect the first pair.
                if (!dragging_) press();
            },
            *this);
}

void AgePanel::press() {
    auto& rt = eng::Runtime::get();
    dragging_ = true;
    frameConn_ =
        rt.onEnterFrame.connect([this] { scroll(globalToLocal(eng::Runtime::get().input().pointer()).y); }, *this);
    // Listens on the stage rather than on `touch`, so the drag can also end when the pointer is
    // let go outside that area.
    releaseConn_ = rt.stage().on(
        eng::EventType::Release, [this](eng::Event&) { release(); }, *this);
    Sounds::playCustomLoopSound(snd::Tap);
}

// The order matters: scrolling is disconnected before snap() so that no later frame moves the rows
// again, and check() comes after it because selection() finds only a row lying on the line.
void AgePanel::release() {
    auto& rt = eng::Runtime::get();
    rt.onEnterFrame.disconnect(frameConn_);
    rt.stage().off(eng::EventType::Release, releaseConn_);
    dragging_ = false;
    snap();
    check();
    Sounds::stopSound();
}

// The pointer's distance from the centre sets the speed, not the distance dragged. At 740.2 the
// rows move 0.1 * 100 = 10 down per frame, for as long as the pointer is held there; above the
// centre they move up.
void AgePanel::scroll(double pointerY) {
    const double step = SCROLL_SPEED * (pointerY - SCROLL_CENTER);
    std::vector<eng::DisplayObject*> rows;
    for (int i = 1; i <= 5; ++i)
        if (auto* r = childByName("age_" + std::to_string(i))) rows.push_back(r);
    if (rows.empty()) return;
    // In display order, each row moves, then wraps past the lowest or the highest of the others.
    std::vector<std::pair<int, eng::DisplayObject*>> ordered;
    ordered.reserve(rows.size());
    for (auto* r : rows) ordered.push_back({childIndex(r), r});
    std::sort(ordered.begin(), ordered.end());
    for (auto [idx, row] : ordered) {
        (void)idx;
        row->setY(row->y() + step);
        // y grows downwards, so the lowest row is the one with the greatest y. It is searched
        // afresh at each wrap, because an earlier row in this same pass may have become the new
        // end.
        auto extreme = [&](bool lowest) {
            eng::DisplayObject* best = rows.front();
            for (auto* r : rows)
                if (lowest ? r->y() > best->y() : r->y() < best->y()) best = r;
            return best;
        };
        // A row leaving at the top goes one spacing below the lowest row and takes the text after
        // it: with 1998 lowest, it becomes 1997. The other branch mirrors this with previous().
        if (row->y() < LIMIT_TOP) {
            eng::DisplayObject* low = extreme(true);
            const std::string text = rowText(low) ? rowText(low)->text() : std::string(PLACEHOLDER);
            row->setY(low->y() + TEXT_DIFF);
            if (auto* t = rowText(row)) t->setText(next(text));
        } else if (row->y() > LIMIT_BOT) {
            eng::DisplayObject* high = extreme(false);
            const std::string text = rowText(high) ? rowText(high)->text() : std::string(PLACEHOLDER);
            row->setY(high->y() - TEXT_DIFF);
            if (auto* t = rowText(row)) t->setText(previous(text));
        }
    }
}

// Finds the first rest point with a row within half a spacing (35.525) and lays all rows out from
// there, top to bottom. With the top row at 518.1, point 1 (498.1) is 20 away and is taken; at
// 538.1 it is 40 away, so point 2 (569.15) is taken instead. If no point has a row that near,
// nothing moves.
void AgePanel::snap() {
    std::vector<eng::DisplayObject*> rows;
    for (int i = 1; i <= 5; ++i)
        if (auto* r = childByName("age_" + std::to_string(i))) rows.push_back(r);
    if (rows.empty()) return;
    std::stable_sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    const double half = TEXT_DIFF / 2;
    for (std::size_t p = 0; p < REST_POINTS.size(); ++p) {
        // The small allowance keeps a row exactly halfway between two points from being missed
        // through rounding.
        const bool anchored = std::any_of(rows.begin(), rows.end(),
                                          [&](auto* r) { return std::abs(r->y() - REST_POINTS[p]) <= half + 1e-9; });
        if (!anchored) continue;
        // Starting from point 3, for example, the fifth row has p + k = 7, past the last index 6,
        // and is put at 853.35 + 71.05 = 924.4.
        for (std::size_t k = 0; k < rows.size(); ++k) {
            // Past the last rest point the rows keep the same spacing.
            const double y = p + k < REST_POINTS.size()
                ? REST_POINTS[p + k]
                : REST_POINTS.back() + TEXT_DIFF * static_cast<double>(p + k + 1 - REST_POINTS.size());
            rows[k]->setY(y);
        }
        return;
    }
}

std::string AgePanel::selection() const {
    for (int i = 1; i <= 5; ++i)
        if (auto* r = childByName("age_" + std::to_string(i)); r && near(r->y(), SCROLL_CENTER))
            if (auto* t = rowText(r)) return t->text();
    return {};
}

void AgePanel::check() {
    auto* ok = dynamic_cast<eng::Clip*>(childByName("ok_button"));
    if (!ok) return;
    const std::string s = selection();
    // The flag and the button's look and touch state change together here; the tap handler tests
    // the flag.
    okArmed_ = !s.empty() && s != PLACEHOLDER;
    ok->gotoAndStop(okArmed_ ? 1 : 2);
    ok->setTouchEnabled(okArmed_);
}

void AgePanel::choose() {
    // The year itself goes nowhere: it is not stored, sent or kept.
    Sounds::playCustomSound(snd::Tap);
    // Disarmed at once, so a second tap during the 0.2 s before the panel hides does not choose
    // again.
    okArmed_ = false;
    eng::Runtime::get().tweens().delayedCall(
        eng::Seconds{0.2}, [this] { setVisible(false); }, *this);
}

}  // namespace game
