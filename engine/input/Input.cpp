#include "engine/input/Input.hpp"

#include <algorithm>

#include "engine/display/Stage.hpp"

namespace eng {

namespace {

DisplayObject* hit(DisplayObject* o, Vec2 p) {
    if (!o->visible()) return nullptr;
    DisplayObject* found = nullptr;
    if (!o->touchChildren()) {
        // The object answers for its whole subtree, or lets touches fall through it.
        if (o->touchEnabled() && o->hitTestPoint(p, true)) found = o;
    } else {
        for (std::size_t i = o->numChildren(); i-- > 0 && !found;) found = hit(o->childAt(i), p);
        if (!found && o->touchEnabled()) {
            Rect own = o->contentBounds();
            if (!own.empty && own.contains(o->globalToLocal(p))) found = o;
        }
    }
    // A modal layer takes the touch itself: nothing drawn below it is reached.
    if (!found && o->modal()) return o;
    return found;
}

/// The modal layer drawn last among the visible ones below `o`.
DisplayObject* topModalBelow(DisplayObject* o) {
    for (std::size_t i = o->numChildren(); i-- > 0;) {
        DisplayObject* c = o->childAt(i);
        if (!c->visible()) continue;
        if (DisplayObject* m = topModalBelow(c)) return m;
        if (c->modal()) return c;
    }
    return nullptr;
}

/// The deepest object that holds both (or is one of them).
DisplayObject* commonAncestor(DisplayObject* a, DisplayObject* b) {
    for (auto* x = a; x; x = x->parent())
        if (x->contains(b)) return x;
    return nullptr;
}

}  // namespace

DisplayObject* Input::hitTarget(Vec2 p) const {
    // Children of the stage only: the stage itself is the answer when nothing else is hit.
    for (std::size_t i = stage_.numChildren(); i-- > 0;)
        if (auto* t = hit(stage_.childAt(i), p)) return t;
    return &stage_;
}

DisplayObject* Input::topModal() const { return topModalBelow(&stage_); }

DisplayObject* Input::keyTarget() const {
    if (DisplayObject* m = topModal()) return m;
    if (DisplayObject* f = keyFocus_; f && f->stage() == &stage_ && f->visibleOnStage()) return f;
    return &stage_;
}

void Input::send(DisplayObject* target, EventType type, Vec2 p) {
    Event e;
    e.type = type;
    e.target = target;
    e.stagePos = p;
    target->dispatch(e);
}

void Input::pointerDown(Vec2 p, double nowMs) {
    (void)nowMs;
    pointer_ = p;
    down_ = true;
    DisplayObject* t = hitTarget(p);
    // Recorded before sending, because a handler may discard the object and leave `t` dangling.
    pressTarget_ = t;
    send(t, EventType::Press, p);
}

void Input::pointerMove(Vec2 p) {
    pointer_ = p;
    if (DisplayObject* dragged = drag_) {
        DisplayObject* parent = dragged->parent();
        Vec2 local = parent ? parent->globalToLocal(p) : p;
        Vec2 pos = local - dragOffset_;
        if (dragLimits_) {
            // The limits hold the object's position, not its edges. std::clamp needs low <= high,
            // so width and height must not be negative.
            pos.x = std::clamp(pos.x, dragLimits_->x, dragLimits_->right());
            pos.y = std::clamp(pos.y, dragLimits_->y, dragLimits_->bottom());
        }
        dragged->setPosition(pos.x, pos.y);
    }
    // Hit-tested after the drag step, so the dragged object is found at its new place.
    send(hitTarget(p), EventType::Move, p);
}

void Input::pointerUp(Vec2 p, double nowMs) {
    pointer_ = p;
    down_ = false;
    DisplayObject* released = hitTarget(p);
    // Both watches are taken before the first send; afterwards the raw pointers may no longer be
    // valid.
    Watch releasedWatch = released->watch();
    DisplayObject* pressed = pressTarget_;
    Watch pressedWatch = pressed ? pressed->watch() : Watch{};
    pressTarget_ = nullptr;

    send(released, EventType::Release, p);
    // A release handler may have discarded either object.
    if (!pressed || !pressedWatch.alive() || !releasedWatch.alive()) return;

    if (!pressed->contains(released)) {
        send(pressed, EventType::ReleaseOutside, p);
        if (!releasedWatch.alive()) return;
    }
    DisplayObject* tapTarget = commonAncestor(pressed, released);
    // Pressing one button and releasing on its sibling taps their shared parent. When only the
    // stage joins the two, there is no tap, unless the press was on the stage itself.
    if (!tapTarget || (tapTarget == &stage_ && pressed != &stage_)) return;
    Watch tapWatch = tapTarget->watch();
    send(tapTarget, EventType::Tap, p);
    if (!tapWatch.alive()) return;
    if (lastTap_.get() == tapTarget && nowMs - lastTapMs_ <= DOUBLE_TAP_MS) {
        // Forgetting the tap makes a third quick one start a new pair: three taps give Tap, Tap
        // with DoubleTap, then Tap.
        lastTap_ = nullptr;
        send(tapTarget, EventType::DoubleTap, p);
    } else {
        lastTap_ = tapTarget;
        lastTapMs_ = nowMs;
    }
}

bool Input::key(const std::string& name) {
    Event e;
    e.type = EventType::Key;
    e.name = name;
    // The top-most layer that takes keys gets it first; it climbs from there to the stage.
    DisplayObject* target = keyTarget();
    e.target = target;
    target->dispatch(e);
    return e.defaultPrevented;
}

void Input::startDrag(DisplayObject& obj, bool lockCentre, std::optional<Rect> limits) {
    drag_ = &obj;
    dragLimits_ = limits;
    DisplayObject* parent = obj.parent();
    Vec2 local = parent ? parent->globalToLocal(pointer_) : pointer_;
    // Grabbed at (120, 80) with the object at (100, 50), the offset is (20, 30); a move to (150,
    // 90) then puts it at (130, 60).
    dragOffset_ = lockCentre ? Vec2{} : local - Vec2{obj.x(), obj.y()};
}

void Input::stopDrag() { drag_ = nullptr; }

DisplayObject* Input::dragged() const { return drag_; }

}  // namespace eng
