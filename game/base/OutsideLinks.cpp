#include "game/base/OutsideLinks.hpp"

#include "engine/runtime/Runtime.hpp"
#include "engine/platform/Links.hpp"
#include "game/base/GrownUpsOptions.hpp"

namespace game {

namespace {

/// True when the gate took `pass` (it runs once the right answer is given).
bool asked(const std::function<void()>& pass) {
    auto& gate = OutsideLinks::gate();
    return OutsideLinks::gateOn() && gate && gate(pass);
}

}  // namespace

void OutsideLinks::pastGate(const std::function<void()>& then) {
    if (!asked(then)) then();
}

bool OutsideLinks::open(const std::string& address) {
    // Links switched off by a grown-up: nothing leaves the game, not even the gate shows.
    if (!GrownUpsOptions::links() || !eng::isOpenableLink(address)) return false;
    if (asked([address] { eng::Runtime::get().openLink(address); })) return true;
    return eng::Runtime::get().openLink(address);
}

}  // namespace game
