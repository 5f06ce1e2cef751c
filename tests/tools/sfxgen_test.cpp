// The sound synthesiser: WAV output, lengths, envelopes, pitch, recipe checking, the command
// line tool, and the levels of the sounds the game ships.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/sfxgen/Synth.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using namespace eng::sfx;

namespace {

// Text that is not JSON throws from json::parse here, before parseRecipe sees it; the file error
// cases go through loadRecipe instead, which has to turn that into a RecipeError.
Recipe fromText(const std::string& text) { return parseRecipe(json::parse(text), "test.json"); }
// Gives the floats before conversion to 16 bits, so level and pitch checks are free of PCM
// rounding.
std::vector<float> samplesOf(const std::string& text) { return render(fromText(text)); }

// Largest absolute sample in [from, to), both in seconds. The rate must be the recipe's own, or
// the window lands at the wrong time. A window wholly past the end holds no samples and gives 0,
// the same as silence.
double peak(const std::vector<float>& s, double from, double to, int rate = 44100) {
    const auto a = std::size_t(from * rate), b = std::min(s.size(), std::size_t(to * rate));
    double p = 0;
    for (std::size_t i = a; i < b; ++i) p = std::max(p, double(std::abs(s[i])));
    return p;
}

// Sums in double so that thousands of small squares do not lose precision. An empty vector gives
// 0/0, a NaN, and every greater or less check on that fails.
double rms(const std::vector<float>& s) {
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    return std::sqrt(sum / double(s.size()));
}

// Rising zero crossings a second over [from, to).
double pitch(const std::vector<float>& s, double from, double to, int rate = 44100) {
    const auto a = std::size_t(from * rate), b = std::min(s.size(), std::size_t(to * rate));
    int first = -1, last = -1, count = 0;
    // Starts one past the window's first sample because each step looks back at s[i - 1].
    for (std::size_t i = a + 1; i < b; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) {
            if (first < 0) first = int(i);
            last = int(i);
            ++count;
        }
    // One crossing marks no full period, and with first equal to last the division below would be
    // by zero.
    if (count < 2) return 0;
    // Between the first and last crossing lie count - 1 whole periods, so partial periods at the
    // window's edges do not count. Crossings at samples 100, 200 and 300 give 2 * 44100 / 200 =
    // 441 Hz.
    return (count - 1) * double(rate) / (last - first);
}

// The top byte is widened to unsigned before its shift, since a byte promotes to int and a shift
// by 24 could reach the sign bit. The caller must make sure that four bytes exist at the offset.
std::uint32_t le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t le16(const std::vector<std::uint8_t>& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }
std::string tag(const std::vector<std::uint8_t>& b, std::size_t at) {
    return {b.begin() + long(at), b.begin() + long(at) + 4};
}

// A file that cannot be opened gives an empty vector, so a comparison with rendered bytes fails
// instead of throwing.
std::vector<std::uint8_t> readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Gives each test its own folder in dir_, made before the body and removed after it. A fixture
// that derives from this gets both steps without calling them.
class TempDir : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side apart, and the test name does
        // the same for tests within one process.
        dir_ = fs::temp_directory_path() /
            ("sfxgen_test_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that died before TearDown can leave a folder behind, and process ids come round
        // again, so old contents go first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path write(const std::string& name, const std::string& text) {
        fs::path p = dir_ / name;
        // Lets a test name a file in a subfolder, such as "in/Alpha.json", without making the
        // folder itself.
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of this statement, so the text is on
        // disk before the path is returned and the tool can read it.
        std::ofstream(p) << text;
        return p;
    }
    fs::path dir_;
};

const char* const kSine = R"({"name": "s", "layers": [{"wave": "sine", "freq": 441, "sustain": 0.1}]})";

}  // namespace

