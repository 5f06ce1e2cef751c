/*
 * Turns a JSON sound recipe into samples and WAV bytes. Parsing checks every field and brings both
 * layers and melody notes into the same Layer form, so the renderer has one kind of thing to play.
 * render() adds the layers into one buffer of doubles, filters it if asked, then applies gain,
 * soft clipping and a fade at both ends; toPcm16() and encodeWav() finish the job. Problems in a
 * recipe are thrown as RecipeError with the source and the path of the field. Noise is seeded from
 * a layer's place in the list, so a recipe renders the same noise each time.
 */
#include "tools/sfxgen/Synth.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <numbers>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng::sfx {

using nlohmann::json;

namespace {

// Limits what loadRecipe() will read into memory; 1 << 20 is 1048576 bytes.
constexpr std::uintmax_t MAX_RECIPE_BYTES = 1 << 20;

// An empty field means the problem concerns the file or the whole recipe, so no field is named.
std::string describe(const std::string& field, const std::string& problem) {
    return field.empty() ? problem : "field '" + field + "': " + problem;
}

// Reads the fields of one JSON object, each checked for type, finiteness and range, and
// rejects keys it does not know so a misspelt field never silently falls back to a default.
class Fields {
public:
    // Keeps a reference to the JSON, which must outlive this object; the two strings are its own.
    Fields(const json& j, std::string source, std::string prefix)
        : j_(j),
          source_(std::move(source)),
          prefix_(std::move(prefix)) {
        if (!j_.is_object()) fail("", "must be an object");
    }

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw RecipeError(source_, path(key), problem);
    }
    // Joins the prefix and the key, so "freq" in the third layer is reported as layers[2].freq. An
    // empty key names the object itself.
    [[nodiscard]] std::string path(const std::string& key) const {
        if (key.empty()) return prefix_;
        return prefix_.empty() ? key : prefix_ + "." + key;
    }
    [[nodiscard]] bool has(const std::string& key) {
        // Asking for a key marks it as known even when it is absent, which is what rejectUnknown()
        // relies on.
        seen_.insert(key);
        return j_.contains(key);
    }
    [[nodiscard]] const json& at(const std::string& key) {
        seen_.insert(key);
        if (!j_.contains(key)) fail(key, "is missing");
        return j_.at(key);
    }

    /// A finite number in [lo, hi]; `openLo` excludes lo itself.
    double number(const std::string& key, double lo, double hi, bool openLo = false) {
        const json& v = at(key);
        if (!v.is_number()) fail(key, "must be a number");
        const double d = v.get<double>();
        if (!std::isfinite(d)) fail(key, "must be a finite number");
        // With openLo the lower bound itself is refused: a range of 0 to 10 then takes 0.001 but
        // not 0.
        if (d < lo || d > hi || (openLo && d == lo)) {
            std::ostringstream os;
            os << "is " << d << ", must be " << (openLo ? "above " : "at least ") << lo << " and at most " << hi;
            fail(key, os.str());
        }
        return d;
    }
    // The type of the fourth argument picks the overload: true selects the required field with an
    // open lower bound, 0.0 an optional field with a fallback. A plain integer 0 would be
    // ambiguous. The fallback is not checked against the range.
    double number(const std::string& key, double lo, double hi, double fallback, bool openLo = false) {
        return has(key) ? number(key, lo, hi, openLo) : fallback;
    }
    std::string text(const std::string& key) {
        const json& v = at(key);
        if (!v.is_string()) fail(key, "must be a string");
        return v.get<std::string>();
    }
    std::string text(const std::string& key, const std::string& fallback) { return has(key) ? text(key) : fallback; }

    /// Fails on the first key that was never asked for.
    void rejectUnknown() const {
        // Call this after every field has been asked for, since a key not yet read counts as
        // unknown.
        for (const auto& [k, v] : j_.items())
            if (!seen_.contains(k)) fail(k, "is not a recipe field");
    }
    [[nodiscard]] const std::string& source() const { return source_; }

private:
    const json& j_;
    std::string source_;
    std::string prefix_;
    std::set<std::string> seen_;
};

