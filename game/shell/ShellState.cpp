/*
 * Looks up the shell settings record through StateOf on each call.
 */
#include "game/shell/ShellState.hpp"

#include "game/state/Current.hpp"

namespace game {

ShellState& ShellState::current() { return StateOf<ShellState>::get(); }

}  // namespace game