// Checks the header at fixed byte offsets, which holds only while the writer puts the data chunk
// straight after a 16-byte format chunk. The rate is not the 44100 used elsewhere, so a writer
// that ignored the recipe's rate would fail.
TEST(SfxWav, HeaderDescribesMonoPcm16) {
    const Recipe r = fromText(R"({"name": "h", "sample_rate": 22050,
        "layers": [{"wave": "sine", "freq": 441, "sustain": 0.1}]})");
    const auto b = renderWav(r);
    // 0.1 s at 22050 samples a second. With two bytes a sample after 44 bytes of header the file
    // is 44 + 4410 = 4454 bytes long.
    const std::uint32_t frames = 2205;
    ASSERT_EQ(b.size(), 44u + 2 * frames);
    EXPECT_EQ(tag(b, 0), "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes together: 4454 - 8 = 4446.
    EXPECT_EQ(le32(b, 4), b.size() - 8);
    EXPECT_EQ(tag(b, 8), "WAVE");
    EXPECT_EQ(tag(b, 12), "fmt ");
    EXPECT_EQ(le32(b, 16), 16u);
    EXPECT_EQ(le16(b, 20), 1);  // integer PCM
    EXPECT_EQ(le16(b, 22), 1);  // mono
    EXPECT_EQ(le32(b, 24), 22050u);
    EXPECT_EQ(le32(b, 28), 44100u);  // bytes a second
    // Bytes in one frame: one channel of two bytes. The byte rate above is this times the sample
    // rate, 2 * 22050 = 44100.
    EXPECT_EQ(le16(b, 32), 2);
    EXPECT_EQ(le16(b, 34), 16);
    EXPECT_EQ(tag(b, 36), "data");
    EXPECT_EQ(le32(b, 40), 2 * frames);
    // Samples are little-endian and match the rendered floats.
    const auto pcm = toPcm16(render(r));
    // Sample 500 starts at byte 44 + 1000 = 1044. le16 gives an unsigned value, and the cast
    // restores the sign before the comparison.
    EXPECT_EQ(std::int16_t(le16(b, 44 + 2 * 500)), pcm[500]);
}

// The recipe mixes noise, slides, vibrato, arpeggio, filter, gain and notes, so state carried over
// from one render to the next in any of them would show as a difference.
TEST(SfxRender, SameRecipeGivesSameBytes) {
    const std::string text = R"({"name": "d", "lowpass": 4000, "gain": 1.3, "layers": [
        {"wave": "noise", "sustain": 0.05, "volume": 0.3},
        {"wave": "noise", "freq": 900, "freq_end": 200, "slide": "exp", "sustain": 0.05, "volume": 0.3},
        {"wave": "square", "duty": 0.3, "freq": 300, "attack": 0.01, "sustain": 0.05, "release": 0.02,
         "vibrato_depth": 1, "vibrato_rate": 8, "arpeggio": [0, 4, 7], "arp_step": 0.02},
        {"wave": "saw", "start": 0.02, "freq": 200, "freq_end": 400, "sustain": 0.05}],
      "notes": [{"t": 0.01, "dur": 0.05, "note": "C5"}]})";
    // Parsed and rendered twice in one process: a noise generator that ran on from the first
    // render would make the second differ.
    const auto a = renderWav(fromText(text));
    EXPECT_EQ(a, renderWav(fromText(text)));
    const fs::path file = fs::temp_directory_path() / ("sfxgen_same_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << text;
    // The same text now comes from a file whose name is not "test.json", so neither the name nor
    // the way of loading may change the sound.
    const auto b = renderWav(loadRecipe(file));
    fs::remove(file);
    EXPECT_EQ(a, b);
}

TEST(SfxRender, NoiseLayersEachHaveTheirOwnSequence) {
    const auto one = samplesOf(R"({"name": "n", "layers": [{"wave": "noise", "sustain": 0.2}]})");
    const auto two = samplesOf(R"({"name": "n", "layers": [{"wave": "noise", "sustain": 0.2, "volume": 0.5},
                                                           {"wave": "noise", "sustain": 0.2, "volume": 0.5}]})");
    // The floor also gives the ratio below a meaning: two silent renders could not show whether
    // the sequences differ.
    EXPECT_GT(rms(one), 0.3);  // white noise, not silence or a constant
    // With a shared sequence the two halves would add up to exactly the single layer.
    EXPECT_LT(rms(two), 0.85 * rms(one));
}

