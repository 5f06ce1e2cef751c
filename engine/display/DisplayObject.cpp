/*
 * Keeps a tree of drawable objects in which a parent owns its children and a child holds plain
 * pointers back to its parent and stage. Changes to the tree or to placement mark the stage dirty,
 * and matrices are rebuilt when next asked for. Bounds, hit tests and conversions between spaces
 * multiply those matrices up the parent chain. Events climb the same chain. Start hooks and
 * listeners may rearrange or destroy parts of the tree, so those walks work on collected lists
 * guarded by Watch.
 */
#include "engine/display/DisplayObject.hpp"

#include <algorithm>
#include <cstdio>
#include <set>

#include "engine/display/Stage.hpp"

namespace eng {

DisplayObject::DisplayObject(std::string name) : name_(std::move(name)) {}

DisplayObject::~DisplayObject() {
    // Must run while stage_ is still set, or the area this object covered would not be redrawn.
    invalidate();
    // Children go first, top of the drawing order down, so that none outlives its parent.
    while (!children_.empty()) {
        // Taken out of the list and cut from parent and stage before it dies, so the child's
        // destructor cannot reach back into this half-destroyed object.
        auto c = std::move(children_.back());
        children_.pop_back();
        c->parent_ = nullptr;
        c->stage_ = nullptr;
    }
}

DisplayObject* DisplayObject::childAt(std::size_t i) const {
    return i < children_.size() ? children_[i].get() : nullptr;
}

int DisplayObject::childIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i)
        if (children_[i].get() == child) return static_cast<int>(i);
    // The callers that reorder children take -1 as "not my child" and do nothing.
    return -1;
}

std::vector<DisplayObject*> DisplayObject::children() const {
    // A snapshot: the caller may add or remove children while walking it, but the pointers do not
    // own or track the objects.
    std::vector<DisplayObject*> out;
    out.reserve(children_.size());
    for (auto& c : children_) out.push_back(c.get());
    return out;
}

DisplayObject* DisplayObject::addChild(std::unique_ptr<DisplayObject> child) {
    return addChildAt(std::move(child), children_.size());
}

DisplayObject* DisplayObject::addChildAt(std::unique_ptr<DisplayObject> child, std::size_t index) {
    if (!child) return nullptr;
    if (child->parent_) {
        // Re-parenting an object someone else owns would double-own it; take it from its parent.
        auto owned = child->parent_->removeChild(child.release());
        child = std::move(owned);
    }
    DisplayObject* raw = child.get();
    // Clamped after the removal above, since the old parent may be this object: re-adding one of
    // three children at index 3 finds two left and puts it at 2.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
    // Done once the child is in the list, because attaching can run its onStart, which may look at
    // its siblings.
    raw->attachTo(this);
    invalidate();
    return raw;
}

std::unique_ptr<DisplayObject> DisplayObject::removeChild(DisplayObject* child) {
    for (auto it = children_.begin(); it != children_.end(); ++it) {
        if (it->get() != child) continue;
        // Ownership passes to the caller; ignoring the result destroys the child. The pointer is
        // moved out before the erase so that erasing the slot does not delete it.
        std::unique_ptr<DisplayObject> out = std::move(*it);
        children_.erase(it);
        invalidate();
        out->parent_ = nullptr;
        out->setStageRecursive(nullptr);
        return out;
    }
    return nullptr;
}

std::unique_ptr<DisplayObject> DisplayObject::removeFromParent() {
    return parent_ ? parent_->removeChild(this) : nullptr;
}

void DisplayObject::removeAllChildren() {
    invalidate();
    // Each child is detached before it is destroyed, and the list is tested afresh every round, so
    // a destructor that changes the list does not upset the loop.
    while (!children_.empty()) {
        auto c = std::move(children_.back());
        children_.pop_back();
        c->parent_ = nullptr;
        c->setStageRecursive(nullptr);
        c.reset();
    }
}

void DisplayObject::setChildIndex(DisplayObject* child, std::size_t index) {
    int from = childIndex(child);
    if (from < 0) return;
    auto owned = std::move(children_[static_cast<std::size_t>(from)]);
    children_.erase(children_.begin() + from);
    // The index counts positions after the child was taken out: moving A to 2 in A B C leaves B C,
    // then gives B C A. bringToFront passes 3 here, which is cut to 2.
    index = std::min(index, children_.size());
    children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(index), std::move(owned));
    invalidate();
}