Wave parseWave(Fields& f, const std::string& key, const std::string& fallback) {
    // An empty fallback makes the wave required, as it is for layers; melody notes pass "triangle"
    // and may leave it out.
    const std::string w = fallback.empty() ? f.text(key) : f.text(key, fallback);
    if (w == "square") return Wave::Square;
    if (w == "sine") return Wave::Sine;
    if (w == "triangle") return Wave::Triangle;
    if (w == "saw") return Wave::Saw;
    if (w == "noise") return Wave::Noise;
    f.fail(key, "unknown wave '" + w + "' (use square, sine, triangle, saw or noise)");
}

void checkEnd(Fields& f, const Layer& l, const std::string& startKey) {
    if (!(l.length() > 0)) f.fail("", "has no length: attack, decay, sustain and release are all 0");
    // Each part may be as long as MAX_SECONDS on its own, so the sum with the start has to be
    // checked separately.
    if (l.start + l.length() > MAX_SECONDS)
        f.fail(startKey, "ends after " + std::to_string(int(MAX_SECONDS)) + " s, the longest sound allowed");
}

Layer parseLayer(const json& j, const std::string& source, const std::string& prefix, int rate) {
    Fields f(j, source, prefix);
    // Half the sample rate is the highest frequency the samples can carry: 22050 Hz at a rate of
    // 44100.
    const double nyquist = rate / 2.0;
    Layer l;
    l.wave = parseWave(f, "wave", "");
    l.duty = f.number("duty", 0, 1, 0.5, true);
    // The range check allows 1 itself, so it is refused here. A duty strictly between 0 and 1
    // gives a square wave both a high and a low part.
    if (l.duty >= 1) f.fail("duty", "must be below 1");
    l.start = f.number("start", 0, MAX_SECONDS, 0.0);
    l.attack = f.number("attack", 0, MAX_SECONDS, 0.0);
    l.decay = f.number("decay", 0, MAX_SECONDS, 0.0);
    l.sustain = f.number("sustain", 0, MAX_SECONDS, 0.0);
    l.release = f.number("release", 0, MAX_SECONDS, 0.0);
    l.sustainLevel = f.number("sustain_level", 0, 1, 1.0);
    l.volume = f.number("volume", 0, 1, 1.0);
    // Noise without a frequency is white; with one it holds each value for a period.
    const bool white = l.wave == Wave::Noise && !f.has("freq");
    if (white && f.has("freq_end")) f.fail("freq", "is missing (freq_end needs it)");
    // A frequency of 0 is the mark by which renderLayer() recognises white noise; a pitched layer
    // can never have it, as the lower bound is open.
    l.freq = white ? 0 : f.number("freq", 0, nyquist, true);
    // Without freq_end the pitch stays at freq. Keeping both above 0 also lets the exponential
    // slide divide one by the other.
    l.freqEnd = white ? 0 : f.number("freq_end", 0, nyquist, l.freq, true);
    const std::string slide = f.text("slide", "lin");
    if (slide == "lin") l.slide = Slide::Linear;
    else if (slide == "exp") l.slide = Slide::Exponential;
    else f.fail("slide", "unknown slide '" + slide + "' (use lin or exp)");
    l.vibratoDepth = f.number("vibrato_depth", 0, 24, 0.0);
    l.vibratoRate = f.number("vibrato_rate", 0, 100, 0.0);
    if (f.has("arpeggio")) {
        const json& a = f.at("arpeggio");
        if (!a.is_array()) f.fail("arpeggio", "must be a list of semitone offsets");
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string key = "arpeggio[" + std::to_string(i) + "]";
            // The type test must come first, because get<double>() throws its own exception on a
            // value such as a string.
            if (!a[i].is_number() || !std::isfinite(a[i].get<double>())) f.fail(key, "must be a finite number");
            const double s = a[i].get<double>();
            if (std::abs(s) > 48) f.fail(key, "must be within 48 semitones");
            l.arpeggio.push_back(s);
        }
        // Once there are offsets the step time is required, and it must be above 0 because the
        // renderer divides by it.
        if (!l.arpeggio.empty()) l.arpStep = f.number("arp_step", 0, MAX_SECONDS, true);
    } else if (f.has("arp_step")) {
        (void)f.number("arp_step", 0, MAX_SECONDS, true);
    }
    f.rejectUnknown();
    checkEnd(f, l, "start");
    return l;
}

