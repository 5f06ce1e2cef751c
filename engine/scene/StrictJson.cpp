#include "engine/scene/StrictJson.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {

namespace {

/// Thrown from inside the JSON parser to stop it at once.
struct TooDeep {};

/// Finds the first repeated key (the JSON reader would keep only the last one) and caps nesting.
class KeyWatcher {
public:
    bool operator()(int, DataJson::parse_event_t ev, DataJson& parsed) {
        switch (ev) {
            case DataJson::parse_event_t::object_start:
            case DataJson::parse_event_t::array_start:
                if (stack_.size() >= maxDepth_) throw TooDeep{};
                stack_.push_back({ev == DataJson::parse_event_t::object_start, {}, {}});
                break;
            case DataJson::parse_event_t::object_end:
            case DataJson::parse_event_t::array_end:
                if (!stack_.empty()) stack_.pop_back();
                break;
            case DataJson::parse_event_t::key: {
                if (stack_.empty() || !parsed.is_string()) break;
                Level& top = stack_.back();
                const std::string& k = parsed.get_ref<const std::string&>();
                top.last = k;
                if (!top.keys.insert(k).second && !duplicate) {
                    DuplicateKey d;
                    d.key = k;
                    for (std::size_t i = 0; i + 1 < stack_.size(); ++i)
                        d.path.push_back(stack_[i].object ? std::optional<std::string>(stack_[i].last) : std::nullopt);
                    duplicate = std::move(d);
                }
                break;
            }
            case DataJson::parse_event_t::value: break;
        }
        return true;
    }

    explicit KeyWatcher(std::size_t maxDepth) : maxDepth_(maxDepth) {}
    std::optional<DuplicateKey> duplicate;

private:
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string last;
    };
    std::vector<Level> stack_;
    std::size_t maxDepth_;
};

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
    KeyWatcher watcher(maxDepth);
    DataJson doc;
    try {
        doc = DataJson::parse(text.begin(), text.end(), std::ref(watcher));
    } catch (const DataJson::parse_error& e) {
        std::string what = e.what();
        // Keep the reader's explanation, drop its own numbering and position.
        if (auto c = what.find("column "); c != std::string::npos)
            if (auto colon = what.find(": ", c); colon != std::string::npos) what = what.substr(colon + 2);
        throw FormatError(origin + ":" + lineAndColumn(text, e.byte) + ": not valid JSON: " + what);
    } catch (const DataJson::exception& e) {
        std::string what = e.what();
        if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what = what.substr(close + 2);
        throw FormatError(origin + ": not valid JSON: " + what);
    } catch (const TooDeep&) {
        throw FormatError(origin + ": lists and objects nested more than " + std::to_string(maxDepth) + " deep");
    }
    duplicate = std::move(watcher.duplicate);
    return doc;
}

void StrictReader::fail(const std::string& at, const std::string& what) const {
    const std::string message = where_ + (at.empty() ? "" : " at " + at) + ": " + what;
    raise(message);
    throw FormatError(message);  // an override that returned still stops the reading
}

std::string StrictReader::fmt(double d) {
    std::ostringstream s;
    s << d;
    return s.str();
}

std::string StrictReader::describe(const DataJson& v) {
    if (v.is_primitive()) return v.dump();
    return typeName(v);
}

void StrictReader::object(const DataJson& v, const std::string& at) const {
    if (!v.is_object()) fail(at, "must be an object {...}, not " + typeName(v));
}

void StrictReader::knownFields(const DataJson& o, std::initializer_list<const char*> known, const std::string& at) const {
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it.key() == "comment") continue;
        bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
        if (ok) continue;
        std::string list;
        for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        fail(at, "unknown field " + inQuotes(it.key()) + " (expected one of: " + list + ")");
    }
}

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

int StrictReader::whole(const DataJson& v, int min, int max, const std::string& at) const {
    if (!v.is_number_integer()) fail(at, "must be a whole number, not " + describe(v));
    const bool huge = v.is_number_unsigned() &&
                      v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    const std::int64_t n = huge ? std::numeric_limits<std::int64_t>::max() : v.get<std::int64_t>();
    if (n < min) fail(at, "must be at least " + std::to_string(min) + ", not " + v.dump());
    if (n > max) fail(at, "must be at most " + std::to_string(max) + ", not " + v.dump());
    return static_cast<int>(n);
}

bool StrictReader::flag(const DataJson& v, const std::string& at) const {
    if (!v.is_boolean()) fail(at, "must be true or false, not " + typeName(v));
    return v.get<bool>();
}

const std::string& StrictReader::text(const DataJson& v, const std::string& at) const {
    if (!v.is_string()) fail(at, "must be a string, not " + typeName(v));
    return v.get_ref<const std::string&>();
}

const std::string& StrictReader::nonEmptyText(const DataJson& v, const std::string& at) const {
    const std::string& s = text(v, at);
    if (s.empty()) fail(at, "must not be empty");
    return s;
}

std::vector<double> StrictReader::numbers(const DataJson& v, std::size_t n, const std::string& at) const {
    if (!v.is_array() || v.size() != n)
        fail(at, "must be a list of " + std::to_string(n) + " numbers, not " + describe(v));
    std::vector<double> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(number(v[i], indexed(at, i)));
    return out;
}

}  // namespace eng
