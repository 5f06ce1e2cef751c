#include "engine/scene/Library.hpp"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/display/Clip.hpp"
#include "engine/display/Picture.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "engine/platform/Cores.hpp"

namespace eng {

namespace {

// Limits that no real art comes near; they keep a broken or hostile file from exhausting the
// machine (create() recurses once per nesting level and builds every nested instance).
constexpr int kMaxNesting = 64;           ///< clips inside clips
constexpr double kMaxInstances = 100000;  ///< objects one create() may build
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
constexpr std::size_t kMaxLoaders = 4;  ///< threads reading scene files at once

/// Checks what only the whole library can tell: duplicates, references, cycles and sizes.
/// `known` is what is already loaded (checked before); `fresh` is what is being added.
void resolve(const std::unordered_map<std::string, Symbol>& known, const std::vector<Symbol>& fresh) {
    std::unordered_map<std::string_view, const Symbol*> index;
    for (const Symbol& s : fresh) {
        if (auto k = known.find(s.name); k != known.end())
            throw SceneError(
                fileMessage(s.file, "symbol " + inQuotes(s.name) + " is already defined in " + k->second.file));
        auto [at, added] = index.emplace(s.name, &s);
        if (!added)
            throw SceneError(
                fileMessage(s.file, "symbol " + inQuotes(s.name) + " is already defined in " + at->second->file));
    }
    auto lookup = [&](const std::string& n) -> const Symbol* {
        if (auto it = index.find(n); it != index.end()) return it->second;
        if (auto it = known.find(n); it != known.end()) return &it->second;
        return nullptr;
    };

    for (const Symbol& s : fresh) {
        const auto* c = std::get_if<ClipSymbol>(&s.def);
        if (!c) continue;
        for (std::size_t i = 0; i < c->layers.size(); ++i) {
            const Layer& l = c->layers[i];
            std::string at = indexed("layers", i);
            const Symbol* target = lookup(l.symbol);
            if (!target)
                throw SceneError(symbolMessage(s.file, s.name, at + ".symbol", "unknown symbol " + inQuotes(l.symbol)));
            for (std::size_t k = 0; k < l.keys.size(); ++k) {
                int f = l.keys[k].at.frame;
                if (f == 0) continue;
                std::string kat = indexed(at + ".keys", k) + ".frame_of_child";
                const auto* tc = std::get_if<ClipSymbol>(&target->def);
                if (!tc)
                    throw SceneError(
                        symbolMessage(s.file, s.name, kat, inQuotes(l.symbol) + " is not a clip, so it has no frames"));
                if (f > tc->totalFrames)
                    throw SceneError(
                        symbolMessage(s.file, s.name, kat,
                                      inQuotes(l.symbol) + " has only " + std::to_string(tc->totalFrames) + " frames"));
            }
        }
    }

    // Depth-first over clip -> layer symbol, without recursion (art may nest deeply).
    struct Info {
        int state = 0;  // 0 new, 1 on the path, 2 done
        int depth = 1;
        double instances = 1;
    };
    std::unordered_map<const Symbol*, Info> info;
    struct Step {
        const Symbol* sym;
        std::size_t next = 0;
    };
    for (const Symbol& root : fresh) {
        if (info[&root].state == 2) continue;
        std::vector<Step> path{{&root}};
        info[&root].state = 1;
        while (!path.empty()) {
            Step& top = path.back();
            const auto* c = std::get_if<ClipSymbol>(&top.sym->def);
            if (c && top.next < c->layers.size()) {
                const Symbol* child = lookup(c->layers[top.next++].symbol);
                if (!child) continue;  // a symbol added from code may point at nothing yet
                Info& ci = info[child];
                if (ci.state == 1) {
                    std::string loop;
                    bool on = false;
                    for (const Step& st : path) {
                        on = on || st.sym == child;
                        if (on) loop += inQuotes(st.sym->name) + " -> ";
                    }
                    loop += inQuotes(child->name);
                    throw SceneError(symbolMessage(top.sym->file, top.sym->name, indexed("layers", top.next - 1),
                                                   "a clip cannot contain itself: " + loop));
                }
                if (ci.state == 0) {
                    ci.state = 1;
                    path.push_back({child});
                }
                continue;
            }
            Info& me = info[top.sym];
            me.state = 2;
            if (c) {
                me.depth = 1;
                me.instances = 1;
                for (const Layer& l : c->layers) {
                    const Symbol* child = lookup(l.symbol);
                    if (!child) continue;
                    const Info& ci = info[child];
                    me.depth = std::max(me.depth, ci.depth + 1);
                    me.instances += ci.instances;
                }
                if (me.depth > kMaxNesting)
                    throw SceneError(symbolMessage(top.sym->file, top.sym->name, "",
                                                   "clips nested more than " + std::to_string(kMaxNesting) + " deep"));
                if (me.instances > kMaxInstances)
                    throw SceneError(symbolMessage(top.sym->file, top.sym->name, "",
                                                   "would build more than " + std::to_string(int(kMaxInstances)) +
                                                       " objects (nested clips multiply)"));
            }
            path.pop_back();
        }
    }
}

std::string readWhole(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw SceneError(fileMessage(file.string(), "cannot read the file: " + ec.message()));
    if (size > kMaxFileBytes)
        throw SceneError(
            fileMessage(file.string(), "the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MiB"));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(fileMessage(file.string(), "cannot open the file"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw SceneError(fileMessage(file.string(), "cannot read the file"));
    return text;
}

}  // namespace

void Library::add(std::vector<Symbol> fresh) {
    // Throws before symbols_ is touched, which is what makes every load all or nothing.
    resolve(symbols_, fresh);
    for (Symbol& s : fresh) {
        // The key is a string of its own, because `s` is moved into the map in the same call.
        std::string key = s.name;
        symbols_.emplace(std::move(key), std::move(s));
    }
}

void Library::loadText(std::string_view text, const std::string& origin) { add(parseScene(text, origin)); }

void Library::loadFile(const std::filesystem::path& file) { add(parseScene(readWhole(file), file.string())); }

void Library::loadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
    if (ec) throw SceneError(fileMessage(dir.string(), "cannot read the scene folder: " + ec.message()));
    std::sort(files.begin(), files.end());
    // Every file first, then the references: a file may use symbols of any other file. Reading
    // the files is most of a start-up, and each is read on its own: several at once where the
    // process has the cores, the largest first so that the longest starts at once.
    std::vector<std::vector<Symbol>> parsed(files.size());
    std::vector<std::exception_ptr> faults(files.size());
    std::vector<std::pair<std::uintmax_t, std::size_t>> bySize;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code sizeError;
        bySize.emplace_back(std::filesystem::file_size(files[i], sizeError), i);
    }
    std::sort(bySize.begin(), bySize.end(), std::greater<>());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t n; (n = next++) < bySize.size();) {
            const std::size_t i = bySize[n].second;
            try {
                parsed[i] = parseScene(readWhole(files[i]), files[i].string());
            } catch (...) {
                faults[i] = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    const std::size_t wanted = std::min<std::size_t>({usableCores(), files.size(), kMaxLoaders});
    try {
        while (helpers.size() + 1 < wanted) helpers.emplace_back(work);
    } catch (const std::system_error&) {
        // No more threads: this one does the rest.
    }
    work();
    for (std::thread& t : helpers) t.join();
    // The same fault a reading in order would stop at.
    for (const std::exception_ptr& f : faults)
        if (f) std::rethrow_exception(f);
    std::vector<Symbol> all;
    for (auto& symbols : parsed)
        for (auto& s : symbols) all.push_back(std::move(s));
    add(std::move(all));
}

std::filesystem::path Library::artPath(const std::string& file) const {
    // The reader refuses ".." and absolute names; a link inside the art folder could still lead
    // out of it, so the path is followed to the end and must land inside.
    std::error_code ec;
    // canonical() needs the path to exist, so a missing folder or file ends in the empty path.
    const std::filesystem::path root = std::filesystem::canonical(artDir_, ec);
    if (ec) return {};
    std::filesystem::path full = std::filesystem::canonical(root / file, ec);
    if (ec) return {};
    // Compares whole path components, not characters: with the root /game/art,
    // /game/art/bunny/ear.svg is inside, while /game/art2/ear.svg differs at the last root
    // component and gives the empty path.
    auto [r, f] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    return r == root.end() ? full : std::filesystem::path();
}

const Symbol* Library::find(std::string_view name) const {
    // The returned pointer leads into the map. Adding other symbols does not move it, as
    // unordered_map keeps its elements in place when it grows.
    auto it = symbols_.find(std::string(name));
    return it == symbols_.end() ? nullptr : &it->second;
}

std::vector<std::string> Library::names() const {
    std::vector<std::string> out;
    out.reserve(symbols_.size());
    for (const auto& [n, s] : symbols_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<DisplayObject> Library::create(std::string_view name) const {
    const Symbol* s = find(name);
    if (!s) return nullptr;
    if (auto b = bindings_.find(std::string(name)); b != bindings_.end()) return b->second();
    if (const auto* c = std::get_if<ClipSymbol>(&s->def)) return std::make_unique<Clip>(*this, *c);
    if (const auto* sh = std::get_if<ShapeSymbol>(&s->def)) {
        auto shape = std::make_unique<Shape>();
        shape->graphics() = sh->graphics;
        return shape;
    }
    if (const auto* t = std::get_if<TextSymbol>(&s->def)) {
        auto field = std::make_unique<TextField>();
        field->setStyle(t->style);
        field->setBox(t->width, t->height);
        // Words from the art go through the catalogue; numbers and times are shown as drawn.
        if (translatable(t->text)) field->setTranslated(t->text);
        else field->setText(t->text);
        return field;
    }
    const auto& p = std::get<PictureSymbol>(s->def);
    return std::make_unique<Picture>(std::string{}, artPath(p.file), p.width, p.height);
}

}  // namespace eng
