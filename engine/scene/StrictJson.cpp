/*
 * Turns JSON text into a DataJson tree and supplies the checks that later read fields out of that
 * tree. The parser sends events to a Builder, which keeps a stack of open objects and lists and
 * hands each finished value to the level around it until the outermost one becomes the root.
 * Parser exceptions and the depth limit are turned into FormatError, while a repeated key is only
 * reported to the caller through an out parameter. The StrictReader checks build on one another
 * and end in one failure path, so a subclass changes the error type in a single place.
 */
#include "engine/scene/StrictJson.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

/// Thrown from inside the JSON parser to stop it at once.
struct TooDeep {};

/// Builds the document from the reader's events, finding the first repeated key (a plain reader
/// would keep only the last one) and capping nesting. An object's members are gathered in a list
/// of their own and moved into it whole at its end: growing the object itself one member at a
/// time copies every member already in it (its keys are const), which was most of a start-up.
class Builder {
public:
    using Member = std::pair<std::string, DataJson>;

    explicit Builder(std::size_t maxDepth) : maxDepth_(maxDepth) {}
    std::optional<DuplicateKey> duplicate;
    DataJson root;

    bool null() { return add(DataJson(nullptr)); }
    bool boolean(bool v) { return add(DataJson(v)); }
    bool number_integer(DataJson::number_integer_t v) { return add(DataJson(v)); }
    bool number_unsigned(DataJson::number_unsigned_t v) { return add(DataJson(v)); }
    bool number_float(DataJson::number_float_t v, const std::string&) { return add(DataJson(v)); }
    bool string(std::string& v) { return add(DataJson(std::move(v))); }
    bool binary(DataJson::binary_t& v) { return add(DataJson::binary(std::move(v))); }
    bool start_object(std::size_t) { return open(true); }
    bool start_array(std::size_t) { return open(false); }
    // Runs before the key's value arrives, so it only records where that value must go; add()
    // stores it. The path covers the levels outside this one: in {"x":[{"a":1,"a":2}]} the second
    // "a" gives the path "x", then nothing for the list.
    bool key(std::string& k) {
        Level& top = levels_[depth_ - 1];
        top.repeated = top.find(k);
        if (top.repeated != NONE && !duplicate) {
            DuplicateKey d;
            d.key = k;
            for (std::size_t i = 0; i + 1 < depth_; ++i)
                d.path.push_back(levels_[i].object ? std::optional<std::string>(levels_[i].key) : std::nullopt);
            duplicate = std::move(d);
        }
        top.key = std::move(k);
        return true;
    }
    // Members go straight to the end of the object's storage, with no search for an equal key.
    // That relies on add() having kept the gathered keys unique.
    bool end_object() {
        Level& top = levels_[depth_ - 1];
        DataJson v(DataJson::value_t::object);
        auto& members = v.get_ref<DataJson::object_t&>();
        members.reserve(top.members.size());
        for (Member& m : top.members) members.emplace_back(std::move(m.first), std::move(m.second));
        return close(std::move(v));
    }
    bool end_array() {
        DataJson v(DataJson::value_t::array);
        // The list level gives up its storage here; open() clears the vector before the level is
        // used again.
        v.get_ref<DataJson::array_t&>() = std::move(levels_[depth_ - 1].items);
        return close(std::move(v));
    }
    // A template, so that the exception is rethrown with its own type. Taking the base class
    // instead would slice it, and parseStrictJson could no longer tell a syntax error, which has a
    // byte position, from other failures.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        throw ex;
    }

