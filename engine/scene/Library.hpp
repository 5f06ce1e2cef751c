#pragma once
// Loads scene files and builds display objects from their symbols.
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/SceneReader.hpp"
#include "engine/scene/Symbol.hpp"

namespace eng {

class DisplayObject;
class Clip;

class Library : public SymbolSource {
public:
    /// Loads every *.json in `dir`; the files may use each other's symbols. Throws SceneError
    /// and then keeps nothing of the folder.
    void loadDirectory(const std::filesystem::path& dir);
    /// Loads one scene file, which may use its own symbols and those already loaded; throws
    /// SceneError and keeps nothing of it on any fault.
    void loadFile(const std::filesystem::path& file);
    /// Parses scene text (`origin` names it in messages) like loadFile; all or nothing.
    void loadText(std::string_view json, const std::string& origin);
    /// Where SVG pictures are looked up.
    void setArtDirectory(std::filesystem::path dir) { artDir_ = std::move(dir); }
    [[nodiscard]] const std::filesystem::path& artDirectory() const { return artDir_; }

    /// Adds or replaces one symbol built in code (tests, generated art).
    void addSymbol(Symbol s) {
        std::string key = s.name;
        symbols_.insert_or_assign(std::move(key), std::move(s));
    }

    [[nodiscard]] const Symbol* find(std::string_view name) const;
    [[nodiscard]] const ClipSymbol* findClip(std::string_view name) const override {
        const Symbol* s = find(name);
        return s ? std::get_if<ClipSymbol>(&s->def) : nullptr;
    }
    [[nodiscard]] bool has(std::string_view name) const { return find(name) != nullptr; }
    [[nodiscard]] std::size_t size() const { return symbols_.size(); }
    /// Every symbol name, sorted (inline layer art included, as "clip/layer").
    [[nodiscard]] std::vector<std::string> names() const;

    /// Builds every instance of `symbol` with `factory` (a game class that carries that art),
    /// wherever the art places it. The factory builds its own art; create() does not recurse.
    void bindClass(std::string symbol, std::function<std::unique_ptr<DisplayObject>()> factory) {
        bindings_.insert_or_assign(std::move(symbol), std::move(factory));
    }
    /// Forgets every class binding.
    void unbindClasses() { bindings_.clear(); }

    /// A new display object showing the symbol (through its class binding if it has one);
    /// null when there is no such symbol.
    [[nodiscard]] std::unique_ptr<DisplayObject> create(std::string_view name) const override;

private:
    /// Where a picture's file really is, once every link is followed; empty (the picture draws
    /// nothing) when it is missing or lands outside the art folder.
    [[nodiscard]] std::filesystem::path artPath(const std::string& file) const;
    /// Checks new symbols against the library and each other, then keeps them all or none.
    void add(std::vector<Symbol> fresh);

    std::unordered_map<std::string, Symbol> symbols_;
    std::unordered_map<std::string, std::function<std::unique_ptr<DisplayObject>()>> bindings_;
    std::filesystem::path artDir_;
};

}  // namespace eng
