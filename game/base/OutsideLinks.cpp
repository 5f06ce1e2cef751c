#include "game/base/OutsideLinks.hpp"

#include "engine/runtime/Runtime.hpp"
#include "engine/platform/Links.hpp"

namespace game {

bool OutsideLinks::open(const std::string& address) {
    if (!eng::isOpenableLink(address)) return false;
    if (gateOn && gate) {
        gate([address] { eng::Runtime::get().openLink(address); });
        return true;
    }
    return eng::Runtime::get().openLink(address);
}

}  // namespace game
