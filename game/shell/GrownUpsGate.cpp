/*
 * Asks an addition sum and runs the caller's callback once the right two digits are tapped. ask()
 * draws the terms, keeps the callback and calls show(), which repaints the panel from the terms,
 * the typed digits and the wait. The number buttons lead to pick(), which on the second digit
 * takes the callback, hides the panel and either runs the callback or counts a wrong answer. A
 * stored callback marks a question as open: pick() ignores digits without one, and cancel() drops
 * it.
 */
#include "game/shell/GrownUpsGate.hpp"

#include <algorithm>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "game/audio/Sounds.hpp"

namespace game {

namespace {

/// A term of the sum in words, in the language spoken.
std::string numberWord(int n) {
    switch (n) {
    case 1:
        return eng::trc("number", "one");
    case 2:
        return eng::trc("number", "two");
    case 3:
        return eng::trc("number", "three");
    case 4:
        return eng::trc("number", "four");
    case 5:
        return eng::trc("number", "five");
    case 6:
        return eng::trc("number", "six");
    case 7:
        return eng::trc("number", "seven");
    case 8:
        return eng::trc("number", "eight");
    case 9:
        return eng::trc("number", "nine");
    default:
        return std::to_string(n);
    }
}

// A term from 5 to 9: with r = 0.5 the offset is 2 and the term 7. The min holds r = 1 to offset
// 4, so a term never reaches 10.
int draw() {
    constexpr int span = GrownUpsGate::MAX_TERM - GrownUpsGate::MIN_TERM + 1;
    const double r = eng::Runtime::get().random().uniform();
    return GrownUpsGate::MIN_TERM + std::min(span - 1, static_cast<int>(r * span));
}

double nowMs() { return eng::Runtime::get().gameMs(); }

eng::Tweens& tweens() { return eng::Runtime::get().tweens(); }

}  // namespace

NeededNames GrownUpsGate::neededNames() const {
    return addNames(RootPanel::neededNames(),
                    {needs("question"), needs("typed"), needs("close"), needs("number_0"), needs("number_1"),
                     needs("number_2"), needs("number_3"), needs("number_4"), needs("number_5"), needs("number_6"),
                     needs("number_7"), needs("number_8"), needs("number_9")});
}

void GrownUpsGate::initScreen() {
    RootPanel::initScreen();
    setVisible(false);
    for (int n = 0; n <= 9; ++n) wire("number_" + std::to_string(n), [this, n] { pick(n); });
    wire("close", [this] { cancel(); });
}

std::string GrownUpsGate::inWords(int a, int b) {
    std::string sum = eng::tr("{a} plus {b}");
    // With either mark lost a term would vanish from the sum, so the pattern falls back to
    // English; the number words still go through the translations.
    if (sum.find("{a}") == std::string::npos || sum.find("{b}") == std::string::npos) sum = "{a} plus {b}";
    return eng::fillIn(sum, {{"a", numberWord(a)}, {"b", numberWord(b)}});
}

std::string GrownUpsGate::question(int a, int b) {
    // A translation that lost its mark would ask nothing a grown-up could answer: English then.
    std::string q = eng::tr("Grown-ups only:\nwhat is {sum}?");
    if (q.find("{sum}") == std::string::npos) q = "Grown-ups only:\nwhat is {sum}?";
    return eng::fillIn(q, {{"sum", inWords(a, b)}});
}

std::string GrownUpsGate::waitText() { return eng::tr("Too many tries.\nPlease wait a little."); }

// Nothing has to end the wait: it lapses when game time reaches the stored end.
bool GrownUpsGate::waiting() const { return waitUntilMs_ >= 0 && nowMs() < waitUntilMs_; }

// A callback still held from an earlier question is replaced and never runs. The count of wrong
// answers is kept, so closing and asking again does not clear it.
void GrownUpsGate::ask(std::function<void()> pass) {
    a_ = draw();
    b_ = draw();
    typed_.clear();
    pass_ = std::move(pass);
    show();
    setVisible(true);
    if (parent()) parent()->bringToFront(this);
    Sounds::playCustomSound(snd::PopIn);
    if (waiting()) {
        // The question comes back by itself once the wait is over, if the gate is still up.
        tweens().killDelayedCallsOf(watch());
        // Only the time left: asked again 10 s into a 30 s wait, this fires after 20 s. The kill
        // before it keeps reopening from piling up calls.
        tweens().delayedCall(
            eng::Seconds{(waitUntilMs_ - nowMs()) / 1000.0}, [this] { show(); }, watch());
    }
}

void GrownUpsGate::show() {
    const bool shut = waiting();
    if (auto* q = findAs<eng::TextField>("question")) q->setText(shut ? waitText() : question(a_, b_));
    if (auto* t = findAs<eng::TextField>("typed")) {
        std::string shown;
        // Untapped places show as underscores: after a single 1 the text reads "1 _".
        for (std::size_t i = 0; i < 2; ++i) shown += i < typed_.size() ? typed_.substr(i, 1) : std::string("_");
        t->setText(shut ? std::string() : shown.substr(0, 1) + " " + shown.substr(1, 1));
    }
    for (int n = 0; n <= 9; ++n)
        if (auto* b = find("number_" + std::to_string(n))) b->setVisible(!shut);
}

void GrownUpsGate::pick(int digit) {
    Sounds::playCustomSound(snd::Tap);
    if (waiting() || !pass_) return;
    typed_ += static_cast<char>('0' + digit);
    if (typed_.size() < 2) {
        show();
        return;
    }
    // Taken out before it runs, so a callback that calls ask() again keeps the new one it stores.
    // The explicit null matters because a moved-from function need not be empty.
    std::function<void()> pass = std::move(pass_);
    pass_ = nullptr;
    // Compared as text, so 6 plus 7 needs "13" in that order.
    const bool right = typed_ == std::to_string(answer());
    typed_.clear();
    setVisible(false);
    if (!right) {
        // The count restarts with the wait, so three more wrong answers are needed for the next
        // one. The panel is already hidden; the wait text appears at the next ask().
        if (++wrong_ >= WRONG_BEFORE_WAIT) {
            wrong_ = 0;
            waitUntilMs_ = nowMs() + WAIT_S * 1000.0;
        }
        return;
    }
    wrong_ = 0;
    pass();
}

// Leaves a running wait and the count of wrong answers as they are; only the question and its
// pending repaint go.
void GrownUpsGate::cancel() {
    Sounds::playCustomSound(snd::Tap);
    pass_ = nullptr;
    typed_.clear();
    tweens().killDelayedCallsOf(watch());
    setVisible(false);
}

}  // namespace game