// Takes a name, such as "A4" for 69, or a number from 0 to 127. The number may have a fraction:
// 60.5 lies halfway between two semitones.
double parseNote(Fields& f) {
    const json& v = f.at("note");
    if (v.is_string()) {
        if (auto n = noteNumber(v.get<std::string>())) return *n;
        f.fail("note", "'" + v.get<std::string>() + "' is not a note name (like C5, F#4 or Bb3)");
    }
    return f.number("note", 0, 127);
}

// A note is a layer with a gentle default envelope: it sounds for `dur`, then releases.
Layer parseMelodyNote(const json& j, const std::string& source, const std::string& prefix, int rate) {
    Fields f(j, source, prefix);
    Layer l;
    l.wave = parseWave(f, "wave", "triangle");
    l.start = f.number("t", 0, MAX_SECONDS);
    const double dur = f.number("dur", 0, MAX_SECONDS, true);
    l.freq = l.freqEnd = midiToHz(parseNote(f));
    // A valid note can still be too high for a low rate: at 8000 Hz the limit is 4000, and note
    // 127 is about 12544 Hz.
    if (l.freq > rate / 2.0) f.fail("note", "is above half the sample rate");
    l.volume = f.number("volume", 0, 1, 0.3);
    l.duty = f.number("duty", 0, 1, 0.5, true);
    if (l.duty >= 1) f.fail("duty", "must be below 1");
    // Attack and decay are cut to fit inside dur, and sustain takes the rest, so none is negative.
    // A dur of 0.2 with the defaults gives attack 0.01 and sustain 0.19; the release of 0.08 comes
    // after, for 0.28 in total.
    l.attack = std::min(dur, f.number("attack", 0, MAX_SECONDS, 0.01));
    l.decay = std::min(dur - l.attack, f.number("decay", 0, MAX_SECONDS, 0.0));
    l.sustain = dur - l.attack - l.decay;
    l.sustainLevel = f.number("sustain_level", 0, 1, 1.0);
    l.release = f.number("release", 0, MAX_SECONDS, 0.08);
    l.vibratoDepth = f.number("vibrato_depth", 0, 24, 0.0);
    l.vibratoRate = f.number("vibrato_rate", 0, 100, 0.0);
    f.rejectUnknown();
    checkEnd(f, l, "t");
    return l;
}

