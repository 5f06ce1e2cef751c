#pragma once
// Every address that leaves the game goes through here: a promotion slot, "rate", the social
// page, a link in the privacy page. A grown-up answers the gate first (when it is on); then the
// system opens the address (http, https and market links only, by the system's own xdg-open).
#include <functional>
#include <string>

namespace game {

class OutsideLinks {
public:
    /// Asks the gate, then opens `address`. An address that may not be opened never reaches the
    /// gate, nor does any while the grown-ups switched links off. False when it was refused at once.
    static bool open(const std::string& address);
    /// The gate: shows the question and calls `pass` once the right answer is given (never when
    /// cancelled). Installed by the root; without it links open at once.
    static inline std::function<void(std::function<void()> pass)> gate;
    /// Whether the gate is asked (the settings file can switch it off).
    static inline bool gateOn = true;
    static void reset() {
        gate = nullptr;
        gateOn = true;
    }
};

}  // namespace game
