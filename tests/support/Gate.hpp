#pragma once
// Answers the grown-ups' gate as a grown-up would: its two digits, one tap each.
#include <string>

#include "game/shell/GrownUpsGate.hpp"

namespace testing_support {

/// Script lines that type `number` on the gate's digit buttons.
inline std::string typeOnGate(int number) {
    std::string lines;
    for (char d : std::to_string(number)) lines += std::string("tap grownups_gate/number_") + d + "\n";
    return lines;
}
/// The right answer to the question shown.
inline std::string rightAnswer(const game::GrownUpsGate& gate) { return typeOnGate(gate.answer()); }
/// A wrong answer of two digits.
inline std::string wrongAnswer(const game::GrownUpsGate& gate) { return typeOnGate(gate.answer() + 1); }

}  // namespace testing_support
