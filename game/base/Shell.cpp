/*
 * Each root registers itself when built and withdraws when destroyed; current() returns it.
 */
#include "game/base/Shell.hpp"

#include "game/state/Current.hpp"

namespace game {

Shell::Shell() { Current<Shell>::set(*this); }

Shell::~Shell() { Current<Shell>::clear(*this); }

Shell* Shell::current() { return Current<Shell>::get(); }

}  // namespace game
