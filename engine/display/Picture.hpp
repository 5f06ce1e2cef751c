#pragma once
// An SVG picture (assets/art/*.svg) drawn at a given size; rasterised once per scale into a cache.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/display/DisplayObject.hpp"

namespace eng {

class Picture : public DisplayObject {
public:
    /// Shows `file` scaled to width x height, top left at (0, 0). A missing or bad file draws nothing.
    Picture(std::string name, std::filesystem::path file, double width, double height);
    ~Picture() override;
    [[nodiscard]] Rect contentBounds() const override { return Rect::of(0, 0, w_, h_); }
    void paint(cairo_t* cr) const override;
    [[nodiscard]] bool loaded() const;
    [[nodiscard]] const std::filesystem::path& file() const { return file_; }
    /// Unique to this picture (whose content never changes), for caches.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

private:
    struct Cache;
    std::filesystem::path file_;
    double w_, h_;
    std::uint64_t revision_;
    std::unique_ptr<Cache> cache_;
};

/// The SVG files open now (each shared by every picture of it) and the rasters they keep.
struct PictureCacheStats {
    std::size_t documents = 0;
    std::size_t rasters = 0;
    std::size_t bytes = 0;
};
[[nodiscard]] PictureCacheStats pictureCacheStats();

}  // namespace eng
