/*
 * Runs a tapping game: startLevel, initBugs and addBugListeners set up a grid, and handleBugClick
 * judges the taps. Finding the last sad bug pays coins and starts the next level from inside the
 * tap; the timer, the close button or a miss without tries left leads to showEndPannel. The grid's
 * side and the number of sad bugs drive the time and the coins, and a bug's current frame tells
 * whether it is sad.
 */
#include "game/minigames/SadOne.hpp"

#include <algorithm>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/state/Data.hpp"
#include "game/state/Util.hpp"

namespace game {

std::vector<int> SadOne::randPositions(int min, int max, int count) {
    std::vector<int> out;
    // Capped at the number of values in the range, because the loop redraws duplicates and would
    // never end if asked for more. From 1 to 4, at most 4 come out.
    count = std::min(count, max - min + 1);
    while (static_cast<int>(out.size()) < count) {
        const int v = Util::randInt(min, max);
        if (std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    }
    return out;
}

void SadOne::show(const char* field, const std::string& text) {
    if (auto* t = findAs<eng::TextField>(field)) t->setText(text);
}

std::vector<eng::Clip*> SadOne::bugs() const {
    std::vector<eng::Clip*> out;
    if (!container_) return out;
    const auto kids = container_->children();
    // Child 0 is passed over, so the first bug in the list is position 1 in _sad_array.
    for (std::size_t k = 1; k < kids.size(); ++k)
        if (auto* b = dynamic_cast<eng::Clip*>(kids[k])) out.push_back(b);
    return out;
}

void SadOne::initMiniGames() {
    MiniGamesMain::initMiniGames();
    container_ = findAs<eng::Clip>("bug_container");
    for (eng::Clip* b : bugs()) {
        b->setVisible(false);
        b->stop();
    }
    if (auto* close = childByName("close_button")) {
        close->setTouchChildren(false);
        close->on(
            eng::EventType::Tap, [this](eng::Event&) { closeMinigame(); }, watch());
    }
    if (currentScoreText) currentScoreText->setText("0");
    if (highScoreText) highScoreText->setText(numberText(storedBest()));
    if (coinsText) coinsText->setText("0");
    show("level_txt", "1");
    show("sad_count_txt", "0");
    eng::DisplayObject* tutorial = childByName("tutorial");
    if (!tutorial) {
        startLevel();
        return;
    }
    tutorial->setVisible(true);
    for (const char* n : {"close_button", "close_2"})
        if (auto* c = tutorial->find(n)) {
            c->setTouchChildren(false);
            c->on(
                eng::EventType::Tap, [this](eng::Event&) { closeTutorial(); }, watch());
        }
}

void SadOne::closeTutorial() {
    // A second tap on a tutorial control would otherwise start another level over the first.
    if (started_ || ended()) return;
    started_ = true;
    Sounds::playCustomSound("Tap");
    if (eng::DisplayObject* tutorial = childByName("tutorial")) {
        if (auto* hand = tutorial->findAs<eng::Clip>("hand_anim")) hand->stop();
        tutorial->setVisible(false);
    }
    startLevel();
}

void SadOne::dropTimer() {
    // A win drops the timer and startLevel drops it again; returning here keeps the second call
    // from replacing spentTimer_ with null. When time runs out, this runs inside the timer's own
    // onComplete, so the object must outlive the call.
    if (!timer_) return;
    timer_->stop();
    spentTimer_ = std::move(timer_);
}

void SadOne::startLevel() {
    _sad_count = 0;
    // The sad bugs grow by one per level until they outnumber the side; then the side grows and
    // they restart at 1: side 2 with 1, side 2 with 2, side 3 with 1. At side 6 the side stays and
    // the sad bugs go on up to 12.
    if (_mini_lvl_count < MAX_SAD) ++_mini_lvl_count;
    if (_mini_lvl_count > _bug_count && _bug_count < MAX_SIDE) {
        _mini_lvl_count = 1;
        ++_bug_count;
    }
    show("sad_count_txt", std::to_string(_mini_lvl_count));
    // Ten seconds per unit of side, less five for each sad bug after the first: side 3 with 2
    // gives 30 - 5 = 25. Side 6 with 12 would give 5 and is held at 10.
    _timer_lvl_value = std::max(10, _bug_count * 10 - (_mini_lvl_count - 1) * 5);

    dropTimer();
    timer_ = std::make_unique<eng::Timer>(eng::Millis{1000}, _timer_lvl_value);
    timer_->setOwner(*this);  // the level's clock stands still with the screen
    timer_->onTick.connect([this](eng::Timer&) { handleUpdateTime(); }, watch());
    timer_->onComplete.connect([this](eng::Timer&) { gameFail(); }, watch());
    timer_->start();

    // Side 2 is frame 1 and side 6 is frame 5. The frame must change before initBugs, which
    // compares it with gridFrame_ and collects the bugs.
    if (container_) container_->gotoAndStop(_bug_count - 1);
    initBugs();
}

void SadOne::initBugs() {
    if (container_ && container_->currentFrame() != gridFrame_) {
        gridFrame_ = container_->currentFrame();
        ownScale_.clear();  // a new grid: new bugs
    }
    _sad_array = randPositions(1, _bug_count * _bug_count, _mini_lvl_count);
    const std::vector<eng::Clip*> all = bugs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        eng::Clip* b = all[i];
        eng::Runtime::get().tweens().killTweensOf(*b);
        // The scale is read once, before addBugListeners shrinks the bug to 0; in a later level it
        // could be caught half grown. The same entry keeps the tap handler from being added twice.
        if (!ownScale_.contains(b)) {
            ownScale_[b] = b->scaleX();
            b->setTouchChildren(false);
            b->on(
                eng::EventType::Tap, [this, b](eng::Event&) { handleBugClick(*b); }, watch());
        }
        b->setVisible(false);
        const int k = static_cast<int>(i) + 1;
        b->gotoAndStop(std::find(_sad_array.begin(), _sad_array.end(), k) != _sad_array.end() ? 2 : 1);
        if (auto* colour = b->findAs<eng::Clip>("bug_color"))
            colour->gotoAndStop(Util::randInt(1, colour->totalFrames()));
    }
    addBugListeners();
}

void SadOne::addBugListeners() {
    for (eng::Clip* b : bugs()) {
        const double own = ownScale_.contains(b) ? ownScale_[b] : 1.0;
        b->setVisible(true);
        b->setScale(0);
        b->setTouchEnabled(true);
        eng::TweenVars v;
        v.to = {{"scaleX", own}, {"scaleY", own}};
        eng::Runtime::get().tweens().to(*b, eng::Seconds{0.3}, v);
    }
}

void SadOne::handleBugClick(eng::Clip& bug) {
    if (ended() || !bug.visible() || !bug.touchEnabled()) return;
    Sounds::playCustomSound("Tap");
    bug.setTouchEnabled(false);
    bug.setVisible(false);
    if (bug.currentFrame() != 2) {
        Sounds::playCustomSound("ABLose");
        // The wait is owned by watch(), so if the clock or the close button ends the game within
        // the 2 s, stopAndPay drops it.
        if (!spendTry())
            eng::Runtime::get().tweens().delayedCall(
                eng::Seconds{2}, [this] { showEndPannel(); }, watch());
        return;
    }
    ++_sad_count;
    show("sad_count_txt", std::to_string(_mini_lvl_count - _sad_count));
    // At side 3 the first sad bug gives 30 + 10 and the second 30 + 20, so 90 for the two.
    _score += 10 * _bug_count + 10 * _sad_count;
    if (currentScoreText) currentScoreText->setText(std::to_string(_score));
    _high_score = std::max(_high_score, _score);
    if (_sad_count < _mini_lvl_count) return;
    ++_lvl_count;
    show("level_txt", std::to_string(_lvl_count));
    // Must come before startLevel, which changes both counts: side 3 with 2 sad bugs pays 5.
    _coins += _bug_count + _mini_lvl_count;
    if (coinsText) coinsText->setText(std::to_string(_coins));
    dropTimer();
    startLevel();
    Sounds::playCustomSound("ABWin");
}

void SadOne::handleUpdateTime() {
    --_timer_lvl_value;
    const std::string n = std::to_string(_timer_lvl_value);
    show("timeTxt", (_timer_lvl_value >= 10 ? "00:" : "00:0") + n);
}

void SadOne::gameFail() { showEndPannel(); }

void SadOne::closeMinigame() {
    if (ended()) return;
    Sounds::playCustomSound("Tap");
    showEndPannel();
}

void SadOne::showEndPannel() {
    if (!claimEnd()) return;
    // Paying comes first because the end panel reads the score, coins and best from the record.
    stopAndPay();
    handleEndPanel();
}

void SadOne::stopAndPay() {
    dropTimer();
    auto& tweens = eng::Runtime::get().tweens();
    tweens.killDelayedCallsOf(watch());
    for (eng::Clip* b : bugs()) {
        tweens.killTweensOf(*b);
        b->setTouchEnabled(false);
    }
    payOut(_score, _coins, _high_score);
}

}  // namespace game
