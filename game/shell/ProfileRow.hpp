#pragma once
// The title's row of bunny faces, one a child, each in the outfit its child's bunny wears; a
// touch on a face plays that child's game, "+" (past the grown-ups' gate) adds a child. Shown
// only when more than one child plays on the device.
#include "game/base/GeneralProperties.hpp"

namespace game {

class ProfileRow : public GeneralProperties {
public:
    /// Room between two faces' centres along the row.
    static constexpr double SPACING = 160;

    ProfileRow() : GeneralProperties("ProfileRow") {}
    [[nodiscard]] NeededNames neededNames() const override;
    void init() override;

    /// Lays the faces of the children out from the stored profiles, each dressed from its save,
    /// the current one marked.
    void showProfiles();
    /// Asks the gate, then adds a child and plays its new bunny.
    static void addChild();
    /// Adds a child and plays its new bunny (a grown-up already past the gate: the corner).
    static void addChildNow();

private:
    void choose(int id);
};

}  // namespace game
