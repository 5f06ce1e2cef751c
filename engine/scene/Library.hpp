#pragma once
// Loads scene files and builds display objects from their symbols.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/scene/Symbol.hpp"

namespace eng {

class DisplayObject;
class Clip;

/// A scene file that cannot be used; the message names the file and the symbol.
class SceneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Library {
public:
    /// Loads every *.json in `dir` (sorted by name); throws SceneError and keeps nothing of a bad file.
    void loadDirectory(const std::filesystem::path& dir);
    /// Loads one scene file; throws SceneError and keeps nothing of it on any fault.
    void loadFile(const std::filesystem::path& file);
    /// Parses scene text (`origin` names it in messages); all or nothing.
    void loadText(std::string_view json, const std::string& origin);
    /// Where SVG pictures are looked up.
    void setArtDirectory(std::filesystem::path dir) { artDir_ = std::move(dir); }
    [[nodiscard]] const std::filesystem::path& artDirectory() const { return artDir_; }

    [[nodiscard]] const Symbol* find(std::string_view name) const;
    [[nodiscard]] bool has(std::string_view name) const { return find(name) != nullptr; }
    [[nodiscard]] std::size_t size() const { return symbols_.size(); }

    /// A new display object showing the symbol; null when there is no such symbol.
    [[nodiscard]] std::unique_ptr<DisplayObject> create(std::string_view name) const;

private:
    std::unordered_map<std::string, Symbol> symbols_;
    std::filesystem::path artDir_;
};

}  // namespace eng
