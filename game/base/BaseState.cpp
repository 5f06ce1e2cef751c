/*
 * Looks up the shared hooks and rest poses on each call.
 */
#include "game/base/BaseState.hpp"

#include "game/state/Current.hpp"

namespace game {

BaseState& BaseState::current() { return StateOf<BaseState>::get(); }

}  // namespace game