TEST(SfxRender, LengthFollowsTheRecipe) {
    // The layers member holds a run of top-level recipe fields, not only a layer list; some cases
    // put notes, length or sample_rate there.
    struct Case {
        const char* label;
        const char* layers;
        double seconds;
    };
    // Where no length is set, the sound lasts until its latest part ends: 0.25 + 0.1 = 0.35 beats
    // a layer that ends at 0.2. The note case pins the default release at 0.08 s, as 1.0 + 0.5 +
    // 0.08 = 1.58. A set length wins over the layers both ways.
    const Case cases[] = {
        {"adsr adds up",
         R"("layers": [{"wave": "sine", "freq": 440, "attack": 0.01, "decay": 0.02, "sustain": 0.03, "release": 0.04}])",
         0.10},
        {"latest end wins",
         R"("layers": [{"wave": "sine", "freq": 440, "start": 0.25, "sustain": 0.1}, {"wave": "saw", "freq": 440, "sustain": 0.2}])",
         0.35},
        {"note plus default release", R"("notes": [{"t": 1.0, "dur": 0.5, "note": 60}])", 1.58},
        {"attack longer than the note is cut",
         R"("notes": [{"t": 0, "dur": 0.2, "note": "A4", "attack": 0.5, "release": 0}])", 0.2},
        {"fixed length pads", R"("length": 2.0, "layers": [{"wave": "sine", "freq": 440, "sustain": 0.5}])", 2.0},
        {"fixed length cuts", R"("length": 0.05, "layers": [{"wave": "sine", "freq": 440, "sustain": 1}])", 0.05},
        {"other rate", R"("sample_rate": 8000, "layers": [{"wave": "triangle", "freq": 440, "sustain": 0.3}])", 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const Recipe r = fromText(std::string(R"({"name": "len", )") + c.layers + "}");
        EXPECT_NEAR(r.duration(), c.seconds, 1e-9);
        // Rounded rather than cut off, because a product such as 0.35 * 44100 can come out a hair
        // under the whole number and lose a sample.
        EXPECT_EQ(render(r).size(), std::size_t(std::llround(c.seconds * r.sampleRate)));
    }
}

TEST(SfxRender, EdgesFadeToSilence) {
    // A square at full level from the first sample: only the edge fade keeps the ends quiet.
    const auto s = samplesOf(R"({"name": "e", "layers": [{"wave": "square", "freq": 220, "sustain": 0.2}]})");
    // The fade's length in samples, kept as a double because it is also the divisor of the ramp
    // below.
    const double fade = EDGE_FADE * 44100;
    // Leaves a clear middle between the two fades and keeps the indexes below inside the vector,
    // which is why this one stops the test.
    ASSERT_GT(s.size(), std::size_t(4 * fade));
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
    for (std::size_t i = 0; i < std::size_t(fade); ++i) {
        // The limit is a straight ramp from 0 to full level, so half way through the fade a sample
        // may reach 0.5 at most. The 1e-6 allows for float rounding.
        EXPECT_LE(std::abs(s[i]), i / fade + 1e-6) << "sample " << i;
        EXPECT_LE(std::abs(s[s.size() - 1 - i]), i / fade + 1e-6) << "sample from the end " << i;
    }
    // Well away from both ends the square must still be at nearly full level, or a silent render
    // would satisfy the limits above.
    EXPECT_GT(peak(s, 0.05, 0.15), 0.9);
    const auto pcm = toPcm16(s);
    EXPECT_EQ(pcm.front(), 0);
    EXPECT_EQ(pcm.back(), 0);
}

// The stages meet at 0.1, 0.2, 0.3 and 0.4 s, and the set length adds silence up to 0.5 s. At 1000
// Hz a window of 10 ms holds ten cycles, so its peak follows the envelope closely.
TEST(SfxRender, EnvelopeShapesTheLevel) {
    const auto s = samplesOf(R"({"name": "env", "length": 0.5, "layers": [{"wave": "sine", "freq": 1000, "volume": 0.6,
        "attack": 0.1, "decay": 0.1, "sustain_level": 0.5, "sustain": 0.1, "release": 0.1}]})");
    EXPECT_LT(peak(s, 0.006, 0.02), 0.6 * 0.2);           // still rising
    // The level is 0.3 at 0.05 s but 0.6 * 0.55 = 0.33 at the window's end, and the tolerance
    // covers that climb.
    EXPECT_NEAR(peak(s, 0.045, 0.055), 0.6 * 0.5, 0.03);  // half way up
    EXPECT_NEAR(peak(s, 0.095, 0.105), 0.6, 0.03);        // top of the attack
    EXPECT_NEAR(peak(s, 0.21, 0.29), 0.3, 0.02);          // sustain level
    // The release starts from the sustain level of 0.3, not from the full 0.6, so its middle is at
    // 0.15.
    EXPECT_NEAR(peak(s, 0.345, 0.355), 0.15, 0.02);       // half way down the release
    EXPECT_EQ(peak(s, 0.401, 0.5), 0.0);                  // silent tail
}

