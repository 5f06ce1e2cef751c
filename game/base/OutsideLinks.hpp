#pragma once
// Every address that leaves the game goes through here: a promotion slot, "rate", the social
// page, a link in the privacy page. A grown-up answers the gate first (when it is on); then the
// system opens the address (http, https and market links only, by the system's own xdg-open).
#include <functional>
#include <string>

#include "game/base/BaseState.hpp"

namespace game {

class OutsideLinks {
public:
    /// Asks the gate, then opens `address`. An address that may not be opened never reaches the
    /// gate, nor does any while the grown-ups switched links off. False when it was refused at once.
    static bool open(const std::string& address);
    /// Runs `then` once a grown-up has answered the gate; at once when the gate is off or absent.
    static void pastGate(const std::function<void()>& then);
    /// The gate: shows the question and calls `pass` once the right answer is given (never when
    /// cancelled); false when there is no gate to ask. Installed by the game; without it links
    /// open at once.
    [[nodiscard]] static std::function<bool(std::function<void()> pass)>& gate() { return BaseState::current().gate; }
    /// Whether the gate is asked (the settings file can switch it off).
    [[nodiscard]] static bool& gateOn() { return BaseState::current().gateOn; }
};

}  // namespace game
