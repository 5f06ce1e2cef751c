#include "game/base/OutsideLinks.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/Links.hpp"
#include "game/base/GrownUpsOptions.hpp"

namespace game {

bool OutsideLinks::open(const std::string& address) {
    // Links switched off by a grown-up: nothing leaves the game, not even the gate shows.
    if (!GrownUpsOptions::links || !eng::isOpenableLink(address)) return false;
    if (gateOn && gate) {
        gate([address] { eng::Runtime::get().openLink(address); });
        return true;
    }
    return eng::Runtime::get().openLink(address);
}

}  // namespace game
