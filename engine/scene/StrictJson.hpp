#pragma once
// The strict reader of the game's JSON data files (scene files, level files): every fault names
// the file, the item and the field, a repeated key or a misspelt field is an error rather than
// silently ignored, and nesting is bounded.
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace eng {

/// Key order matters in data files (labels, layers), so they keep the file's.
using DataJson = nlohmann::ordered_json;

/// A data file that cannot be used; the message names the file and where in it.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The first key that appears twice in one object.
struct DuplicateKey {
    std::string key;
    /// The levels around it, outermost first: for an object level the key being read there,
    /// for a list level nothing.
    std::vector<std::optional<std::string>> path;
};

/// Parses `text` (named `origin` in messages) as JSON nested at most `maxDepth` deep. Throws
/// FormatError on bad JSON (naming line and column) or deeper nesting; the first repeated key,
/// which a plain reader would quietly drop, is put in `duplicate`.
[[nodiscard]] DataJson parseStrictJson(std::string_view text, const std::string& origin, std::size_t maxDepth,
                                       std::optional<DuplicateKey>& duplicate);

/// "\"name\"", for messages.
[[nodiscard]] std::string inQuotes(std::string_view s);
/// A field's place: "a.b", or "b" at the top.
[[nodiscard]] std::string joinField(std::string_view a, std::string_view b);
/// An element's place: "a[3]".
[[nodiscard]] std::string indexed(std::string_view a, std::size_t i);
/// What a value is, for messages: "a number", "a list"...
[[nodiscard]] std::string typeName(const DataJson& v);

/// Reads the fields of one item of a data file; every fault names where the item is and the field.
class StrictReader {
public:
    using json = DataJson;
    /// `where` opens every message ("pics.json: symbol \"Ear\"").
    explicit StrictReader(std::string where) : where_(std::move(where)) {}
    virtual ~StrictReader() = default;

    /// Throws the reader's error: WHERE at AT: WHAT.
    [[noreturn]] void fail(const std::string& at, const std::string& what) const;

    /// Fails unless `v` is an object.
    void object(const json& v, const std::string& at) const;

    /// Rejects fields this object does not have: a misspelt field would otherwise be ignored.
    void knownFields(const json& o, std::initializer_list<const char*> known, const std::string& at) const;

    /// The field `key` of `o`, or null.
    [[nodiscard]] const json* field(const json& o, const char* key) const;

    /// The field `key` of `o`; fails when it is missing.
    [[nodiscard]] const json& required(const json& o, const char* key, const std::string& at) const;

    /// A finite number.
    [[nodiscard]] double number(const json& v, const std::string& at) const;

    /// A finite number, `min` or more.
    [[nodiscard]] double atLeast(const json& v, double min, const std::string& at) const;

    /// A finite number above 0.
    [[nodiscard]] double positive(const json& v, const std::string& at) const;

    /// A whole number from `min` to `max`.
    [[nodiscard]] int whole(const json& v, int min, int max, const std::string& at) const;

    /// true or false.
    [[nodiscard]] bool flag(const json& v, const std::string& at) const;

    /// A string.
    [[nodiscard]] const std::string& text(const json& v, const std::string& at) const;

    /// A string that is not empty.
    [[nodiscard]] const std::string& nonEmptyText(const json& v, const std::string& at) const;

    /// A list of exactly `n` numbers.
    [[nodiscard]] std::vector<double> numbers(const json& v, std::size_t n, const std::string& at) const;

protected:
    /// Throws the error type of this kind of file with the whole message.
    [[noreturn]] virtual void raise(const std::string& message) const { throw FormatError(message); }
    static std::string fmt(double d);
    static std::string describe(const json& v);

private:
    std::string where_;
};

}  // namespace eng
