#pragma once
// Pointer and key input: hit-tests the stage and sends events through the display tree.
#include <optional>
#include <string>

#include "engine/core/Geometry.hpp"
#include "engine/core/Lifetime.hpp"
#include "engine/core/Signal.hpp"
#include "engine/display/Event.hpp"

namespace eng {

class DisplayObject;
class Stage;

class Input {
public:
    explicit Input(Stage& stage) : stage_(stage) {}

    /// The topmost visible object under a stage point that takes touches (the stage if none).
    /// A visible modal layer stops the search: a point outside its children lands on it.
    [[nodiscard]] DisplayObject* hitTarget(Vec2 p) const;
    /// The visible modal layer drawn last, or null.
    [[nodiscard]] DisplayObject* topModal() const;
    /// Where a key goes first: the top modal layer, else the key focus, else the stage.
    [[nodiscard]] DisplayObject* keyTarget() const;
    /// The layer that takes keys when no modal layer is up (the current screen); null = the stage.
    void setKeyFocus(DisplayObject* o) { keyFocus_ = o; }

    /// Pointer events in stage coordinates; `nowMs` is game time (for double taps).
    void pointerDown(Vec2 p, double nowMs);
    void pointerMove(Vec2 p);
    void pointerUp(Vec2 p, double nowMs);
    /// A key press ("back", "space", "a", ...) sent to the key target, climbing from there to
    /// the stage. Returns true if a listener
    /// prevented its default (for "back": leaving the app).
    bool key(const std::string& name);

    [[nodiscard]] Vec2 pointer() const { return pointer_; }
    [[nodiscard]] bool pointerIsDown() const { return down_; }

    /// The object follows the pointer (keeping its offset, or centred on it) until stopDrag.
    void startDrag(DisplayObject& obj, bool lockCentre = false, std::optional<Rect> limits = std::nullopt);
    void stopDrag();
    [[nodiscard]] DisplayObject* dragged() const;

private:
    void send(DisplayObject* target, EventType type, Vec2 p);
    Stage& stage_;
    Vec2 pointer_;
    bool down_ = false;
    Ref<DisplayObject> pressTarget_;
    Ref<DisplayObject> lastTap_;
    double lastTapMs_ = -1e18;
    Ref<DisplayObject> drag_;
    Ref<DisplayObject> keyFocus_;
    Vec2 dragOffset_;
    std::optional<Rect> dragLimits_;
};

}  // namespace eng
