/*
 * Holds back an action until a small sum is answered. initScreen installs a function in
 * OutsideLinks::gate that hands the waiting action to ask, which stores it, draws two terms and
 * shows the question. pick and cancel both hide the gate and drop the action; pick runs it if the
 * number is right.
 */
#include "game/shell/GrownUpsGate.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/OutsideLinks.hpp"

namespace game {

namespace {

const char* const NUMBER_WORDS[] = {"zero", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine"};

int draw() {
    const double r = eng::Runtime::get().random().uniform();
    // Gives 1 to 4: 0.5 becomes 2, then 3. The min keeps a draw of exactly 1.0 at 4. Sums
    // therefore run from 2 to 8, within the nine buttons.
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
    // The function may outlive this screen, so it tests the watch before it touches this.
    OutsideLinks::gate = [w = watch(), this](std::function<void()> pass) {
        if (w.alive()) ask(std::move(pass));
    };
}

std::string GrownUpsGate::inWords(int a, int b) {
    return std::string(NUMBER_WORDS[a]) + " plus " + NUMBER_WORDS[b];
}

void GrownUpsGate::ask(std::function<void()> pass) {
    a_ = draw();
    b_ = draw();
    // A second request replaces the first, whose action is then never run.
    pass_ = std::move(pass);
    if (auto* q = dynamic_cast<eng::TextField*>(find("question")))
        q->setText("Grown-ups only:\nwhat is " + inWords(a_, b_) + "?");
    setVisible(true);
    if (parent()) parent()->bringToFront(this);
    Sounds::playCustomSound(snd::PopIn);
}

void GrownUpsGate::pick(int n) {
    Sounds::playCustomSound(snd::Tap);
    // Moved out and cleared before it runs, so an action that calls ask again keeps its new
    // question and its own stored action.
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
