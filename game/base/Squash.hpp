#pragma once
// The answer of a button or a card to a finger: a quick squash and back.
namespace eng {
class DisplayObject;
}

namespace game {

/// Shrinks `o` to `to` of its resting size and springs it back, in 0.16 s; a squash under way
/// starts again from the same resting size.
void squash(eng::DisplayObject& o, double to = 0.88);

/// Scenery's answer to a poke: a short wobble about its resting angle.
void wobble(eng::DisplayObject& o);

}  // namespace game