// Pitches are counted from zero crossings, so each window stays clear of the sound's ends and of
// the moments where the pitch jumps.
TEST(SfxRender, PitchFollowsFreqNotesSlidesAndArpeggios) {
    const auto sine = samplesOf(R"({"name": "p", "layers": [{"wave": "sine", "freq": 441, "sustain": 1}]})");
    EXPECT_NEAR(pitch(sine, 0.1, 0.9), 441, 2);
    const auto note = samplesOf(R"({"name": "p", "notes": [{"t": 0, "dur": 1, "note": "A4", "wave": "sine"}]})");
    EXPECT_NEAR(pitch(note, 0.1, 0.9), 440, 2);
    const auto tri = samplesOf(R"({"name": "p", "layers": [{"wave": "triangle", "freq": 300, "sustain": 0.5}]})");
    EXPECT_NEAR(pitch(tri, 0.1, 0.4), 300, 3);

    // Exponential slides pass the geometric mean half way, linear ones the arithmetic mean.
    const auto expo = samplesOf(
        R"({"name": "p", "layers": [{"wave": "sine", "freq": 200, "freq_end": 800, "slide": "exp", "sustain": 1}]})");
    // sqrt(200 * 800) = 400, against 500 for the linear slide. The window is centred on the
    // half-way point, so the drift on either side nearly cancels, and a tolerance of 15 cannot
    // confuse the two shapes.
    EXPECT_NEAR(pitch(expo, 0.45, 0.55), 400, 15);
    const auto lin =
        samplesOf(R"({"name": "p", "layers": [{"wave": "sine", "freq": 200, "freq_end": 800, "sustain": 1}]})");
    EXPECT_NEAR(pitch(lin, 0.45, 0.55), 500, 15);

    // The arpeggio steps through its offsets and holds the last one.
    const auto arp = samplesOf(R"({"name": "p", "layers": [{"wave": "sine", "freq": 300, "sustain": 1,
        "arpeggio": [0, 12], "arp_step": 0.25}]})");
    // The window closes at 0.23 s, just before the step to the second offset at 0.25 s.
    EXPECT_NEAR(pitch(arp, 0.02, 0.23), 300, 10);
    // Twelve semitones double 300 Hz to 600. The window runs on past 0.5 and 0.75 s, where an
    // arpeggio that started over would drop back to 300 and pull the count down.
    EXPECT_NEAR(pitch(arp, 0.3, 0.95), 600, 10);

    // Vibrato swings around the centre pitch.
    const auto vib = samplesOf(R"({"name": "p", "layers": [{"wave": "sine", "freq": 400, "sustain": 1,
        "vibrato_depth": 2, "vibrato_rate": 2}]})");
    // Two swings a second take 0.5 s each and rise first, so the top comes a quarter of the way
    // in, at 0.125 s, and the bottom at 0.375 s. Both windows are centred there.
    EXPECT_GT(pitch(vib, 0.08, 0.17), 430);  // near the top of the swing
    EXPECT_LT(pitch(vib, 0.33, 0.42), 370);  // near the bottom
}

TEST(SfxRender, SoftClipLeavesQuietSoundsAloneAndBendsLoudOnes) {
    const auto quiet =
        samplesOf(R"({"name": "c", "layers": [{"wave": "sine", "freq": 441, "sustain": 0.2, "volume": 0.5}]})");
    // At half level the clip must leave the sine as it is; a curve that bent every level would
    // miss this tight tolerance.
    EXPECT_NEAR(peak(quiet, 0.05, 0.15), 0.5, 0.005);
    const auto loud =
        samplesOf(R"({"name": "c", "gain": 1.2, "layers": [{"wave": "sine", "freq": 441, "sustain": 0.2}]})");
    EXPECT_GT(peak(loud, 0.05, 0.15), 0.95);
    // The gain lifts the sine's top to 1.2. A hard clip would give exactly 1.0, so a peak strictly
    // below it shows that the curve bends.
    EXPECT_LT(peak(loud, 0.05, 0.15), 1.0);
    const auto louder =
        samplesOf(R"({"name": "c", "gain": 16, "layers": [{"wave": "sine", "freq": 441, "sustain": 0.2}]})");
    // Here 1.0 itself is allowed, as at sixteen times full level the curve may round up to it in a
    // float.
    EXPECT_LE(peak(louder, 0, 0.2), 1.0);
    // More gain must never give a lower peak, so the curve may not fold back at high input.
    EXPECT_GE(peak(louder, 0.05, 0.15), peak(loud, 0.05, 0.15));
}