bool validName(const std::string& n) {
    if (n.empty() || n.size() > 64) return false;
    // Compares plain character ranges, so the result does not depend on the locale.
    return std::all_of(n.begin(), n.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// The reference returned points into the recipe's JSON and is valid only as long as that is.
const json& list(Fields& f, const std::string& key) {
    const json& a = f.at(key);
    if (!a.is_array()) f.fail(key, "must be a list");
    return a;
}

// Small, fast and the same everywhere: noise must not depend on the standard library's engines.
struct XorShift {
    std::uint32_t s;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        // Scales the state to about -1 to 1: the largest value divides to exactly 2, which gives
        // 1.
        return float(double(s) / 2147483647.5 - 1.0);
    }
};

// Rounds off the step of a square or saw so high notes do not alias into harsh noise.
double polyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// Each part takes its length off t before the next is tried. A part of length 0 is passed over
// because t is never below 0 there, so nothing is divided by zero. With attack 0.1, decay 0.1 and
// sustain level 0.5, time 0.15 gives 1 - 0.5 * 0.05 / 0.1 = 0.75.
double envelope(const Layer& l, double t) {
    if (t < l.attack) return t / l.attack;
    t -= l.attack;
    if (t < l.decay) return 1 - (1 - l.sustainLevel) * t / l.decay;
    t -= l.decay;
    if (t < l.sustain) return l.sustainLevel;
    t -= l.sustain;
    if (l.release <= 0) return 0;
    return std::max(0.0, l.sustainLevel * (1 - t / l.release));
}

// Adds one layer to the shared mix without clearing it, so layers may overlap.
void renderLayer(const Layer& l, std::size_t index, int rate, std::vector<double>& out) {
    const auto first = std::size_t(std::llround(l.start * rate));
    const auto count = std::size_t(std::llround(l.length() * rate));
    const double len = l.length();
    const double maxFreq = rate * 0.49;
    // The layer's index enters the seed so that two noise layers do not play the same values.
    // Moving a layer in the list therefore changes its noise.
    XorShift rng{0x2545F491u ^ std::uint32_t(index * 0x9E3779B9u + 1)};
    double phase = 0;
    double held = rng.next();
    // The second condition cuts a layer that runs past the buffer, as happens when the recipe sets
    // a shorter length.
    for (std::size_t k = 0; k < count && first + k < out.size(); ++k) {
        const double t = double(k) / rate;
        if (l.freq <= 0) {  // white noise: no pitch to follow
            out[first + k] += rng.next() * envelope(l, t) * l.volume;
            continue;
        }
        // Halfway from 200 to 800 Hz the linear slide is at 500 and the exponential one at 400,
        // which is an equal musical distance from both ends.
        double f = l.slide == Slide::Linear ? l.freq + (l.freqEnd - l.freq) * (t / len)
                                            : l.freq * std::pow(l.freqEnd / l.freq, t / len);
        if (!l.arpeggio.empty()) {
            // The offsets are played once and the last one is held. With a step of 0.05 and three
            // offsets, time 0.12 picks index 2, and so does any later time.
            const auto step = std::min(std::size_t(t / l.arpStep), l.arpeggio.size() - 1);
            f *= std::exp2(l.arpeggio[step] / 12);
        }
        if (l.vibratoDepth > 0 && l.vibratoRate > 0)
            f *= std::exp2(l.vibratoDepth * std::sin(2 * std::numbers::pi * l.vibratoRate * t) / 12);
        // Arpeggio and vibrato can lift the pitch above the limit checked in the recipe. The cap
        // also keeps dt below half a period, so the two zones of polyBlep() never overlap.
        f = std::min(f, maxFreq);
        const double dt = f / rate;

        double v = 0;
        switch (l.wave) {
        case Wave::Sine:
            v = std::sin(2 * std::numbers::pi * phase);
            break;
        case Wave::Triangle:
            // Runs from -1 at phase 0 up to 1 at 0.5 and back down.
            v = 1 - 4 * std::abs(phase - 0.5);
            break;
        case Wave::Saw:
            v = 2 * phase - 1 - polyBlep(phase, dt);
            break;
        case Wave::Square: {
            v = phase < l.duty ? 1 : -1;
            v += polyBlep(phase, dt);
            // Shifting the phase puts the falling edge at 0 for polyBlep(): with a duty of 0.25,
            // phase 0.25 becomes fmod(1.0, 1.0) = 0. The sign is reversed because this edge goes
            // down.
            v -= polyBlep(std::fmod(phase + 1 - l.duty, 1.0), dt);
            break;
        }
        case Wave::Noise:
            v = held;
            break;
        }
        out[first + k] += v * envelope(l, t) * l.volume;

        // The phase is summed step by step instead of computed from t, so a changing pitch bends
        // the wave without a jump.
        phase += dt;
        if (phase >= 1) {
            phase -= std::floor(phase);
            // Pitched noise takes a new value once a period: at 1000 Hz and a rate of 44100, each
            // is held for about 44 samples.
            if (l.wave == Wave::Noise) held = rng.next();
        }
    }
}

// Two-pole low-pass (the usual audio-cookbook biquad, Q = 1/sqrt 2).
void lowpass(std::vector<double>& x, double cutoff, int rate) {
    const double w = 2 * std::numbers::pi * cutoff / rate;
    const double q = 1 / std::numbers::sqrt2;
    const double alpha = std::sin(w) / (2 * q);
    const double cw = std::cos(w);
    const double a0 = 1 + alpha;
    const double b0 = (1 - cw) / 2 / a0, b1 = (1 - cw) / a0, b2 = b0;
    const double a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (double& s : x) {
        const double y = b0 * s + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // The histories are shifted oldest first, and the input is saved in x1 before s is
        // overwritten with the output.
        x2 = x1;
        x1 = s;
        y2 = y1;
        y1 = y;
        s = y;
    }
}

// Linear up to the knee, then bends smoothly toward full scale instead of clipping hard.
double softClip(double x) {
    constexpr double knee = 0.8;
    const double a = std::abs(x);
    if (a <= knee) return x;
    return std::copysign(knee + (1 - knee) * std::tanh((a - knee) / (1 - knee)), x);
}

// Writes the low byte first whatever the machine's own order, as WAV requires: 0x1234 goes out as
// 34 12.
void put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t(v >> 8));
}
void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, std::uint16_t(v & 0xFFFF));
    put16(b, std::uint16_t(v >> 16));
}
void putTag(std::vector<std::uint8_t>& b, const char* tag) {
    // Writes exactly four characters and no terminator, so a tag must have at least four; "fmt "
    // needs its trailing space.
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(tag[i]));
}

}  // namespace

