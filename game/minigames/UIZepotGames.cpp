/*
 * Setters write the score, best score and coins to the shared record before looking for art, so a
 * missing display box loses no data; life goes only to its bar.
 */
#include "game/minigames/UIZepotGames.hpp"

#include <algorithm>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/minigames/MiniGamesMain.hpp"
#include "game/state/Data.hpp"

namespace game {

void UIZepotGames::pulse(eng::DisplayObject* target) {
    if (!target) return;
    auto& tweens = eng::Runtime::get().tweens();
    tweens.killTweensOf(*target);
    // Restarting from 1 keeps pulses that interrupt each other from growing the target, since the
    // yoyo returns to the scale it began at.
    target->setScale(1);
    eng::TweenVars v;
    v.to = {{"scaleX", 1.5}, {"scaleY", 1.5}};
    v.repeat = 1;
    v.yoyo = true;
    tweens.to(*target, eng::Seconds{0.1}, v);
}

void UIZepotGames::show(std::string_view holder, std::string_view text, double value) {
    eng::DisplayObject* box = find(holder);
    if (!box) return;
    // A missing text field skips only the number; the box still pulses.
    if (auto* t = box->findAs<eng::TextField>(text)) t->setText(MiniGamesMain::numberText(value));
    pulse(box);
}

void UIZepotGames::setLife(double life) {
    eng::DisplayObject* holder = find("lifeMc");
    if (!holder) return;
    if (auto* bar = holder->find("maskMc")) {
        auto& tweens = eng::Runtime::get().tweens();
        // A newer value replaces a slide still under way, so two tweens never pull at scaleX
        // together.
        tweens.killTweensOf(*bar);
        eng::TweenVars v;
        // Not clamped here: 50 gives 0.5, 120 would give 1.2.
        v.to = {{"scaleX", life / 100}};
        tweens.to(*bar, eng::Seconds{0.25}, v);
    }
    pulse(holder->find("heartMc"));
}

void UIZepotGames::setScore(double score) {
    Data::score() = score;
    show("scoreMc", "scoreTxt", score);
}

void UIZepotGames::setHighScore(double best) {
    // Shows what raiseBest returns, not the value passed in.
    show("highScoreMc", "highScoreTxt", MiniGamesMain::raiseBest(Data::currentMinigameNR(), best));
}

void UIZepotGames::setCoins(double coins) {
    Data::coins() = static_cast<int>(coins);
    show("coinsMc", "coinsTxt", coins);
}

void UIZepotGames::hideLife() {
    if (auto* l = find("lifeMc")) l->setVisible(false);
}

}  // namespace game
