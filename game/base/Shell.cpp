/*
 * Tracks the latest root built; destroying an older one leaves it in place.
 */
#include "game/base/Shell.hpp"

namespace game {

namespace {
Shell* g_shell = nullptr;
}

Shell::Shell() { g_shell = this; }

Shell::~Shell() {
    if (g_shell == this) g_shell = nullptr;
}

Shell* Shell::current() { return g_shell; }

}  // namespace game
