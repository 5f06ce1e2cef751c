#pragma once
// The grown-ups' gate before anything leaves the game and before the grown-ups' corner: a sum
// written in words whose answer has two digits, tapped digit by digit on big number buttons. A
// four-year-old cannot read it, random taps hit it one time in a hundred, and three wrong
// answers in a row close the gate for a while; a parent answers in a few seconds.
#include <functional>
#include <string>

#include "game/shell/Panels.hpp"

namespace game {

class GrownUpsGate : public RootPanel {
public:
    /// Each term of the sum is MIN_TERM to MAX_TERM, so every answer has two digits (10 to 18).
    static constexpr int MIN_TERM = 5;
    static constexpr int MAX_TERM = 9;
    /// Wrong answers in a row before the gate waits.
    static constexpr int WRONG_BEFORE_WAIT = 3;
    /// How long the gate then stays shut, in seconds of play.
    static constexpr double WAIT_S = 30;

    GrownUpsGate() : RootPanel("GrownUpsGate") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;

    /// Shows a new question (or, while it waits, that it waits); `pass` runs once when the right
    /// two digits are touched. A wrong answer or the close button hides the gate and nothing runs.
    void ask(std::function<void()> pass);
    [[nodiscard]] int answer() const { return a_ + b_; }
    /// The digits touched so far for this question.
    [[nodiscard]] const std::string& typed() const { return typed_; }
    /// Whether three wrong answers shut the gate and its wait has not run out.
    [[nodiscard]] bool waiting() const;
    /// "six plus seven"
    [[nodiscard]] static std::string inWords(int a, int b);
    /// The whole question, in the language spoken.
    [[nodiscard]] static std::string question(int a, int b);
    /// What the gate says while it waits, in the language spoken.
    [[nodiscard]] static std::string waitText();

private:
    void pick(int digit);
    void cancel();
    /// The question or the wait, and the digits typed, as they are now.
    void show();
    std::function<void()> pass_;
    std::string typed_;
    int a_ = MIN_TERM, b_ = MIN_TERM;
    int wrong_ = 0;
    double waitUntilMs_ = -1;  ///< game time the wait ends at; negative when not waiting
};

}  // namespace game