TEST(SfxRender, LowpassTakesOffTheHighs) {
    // The lowpass argument is a recipe field with its trailing comma, or empty for no filter, so
    // one helper renders both sides of each comparison.
    auto tone = [](int hz, const char* lowpass) {
        return rms(samplesOf(std::string(R"({"name": "l", )") + lowpass + R"("layers": [{"wave": "sine", "freq": )" +
                             std::to_string(hz) + R"(, "sustain": 0.3}]})"));
    };
    // The tone is twelve times the cutoff. A first-order filter would still let through about
    // 1/12, or 0.083, so the 0.05 limit asks for a steeper one.
    EXPECT_LT(tone(6000, R"("lowpass": 500,)"), 0.05 * tone(6000, ""));
    EXPECT_GT(tone(100, R"("lowpass": 5000,)"), 0.9 * tone(100, ""));
}

TEST(SfxNotes, NamesMapToMidiNumbers) {
    // The number is 12 * (octave + 1) plus the semitone, so A4 is 60 + 9 = 69 and Bb3 is 48 + 10 =
    // 58. C-1 and G9 are the two ends of the range, 0 and 127.
    const std::map<std::string, int> good = {{"C4", 60}, {"A4", 69},  {"C#4", 61}, {"Bb3", 58}, {"c5", 72},
                                             {"C-1", 0}, {"G9", 127}, {"B0", 23},  {"E5", 76}};
    for (const auto& [name, n] : good) EXPECT_EQ(noteNumber(name), n) << name;
    // G#9 and C-2 are well formed but would be 128 and -12, outside the range; the others break
    // the spelling.
    for (const char* bad : {"", "C", "H4", "C#", "Cx4", "G#9", "C-2", "C4x", "C444"})
        EXPECT_EQ(noteNumber(bad), std::nullopt) << bad;
    EXPECT_NEAR(midiToHz(69), 440, 1e-9);
    EXPECT_NEAR(midiToHz(81), 880, 1e-9);
}

// Adds nothing to the folder fixture; it only gives the recipe tests a suite name of their own.
class SfxRecipe : public TempDir {};

