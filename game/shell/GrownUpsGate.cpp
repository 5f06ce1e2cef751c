#include "game/shell/GrownUpsGate.hpp"

#include <algorithm>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/OutsideLinks.hpp"

namespace game {

namespace {

/// A term of the sum in words, in the language spoken.
std::string numberWord(int n) {
    switch (n) {
    case 1: return eng::trc("number", "one");
    case 2: return eng::trc("number", "two");
    case 3: return eng::trc("number", "three");
    case 4: return eng::trc("number", "four");
    case 5: return eng::trc("number", "five");
    case 6: return eng::trc("number", "six");
    case 7: return eng::trc("number", "seven");
    case 8: return eng::trc("number", "eight");
    case 9: return eng::trc("number", "nine");
    default: return std::to_string(n);
    }
}

int draw() {
    const double r = eng::Runtime::get().random().uniform();
    return 1 + std::min(GrownUpsGate::MAX_TERM - 1, static_cast<int>(r * GrownUpsGate::MAX_TERM));
}

}  // namespace

NeededNames GrownUpsGate::neededNames() const {
    return addNames(RootPanel::neededNames(),
                    {needs("question"), needs("close"), needs("number_1"), needs("number_2"), needs("number_3"),
                     needs("number_4"), needs("number_5"), needs("number_6"), needs("number_7"), needs("number_8"),
                     needs("number_9")});
}

void GrownUpsGate::initScreen() {
    RootPanel::initScreen();
    setVisible(false);
    for (int n = 1; n <= 9; ++n) wire("number_" + std::to_string(n), [this, n] { pick(n); });
    wire("close", [this] { cancel(); });
    OutsideLinks::gate = [w = watch(), this](std::function<void()> pass) {
        if (w.alive()) ask(std::move(pass));
    };
}

std::string GrownUpsGate::inWords(int a, int b) {
    std::string sum = eng::tr("{a} plus {b}");
    if (sum.find("{a}") == std::string::npos || sum.find("{b}") == std::string::npos) sum = "{a} plus {b}";
    return eng::fillIn(sum, {{"a", numberWord(a)}, {"b", numberWord(b)}});
}

std::string GrownUpsGate::question(int a, int b) {
    // A translation that lost its mark would ask nothing a grown-up could answer: English then.
    std::string q = eng::tr("Grown-ups only:\nwhat is {sum}?");
    if (q.find("{sum}") == std::string::npos) q = "Grown-ups only:\nwhat is {sum}?";
    return eng::fillIn(q, {{"sum", inWords(a, b)}});
}

void GrownUpsGate::ask(std::function<void()> pass) {
    a_ = draw();
    b_ = draw();
    pass_ = std::move(pass);
    if (auto* q = dynamic_cast<eng::TextField*>(find("question")))
        q->setText(question(a_, b_));
    setVisible(true);
    if (parent()) parent()->bringToFront(this);
    Sounds::playCustomSound(snd::PopIn);
}

void GrownUpsGate::pick(int n) {
    Sounds::playCustomSound(snd::Tap);
    std::function<void()> pass = std::move(pass_);
    pass_ = nullptr;
    setVisible(false);
    if (n == answer() && pass) pass();
}

void GrownUpsGate::cancel() {
    Sounds::playCustomSound(snd::Tap);
    pass_ = nullptr;
    setVisible(false);
}

}  // namespace game
