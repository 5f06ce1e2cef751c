#pragma once
// The engine's show-piece: a bunny that hops when its button is tapped. It stands in for the
// game until the real screens exist, so the whole pipeline can be seen and scripted.
#include "engine/core/Lifetime.hpp"

namespace eng {
class Runtime;
class Clip;
}  // namespace eng

namespace game {

class Demo {
public:
    /// Puts the "Demo" symbol on the stage and wires its button, music and back key.
    explicit Demo(eng::Runtime& rt);
    ~Demo();
    [[nodiscard]] int taps() const { return taps_; }

private:
    void onTap();
    eng::Runtime& rt_;
    eng::Clip* root_ = nullptr;
    int taps_ = 0;
    eng::Lifetime life_;
};

}  // namespace game