TEST_F(SfxRecipe, BadRecipesAreRejectedNamingFileAndField) {
    struct Case {
        const char* label;
        const char* text;
        const char* field;
    };
    // An empty field means the file as a whole is at fault. Some cases fix which field takes the
    // blame when several play a part: a start of 119.5 plus 1 s of sustain blames the start, and a
    // layer with no duration blames the layer itself. With two bad notes the first is named.
    const Case cases[] = {
        {"not an object", R"([1, 2])", ""},
        {"not JSON", R"({"name": "x",)", ""},
        {"number too big for a double", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1e999}]})",
         ""},
        {"missing name", R"({"layers": [{"wave": "sine", "freq": 440, "sustain": 1}]})", "name"},
        {"name used as a path", R"({"name": "../x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1}]})", "name"},
        {"no layers", R"({"name": "x"})", "layers"},
        {"empty layers", R"({"name": "x", "layers": []})", "layers"},
        {"layers not a list", R"({"name": "x", "layers": {"wave": "sine"}})", "layers"},
        {"layer not an object", R"({"name": "x", "layers": [3]})", "layers[0]"},
        {"missing wave", R"({"name": "x", "layers": [{"freq": 440, "sustain": 1}]})", "layers[0].wave"},
        {"unknown wave", R"({"name": "x", "layers": [{"wave": "sqaure", "freq": 440, "sustain": 1}]})",
         "layers[0].wave"},
        {"missing freq", R"({"name": "x", "layers": [{"wave": "sine", "sustain": 1}]})", "layers[0].freq"},
        {"freq_end on white noise", R"({"name": "x", "layers": [{"wave": "noise", "freq_end": 300, "sustain": 1}]})",
         "layers[0].freq"},
        {"negative sustain", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": -1}]})",
         "layers[0].sustain"},
        {"negative start", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1, "start": -0.1}]})",
         "layers[0].start"},
        {"no length", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440}]})", "layers[0]"},
        {"too long", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1, "start": 119.5}]})",
         "layers[0].start"},
        {"duty of one", R"({"name": "x", "layers": [{"wave": "square", "freq": 440, "sustain": 1, "duty": 1}]})",
         "layers[0].duty"},
        {"volume as text",
         R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1, "volume": "loud"}]})",
         "layers[0].volume"},
        {"flag as a number", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": true}]})",
         "layers[0].sustain"},
        {"misspelt field", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1, "atack": 0.1}]})",
         "layers[0].atack"},
        {"unknown slide", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1, "slide": "log"}]})",
         "layers[0].slide"},
        {"freq above half the rate",
         R"({"name": "x", "sample_rate": 8000, "layers": [{"wave": "sine", "freq": 5000, "sustain": 1}]})",
         "layers[0].freq"},
        {"zero freq_end", R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "freq_end": 0, "sustain": 1}]})",
         "layers[0].freq_end"},
        {"arpeggio without a step",
         R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1, "arpeggio": [0, 7]}]})",
         "layers[0].arp_step"},
        {"arpeggio of text",
         R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1, "arpeggio": [0, "up"], "arp_step": 0.1}]})",
         "layers[0].arpeggio[1]"},
        {"sample rate too low",
         R"({"name": "x", "sample_rate": 100, "layers": [{"wave": "sine", "freq": 40, "sustain": 1}]})", "sample_rate"},
        {"fractional sample rate",
         R"({"name": "x", "sample_rate": 44100.5, "layers": [{"wave": "sine", "freq": 440, "sustain": 1}]})",
         "sample_rate"},
        {"negative lowpass", R"({"name": "x", "lowpass": -5, "layers": [{"wave": "sine", "freq": 440, "sustain": 1}]})",
         "lowpass"},
        {"zero length", R"({"name": "x", "length": 0, "layers": [{"wave": "sine", "freq": 440, "sustain": 1}]})",
         "length"},
        {"unknown top field", R"({"name": "x", "loop": true, "layers": [{"wave": "sine", "freq": 440, "sustain": 1}]})",
         "loop"},
        {"note name", R"({"name": "x", "notes": [{"t": 0, "dur": 1, "note": "H4"}, {"t": 0, "dur": 1, "note": "H4"}]})",
         "notes[0].note"},
        {"note out of range",
         R"({"name": "x", "notes": [{"t": 0, "dur": 1, "note": "C4"}, {"t": 0, "dur": 1, "note": 130}]})",
         "notes[1].note"},
        {"note without dur", R"({"name": "x", "notes": [{"t": 0, "note": "C4"}]})", "notes[0].dur"},
        {"note of zero length", R"({"name": "x", "notes": [{"t": 0, "dur": 0, "note": "C4"}]})", "notes[0].dur"},
        {"note without time", R"({"name": "x", "notes": [{"dur": 1, "note": "C4"}]})", "notes[0].t"},
        {"note with a bad wave", R"({"name": "x", "notes": [{"t": 0, "dur": 1, "note": "C4", "wave": "flute"}]})",
         "notes[0].wave"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case writes over the file of the one before, so the name expected in the message
        // stays the same.
        const fs::path file = write("bad.json", c.text);
        try {
            (void)loadRecipe(file);
            // Reached only when loadRecipe returns. An exception of another type passes the catch
            // below and fails the whole test, so parser errors must arrive as RecipeError too.
            ADD_FAILURE() << "accepted";
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.field(), c.field) << e.what();
            const std::string msg = e.what();
            // Searching back from position 0 can match only at the start, so the message must open
            // with the bare file name, without its folder.
            EXPECT_EQ(msg.rfind("bad.json: ", 0), 0u) << msg;
            if (*c.field) {
                EXPECT_NE(msg.find(std::string("'") + c.field + "'"), std::string::npos) << msg;
            }
        }
    }
}