// The message carries the source, the field and the problem, while field_ keeps the path alone for
// callers that want to show it apart.
RecipeError::RecipeError(const std::string& source, const std::string& field, const std::string& problem)
    : std::runtime_error(source + ": " + describe(field, problem)),
      field_(field) {}

// A length set in the recipe wins over the layers, so it can cut them short or leave silence after
// them. Otherwise the sound lasts until the latest layer ends.
double Recipe::duration() const {
    if (length) return *length;
    double end = 0;
    for (const Layer& l : layers) end = std::max(end, l.start + l.length());
    return end;
}

Recipe parseRecipe(const json& j, const std::string& source) {
    Fields f(j, source, "");
    Recipe r;
    r.name = f.text("name");
    if (!validName(r.name)) f.fail("name", "'" + r.name + "' must be 1 to 64 letters, digits, '_' or '-'");
    // The sample rate is settled before any layer or note is read, because their frequency limits
    // depend on it.
    if (f.has("sample_rate")) {
        const json& v = f.at("sample_rate");
        if (!v.is_number_integer()) f.fail("sample_rate", "must be a whole number");
        r.sampleRate = int(f.number("sample_rate", 8000, 192000));
    }
    if (f.has("layers")) {
        const json& a = list(f, "layers");
        for (std::size_t i = 0; i < a.size(); ++i)
            r.layers.push_back(parseLayer(a[i], source, "layers[" + std::to_string(i) + "]", r.sampleRate));
    }
    if (f.has("notes")) {
        const json& a = list(f, "notes");
        for (std::size_t i = 0; i < a.size(); ++i)
            r.layers.push_back(parseMelodyNote(a[i], source, "notes[" + std::to_string(i) + "]", r.sampleRate));
    }
    // Checked after both lists, so a recipe of notes alone is accepted and one with two empty
    // lists is not.
    if (r.layers.empty()) f.fail("layers", "is missing: a recipe needs at least one layer or note");
    if (f.has("lowpass")) r.lowpass = f.number("lowpass", 0, r.sampleRate / 2.0, true);
    r.gain = f.number("gain", 0, 16, 1.0);
    if (f.has("length")) r.length = f.number("length", 0, MAX_SECONDS, true);
    (void)f.has("comment");  // free text for the recipe's author
    f.rejectUnknown();
    return r;
}

Recipe loadRecipe(const std::filesystem::path& file) {
    // Errors show the file's name without its directories.
    const std::string source = file.filename().string();
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) throw RecipeError(source, "", "cannot read: " + ec.message());
    // The size is tested before the file is read, so a huge file is refused without loading it.
    if (size > MAX_RECIPE_BYTES) throw RecipeError(source, "", "is larger than 1 MiB");
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in && !in.eof()) throw RecipeError(source, "", "cannot read");
    json j;
    // Parser errors are turned into RecipeError, so a caller has one type to catch for bad syntax
    // and bad fields alike.
    try {
        j = json::parse(text);
    } catch (const json::exception& e) {
        throw RecipeError(source, "", std::string("is not valid JSON: ") + e.what());
    }
    return parseRecipe(j, source);
}

