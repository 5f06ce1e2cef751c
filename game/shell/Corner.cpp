/*
 * Runs the grown-ups' corner, the rest panel and the bedtime screen. In the corner, a tap changes
 * an option, has it saved and calls showChoices, which redraws the controls from the stored
 * values, so the display keeps no state of its own. Reset and restore first pass through a shared
 * yes/no question, then replace the child's stores and call the restart hook. Bedtime adds up play
 * time on engine ticks, opens the rest panel shortly before the daily limit and covers the game at
 * the limit, until a grown-up passes the gate, the day changes or the limit is changed.
 */
#include "game/shell/Corner.hpp"

#include <ctime>
#include <utility>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/store/Value.hpp"
#include "game/audio/MusicHandler.hpp"
#include "game/audio/SoundToggles.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/base/PausableGame.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/pet/Baby.hpp"
#include "game/pet/Needs.hpp"
#include "game/shell/ChildSave.hpp"
#include "game/shell/LanguagePanel.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/ProfileRow.hpp"
#include "game/shell/Profiles.hpp"
#include "game/shell/Settings.hpp"
#include "game/shell/ShellState.hpp"
#include "game/state/Data.hpp"

namespace game {

// The hook lives in the shell's state and may be unset, so callers test it before calling it.
std::function<void()>& GrownUpsCorner::restartGame() { return ShellState::current().restartGame; }

namespace {

// Frame 2 when `second` holds, else frame 1. A null pointer or an object that is not a Clip is
// passed over, so callers can hand in the result of find() unchecked.
void showFrame(eng::DisplayObject* o, bool second) {
    if (auto* c = dynamic_cast<eng::Clip*>(o)) c->gotoAndStop(second ? 2 : 1);
}

/// Shows a root overlay above the others.
void raise(const char* name) {
    if (Shell* r = MainScreen::root())
        if (auto* p = r->overlay(name)) {
            // Made visible and then moved to the front of its siblings, as another overlay may
            // have been raised since it was last shown.
            p->setVisible(true);
            if (p->parent()) p->parent()->bringToFront(p);
        }
}

}  // namespace

// --- the corner ---------------------------------------------------------------------------

NeededNames GrownUpsCorner::neededNames() const {
    // These are the names the handlers and showChoices look up. A limit added to
    // GrownUpsOptions::LIMITS needs its "limit_" name here as well, because the buttons are wired
    // from that list.
    return addNames(RootPanel::neededNames(),
                    {needs("music_level"),
                     needs("sound_level"),
                     needs("quality_1"),
                     needs("quality_2"),
                     needs("quality_3"),
                     needs("language"),
                     needs("links"),
                     needs("limit_0"),
                     needs("limit_15"),
                     needs("limit_30"),
                     needs("limit_45"),
                     needs("limit_60"),
                     needs("gentle"),
                     needs("reset"),
                     needs("backup"),
                     needs("restore"),
                     needs("confirm/yes"),
                     needs("confirm/no"),
                     needs("confirm/question"),
                     needs("message"),
                     needs("exit"),
                     needs("notifButton"),
                     needs("vibrateButton"),
                     needs("creditsButton"),
                     needs("rate"),
                     mayLack("facebookButton", "without a social page there is no button"),
                     needs("add_child"),
                     needs("close")});
}

// Wires the controls once; the corner stays hidden until open(). Handlers that change an option go
// through a setter or call showChoices themselves, so the frames follow the new value.
void GrownUpsCorner::initScreen() {
    RootPanel::initScreen();
    setVisible(false);
    if (auto* confirm = find("confirm")) {
        confirm->setVisible(false);
        confirm->setModal(true);
    }
    wire("close", [this] { close(); });
    // Loud, soft, off: the Tap sounds at the volume before the change, as the toggles' does.
    wire("music_level", [this] {
        Sounds::playCustomSound(snd::Tap);
        setMusicVolume(nextVolume(Sounds::musicVolume()));
    });
    wire("sound_level", [this] {
        Sounds::playCustomSound(snd::Tap);
        setEffectsVolume(nextVolume(Sounds::effectsVolume()));
    });
    for (int q = 1; q <= 3; ++q)
        wire("quality_" + std::to_string(q), [this, q] {
            Settings::chooseQualityOf(q);
            showChoices();
        });
    wire("language", [] {
        Sounds::playCustomSound(snd::Tap);
        if (Shell* r = root())
            if (auto* p = dynamic_cast<LanguagePanel*>(r->overlay("language_panel"))) p->open();
    });
    wire("links", [this] {
        Sounds::playCustomSound(snd::Tap);
        setLinks(!GrownUpsOptions::links());
    });
    for (int m : GrownUpsOptions::LIMITS)
        wire("limit_" + std::to_string(m), [this, m] {
            Sounds::playCustomSound(snd::Tap);
            setLimit(m);
        });
    wire("gentle", [this] {
        Sounds::playCustomSound(snd::Tap);
        setGentle(!GrownUpsOptions::gentle());
    });
    // A reset and a restore each replace the child's whole game: asked a second time.
    auto confirmThen = [this](const std::string& question, std::function<void()> then) {
        // Asks the question and keeps `then` for the yes button. Without a "confirm" child the
        // action does not run at all: nothing is replaced unasked.
        Sounds::playCustomSound(snd::PopIn);
        auto* confirm = find("confirm");
        if (!confirm) return;
        if (auto* q = confirm->findAs<eng::TextField>("question")) q->setText(question);
        confirm->setVisible(true);
        if (auto* yes = confirm->find("yes")) {
            yes->setTouchChildren(false);
            // The yes button serves both questions. Without dropping the earlier handler,
            // answering no to a reset and later yes to a restore would run both.
            yes->offAll(eng::EventType::Tap);
            yes->on(
                eng::EventType::Tap,
                [confirm, then = std::move(then)](eng::Event&) {
                    Sounds::playCustomSound(snd::Tap);
                    // The question is put away before the action, which may go on to restart the
                    // game.
                    confirm->setVisible(false);
                    then();
                },
                watch());
        }
    };
    wire("reset", [this, confirmThen] {
        confirmThen(eng::tr("Start this child's game again from the very beginning?\nEverything will be lost."),
                    [this] { resetChild(); });
    });
    wire("restore", [this, confirmThen] {
        confirmThen(eng::tr("Bring back the saved copy?\nThe game as it is now will be replaced."),
                    [this] { bringBack(); });
    });
    // "no" does the same for either question, so it is wired once here, while "yes" is wired again
    // at each asking.
    if (auto* confirm = find("confirm"))
        if (auto* no = confirm->find("no")) {
            no->setTouchChildren(false);
            no->on(
                eng::EventType::Tap,
                [confirm](eng::Event&) {
                    Sounds::playCustomSound(snd::Tap);
                    confirm->setVisible(false);
                },
                watch());
        }
    wire("backup", [this] {
        Sounds::playCustomSound(snd::Tap);
        saveCopy();
    });
    wire("notifButton", [this] {
        Sounds::playCustomSound(snd::Tap);
        // The status is returned by reference: this flips the stored value itself, which saveData
        // then writes.
        Data::notificationsStatus() = !Data::notificationsStatus();
        Data::saveData();
        showChoices();
    });
    wire("vibrateButton", [this] {
        Sounds::playCustomSound(snd::Tap);
        Data::vibrationStatus() = !Data::vibrationStatus();
        Data::saveData();
        showChoices();
    });
    wire("exit", [this] {
        Sounds::playCustomSound(snd::PopIn);
        raise("exit_panel");
        setVisible(false);
    });
    wire("creditsButton", [this] {
        Sounds::playCustomSound(snd::PopIn);
        raise("credits");
        setVisible(false);
    });
    // Already past the gate: these open at once.
    wire("rate", [] {
        Sounds::playCustomSound(snd::Tap);
        // Tested again at the tap, although showWaysOut already hides the button in these cases.
        if (!RatePanel::storePage().empty() && GrownUpsOptions::links())
            eng::Runtime::get().openLink(RatePanel::storePage());
    });
    // One more child, one more bunny: the new one plays at once (the title then shows the faces).
    wire("add_child", [this] {
        Sounds::playCustomSound(snd::Tap);
        // Checked before the corner is hidden, so a refused tap leaves it open.
        if (!Profiles::canAdd()) return;
        setVisible(false);
        ProfileRow::addChildNow();
    });
    wire("facebookButton", [] {
        Sounds::playCustomSound(snd::Tap);
        if (!Data::facebookLink().empty() && GrownUpsOptions::links())
            eng::Runtime::get().openLink(Data::facebookLink());
    });
}

// Clears what the last visit left, a message or an unanswered question, and refreshes the frames
// before the corner is seen. holdCoveredGame follows the change of visibility here and in close().
void GrownUpsCorner::open() {
    say("");
    if (auto* confirm = find("confirm")) confirm->setVisible(false);
    showChoices();
    setVisible(true);
    if (parent()) parent()->bringToFront(this);
    Sounds::playCustomSound(snd::PopIn);
    if (auto* main = MainClass::instance()) main->holdCoveredGame();
}

void GrownUpsCorner::close() {
    Sounds::playCustomSound(snd::Tap);
    setVisible(false);
    if (auto* main = MainClass::instance()) main->holdCoveredGame();
}

// Steps loud, soft, off and round again: 1 gives SOFT, SOFT gives 0 (it is not above itself but is
// above 0), and 0 gives 1. A level between these joins the cycle at the next lower step.
double GrownUpsCorner::nextVolume(double v) { return v > SOFT ? SOFT : v > 0 ? 0 : 1; }

// With a music handler running, its mute flag and the shared level are both set before updateOnce,
// so the update sees the two in agreement. Without one, the level alone is kept. The test against
// 0 is exact because nextVolume returns a plain 0 for off.
void GrownUpsCorner::setMusicVolume(double v) {
    if (MusicHandler* music = MusicHandler::current()) {
        music->musicIsMuted = v == 0;
        Sounds::musicVolume() = v;
        music->updateOnce();
    } else {
        Sounds::musicVolume() = v;
    }
    Settings::setSounds();
    showChoices();
}

void GrownUpsCorner::setEffectsVolume(double v) {
    Sounds::effectsVolume() = v;
    Settings::setSounds();
    showChoices();
}

// Brings the controls in line with the stored options; call it after a change to any of them. The
// setters and open() rely on it.
void GrownUpsCorner::showChoices() {
    // The same thresholds as nextVolume, as frames: 1 loud, 2 soft, 3 off.
    auto level = [](double v) { return v > SOFT ? 1 : v > 0 ? 2 : 3; };
    if (auto* m = findAs<eng::Clip>("music_level")) m->gotoAndStop(level(Sounds::musicVolume()));
    if (auto* s = findAs<eng::Clip>("sound_level")) s->gotoAndStop(level(Sounds::effectsVolume()));
    Settings::showQualityOn(*this);
    // The settings overlay shows the quality choice too, so it is brought up to date with this
    // one.
    if (Shell* r = root())
        if (auto* settings = r->overlay(SETTINGS_TAG)) Settings::showQualityOn(*settings);
    // For the on/off controls frame 2 means off, hence the negations. The limit buttons below are
    // the other way round: frame 2 marks the one chosen.
    showFrame(find("links"), !GrownUpsOptions::links());
    showFrame(find("gentle"), !GrownUpsOptions::gentle());
    for (int m : GrownUpsOptions::LIMITS)
        showFrame(find("limit_" + std::to_string(m)), m == GrownUpsOptions::limitMinutes());
    showFrame(find("notifButton"), !Data::notificationsStatus());
    showFrame(find("vibrateButton"), !Data::vibrationStatus());
    showWaysOut();
}

void GrownUpsCorner::showWaysOut() {
    // A control and the word under it show together.
    auto show = [this](const std::string& name, bool on) {
        // For "rate" this covers "rate" and "rate_word"; a part the art lacks is passed over.
        for (const std::string& part : {name, name + "_word"})
            if (auto* o = find(part)) o->setVisible(on);
    };
    show("rate", GrownUpsOptions::links() && !RatePanel::storePage().empty());
    show("facebookButton", GrownUpsOptions::links() && !Data::facebookLink().empty());
    show("add_child", Profiles::canAdd());
    if (Shell* r = root()) {
        // The more-games button belongs to the screen beneath, so it is looked up on whichever
        // screen is current, if there is one.
        if (auto* more = r->currentScreen() ? r->currentScreen()->childByName(MORE_GAMES) : nullptr)
            more->setVisible(GrownUpsOptions::links());
        // Turning links off also closes panels that lead outside and may already be open. Turning
        // them on doesn't open these again.
        if (!GrownUpsOptions::links())
            for (const char* out : {"ad_mc2", "rate_mc"})
                if (auto* p = r->overlay(out)) p->setVisible(false);
    }
}

// The option is set and saved before the linksTurnedOn hook runs, so code called by the hook
// already finds links on. The hook may be unset.
void GrownUpsCorner::setLinks(bool on) {
    GrownUpsOptions::links() = on;
    GrownUpsOptions::save(GrownUpsOptions::store());
    if (on && GrownUpsOptions::linksTurnedOn()) GrownUpsOptions::linksTurnedOn()();
    showChoices();
}

// The new limit is in place before Bedtime hears of it, because limitChanged reads it back from
// GrownUpsOptions instead of receiving it.
void GrownUpsCorner::setLimit(int minutes) {
    GrownUpsOptions::limitMinutes() = minutes;
    GrownUpsOptions::save(GrownUpsOptions::store());
    showChoices();
    if (Shell* r = root())
        if (auto* bed = dynamic_cast<Bedtime*>(r->overlay("bedtime"))) bed->limitChanged();
}

void GrownUpsCorner::setGentle(bool on) {
    GrownUpsOptions::gentle() = on;
    GrownUpsOptions::save(GrownUpsOptions::store());
    showChoices();
}

void GrownUpsCorner::say(const std::string& text) {
    if (auto* m = findAs<eng::TextField>("message")) m->setText(text);
}

void GrownUpsCorner::saveCopy() {
    // What is in memory first, so the copy holds the game as it is now.
    Data::saveData();
    // Needs are written only while they have a root.
    if (Needs::_root()) Needs::setNeeds();
    const std::string why = ChildSave::save(ChildSave::backupFile());
    say(why.empty() ? eng::tr("A copy of the game was saved in your documents folder.")
                    : eng::tr("The copy could not be saved."));
}

void GrownUpsCorner::bringBack() {
    const std::filesystem::path file = ChildSave::backupFile();
    std::error_code ec;
    // A missing file gets its own message, apart from one that is refused. The error-code form of
    // exists doesn't throw: a folder that can't be examined counts as having no copy.
    if (file.empty() || !std::filesystem::exists(file, ec)) {
        say(eng::tr("There is no saved copy in your documents folder."));
        return;
    }
    if (const std::string why = ChildSave::restore(file); !why.empty()) {
        say(eng::tr("That file is not a copy of this game. Nothing was changed."));
        return;
    }
    // The first call fetches the hook, the second runs it. The restart comes after the stores are
    // replaced.
    if (restartGame()) restartGame()();
}

// Reached through the yes button alone. The stores are emptied before the restart, so the game
// starts again from empty ones.
void GrownUpsCorner::resetChild() {
    ChildSave::erase();
    if (restartGame()) restartGame()();
}

// --- the rest panel -----------------------------------------------------------------------

NeededNames RestPanel::neededNames() const { return addNames(RootPanel::neededNames(), {needs("ok")}); }

void RestPanel::initScreen() {
    RootPanel::initScreen();
    setVisible(false);
    wire("ok", [this] {
        Sounds::playCustomSound(snd::Tap);
        hide();
        if (auto* main = MainClass::instance()) main->holdCoveredGame();
    });
}

// A reminder, not a stop: the ok button puts it away again. The baby plays its sleepy animation
// and yawns when there is one; the panel opens without it too.
void RestPanel::open() {
    setVisible(true);
    if (parent()) parent()->bringToFront(this);
    Sounds::playCustomSound(snd::PopIn);
    if (Baby* b = Data::global_baby()) {
        b->playFromLabel(Baby::SLEEPY_ANIM);
        Sounds::playCustomSound(snd::Yawn);
    }
    if (auto* main = MainClass::instance()) main->holdCoveredGame();
}

// --- bedtime ------------------------------------------------------------------------------

NeededNames Bedtime::neededNames() const { return addNames(RootPanel::neededNames(), {needs("grownups")}); }

// The local calendar day as one number, year then month then day: tm_year 100, tm_mon 2 and
// tm_mday 5 give 20000305. A later day is always a larger number, which rollDay relies on, and the
// day turns at local midnight.
std::int64_t Bedtime::dayOf(std::int64_t wallMs) {
    const std::time_t t = static_cast<std::time_t>(wallMs / 1000);
    std::tm local{};
    localtime_r(&t, &local);
    return (local.tm_year + 1900) * 10000LL + (local.tm_mon + 1) * 100LL + local.tm_mday;
}

void Bedtime::initScreen() {
    RootPanel::initScreen();
    setVisible(false);
    load();
    wire("grownups", [this] {
        Sounds::playCustomSound(snd::Tap);
        // Play goes on once the gate is passed; the tap alone does not lift the bedtime screen.
        OutsideLinks::pastGate([this] { letPlay(); });
    });
    auto& rt = eng::Runtime::get();
    rt.onTickStart.connect([this] { count(); }, watch());
    rt.onDeactivate.connect([this] { store(); }, watch());
    rt.onExit.connect([this] { store(); }, watch());
    // Runs after load(), so a limit already used up earlier today shows the bedtime screen at the
    // start.
    check();
}

// A missing key, or one that holds no whole number, reads as 0. With no stored day, rollDay sees a
// new day and drops any played time, so a count is never carried over without its day.
void Bedtime::load() {
    const eng::LocalStore& s = GrownUpsOptions::store();
    auto whole = [&](const char* key) -> std::int64_t {
        const eng::Value* v = s.get(key);
        return v ? v->toWhole().value_or(0) : 0;
    };
    day_ = whole("playDay");
    passedDay_ = whole("passedDay");
    warnedDay_ = whole("warnedDay");
    // A negative or unreadable time is passed over and playedMs_ keeps the value it had.
    if (const eng::Value* v = s.get("playedMs"))
        if (auto r = v->toReal(); r && *r >= 0) playedMs_ = *r;
    rollDay();
}

// Resets the tick counter as well, so the next periodic write is a full interval after this one,
// whatever called it.
void Bedtime::store() {
    eng::LocalStore& s = GrownUpsOptions::store();
    s.set("playDay", day_);
    s.set("playedMs", playedMs_);
    s.set("passedDay", passedDay_);
    s.set("warnedDay", warnedDay_);
    s.requestFlush();
    sinceSave_ = 0;
}

// Moves forward only. Going from 20000305 to 20000306 zeroes the count; a device clock set back
// changes neither the day nor the time played.
void Bedtime::rollDay() {
    const std::int64_t today = dayOf(eng::Runtime::get().clock().nowMs());
    if (today > day_) {
        day_ = today;
        playedMs_ = 0;
    }
}

// Runs at each tick start. Time is not counted while the app is inactive or the bedtime screen is
// up.
void Bedtime::count() {
    auto& rt = eng::Runtime::get();
    if (!rt.active()) return;
    rollDay();
    if (showing()) {
        // A new day outside the bedtime screen's stillness: the game is open again.
        if (!GrownUpsOptions::limitMinutes() || passedToday() ||
            playedMs_ < GrownUpsOptions::limitMinutes() * 60000.0) {
            letPlay();
            return;
        }
        // Whatever screen is under the bedtime screen (another may come, by the exit question's
        // bed) stands still: nothing moves or is drawn again behind it all night.
        if (MainClass* main = MainClass::instance())
            if (MainScreen* screen = main->currentScreen(); screen && !screen->stillFor(MainScreen::Still::Covered))
                screen->setStill(MainScreen::Still::Covered, true);
        return;
    }
    // Counted in ticks, not read from the clock, so changing the device's time doesn't add or
    // remove play time within a day.
    playedMs_ += 1000.0 / eng::TICKS_PER_SECOND;
    // Without a limit the count is only written at a suspend or the exit: no disk write for it.
    if (GrownUpsOptions::limitMinutes() && ++sinceSave_ >= SAVE_EVERY_TICKS) store();
    check();
}

void Bedtime::limitChanged() {
    // A new limit warns again before its own end.
    warnedDay_ = 0;
    // Stored at once, then checked without waiting for a tick: a limit below the time already
    // played brings bedtime straight away.
    store();
    check();
}

// Does nothing without a limit, after today's pass, or while the bedtime screen is already up. A
// limit of 30 minutes is 1800000 ms: from WARN_BEFORE_MS before that the rest panel may open, and
// from 1800000 itself the game goes to bed.
void Bedtime::check() {
    if (!GrownUpsOptions::limitMinutes() || passedToday() || showing()) return;
    const double limit = GrownUpsOptions::limitMinutes() * 60000.0;
    if (playedMs_ >= limit) {
        goToBed();
    } else if (playedMs_ >= limit - WARN_BEFORE_MS && warnedDay_ != day_) {
        // The day is noted and stored, so later ticks, or a new start on the same day, don't
        // repeat the warning.
        warnedDay_ = day_;
        store();
        MainClass* main = MainClass::instance();
        if (main && main->beyondLoading())
            if (auto* rest = dynamic_cast<RestPanel*>(main->overlay("rest_panel"))) rest->open();
    }
}

// Order matters here: a game in progress is ended first, then needs and data are saved, and the
// cover is shown last. While the game is still loading, the count is stored and the screen shown,
// nothing more.
void Bedtime::goToBed() {
    store();
    MainClass* main = MainClass::instance();
    if (main && main->beyondLoading()) {
        // What was played is kept: a game in progress ends as its close does, paying its coins.
        if (auto* game = dynamic_cast<PausableGame*>(main->currentScreen()); game && game->inProgress())
            main->gotoLabel(ROOM_SCREEN);
        if (main->onGameScreen()) {
            // The needs are stamped with the present time before setNeeds writes them.
            Needs::savedTime() = static_cast<double>(eng::Runtime::get().clock().nowMs());
            Needs::setNeeds();
        }
        Data::saveData();
        // The reminder may still be open when the limit arrives; it is put away so it doesn't wait
        // under the bedtime screen.
        if (auto* rest = main->overlay("rest_panel")) rest->setVisible(false);
        // Over whatever panel is up (at the start the art's order already has it on top, and the
        // root's overlays are still being set up: nothing is moved then).
        if (parent()) parent()->bringToFront(this);
        main->holdCoveredGame();
    }
    setVisible(true);
}

// Called when the gate is passed and by count() when the limit no longer holds. Today's pass is
// given only if the limit is really used up: with 20 minutes played and the limit raised from 15
// to 30, the screen lifts but bedtime still comes at 30.
void Bedtime::letPlay() {
    if (GrownUpsOptions::limitMinutes() && !passedToday() && playedMs_ >= GrownUpsOptions::limitMinutes() * 60000.0)
        passedDay_ = day_;
    store();
    // Hidden before the root is asked to look again at what is covered.
    setVisible(false);
    if (auto* main = MainClass::instance()) {
        // A game is let go by the root's own check; any other screen by this.
        if (MainScreen* screen = main->currentScreen(); screen && !dynamic_cast<PausableGame*>(screen))
            screen->setStill(MainScreen::Still::Covered, false);
        main->holdCoveredGame();
    }
}

}  // namespace game