TEST(SfxRecipeValues, NonFiniteNumbersAreRejected) {
    // JSON text cannot spell NaN, but a recipe built in code can hold one.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        json j = json::parse(R"({"name": "x", "layers": [{"wave": "sine", "freq": 440, "sustain": 1}]})");
        // Attack is optional and the recipe is valid without it, so the bad number is the only
        // reason to refuse. A NaN compares false with everything, so a check for values below zero
        // would let it through.
        j["layers"][0]["attack"] = bad;
        try {
            (void)parseRecipe(j, "nan.json");
            ADD_FAILURE() << "accepted " << bad;
        } catch (const RecipeError& e) {
            EXPECT_EQ(e.field(), "layers[0].attack");
            // The wording matters as well: infinity could also be refused as too long, which would
            // hide a missing check for finite numbers.
            EXPECT_NE(std::string(e.what()).find("finite"), std::string::npos) << e.what();
        }
    }
}

// The command line tool, run as the build runs it.
class SfxTool : public TempDir {
protected:
    // Starts the built tool as a child process, waits for it and returns its exit code, leaving
    // what it wrote to stderr in err_. Arguments reach it as they are, with no shell in between,
    // so paths need no quoting.
    int run(const std::vector<std::string>& args) {
        std::vector<std::string> all{SFXGEN_PATH};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        // The pointers are taken only once the list is complete, since a growing vector may move
        // its strings and leave them dangling.
        for (auto& a : all) argv.push_back(a.data());
        argv.push_back(nullptr);
        // Built before the fork, so the child has nothing left to do but open the file, redirect
        // stderr and start the tool.
        const std::string errPath = (dir_ / "stderr.txt").string();
        const pid_t pid = ::fork();
        // If the tool cannot be started, the child leaves with 127, which matches none of the
        // codes the tests expect. It uses _exit so that it does not run the test program's own
        // exit handlers.
        if (pid == 0) {
            const int fd = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 2);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        std::ifstream in(errPath);
        err_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // A tool ended by a signal gives -1, so a crash cannot pass for an expected error code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Holds only the latest run's stderr: the file is truncated and this string replaced each
    // time, so check it before calling run again.
    std::string err_;
};

TEST_F(SfxTool, RendersOneRecipe) {
    const fs::path recipe = write("good.json", kSine);
    EXPECT_EQ(run({recipe.string(), (dir_ / "out.wav").string()}), 0) << err_;
    // The tool must write the same bytes as the library gives in this process, so the other sound
    // tests speak for the tool's output too.
    EXPECT_EQ(readBytes(dir_ / "out.wav"), renderWav(loadRecipe(recipe)));
    EXPECT_FALSE(fs::exists(dir_ / "out.wav.tmp"));
}

TEST_F(SfxTool, BadRecipeExitsWithTwoAndNamesFileAndField) {
    const fs::path recipe =
        write("broken.json", R"({"name": "b", "layers": [{"wave": "organ", "freq": 440, "sustain": 1}]})");
    EXPECT_EQ(run({recipe.string(), (dir_ / "out.wav").string()}), 2);
    EXPECT_NE(err_.find("broken.json"), std::string::npos) << err_;
    EXPECT_NE(err_.find("layers[0].wave"), std::string::npos) << err_;
    EXPECT_FALSE(fs::exists(dir_ / "out.wav"));
    // A recipe that is not there counts as a bad recipe: the same exit code, with the file named.
    EXPECT_EQ(run({(dir_ / "absent.json").string(), (dir_ / "out.wav").string()}), 2);
    EXPECT_NE(err_.find("absent.json"), std::string::npos) << err_;
}

TEST_F(SfxTool, BadArgumentsShowUsage) {
    // In turn: nothing at all, a recipe without an output, --all without an output folder, and an
    // unknown option. The last has as many arguments as a valid call, so counting them is not
    // enough.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{}, {"only.json"}, {"--all", "dir"}, {"--bogus", "x"}}) {
        EXPECT_EQ(run(args), 2);
        EXPECT_NE(err_.find("usage"), std::string::npos) << err_;
    }
}

TEST_F(SfxTool, AllRendersEveryRecipeUnderItsName) {
    write("in/Alpha.json", R"({"name": "Alpha", "layers": [{"wave": "sine", "freq": 440, "sustain": 0.1}]})");
    write("in/Beta.json", R"({"name": "Beta", "notes": [{"t": 0, "dur": 0.1, "note": "C5"}]})");
    // A file without the .json ending must be passed over, not reported, or the run below would
    // not exit with 0.
    write("in/notes.txt", "not a recipe");
    // Neither "out" nor "deeper" exists yet, so the tool has to make the whole chain of folders.
    EXPECT_EQ(run({"--all", (dir_ / "in").string(), (dir_ / "out/deeper").string()}), 0) << err_;
    EXPECT_EQ(readBytes(dir_ / "out/deeper/Alpha.wav"), renderWav(loadRecipe(dir_ / "in/Alpha.json")));
    EXPECT_EQ(readBytes(dir_ / "out/deeper/Beta.wav"), renderWav(loadRecipe(dir_ / "in/Beta.json")));
    EXPECT_FALSE(fs::exists(dir_ / "out/deeper/notes.wav"));
}

