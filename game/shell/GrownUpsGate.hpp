#pragma once
// The grown-ups' gate before anything leaves the game: a sum written in words, answered on big
// number buttons. A four-year-old cannot read it; a parent answers in two seconds.
#include <functional>

#include "game/shell/Panels.hpp"

namespace game {

class GrownUpsGate : public RootPanel {
public:
    /// Each term of the sum is 1 to this; the answer is a single digit button.
    static constexpr int MAX_TERM = 4;

    GrownUpsGate() : RootPanel("GrownUpsGate") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void initScreen() override;

    /// Shows a new question; `pass` runs once if the right number is touched. A wrong number or
    /// the close button hides the gate and nothing runs.
    void ask(std::function<void()> pass);
    [[nodiscard]] int answer() const { return a_ + b_; }
    /// "three plus four"
    [[nodiscard]] static std::string inWords(int a, int b);
    /// The whole question, in the language spoken.
    [[nodiscard]] static std::string question(int a, int b);

private:
    void pick(int n);
    void cancel();
    std::function<void()> pass_;
    int a_ = 1, b_ = 1;
};

}  // namespace game