private:
    static constexpr std::size_t NONE = static_cast<std::size_t>(-1);
    struct Level {
        bool object = false;
        std::vector<Member> members;
        std::vector<DataJson> items;
        std::string key;                                     ///< the key whose value is being read
        std::size_t repeated = NONE;                         ///< where that key is already, if it is
        std::unordered_map<std::string, std::size_t> index;  ///< of a large object's keys

        // Gives the position of k in members, or NONE. The index is built on the first search with
        // 16 or more members, and from then on add() must enter each new member in it, or later
        // repeats would be missed.
        std::size_t find(const std::string& k) {
            constexpr std::size_t scanned = 16;  // small objects are searched, large ones indexed
            if (members.size() < scanned) {
                for (std::size_t i = 0; i < members.size(); ++i)
                    if (members[i].first == k) return i;
                return NONE;
            }
            if (index.empty())
                for (std::size_t i = 0; i < members.size(); ++i) index.emplace(members[i].first, i);
            auto it = index.find(k);
            return it == index.end() ? NONE : it->second;
        }
    };

    bool open(bool object) {
        // The depth is tested before the level is opened: with a limit of 2, [[1]] is accepted and
        // the third bracket of [[[1]]] throws.
        if (depth_ >= maxDepth_) throw TooDeep{};
        // Growing the vector may move the levels, so the reference below is taken only afterwards.
        if (levels_.size() == depth_) levels_.emplace_back();
        Level& l = levels_[depth_++];
        l.object = object;
        l.members.clear();
        l.items.clear();
        // A level is reused by later siblings; an index left over from an earlier object would
        // report keys this one does not have.
        l.index.clear();
        l.repeated = NONE;
        return true;
    }
    // The level is popped first, so that add() sees the parent, whose key and repeated still
    // describe the value just finished.
    bool close(DataJson v) {
        --depth_;
        return add(std::move(v));
    }
    // Puts a finished value, plain or nested, where it belongs: the root when nothing is open,
    // else the innermost level. For {"a":1,"b":2,"a":3} the third value overwrites position 0,
    // giving {"a":3,"b":2}.
    bool add(DataJson v) {
        if (depth_ == 0) {
            root = std::move(v);
            return true;
        }
        Level& top = levels_[depth_ - 1];
        if (!top.object) {
            top.items.push_back(std::move(v));
        } else if (top.repeated != NONE) {
            top.members[top.repeated].second = std::move(v);  // the last one wins, as a plain reader has it
        } else {
            // Must come before the key is moved away on the next line, and while members.size() is
            // still the position the new member will get.
            if (!top.index.empty()) top.index.emplace(top.key, top.members.size());
            top.members.emplace_back(std::move(top.key), std::move(v));
        }
        return true;
    }

    std::vector<Level> levels_;  ///< kept as deep as the document went, so their lists are reused
    std::size_t depth_ = 0;
    std::size_t maxDepth_;
};

// Turns the parser's count of bytes read, which starts at 1, into "line:column". For "{\n  x" and
// byte 5, four bytes are passed over, giving 2:3. Columns count bytes, so a character of several
// bytes advances the column by more than one. The position is held to the text's size because an
// error at the end of input can lie past it.
std::string lineAndColumn(std::string_view text, std::size_t byte) {
    std::size_t pos = std::min(byte == 0 ? 0 : byte - 1, text.size());
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < pos; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

}  // namespace

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string joinField(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    return std::string(a) + "." + std::string(b);
}

std::string indexed(std::string_view a, std::size_t i) { return std::string(a) + "[" + std::to_string(i) + "]"; }

std::string typeName(const DataJson& v) {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "true/false";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

DataJson parseStrictJson(std::string_view text, const std::string& origin, std::size_t maxDepth,
                         std::optional<DuplicateKey>& duplicate) {
    Builder builder(maxDepth);
    try {
        (void)DataJson::sax_parse(text.begin(), text.end(), &builder);
    } catch (const DataJson::parse_error& e) {
        std::string what = e.what();
        // Keep the reader's explanation, drop its own numbering and position.
        if (auto c = what.find("column "); c != std::string::npos)
            if (auto colon = what.find(": ", c); colon != std::string::npos) what = what.substr(colon + 2);
        throw FormatError(origin + ":" + lineAndColumn(text, e.byte) + ": not valid JSON: " + what);
    } catch (const DataJson::exception& e) {
        // Such errors, a number too large for a double for instance, carry no byte position, so
        // only the file is named and the bracketed exception id is cut off.
        std::string what = e.what();
        if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what = what.substr(close + 2);
        throw FormatError(origin + ": not valid JSON: " + what);
    } catch (const TooDeep&) {
        throw FormatError(origin + ": lists and objects nested more than " + std::to_string(maxDepth) + " deep");
    }
    // Assigned even when no key was repeated, which clears whatever the caller's variable held.
    // When parsing throws, it is left as it was.
    duplicate = std::move(builder.duplicate);
    return std::move(builder.root);
}

void StrictReader::fail(const std::string& at, const std::string& what) const {
    const std::string message = where_ + (at.empty() ? "" : " at " + at) + ": " + what;
    raise(message);
    throw FormatError(message);  // an override that returned still stops the reading
}

// Stream formatting keeps six significant digits and drops trailing zeros: 0.5 stays "0.5", while
// 1234567 becomes "1.23457e+06". Use it for messages only.
std::string StrictReader::fmt(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

// Plain values are shown as written in JSON, strings with their quotes; lists and objects are only
// named, as their text could be very long.
std::string StrictReader::describe(const DataJson& v) {
    if (v.is_primitive()) return v.dump();
    return typeName(v);
}

void StrictReader::object(const DataJson& v, const std::string& at) const {
    if (!v.is_object()) fail(at, "must be an object {...}, not " + typeName(v));
}

// Expects an object, so call object() first. A field called "comment" is accepted in every object
// without being listed.
void StrictReader::knownFields(const DataJson& o, std::initializer_list<const char*> known,
                               const std::string& at) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == "comment") continue;
        bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (ok) continue;
        std::string list;
        for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        fail(at, "unknown field " + inQuotes(it.key()) + " (expected one of: " + list + ")");
    }
}

