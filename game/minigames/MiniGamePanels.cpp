/*
 * Runs the panels around a mini-game: the result after it, the menu that starts one, and the
 * match-3 failure panel. They do not switch screens themselves; they hide and then ask the shell's
 * current screen to move, so without a shell or screen the panel just closes. Results come from
 * the shared Data record, which a game must fill before its panel is shown. Flags turn repeated
 * ticks and signals into a single action.
 */
#include "game/minigames/MiniGamePanels.hpp"

#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/base/Shell.hpp"
#include "game/base/Squash.hpp"
#include "game/minigames/MiniGameScreens.hpp"
#include "game/minigames/MiniGamesMain.hpp"
#include "game/shell/ShellScreens.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

void setText(eng::DisplayObject& holder, std::string_view child, const std::string& text) {
    if (auto* t = holder.findAs<eng::TextField>(child)) t->setText(text);
}

/// Moves the current screen away without a transition: to "Load", which brings the mini-game
/// named by `currentMinigame` back afresh.
void reload() {
    Shell* r = GeneralProperties::root();
    MainScreen* s = r ? r->currentScreen() : nullptr;
    if (!s) return;
    // changeScreen takes no argument, so the destination must be in place before the call.
    s->target_framelabel = LOAD_GAME;
    s->changeScreen();
}

}  // namespace

// --- end panel -------------------------------------------------------------------------------

void EndPanel::initScreen() {
    MainScreen::initScreen();
    wire("close_1", [this] { closeGame(); });
    wire("reset", [this] { playAgain(); });
    // "show_leaderboard" has no behaviour, so the art leaves it out.
}

void EndPanel::showResult() {
    Sounds::playCustomSound("PopIn");
    setVisible(true);
    setText(*this, "scoreTxt", MiniGamesMain::numberText(Data::score()));
    // SadOne and SoundEngine run payOut before they show this panel, so the best read here already
    // counts the game just ended.
    setText(*this, "highScoreTxt", MiniGamesMain::numberText(MiniGamesMain::bestOf(Data::currentMinigameNR())));
    setText(*this, "coinsTxt", MiniGamesMain::numberText(Data::coins()));
}

void EndPanel::closeGame() {
    Sounds::playCustomSound("Tap");
    hide();
    if (Shell* r = root())
        if (MainScreen* s = r->currentScreen()) s->gotoScreenLabel(ROOM_SCREEN);
}

void EndPanel::playAgain() {
    hide();
    reload();
}

// --- mini-games menu -------------------------------------------------------------------------

void MiniGamesMenu::initScreen() {
    RootPanel::initScreen();
    initMiniMenu();
}

void MiniGamesMenu::initMiniMenu() {
    initHighScores();
    // initMiniMenu runs again at later showings; the flag keeps the button from being wired each
    // time.
    if (!match3Armed_) {
        match3Armed_ = true;
        wire("match3_button", [this] { openMatch3(); });
    }
}

void MiniGamesMenu::initHighScores() {
    for (eng::DisplayObject* c : children()) {
        const std::string& n = c->name();
        if (!hasTag(n, GO_TO_SCREEN)) continue;
        const std::string nr = field(n, 2);
        // For "goto_SadOne_6" field 2 is "6". Empty, non-digit and longer values are skipped
        // before std::stoi, which throws on text and on numbers too big for int. A one or two
        // digit number without an entry shows 0 through bestOf.
        if (nr.empty() || nr.find_first_not_of("0123456789") != std::string::npos || nr.size() > 2) continue;
        setText(*c, "highscore_text", MiniGamesMain::numberText(MiniGamesMain::bestOf(std::stoi(nr))));
    }
    if (auto* m3 = childByName("match3_button"))
        setText(*m3, "highscore_text", MiniGamesMain::numberText(MiniGamesMain::bestOf(MATCH3_NUMBER)));
}

void MiniGamesMenu::advanceFrame() {
    RootPanel::advanceFrame();
    // Refreshes on the tick the menu turns from hidden to visible. shown_ holds the state of the
    // previous tick, so it must be updated after this test.
    if (visible() && !shown_) initMiniMenu();
    shown_ = visible();
}

void MiniGamesMenu::gotoScreen(eng::DisplayObject* control) {
    hide();
    Shell* r = root();
    if (!r) return;
    const std::string target = field(control->name(), 1);
    if (target == r->currentLabel() && target == ROOM_SCREEN) {
        Sounds::playCustomSound(snd::Tap);  // the menu's close: back to the room it lies over
        return;
    }
    MainScreen* s = r->currentScreen();
    if (!s) return;
    if (r->currentLabel() == ROOM_SCREEN)
        if (auto* anim = dynamic_cast<eng::Clip*>(s->childByName("open_minigames"))) anim->stop();
    // The screen being left makes the move, so its own leaving steps run.
    s->gotoScreen(control);
}

void MiniGamesMenu::openMatch3() {
    Sounds::playCustomSound("Tap");
    hide();
    Shell* r = root();
    MainScreen* s = r ? r->currentScreen() : nullptr;
    if (!s) return;
    s->gotoScreenLabel(MAP_SCREEN);
    eng::Clip* t = r->transition();
    if (!t) return;
    boostersPending_ = true;
    // The listener stays on the transition clip for later moves too, so it is added once, and
    // boostersPending_ tells it whether the swap was started here.
    if (boostersWired_) return;
    boostersWired_ = true;
    // The navigator swaps the screens on this signal first (it listened before us).
    t->on(
        eng::EventType::Signal,
        [this, r](eng::Event& e) {
            if (e.name != "MID_TRANSITION" || !boostersPending_) return;
            // The request is dropped before the label is checked, so a move that ended on another
            // screen cannot open the boosters at a later visit to the map.
            boostersPending_ = false;
            if (r->currentLabel() != MAP_SCREEN) return;
            Sounds::playCustomSound("PopIn");
            if (auto* boosters = r->overlay("booster_panel")) boosters->setVisible(true);
        },
        watch());
}

// --- game-over panel -------------------------------------------------------------------------

void GameOverPanel::initScreen() {
    MainScreen::initScreen();
    gotoAndStop(1);
}

void GameOverPanel::startPanel() {
    Sounds::playCustomSound("GameOverSound");
    // The sound plays at each call, but arming again would make one tap run its action twice.
    if (armed_) return;
    armed_ = true;
    auto arm = [this](std::string_view name, std::function<void()> fn) {
        if (auto* c = find(name)) {
            c->setTouchChildren(false);
            c->on(
                eng::EventType::Tap, [fn = std::move(fn)](eng::Event&) { fn(); }, watch());
        }
    };
    arm("restart", [this] {
        // Read when tapped, so it may be set after startPanel; calling an empty std::function
        // throws, hence the test.
        if (stopLevel) stopLevel();
        setVisible(false);
        reload();
    });
    arm("exit", [this] {
        if (stopLevel) stopLevel();
        setVisible(false);
        if (Shell* r = root())
            if (MainScreen* s = r->currentScreen()) s->gotoScreenLabel(ROOM_SCREEN);
    });
}

}  // namespace game