TEST_F(SfxTool, AllReportsEveryBadRecipeAndStillRendersTheGoodOnes) {
    write("in/Good.json", R"({"name": "Good", "layers": [{"wave": "sine", "freq": 440, "sustain": 0.1}]})");
    // A sound recipe in itself, but its name differs from the file's. Its output would be called
    // Other.wav, hiding which recipe it came from, so --all refuses it.
    write("in/Misnamed.json", R"({"name": "Other", "layers": [{"wave": "sine", "freq": 440, "sustain": 0.1}]})");
    write("in/Broken.json", R"({"name": "Broken", "layers": [{"wave": "sine", "freq": 440, "sustain": -2}]})");
    // One bad recipe is enough for exit code 2, even though the good one is still written.
    EXPECT_EQ(run({"--all", (dir_ / "in").string(), (dir_ / "out").string()}), 2);
    EXPECT_NE(err_.find("Misnamed.json: field 'name'"), std::string::npos) << err_;
    EXPECT_NE(err_.find("Broken.json: field 'layers[0].sustain'"), std::string::npos) << err_;
    EXPECT_TRUE(fs::exists(dir_ / "out/Good.wav"));
    EXPECT_FALSE(fs::exists(dir_ / "out/Other.wav"));
    EXPECT_FALSE(fs::exists(dir_ / "out/Broken.wav"));
}

// No one can listen in CI, so the shipped sounds are held to levels and lengths instead.
TEST(ShippedSounds, RenderAtSaneLevelsAndLengths) {
    struct Expect {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // The shortest and longest length allowed for each sound, in seconds, with room to retune a
    // recipe without touching the test.
    const Expect expected[] = {
        {"Tap", 0.03, 0.15}, {"PopIn", 0.08, 0.4}, {"Cash", 0.2, 1.0}, {"Hit2", 0.15, 0.6}, {"MusicDemo", 7.5, 8.5},
    };
    const fs::path dir = fs::path(BURROW_SOURCE_DIR) / "assets/sounds";
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.name);
        const Recipe r = loadRecipe(dir / (std::string(e.name) + ".json"));
        EXPECT_EQ(r.name, e.name);
        const auto s = render(r);
        // Measured from the rendered samples at the recipe's own rate, so it also covers a length
        // that the recipe sets itself.
        const double seconds = double(s.size()) / r.sampleRate;
        EXPECT_GE(seconds, e.minSeconds);
        EXPECT_LE(seconds, e.maxSeconds);
        // Passes the recipe's rate because peak assumes 44100; with another rate the window would
        // not match the sound.
        const double top = peak(s, 0, seconds, r.sampleRate);
        EXPECT_GT(top, 0.1);  // above -20 dBFS: audible
        EXPECT_LT(top, 0.8);  // below the soft-clip knee: nothing squashed
        // A single click could satisfy the peak check alone; the average level shows that there is
        // sound over the whole length.
        EXPECT_GT(rms(s), 0.01);
        // Gentle on young ears: buzzy waves only ever quietly.
        for (const Layer& l : r.layers)
            if (l.wave == Wave::Square || l.wave == Wave::Saw) {
                // The limit holds for each layer by itself, before the layers are added up.
                EXPECT_LE(l.volume, 0.3);
            }
    }
}

TEST(ShippedSounds, EveryRecipeInTheFolderIsValid) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(BURROW_SOURCE_DIR) / "assets/sounds")) {
        if (entry.path().extension() != ".json") continue;
        ++count;
        const Recipe r = loadRecipe(entry.path());
        // The same match of name and file that the tool's --all mode insists on, so a mismatch
        // shows up here as well.
        EXPECT_EQ(r.name, entry.path().stem().string());
    }
    // Without this a folder with no recipes would pass, as the loop would check nothing. Five is
    // the number of sounds the test above loads by name.
    EXPECT_GE(count, 5);
}