// The pointer leads into `o` and is good only while `o` lives unchanged. A field present with the
// value null still gives a pointer, not nullptr.
const DataJson* StrictReader::field(const DataJson& o, const char* key) const {
    auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}

const DataJson& StrictReader::required(const DataJson& o, const char* key, const std::string& at) const {
    const json* v = field(o, key);
    if (!v) fail(at, "missing required field " + inQuotes(key));
    return *v;
}

double StrictReader::number(const DataJson& v, const std::string& at) const {
    if (!v.is_number()) fail(at, "must be a number, not " + typeName(v));
    double d = v.get<double>();
    if (!std::isfinite(d)) fail(at, "must be a finite number");
    return d;
}

double StrictReader::atLeast(const DataJson& v, double min, const std::string& at) const {
    double d = number(v, at);
    if (d < min) fail(at, "must be at least " + fmt(min) + ", not " + fmt(d));
    return d;
}

double StrictReader::positive(const DataJson& v, const std::string& at) const {
    double d = number(v, at);
    if (d <= 0) fail(at, "must be more than 0, not " + fmt(d));
    return d;
}

// The test is on how the number was written: 3 passes, but 3.0 is stored as floating point and is
// refused.
int StrictReader::whole(const DataJson& v, int min, int max, const std::string& at) const {
    if (!v.is_number_integer()) fail(at, "must be a whole number, not " + describe(v));
    // An unsigned value above the signed 64-bit range would turn negative when converted and be
    // reported as too small. Clamping it to the largest signed value makes it fail the upper limit
    // instead, and the message still prints the original number.
    const bool huge = v.is_number_unsigned() &&
        v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::int64_t n = huge ? std::numeric_limits<std::int64_t>::max() : v.get<std::int64_t>();
    if (n < min) fail(at, "must be at least " + std::to_string(min) + ", not " + v.dump());
    if (n > max) fail(at, "must be at most " + std::to_string(max) + ", not " + v.dump());
    // The cast cannot lose anything, since n now lies between two ints.
    return static_cast<int>(n);
}

bool StrictReader::flag(const DataJson& v, const std::string& at) const {
    if (!v.is_boolean()) fail(at, "must be true or false, not " + typeName(v));
    return v.get<bool>();
}

// Returns a reference into `v`, not a copy, so the document must outlive its use; nonEmptyText()
// passes on the same reference.
const std::string& StrictReader::text(const DataJson& v, const std::string& at) const {
    if (!v.is_string()) fail(at, "must be a string, not " + typeName(v));
    return v.get_ref<const std::string&>();
}

const std::string& StrictReader::nonEmptyText(const DataJson& v, const std::string& at) const {
    const std::string& s = text(v, at);
    if (s.empty()) fail(at, "must not be empty");
    return s;
}

// The length is checked before any element is read. A bad element is reported by its own place,
// such as "pos[1]" for the second entry of "pos".
std::vector<double> StrictReader::numbers(const DataJson& v, std::size_t n, const std::string& at) const {
    if (!v.is_array() || v.size() != n)
        fail(at, "must be a list of " + std::to_string(n) + " numbers, not " + describe(v));
    std::vector<double> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(number(v[i], indexed(at, i)));
    return out;
}

}  // namespace eng
