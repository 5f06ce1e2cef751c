// Feeds arbitrary bytes to the scene loader: a bad scene must be refused with a SceneError and
// change nothing; a scene it accepts must hold together and build without crashing.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "engine/display/Clip.hpp"
#include "engine/scene/Library.hpp"

namespace {

// Symbols the input may refer to, as a scene refers to those of files loaded before it.
constexpr std::string_view kBase = R"({"symbols": {
    "Base": {"type": "clip", "frames": 4, "labels": {"a": 1}, "layers": [{"symbol": "Dot"}]},
    "Dot": {"type": "shape", "items": [{"circle": [0, 0, 5], "fill": "#f00"}]}
}})";

// Enough frames to walk every key of a small input without making one run slow.
constexpr int kFramesWalked = 64;

/// What the loader promises of every clip it accepts.
void checkClip(const eng::Library& lib, const eng::ClipSymbol& c) {
    if (c.totalFrames < 1) std::abort();
    for (auto& [label, f] : c.labels)
        if (f < 1 || f > c.totalFrames) std::abort();
    if (!std::is_sorted(c.labels.begin(), c.labels.end(),
                        [](const auto& a, const auto& b) { return a.second < b.second; }))
        std::abort();
    for (auto& [f, names] : c.actions) {
        if (f < 1 || f > c.totalFrames) std::abort();
        for (auto& n : names)
            if (n != "stop" && n != "play") std::abort();
    }
    for (auto& [f, names] : c.signals)
        if (f < 1 || f > c.totalFrames) std::abort();
    for (const eng::Layer& l : c.layers) {
        if (!lib.has(l.symbol)) std::abort();
        if (l.from < 1 || l.to < l.from || l.to > c.totalFrames) std::abort();
        if (l.keys.empty() || l.keys.front().frame != l.from) std::abort();
        for (std::size_t i = 0; i < l.keys.size(); ++i) {
            if (l.keys[i].frame > l.to) std::abort();
            if (i > 0 && l.keys[i].frame <= l.keys[i - 1].frame) std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    eng::Library lib;
    lib.loadText(kBase, "base.json");
    const auto before = lib.names();

    try {
        lib.loadText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const eng::SceneError&) {
        // All or nothing: a refused scene leaves the library as it was.
        if (lib.names() != before) std::abort();
        return 0;
    }
    // Any other exception escapes and is a finding.

    for (const std::string& name : lib.names()) {
        const eng::Symbol* sym = lib.find(name);
        if (!sym || sym->name != name) std::abort();
        auto obj = lib.create(name);
        if (!obj) std::abort();
        if (const auto* c = std::get_if<eng::ClipSymbol>(&sym->def)) {
            checkClip(lib, *c);
            auto* clip = dynamic_cast<eng::Clip*>(obj.get());
            if (!clip || clip->totalFrames() != c->totalFrames) std::abort();
            for (int f = 1; f <= std::min(clip->totalFrames(), kFramesWalked); ++f) {
                clip->gotoAndStop(f);
                (void)clip->bounds(nullptr);
            }
            for (auto& [label, f] : c->labels) clip->gotoAndPlay(label);
        } else {
            (void)obj->bounds(nullptr);
        }
    }
    return 0;
}
