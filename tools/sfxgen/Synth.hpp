#pragma once
// A small sfxr-style synthesiser: a recipe of enveloped oscillator layers (or a list of notes)
// rendered to 16-bit mono PCM. Rendering is deterministic, so a recipe always gives the same bytes.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng::sfx {

enum class Wave { Square, Sine, Triangle, Saw, Noise };
enum class Slide { Linear, Exponential };

/// One oscillator with its ADSR envelope, placed at `start` seconds into the sound.
struct Layer {
    Wave wave = Wave::Sine;
    double duty = 0.5;        ///< square only: share of the period spent high
    double start = 0;         ///< seconds
    double attack = 0;        ///< seconds from 0 to full level
    double decay = 0;         ///< seconds from full to the sustain level
    double sustain = 0;       ///< seconds held at the sustain level
    double release = 0;       ///< seconds from the sustain level to 0
    double sustainLevel = 1;  ///< 0..1
    double volume = 1;
    double freq = 440;     ///< Hz at the start; for noise, 0 = white, else sample-and-hold rate
    double freqEnd = 440;  ///< Hz at the end of the layer
    Slide slide = Slide::Linear;
    double vibratoDepth = 0;       ///< semitones
    double vibratoRate = 0;        ///< Hz
    std::vector<double> arpeggio;  ///< semitone offsets, one per arpStep; the last one holds
    double arpStep = 0;            ///< seconds

    /// Seconds from the layer's start to the end of its release.
    [[nodiscard]] double length() const { return attack + decay + sustain + release; }
};

struct Recipe {
    std::string name;
    int sampleRate = 44100;
    std::vector<Layer> layers;      ///< notes are turned into layers when parsed
    std::optional<double> lowpass;  ///< cutoff in Hz
    double gain = 1;
    std::optional<double> length;  ///< fixed length in seconds (a loop); else the last layer's end

    /// Seconds of sound the recipe renders.
    [[nodiscard]] double duration() const;
};

/// A recipe that cannot be rendered; what() names the source and the field.
class RecipeError : public std::runtime_error {
public:
    RecipeError(const std::string& source, const std::string& field, const std::string& problem);
    [[nodiscard]] const std::string& field() const { return field_; }

private:
    std::string field_;
};

/// Longest sound a recipe may ask for, in seconds: a typo must not fill the disk.
inline constexpr double MAX_SECONDS = 120;
/// Fade at both ends, in seconds, so a sound never starts or stops with a click.
inline constexpr double EDGE_FADE = 0.005;

/// Reads a recipe from JSON; `source` (usually the file name) is used in error messages.
[[nodiscard]] Recipe parseRecipe(const nlohmann::json& j, const std::string& source);
/// Reads and parses a recipe file; throws RecipeError for bad JSON or a bad recipe.
[[nodiscard]] Recipe loadRecipe(const std::filesystem::path& file);
/// Frequency in Hz of a MIDI note number (A4 = 69 = 440 Hz).
[[nodiscard]] double midiToHz(double note);
/// MIDI number of a note name such as "C5", "F#3" or "Bb4" (C4 = 60); nullopt if not a note.
[[nodiscard]] std::optional<int> noteNumber(const std::string& name);

/// Renders the recipe as samples in [-1, 1]: layers mixed, filtered, soft-clipped, edges faded.
[[nodiscard]] std::vector<float> render(const Recipe& r);
/// Converts samples to 16-bit PCM.
[[nodiscard]] std::vector<std::int16_t> toPcm16(const std::vector<float>& samples);
/// A complete mono 16-bit PCM WAV file.
[[nodiscard]] std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm, int sampleRate);
/// Renders a recipe straight to WAV bytes.
[[nodiscard]] std::vector<std::uint8_t> renderWav(const Recipe& r);

}  // namespace eng::sfx
