#pragma once
// A raster picture (PNG, JPEG...) decoded from bytes, such as a fetched promotion picture; top
// left at (0, 0), drawn at its own size.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/display/DisplayObject.hpp"

namespace eng {

class RasterPicture : public DisplayObject {
public:
    /// The largest side a decoded picture may have; larger ones are refused.
    static constexpr int MAX_SIDE = 2048;
    /// Decodes `bytes`; null when they are not a PNG or JPEG picture, or its header claims a side
    /// larger than MAX_SIDE (checked before anything is decoded).
    [[nodiscard]] static std::unique_ptr<RasterPicture> decode(std::string name, std::string_view bytes);
    ~RasterPicture() override;
    [[nodiscard]] Rect contentBounds() const override { return Rect::of(0, 0, w_, h_); }
    void paint(cairo_t* cr) const override;
    [[nodiscard]] int pixelWidth() const { return w_; }
    [[nodiscard]] int pixelHeight() const { return h_; }
    /// Unique to this picture (whose pixels never change), for caches; never a Picture's.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

private:
    struct Pixels;
    RasterPicture(std::string name, std::unique_ptr<Pixels> px, int w, int h);
    std::unique_ptr<Pixels> px_;
    int w_, h_;
    std::uint64_t revision_;
};

}  // namespace eng
