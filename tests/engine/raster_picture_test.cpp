// Decoding fetched pictures: PNG and JPEG within the size limit are taken, anything else refused,
// and a small file claiming a huge picture is refused before pixels of that size are made.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

#include "engine/display/RasterPicture.hpp"

using eng::RasterPicture;

namespace {

void putBig32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::uint32_t crc32(std::string_view data) {
    std::uint32_t c = 0xffffffffu;
    for (unsigned char byte : data) {
        c ^= byte;
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

void chunk(std::string& png, std::string_view type, const std::string& data) {
    putBig32(png, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type) + data;
    png += body;
    putBig32(png, crc32(body));
}

/// An 8-bit RGBA PNG of `w` x `h` with `rows` of its rows given (each pixel red, half opaque),
/// compressed as stored zlib blocks.
std::string png(std::uint32_t w, std::uint32_t h, std::uint32_t rows) {
    std::string raw;
    for (std::uint32_t y = 0; y < rows; ++y) {
        raw += '\0';  // no filter
        for (std::uint32_t x = 0; x < w; ++x) raw += std::string("\xff\x00\x00\x80", 4);
    }
    std::string z = "\x78\x01";
    std::size_t at = 0;
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - at, 65535);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);
        z += static_cast<char>(n & 0xff);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xff);
        z += static_cast<char>((~n >> 8) & 0xff);
        z.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    putBig32(z, b << 16 | a);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string ihdr;
    putBig32(ihdr, w);
    putBig32(ihdr, h);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", rows ? z : std::string("\x78\x01", 2));
    chunk(out, "IEND", "");
    return out;
}

/// The start of a JPEG whose frame header claims `w` x `h`.
std::string jpegClaim(std::uint16_t w, std::uint16_t h) {
    std::string s("\xff\xd8\xff\xe0\x00\x04\x00\x00\xff\xc0\x00\x0b\x08", 13);
    for (std::uint16_t v : {h, w}) {
        s += static_cast<char>(v >> 8);
        s += static_cast<char>(v & 0xff);
    }
    return s + std::string("\x01\x01\x11\x00\xff\xd9", 6);
}

/// The most memory the process held while it decoded `bytes`, beyond what it held before, in MB.
long peakGrowthMb(const std::string& bytes) {
    int fds[2];
    if (::pipe(fds) != 0) return -1;
    const pid_t pid = ::fork();
    if (pid == 0) {
        auto residentKb = [](const char* key) {
            std::ifstream in("/proc/self/status");
            std::string line;
            while (std::getline(in, line))
                if (line.rfind(key, 0) == 0) return std::stol(line.substr(line.find(':') + 1));
            return 0L;
        };
        const long before = residentKb("VmRSS:");
        (void)RasterPicture::decode("big", bytes);
        const long growth = (residentKb("VmHWM:") - before) / 1024;
        (void)!::write(fds[1], &growth, sizeof growth);
        ::_exit(0);
    }
    ::close(fds[1]);
    long growth = -1;
    if (::read(fds[0], &growth, sizeof growth) != sizeof growth) growth = -1;
    ::close(fds[0]);
    ::waitpid(pid, nullptr, 0);
    return growth;
}

}  // namespace

TEST(RasterPicture, DecodesPicturesWithinTheLimitAndRefusesOthers) {
    const auto small = RasterPicture::decode("small", png(3, 2, 2));
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->pixelWidth(), 3);
    EXPECT_EQ(small->pixelHeight(), 2);
    const std::uint32_t side = RasterPicture::MAX_SIDE;
    EXPECT_NE(RasterPicture::decode("widest", png(side, 1, 1)), nullptr);
    const std::pair<const char*, std::string> refused[] = {
        {"too wide", png(side + 1, 1, 1)},
        {"too high", png(1, side + 1, side + 1)},
        {"short", png(3, 2, 2).substr(0, 40)},
        {"jpeg too wide", jpegClaim(static_cast<std::uint16_t>(side + 1), 1)},
        {"jpeg with no frame", std::string("\xff\xd8\xff\xd9", 4)},
        {"text", "<html></html>"},
        {"drawing", "<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'><rect width='4' height='4'/></svg>"},
        // A JPEG's start with no frame, then a drawing: SDL_image's own choice of decoder took
        // it for a drawing, and its reader of them leaked.
        {"drawing behind a jpeg's start",
         std::string("\xff\xd8\xff\xc0\xff\x01\xff\x01\xff\x01\xff\x01\xfb\x01\xff\x01\xff\x01\xff\xd9<svg", 24)},
        {"gif",
         std::string("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00"
                     "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                     35)},
        {"nothing", ""},
    };
    for (const auto& [what, bytes] : refused) EXPECT_EQ(RasterPicture::decode(what, bytes), nullptr) << what;
}

TEST(RasterPicture, ASmallFileClaimingAHugePictureIsRefusedBeforeItsPixelsAreMade) {
    // 60 bytes that claim 8000 x 8000 pixels: 256 MB, were they made.
    const std::string claim = png(8000, 8000, 0);
    ASSERT_LT(claim.size(), 100u);
    EXPECT_EQ(RasterPicture::decode("claim", claim), nullptr);
    EXPECT_LT(peakGrowthMb(claim), 64);
}
