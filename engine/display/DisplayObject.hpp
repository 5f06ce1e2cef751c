#pragma once
// The display tree: every visible thing is a DisplayObject. A parent owns its children.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/Lifetime.hpp"
#include "engine/core/Signal.hpp"
#include "engine/display/Event.hpp"

typedef struct _cairo cairo_t;  // NOLINT(bugprone-reserved-identifier): cairo's own name

namespace eng {

class Stage;

class DisplayObject : public Stillable {
public:
    using Listener = std::function<void(Event&)>;

    explicit DisplayObject(std::string name = {});
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    // --- identity and tree ---------------------------------------------------------------
    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    [[nodiscard]] DisplayObject* parent() const { return parent_; }
    /// The stage this object is on, or null when it is not in the stage's tree.
    [[nodiscard]] Stage* stage() const { return stage_; }
    [[nodiscard]] std::size_t numChildren() const { return children_.size(); }
    [[nodiscard]] DisplayObject* childAt(std::size_t i) const;
    /// Index among the parent's children, or -1.
    [[nodiscard]] int childIndex(const DisplayObject* child) const;
    /// A snapshot of the children (safe to walk while the tree changes, if each is checked alive).
    [[nodiscard]] std::vector<DisplayObject*> children() const;

    /// Adds a child on top of the others; returns it.
    DisplayObject* addChild(std::unique_ptr<DisplayObject> child);
    template <typename T>
    T* add(std::unique_ptr<T> child) {
        return static_cast<T*>(addChild(std::move(child)));
    }
    /// Adds a child at a drawing position (0 = bottom), clamped.
    DisplayObject* addChildAt(std::unique_ptr<DisplayObject> child, std::size_t index);
    /// Detaches a child and hands over its ownership; null when it is not a child.
    std::unique_ptr<DisplayObject> removeChild(DisplayObject* child);
    /// Detaches this object from its parent.
    std::unique_ptr<DisplayObject> removeFromParent();
    /// Destroys every child, last first. Objects that must keep theirs override it to do nothing.
    virtual void removeAllChildren();
    void setChildIndex(DisplayObject* child, std::size_t index);
    void swapChildren(DisplayObject* a, DisplayObject* b);
    /// Moves a child to the top of the drawing order.
    void bringToFront(DisplayObject* child);
    [[nodiscard]] bool contains(const DisplayObject* other) const;  ///< self or a descendant

    /// The first direct child with this name.
    [[nodiscard]] DisplayObject* childByName(std::string_view n) const;
    /// The first object with this name below this one, depth first in drawing order.
    [[nodiscard]] DisplayObject* find(std::string_view n) const;
    /// Every object with this name below this one, depth first.
    [[nodiscard]] std::vector<DisplayObject*> findAll(std::string_view n) const;
    /// Follows a path of child names "a/b/c".
    [[nodiscard]] DisplayObject* findPath(std::string_view path) const;
    template <typename T>
    [[nodiscard]] T* findAs(std::string_view n) const {
        return dynamic_cast<T*>(find(n));
    }
    /// Path of names from the stage down to this object, "a/b/c".
    [[nodiscard]] std::string path() const;
    /// A debug aid: every lookup (childByName, find, findPath) that finds nothing is told to
    /// `log` as one line, once per name (with the place it was first missed). Debug builds start with a log to stderr;
    /// an empty function turns it off. Setting it forgets what was already told.
    static void setLookupMissLog(std::function<void(const std::string&)> log);