void DisplayObject::swapChildren(DisplayObject* a, DisplayObject* b) {
    int ia = childIndex(a), ib = childIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(children_[static_cast<std::size_t>(ia)], children_[static_cast<std::size_t>(ib)]);
    invalidate();
}

void DisplayObject::bringToFront(DisplayObject* child) { setChildIndex(child, children_.size()); }

bool DisplayObject::contains(const DisplayObject* other) const {
    // Climbs from the other object, so the cost is its depth and not the size of this tree. An
    // object contains itself; null gives false.
    for (auto* p = other; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

namespace {

/// The art lacking a name is otherwise silent: a debug build says so, once per name (where it was
/// first missed), so the optional controls every screen probes for do not flood the output.
struct LookupMisses {
    std::function<void(const std::string&)> log;
    std::set<std::string> told;
};

LookupMisses& lookupMisses() {
#ifdef NDEBUG
    static LookupMisses m;
#else
    static LookupMisses m{[](const std::string& line) { std::fprintf(stderr, "burrow: %s\n", line.c_str()); }, {}};
#endif
    return m;
}

}  // namespace

void DisplayObject::setLookupMissLog(std::function<void(const std::string&)> log) {
    // The set of names already told is emptied too, so a new log hears about earlier misses again.
    lookupMisses() = {std::move(log), {}};
}

void DisplayObject::missed(std::string_view n) const {
    LookupMisses& m = lookupMisses();
    // Without a log, as in a release build by default, a miss costs no more than this test.
    if (!m.log) return;
    if (!m.told.insert(std::string(n)).second) return;
    // Names from the top of this object's tree (the stage left out) down to it.
    std::string where;
    // Built from the inside out: "ok", then "panel/ok", then "menu/panel/ok".
    for (const DisplayObject* o = this; o && o != stage_; o = o->parent_)
        where.insert(0, where.empty() ? o->name_ : o->name_ + '/');
    // Empty when this object is the stage itself, as the loop then stops at once.
    if (where.empty()) where = name_;
    m.log("no \"" + std::string(n) + "\" under \"" + where + "\"");
}

DisplayObject* DisplayObject::childNamed(std::string_view n) const {
    // Looks at direct children and stays silent on a miss, so that findPath can report the whole
    // path instead of one part.
    for (auto& c : children_)
        if (c->name_ == n) return c.get();
    return nullptr;
}

DisplayObject* DisplayObject::findBelow(std::string_view n) const {
    // Depth first: a match deep under an early child wins over a direct child further on. The
    // recursion is silent, as a miss in one branch says nothing about the others; find reports the
    // final result.
    for (auto& c : children_) {
        if (c->name_ == n) return c.get();
        if (auto* f = c->findBelow(n)) return f;
    }
    return nullptr;
}

DisplayObject* DisplayObject::childByName(std::string_view n) const {
    DisplayObject* c = childNamed(n);
    if (!c) missed(n);
    return c;
}

DisplayObject* DisplayObject::find(std::string_view n) const {
    DisplayObject* f = findBelow(n);
    if (!f) missed(n);
    return f;
}

std::vector<DisplayObject*> DisplayObject::findAll(std::string_view n) const {
    std::vector<DisplayObject*> out;
    // Visits a parent before its children and goes on below a match, so nested objects of the same
    // name are all listed. Finding none is not logged.
    std::function<void(const DisplayObject&)> walk = [&](const DisplayObject& o) {
        for (auto& c : o.children_) {
            if (c->name_ == n) out.push_back(c.get());
            walk(*c);
        }
    };
    walk(*this);
    return out;
}

DisplayObject* DisplayObject::findPath(std::string_view p) const {
    const std::string_view whole = p;
    const DisplayObject* cur = this;
    while (!p.empty() && cur) {
        // For "a/b" the first round takes "a" and leaves "b"; the second finds no slash, takes the
        // rest and ends. Empty parts are skipped, so "/a//b" means the same, and an empty path
        // gives this object.
        auto slash = p.find('/');
        auto part = p.substr(0, slash);
        if (!part.empty()) cur = cur->childNamed(part);
        p = slash == std::string_view::npos ? std::string_view{} : p.substr(slash + 1);
    }
    if (!cur) missed(whole);
    return const_cast<DisplayObject*>(cur);
}

std::string DisplayObject::path() const {
    std::vector<const std::string*> parts;
    // The root has no parent and is left out, so the root's own path is empty and the names start
    // with its child, the form findPath takes when called on the root.
    for (auto* o = this; o && o->parent_; o = o->parent_) parts.push_back(&o->name_);
    std::string out;
    for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
        if (!out.empty()) out += '/';
        out += **it;
    }
    return out;
}

// --- placement ----------------------------------------------------------------------------

void DisplayObject::markTransformDirty() {
    // Marks just this object's matrix: children need no flag, because global matrices are
    // multiplied afresh along the parent chain.
    matrixDirty_ = true;
    invalidate();
}

void DisplayObject::setX(double v) {
    // Set even when the value is unchanged: calling a placement setter is what makes a clip's
    // timeline stop placing this object.
    placedByCode_ = true;
    if (x_ != v) {
        x_ = v;
        markTransformDirty();
    }
}
void DisplayObject::setY(double v) {
    placedByCode_ = true;
    if (y_ != v) {
        y_ = v;
        markTransformDirty();
    }
}
void DisplayObject::setScaleX(double v) {
    placedByCode_ = true;
    if (sx_ != v) {
        sx_ = v;
        markTransformDirty();
    }
}
void DisplayObject::setScaleY(double v) {
    placedByCode_ = true;
    if (sy_ != v) {
        sy_ = v;
        markTransformDirty();
    }
}
void DisplayObject::setRotation(double d) {
    placedByCode_ = true;
    // Kept in (-180, 180] as display runtimes report it.
    double r = std::fmod(d, 360.0);
    // fmod keeps the sign and leaves a value between -360 and 360, so one turn either way is
    // enough: 270 becomes -90, and -180 becomes 180.
    if (r > 180) r -= 360;
    if (r <= -180) r += 360;
    if (rot_ != r) {
        rot_ = r;
        markTransformDirty();
    }
}
void DisplayObject::setAlpha(double v) {
    placedByCode_ = true;
    v = std::clamp(v, 0.0, 1.0);
    if (alpha_ != v) {
        alpha_ = v;
        invalidate();
    }
}
void DisplayObject::setVisible(bool v) {
    // A flag of its own, apart from placedByCode_: a part hidden by code still follows the
    // timeline's movement and alpha.
    visibleByCode_ = true;
    if (visible_ != v) {
        visible_ = v;
        invalidate();
    }
}

void DisplayObject::setTimelinePlacement(double x, double y, double sx, double sy, double rot, double alpha,
                                         bool visible) {
    // Unlike the setters, this leaves placedByCode_ alone, so the timeline can go on placing the
    // object. Nothing is marked dirty when a frame repeats the same values.
    if (x_ != x || y_ != y || sx_ != sx || sy_ != sy || rot_ != rot) {
        x_ = x;
        y_ = y;
        sx_ = sx;
        sy_ = sy;
        rot_ = rot;
        markTransformDirty();
    }
    if (visibleByCode_) visible = visible_;  // code that hid a part keeps it hidden
    if (alpha_ != alpha || visible_ != visible) {
        alpha_ = alpha;
        visible_ = visible;
        invalidate();
    }
}

// Measured in the parent's space, so the object's own scale and rotation count. Without a parent,
// null asks for root coordinates, which include this object's own matrix as well.
double DisplayObject::width() const { return bounds(parent_ ? parent_ : nullptr).w; }
double DisplayObject::height() const { return bounds(parent_ ? parent_ : nullptr).h; }

void DisplayObject::setWidth(double w) {
    Rect own = localBounds();
    // An object without extent has no scale that could give it a width, and the division below
    // would be by zero.
    if (own.empty || own.w == 0) return;
    // A width of 50 in its own space asked to become 100 gives a scale of 2, whatever the scale
    // was before.
    setScaleX(w / own.w);
}
void DisplayObject::setHeight(double h) {
    Rect own = localBounds();
    if (own.empty || own.h == 0) return;
    setScaleY(h / own.h);
}

std::optional<double> DisplayObject::property(std::string_view n) const {
    if (n == "x") return x_;
    if (n == "y") return y_;
    if (n == "scaleX") return sx_;
    if (n == "scaleY") return sy_;
    // One number has to stand for both axes here, and the horizontal one is taken.
    if (n == "scale") return sx_;
    if (n == "rotation") return rot_;
    if (n == "alpha") return alpha_;
    if (n == "visible") return visible_ ? 1.0 : 0.0;
    if (n == "width") return width();
    if (n == "height") return height();
    // No value means an unknown name, which differs from a property that is 0; Clip answers
    // "frame" itself and passes other names here.
    return std::nullopt;
}

bool DisplayObject::setProperty(std::string_view n, double v) {
    if (n == "x") setX(v);
    else if (n == "y") setY(v);
    else if (n == "scaleX") setScaleX(v);
    else if (n == "scaleY") setScaleY(v);
    else if (n == "scale") setScale(v);
    else if (n == "rotation") setRotation(v);
    else if (n == "alpha") setAlpha(v);
    else if (n == "visible") setVisible(v != 0);
    else if (n == "width") setWidth(v);
    else if (n == "height") setHeight(v);
    else return false;
    return true;
}

void DisplayObject::setPaused(bool v) { paused_ = v; }

bool DisplayObject::stilled() const {
    // A pause anywhere above holds everything below it. Signal::emitUnheld asks this of a
    // handler's owner to decide whether to skip it.
    for (const DisplayObject* o = this; o; o = o->parent_)
        if (o->paused_) return true;
    return false;
}

bool DisplayObject::visibleOnStage() const {
    // Reads the visible flags up the chain and nothing else: a detached tree can give true, and so
    // can an object with alpha 0.
    for (auto* o = this; o; o = o->parent_)
        if (!o->visible_) return false;
    return true;
}

// --- spaces -------------------------------------------------------------------------------

const Matrix& DisplayObject::matrix() const {
    // Several setters in a row cost one rebuild, here at the next read.
    if (matrixDirty_) {
        matrix_ = Matrix::compose(x_, y_, sx_, sy_, Degrees{rot_});
        matrixDirty_ = false;
    }
    return matrix_;
}

Matrix DisplayObject::globalMatrix() const {
    Matrix m = matrix();
    // The parent's matrix goes on the left, so a point passes through this object's matrix first
    // and the root's last.
    for (auto* p = parent_; p; p = p->parent_) m = p->matrix() * m;
    return m;
}

Matrix DisplayObject::transformTo(const DisplayObject* space) const {
    if (space == this) return {};
    Matrix toRoot = globalMatrix();
    if (!space) return toRoot;
    // Goes up to root coordinates and down again into the target space, which is meaningful when
    // both objects hang in the same tree.
    return space->globalMatrix().inverse() * toRoot;
}

// --- bounds -------------------------------------------------------------------------------

Rect DisplayObject::childrenBounds(const DisplayObject* space) const {
    Rect r;
    for (auto& c : children_)
        if (c->visible_) r.unite(c->bounds(space));
    return r;
}

Rect DisplayObject::bounds(const DisplayObject* space) const {
    Rect r;
    Rect own = contentBounds();
    // The content box is converted straight into the target space, and children do the same for
    // theirs. Boxing them at every level instead would let rotated parts grow the result. Empty
    // content is skipped so it adds no stray point.
    if (!own.empty) r.unite(transformTo(space).apply(own));
    r.unite(childrenBounds(space));
    return r;
}

bool DisplayObject::hitTestPoint(Vec2 p, bool precise) const {
    // The quick test uses the upright box around everything: a 100 by 100 square turned 45 degrees
    // has a box about 141 wide, whose corners count as hits. The precise test takes the point into
    // each object's own space, where those corners miss.
    if (!precise) return bounds(nullptr).contains(p);
    Rect own = contentBounds();
    if (!own.empty && own.contains(globalToLocal(p))) return true;
    for (auto& c : children_)
        if (c->visible_ && c->hitTestPoint(p, true)) return true;
    return false;
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const {
    // Compares upright boxes in root coordinates, so two rotated objects can count as touching
    // while their shapes do not.
    return bounds(nullptr).intersects(other.bounds(nullptr));
}

// --- events -------------------------------------------------------------------------------

ConnectionId DisplayObject::on(EventType type, Listener fn, const Owner& owner) {
    for (auto& l : listeners_)
        if (l->type == type) return l->signal.connect(std::move(fn), owner);
    // One signal per event type, made on first use. Held by pointer so that it stays in place when
    // the list grows, since a handler may call on() while another signal here is being emitted.
    listeners_.push_back(std::make_unique<Listeners>(Listeners{type, {}}));
    return listeners_.back()->signal.connect(std::move(fn), owner);
}

void DisplayObject::off(EventType type, ConnectionId id) {
    // The type is needed along with the id: every signal counts its own ids from 1, so the same
    // number can exist under two types.
    for (auto& l : listeners_)
        if (l->type == type) l->signal.disconnect(id);
}

void DisplayObject::offAll(EventType type) {
    for (auto& l : listeners_)
        if (l->type == type) l->signal.clear();
}

void DisplayObject::dispatch(Event& e) {
    // A target set by the caller is kept, while currentTarget changes as the event climbs.
    if (!e.target) e.target = this;
    // Collect the chain first: a listener may empty the very screen the event climbs through.
    std::vector<std::pair<DisplayObject*, Watch>> chain;
    for (auto* o = this; o; o = o->parent_) chain.emplace_back(o, o->watch());
    for (auto& [obj, w] : chain) {
        // An ancestor destroyed meanwhile is skipped, and the climb goes on with those collected
        // above it.
        if (!w.alive()) continue;
        e.currentTarget = obj;
        for (auto& l : obj->listeners_) {
            if (l->type != e.type) continue;
            // The listener list lives inside obj: stop touching it if a handler destroys obj.
            l->signal.emitGuarded(w, e);
            // Leaving the loop here is required: a handler may have added a listener type and
            // moved the list's storage, or destroyed obj, so the iterators must not be used again.
            break;
        }
        // Checked after the object's signal has finished, so stopping propagation spares the
        // ancestors but not the other handlers on the same object.
        if (e.propagationStopped) break;
    }
}

std::size_t DisplayObject::listenerCount(EventType type) const {
    for (const auto& l : listeners_)
        if (l->type == type) return l->signal.size();
    return 0;
}

std::size_t DisplayObject::listenerCount() const {
    std::size_t n = 0;
    for (const auto& l : listeners_) n += l->signal.size();
    return n;
}

void DisplayObject::sendSignal(const std::string& n) {
    Event e;
    e.type = EventType::Signal;
    e.name = n;
    // Climbs to the root like other events, and a listener may destroy this object, so callers
    // that go on using it must check first, as Clip does after each signal.
    dispatch(e);
}

// --- life ---------------------------------------------------------------------------------

void DisplayObject::invalidate() const {
    // A detached object has no stage to redraw; attaching it marks the stage through the parent.
    if (stage_) stage_->setDirty();
}

void DisplayObject::attachTo(DisplayObject* parent) {
    parent_ = parent;
    // A parent that is itself off the stage passes on null, so onStart waits until the whole
    // branch is attached.
    setStageRecursive(parent->stage_);
}

void DisplayObject::setStageRecursive(Stage* s) {
    stage_ = s;
    Watch w = watch();
    if (s && !started_) {
        // Set before the call so that onStart cannot be entered twice if it re-attaches the
        // object. It is not reset here, so removing and adding an object again does not start it
        // anew.
        started_ = true;
        onStart();
        if (!w.alive()) return;
    }
    // A child's start may discard a later sibling: only live ones go on.
    std::vector<std::pair<DisplayObject*, Watch>> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.emplace_back(c.get(), c->watch());
    // A child that an earlier start moved to another parent has taken its stage from there and
    // must not be given this one.
    for (auto& [c, cw] : kids)
        if (cw.alive() && c->parent_ == this) c->setStageRecursive(s);
}

}  // namespace eng