// Note 69 is 440 Hz and 12 notes make an octave, so 81 gives 880. Fractions are allowed.
double midiToHz(double note) { return 440.0 * std::exp2((note - 69) / 12); }

std::optional<int> noteNumber(const std::string& name) {
    static constexpr int semis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2) return std::nullopt;
    // Clearing this bit turns a lower-case ASCII letter into its capital, so "c5" reads as "C5".
    const char letter = char(name[0] & ~0x20);
    if (letter < 'A' || letter > 'G') return std::nullopt;
    int semi = semis[letter - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++semi, ++i;
    else if (name[i] == 'b') --semi, ++i;
    if (i >= name.size()) return std::nullopt;
    bool negative = false;
    if (name[i] == '-') negative = true, ++i;
    // At least one octave digit is required and at most two are taken, which also keeps the sum
    // small.
    if (i >= name.size() || name.size() - i > 2) return std::nullopt;
    int octave = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return std::nullopt;
        octave = octave * 10 + (name[i] - '0');
    }
    if (negative) octave = -octave;
    const int n = (octave + 1) * 12 + semi;
    // C-1 is 0 and G9 is 127. Names just beyond, such as Cb-1 at -1 or G#9 at 128, are refused.
    if (n < 0 || n > 127) return std::nullopt;
    return n;
}

std::vector<float> render(const Recipe& r) {
    // At least one sample is made, even when a very short duration rounds to none.
    const auto n = std::max<std::size_t>(1, std::size_t(std::llround(r.duration() * r.sampleRate)));
    std::vector<double> mix(n, 0.0);
    for (std::size_t i = 0; i < r.layers.size(); ++i) renderLayer(r.layers[i], i, r.sampleRate, mix);
    // The filter runs on the finished mix, before gain and clipping, so its cutoff holds for all
    // layers together.
    if (r.lowpass) lowpass(mix, *r.lowpass, r.sampleRate);

    const double fade = EDGE_FADE * r.sampleRate;
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        // The first and the last sample are exactly 0, which avoids a click where the sound starts
        // or stops. The fade comes after the clipping, so the ends stay at 0 whatever the gain.
        const double edge = std::min({1.0, double(i) / fade, double(n - 1 - i) / fade});
        out[i] = float(softClip(mix[i] * r.gain) * edge);
    }
    return out;
}

std::vector<std::int16_t> toPcm16(const std::vector<float>& samples) {
    std::vector<std::int16_t> pcm(samples.size());
    std::transform(samples.begin(), samples.end(), pcm.begin(),
                   [](float s) { return std::int16_t(std::lround(std::clamp(double(s), -1.0, 1.0) * 32767)); });
    return pcm;
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm, int sampleRate) {
    const auto dataBytes = std::uint32_t(pcm.size() * 2);
    std::vector<std::uint8_t> b;
    b.reserve(44 + dataBytes);
    putTag(b, "RIFF");
    // The size in the header leaves out the first 8 bytes: 100 samples make 200 data bytes, 236
    // here, and a file of 244.
    put32(b, 36 + dataBytes);
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    put32(b, 16);  // PCM format block
    put16(b, 1);   // integer PCM
    put16(b, 1);   // mono
    put32(b, std::uint32_t(sampleRate));
    put32(b, std::uint32_t(sampleRate) * 2);  // bytes a second
    put16(b, 2);                              // bytes a frame
    put16(b, 16);                             // bits a sample
    putTag(b, "data");
    put32(b, dataBytes);
    // The cast keeps the bits of negative samples, so -1 is written as FF FF.
    for (std::int16_t s : pcm) put16(b, std::uint16_t(s));
    return b;
}

std::vector<std::uint8_t> renderWav(const Recipe& r) { return encodeWav(toPcm16(render(r)), r.sampleRate); }

}  // namespace eng::sfx
