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
    struct Pixels;

public:
    /// The largest side a decoded picture may have; larger ones are refused.
    static constexpr int MAX_SIDE = 2048;
    /// Pixels decoded without a display object, so any thread may make them (the fetch worker
    /// does, keeping a large picture's decoding off the game thread).
    class Decoded {
    public:
        Decoded(Decoded&&) noexcept;
        Decoded& operator=(Decoded&&) noexcept;
        ~Decoded();

    private:
        friend class RasterPicture;
        Decoded(std::unique_ptr<Pixels> px, int w, int h);
        std::unique_ptr<Pixels> px_;
        int w_, h_;
    };
    /// Decodes `bytes`; null when they are not a PNG or JPEG picture, or its header claims a side
    /// larger than MAX_SIDE (checked before anything is decoded). Safe on any thread.
    [[nodiscard]] static std::unique_ptr<Decoded> decodePixels(std::string_view bytes);
    /// The picture of pixels decoded before (on the game thread).
    [[nodiscard]] static std::unique_ptr<RasterPicture> of(std::string name, Decoded pixels);
    /// decodePixels, then of.
    [[nodiscard]] static std::unique_ptr<RasterPicture> decode(std::string name, std::string_view bytes);
    ~RasterPicture() override;
    [[nodiscard]] Rect contentBounds() const override { return Rect::of(0, 0, w_, h_); }
    void paint(cairo_t* cr) const override;
    [[nodiscard]] int pixelWidth() const { return w_; }
    [[nodiscard]] int pixelHeight() const { return h_; }
    /// Unique to this picture (whose pixels never change), for caches; never a Picture's.
    [[nodiscard]] std::uint64_t revision() const { return revision_; }

private:
    RasterPicture(std::string name, std::unique_ptr<Pixels> px, int w, int h);
    std::unique_ptr<Pixels> px_;
    int w_, h_;
    std::uint64_t revision_;
};

}  // namespace eng