    // --- placement ----------------------------------------------------------------------
    [[nodiscard]] double x() const { return x_; }
    [[nodiscard]] double y() const { return y_; }
    [[nodiscard]] double scaleX() const { return sx_; }
    [[nodiscard]] double scaleY() const { return sy_; }
    [[nodiscard]] double rotation() const { return rot_; }  ///< degrees, clockwise
    [[nodiscard]] double alpha() const { return alpha_; }
    [[nodiscard]] bool visible() const { return visible_; }
    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y) {
        setX(x);
        setY(y);
    }
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v) {
        setScaleX(v);
        setScaleY(v);
    }
    void setRotation(double degrees);
    void setAlpha(double v);
    void setVisible(bool v);
    /// Width and height of the bounds in the parent's space; setting one scales to fit.
    [[nodiscard]] double width() const;
    [[nodiscard]] double height() const;
    void setWidth(double w);
    void setHeight(double h);

    /// A numeric property by name (x, y, scaleX, scaleY, rotation, alpha, visible, width, height).
    [[nodiscard]] virtual std::optional<double> property(std::string_view n) const;
    /// Sets a numeric property by name; false when there is no such property.
    virtual bool setProperty(std::string_view n, double v);

    /// Whether this object (and, separately, its children) take touches.
    [[nodiscard]] bool touchEnabled() const { return touchEnabled_; }
    [[nodiscard]] bool touchChildren() const { return touchChildren_; }
    void setTouchEnabled(bool v) { touchEnabled_ = v; }
    void setTouchChildren(bool v) { touchChildren_ = v; }
    /// Visible itself and through every parent.
    [[nodiscard]] bool visibleOnStage() const;
    /// A modal layer: while it is visible on the stage it takes every touch meant for what is
    /// drawn below it (touches outside its own children land on it), and keys go to it.
    [[nodiscard]] bool modal() const { return modal_; }
    void setModal(bool v) { modal_ = v; }

    // --- holding still ------------------------------------------------------------------
    /// Holds this object and its subtree still: its clips keep their frame, and the tweens,
    /// delayed calls, timers and per-tick handlers it owns wait until the hold ends. Touches
    /// still arrive (a panel above is what keeps them off).
    void setPaused(bool v);
    /// Held itself.
    [[nodiscard]] bool paused() const { return paused_; }
    /// Held itself or through a parent.
    [[nodiscard]] bool stilled() const override;

    // --- coordinate spaces --------------------------------------------------------------
    /// Local space to parent space.
    [[nodiscard]] const Matrix& matrix() const;
    /// Local space to stage (root) space.
    [[nodiscard]] Matrix globalMatrix() const;
    /// Local space of this object to the local space of `space` (null = root space).
    [[nodiscard]] Matrix transformTo(const DisplayObject* space) const;
    [[nodiscard]] Vec2 localToGlobal(Vec2 p) const { return globalMatrix().apply(p); }
    [[nodiscard]] Vec2 globalToLocal(Vec2 p) const { return globalMatrix().inverse().apply(p); }

    // --- bounds and hits ----------------------------------------------------------------
    /// Bounds of this object's own drawing in its local space (not the children).
    [[nodiscard]] virtual Rect contentBounds() const { return {}; }
    /// Bounds of this object and its visible children, in the space of `space` (null = root).
    [[nodiscard]] Rect bounds(const DisplayObject* space) const;
    /// Bounds in the local space.
    [[nodiscard]] Rect localBounds() const { return bounds(this); }
    /// Whether a root-space point is inside; `precise` tests each drawn piece in its own space
    /// (exact under rotation), otherwise the axis-aligned root-space bounds.
    [[nodiscard]] bool hitTestPoint(Vec2 rootPoint, bool precise = true) const;
    /// Whether the root-space bounds of the two objects overlap.
    [[nodiscard]] bool hitTestObject(const DisplayObject& other) const;

    // --- events -------------------------------------------------------------------------
    /// Listens for an event at this object; the listener is dropped when `owner` is gone
    /// (and always with this object).
    ConnectionId on(EventType type, Listener fn, const Owner& owner);
    void off(EventType type, ConnectionId id);
    void offAll(EventType type);
    /// Sends an event to its target and up through the parents.
    void dispatch(Event& e);
    /// Sends a signal (like "MID_TRANSITION") from this object up through its parents.
    void sendSignal(const std::string& name);
    /// Live listeners at this object: of one kind, or of every kind (tools that look for
    /// controls and count what a screen leaves behind).
    [[nodiscard]] std::size_t listenerCount(EventType type) const;
    [[nodiscard]] std::size_t listenerCount() const;

    // --- life ---------------------------------------------------------------------------
    /// A watch that ends when this object is destroyed.
    [[nodiscard]] Watch watch() const { return life_.watch(this); }
    /// Runs once, the first time this object is put in the stage's tree (after its parent's).
    virtual void onStart() {}
    /// Draws this object's own content (the renderer draws the children).
    virtual void paint(cairo_t* cr) const { (void)cr; }
    /// Marks the stage as needing a redraw.
    void invalidate() const;
    /// True once code has moved this object: a timeline stops placing it.
    [[nodiscard]] bool placedByCode() const { return placedByCode_; }
    /// Timelines set properties through this so that they do not count as code.
    void setTimelinePlacement(double x, double y, double sx, double sy, double rot, double alpha, bool visible);
    /// Called by the engine on every tick for clips; a no-op for other objects.
    virtual void advanceFrame() {}

protected:
    virtual Rect childrenBounds(const DisplayObject* space) const;

private:
    friend class Stage;
    [[nodiscard]] DisplayObject* childNamed(std::string_view n) const;
    [[nodiscard]] DisplayObject* findBelow(std::string_view n) const;
    /// Tells the lookup-miss log that `n` is not below this object.
    void missed(std::string_view n) const;
    void attachTo(DisplayObject* parent);
    void setStageRecursive(Stage* s);
    void markTransformDirty();

    std::string name_;
    DisplayObject* parent_ = nullptr;
    Stage* stage_ = nullptr;
    std::vector<std::unique_ptr<DisplayObject>> children_;
    double x_ = 0, y_ = 0, sx_ = 1, sy_ = 1, rot_ = 0, alpha_ = 1;
    bool visible_ = true;
    bool touchEnabled_ = true;
    bool touchChildren_ = true;
    bool placedByCode_ = false;
    bool visibleByCode_ = false;
    bool modal_ = false;
    bool paused_ = false;
    bool started_ = false;
    mutable bool matrixDirty_ = true;
    mutable Matrix matrix_;
    struct Listeners {
        EventType type;
        Signal<Event&> signal;
    };
    std::vector<std::unique_ptr<Listeners>> listeners_;
    Lifetime life_;
};

}  // namespace eng
