#pragma once
// The answer of a button or a card to a finger: a quick squash and back.
namespace eng {
class DisplayObject;
}

namespace game {

/// Shrinks `o` to `to` of its size and springs it back, in 0.16 s; restarts a squash under way.
void squash(eng::DisplayObject& o, double to = 0.88);

}  // namespace game
