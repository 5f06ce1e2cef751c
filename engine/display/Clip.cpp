/*
 * Plays a frame timeline by keeping a clip's children in step with the layers of its symbol. Ticks
 * and jumps lead to enterFrame, which stores the frame number, adds, removes and places the layer
 * instances, and then runs the frame's actions. That order matters, because actions expect the new
 * frame's children to be there. Actions may jump to another frame or destroy the clip, so the code
 * checks for both after calling out. The symbol and library are borrowed and must outlive the
 * clip.
 */
#include "engine/display/Clip.hpp"

#include <algorithm>
#include <cmath>

#include "engine/display/Stage.hpp"
#include "engine/display/Timeline.hpp"

namespace eng {

namespace {

// labels() returns a reference, so a clip without a symbol needs a lasting empty list to refer to.
const std::vector<std::pair<std::string, int>> kNoLabels;

/// Where a layer's instance sits on `frame`, interpolated between its keys.
Placement placementAt(const Layer& layer, int frame) {
    const Keyframe* k = nullptr;
    const Keyframe* next = nullptr;
    // Relies on keys sorted by frame: k ends as the last key at or before the frame, next as the
    // first one after it.
    for (std::size_t i = 0; i < layer.keys.size(); ++i) {
        if (layer.keys[i].frame > frame) {
            next = &layer.keys[i];
            break;
        }
        k = &layer.keys[i];
    }
    // Before its first key a layer already sits where that key puts it.
    if (!k) return layer.keys.empty() ? Placement{} : layer.keys.front().at;
    Placement p = k->at;
    if (k->at.tween && next && next->frame > k->frame) {
        // With keys on frames 1 and 11, frame 6 gives t = 0.5; if the ease returns 0.5 too, an x
        // going from 0 to 100 becomes 50. Visibility is not blended and stays that of the earlier
        // key.
        double t = static_cast<double>(frame - k->frame) / (next->frame - k->frame);
        double e = Ease{k->at.ease}(t);
        auto lerp = [e](double a, double b) { return a + (b - a) * e; };
        p.x = lerp(k->at.x, next->at.x);
        p.y = lerp(k->at.y, next->at.y);
        p.scaleX = lerp(k->at.scaleX, next->at.scaleX);
        p.scaleY = lerp(k->at.scaleY, next->at.scaleY);
        p.rotation = lerp(k->at.rotation, next->at.rotation);
        p.alpha = lerp(k->at.alpha, next->at.alpha);
    }
    return p;
}

}  // namespace

Clip::Clip(std::string name) : DisplayObject(std::move(name)) {}

Clip::Clip(const SymbolSource& lib, const ClipSymbol& sym, std::string name)
    : DisplayObject(std::move(name)),
      lib_(&lib),
      sym_(&sym) {
    playing_ = sym.totalFrames > 1;
    layerObjects_.assign(sym.layers.size(), nullptr);
    layerPresent_.assign(sym.layers.size(), false);
    // Builds frame 1's children at once, while its actions wait for the first tick or jump because
    // pendingEnter_ is still set.
    applyTimeline();
}

Clip::Clip(const SymbolSource& lib, std::string_view symbolName, std::string name) : DisplayObject(std::move(name)) {
    if (const ClipSymbol* cs = lib.findClip(symbolName)) {
        lib_ = &lib;
        sym_ = cs;
        playing_ = cs->totalFrames > 1;
        layerObjects_.assign(cs->layers.size(), nullptr);
        layerPresent_.assign(cs->layers.size(), false);
        applyTimeline();
    } else if (auto art = lib.create(symbolName)) {
        addChild(std::move(art));  // a single picture or text as the whole art
    }
}

int Clip::totalFrames() const { return sym_ ? sym_->totalFrames : 1; }

const std::vector<std::pair<std::string, int>>& Clip::labels() const { return sym_ ? sym_->labels : kNoLabels; }

int Clip::frameOf(std::string_view label) const {
    for (auto& [n, f] : labels())
        if (n == label) return f;
    // Frames count from 1, so 0 can mean "no such label", and the label overloads of the goto
    // methods test for it.
    return 0;
}

std::string Clip::currentLabel() const {
    std::string best;
    int bestFrame = 0;
    // The list need not be sorted. With labels on frames 1 and 10, frame 5 gives the first and
    // frame 12 the second; when two share a frame, the later entry wins.
    for (auto& [n, f] : labels())
        if (f <= frame_ && f >= bestFrame) {
            best = n;
            bestFrame = f;
        }
    return best;
}

void Clip::gotoAndStop(int frame) {
    // Set before the frame is entered, so that a "play" action on the target frame can still start
    // the clip again.
    playing_ = false;
    frame = std::clamp(frame, 1, totalFrames());
    // A jump to the frame already shown runs nothing, except before the first tick: then frame 1
    // has not run its actions yet and is entered here.
    if (frame != frame_ || pendingEnter_) {
        pendingEnter_ = false;
        enterFrame(frame);
    }
}

void Clip::gotoAndStop(std::string_view label) {
    if (int f = frameOf(label)) gotoAndStop(f);
}

void Clip::gotoAndPlay(int frame) {
    playing_ = true;
    frame = std::clamp(frame, 1, totalFrames());
    if (frame != frame_ || pendingEnter_) {
        pendingEnter_ = false;
        enterFrame(frame);
    }
}

void Clip::gotoAndPlay(std::string_view label) {
    if (int f = frameOf(label)) gotoAndPlay(f);
}

void Clip::addFrameAction(int frame, FrameAction fn) { actions_[frame] = std::move(fn); }

std::optional<double> Clip::property(std::string_view n) const {
    if (n == "frame") return frame_;
    return DisplayObject::property(n);
}

bool Clip::setProperty(std::string_view n, double v) {
    if (n == "frame") {
        // Rounded to the nearest frame, so 2.6 shows frame 3; setting this property also stops the
        // clip.
        gotoAndStop(static_cast<int>(std::lround(v)));
        return true;
    }
    return DisplayObject::setProperty(n, v);
}

void Clip::advanceFrame() {
    if (pendingEnter_) {
        // A new clip shows frame 1 for its first tick and runs that frame's actions then.
        pendingEnter_ = false;
        runFrameActions();
        return;
    }
    if (!playing_ || totalFrames() <= 1) return;
    // The stage's own counter decides, so clips with the same interval are placed on the same
    // ticks: at 2, on even counts. A clip off the stage is placed on every frame.
    const bool place =
        placementEvery_ == 1 || !stage() || stage()->frameCount() % static_cast<unsigned>(placementEvery_) == 0;
    enterFrame(frame_ >= totalFrames() ? 1 : frame_ + 1, place);
}

void Clip::setPlacementEvery(int ticks) {
    placementEvery_ = std::max(ticks, 1);
    // Back at every frame, a placement held from an earlier frame is brought up to date now; a
    // stopped clip would otherwise keep the old one.
    if (placementEvery_ == 1 && placementHeld_) applyTimeline();
}

void Clip::enterFrame(int frame, bool place) {
    frame_ = frame;
    invalidate();
    applyTimeline(place);
    runFrameActions();
}

void Clip::runFrameActions() {
    const int frame = frame_;
    // Both onFrame and the calls after it can destroy this clip or move its playhead. A nested
    // jump has already run its own frame's actions, so the rest of the old frame is dropped.
    Watch self = watch();
    if (sym_) {
        if (auto it = sym_->actions.find(frame); it != sym_->actions.end())
            for (auto& a : it->second) {
                if (a == "stop") playing_ = false;
                else if (a == "play") playing_ = true;
            }
    }
    onFrame(frame);
    if (!self.alive() || frame_ != frame) return;
    if (auto it = actions_.find(frame); it != actions_.end()) {
        FrameAction fn = it->second;  // the action may replace itself
        fn();
        if (!self.alive() || frame_ != frame) return;
    }
    if (sym_) {
        if (auto it = sym_->signals.find(frame); it != sym_->signals.end()) {
            auto names = it->second;
            for (auto& n : names) {
                sendSignal(n);
                if (!self.alive() || frame_ != frame) return;
            }
        }
    }
}

void Clip::applyTimeline(bool place) {
    if (!sym_ || !lib_) return;
    placementHeld_ = !place;
    for (std::size_t i = 0; i < sym_->layers.size(); ++i) {
        const Layer& layer = sym_->layers[i];
        const bool present = frame_ >= layer.from && frame_ <= layer.to;
        // Presence is tracked apart from the instance, so one that code took away is not created
        // again until the layer's span is left and entered anew.
        DisplayObject* obj = layerObjects_[i];
        // Code may have taken the instance elsewhere; then it is no longer the timeline's.
        if (obj && obj->parent() != this) obj = nullptr;

        if (!present) {
            // The returned owner is discarded, which destroys the instance; a later span starts
            // with a fresh one.
            if (obj) removeChild(obj);
            layerObjects_[i] = nullptr;
            layerPresent_[i] = false;
            continue;
        }
        bool placeThis = place;
        if (!layerPresent_[i]) {
            layerPresent_[i] = true;
            // A new instance has no earlier placement to keep, so it is placed even on a tick that
            // holds the others.
            placeThis = true;
            auto made = lib_->create(layer.symbol);
            if (!made) continue;
            made->setName(layer.name);
            // Above the nearest lower layer's instance, so layers keep their drawing order.
            std::size_t at = 0;
            // The test comes before the decrement: for i = 2 this visits 1, then 0. If the nearest
            // lower instance is child 3, the new one goes to index 4; with none below, it goes to
            // 0.
            for (std::size_t j = i; j-- > 0;) {
                DisplayObject* below = layerObjects_[j];
                if (below && below->parent() == this) {
                    at = static_cast<std::size_t>(childIndex(below)) + 1;
                    break;
                }
            }
            obj = addChildAt(std::move(made), at);
            layerObjects_[i] = obj;
        }
        if (!obj) continue;
        if (placeThis && !obj->placedByCode()) {
            Placement p = placementAt(layer, frame_);
            obj->setTimelinePlacement(p.x, p.y, p.scaleX, p.scaleY, p.rotation, p.alpha, p.visible);
        }
        // A key that names a frame sets a nested clip to it, on the key's own frame and even when
        // placement is held. A value of 0 leaves the nested clip alone.
        for (auto& k : layer.keys)
            if (k.frame == frame_ && k.at.frame > 0)
                if (auto* child = dynamic_cast<Clip*>(obj)) child->gotoAndStop(k.at.frame);
    }
}

}  // namespace eng
