#include "engine/scene/Library.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "engine/display/Clip.hpp"
#include "engine/display/Picture.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/TextField.hpp"

namespace eng {

namespace {

using json = nlohmann::ordered_json;

// Limits that no real art comes near; they keep a broken or hostile file from exhausting the
// machine (create() recurses once per nesting level and builds every nested instance).
constexpr int kMaxFrames = 100000;
constexpr int kMaxNesting = 64;              ///< clips inside clips
constexpr double kMaxInstances = 100000;     ///< objects one create() may build
constexpr std::size_t kMaxJsonDepth = 64;    ///< arrays and objects inside each other
constexpr std::uintmax_t kMaxFileBytes = 16u << 20;

const char* const kEases[] = {
    "linear",    "quadIn",     "quadOut",   "quadInOut",    "sineIn",     "sineOut",
    "sineInOut", "backIn",     "backOut",   "backInOut",    "elasticIn",  "elasticOut",
    "elasticInOut", "bounceIn", "bounceOut", "bounceInOut",
};

std::string inQuotes(std::string_view s) { return "\"" + std::string(s) + "\""; }

std::string fileMessage(const std::string& origin, const std::string& what) { return origin + ": " + what; }

std::string symbolMessage(const std::string& origin, const std::string& symbol, const std::string& at,
                          const std::string& what) {
    std::string m = origin + ": symbol " + inQuotes(symbol);
    if (!at.empty()) m += " at " + at;
    return m + ": " + what;
}

std::string typeName(const json& v) {
    if (v.is_number()) return "a number";
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "true/false";
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    return "null";
}

std::string join(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    return std::string(a) + "." + std::string(b);
}

std::string indexed(std::string_view a, std::size_t i) { return std::string(a) + "[" + std::to_string(i) + "]"; }

/// Reads one symbol's JSON; every fault names the file, the symbol and where in it.
class Reader {
public:
    Reader(const std::string& origin, std::string symbol) : origin_(origin), symbol_(std::move(symbol)) {}

    [[noreturn]] void fail(const std::string& at, const std::string& what) const {
        throw SceneError(symbolMessage(origin_, symbol_, at, what));
    }

    void object(const json& v, const std::string& at) const {
        if (!v.is_object()) fail(at, "must be an object {...}, not " + typeName(v));
    }

    /// Rejects fields this object does not have: a misspelt field would otherwise be ignored.
    void knownFields(const json& o, std::initializer_list<const char*> known, const std::string& at) const {
        for (auto it = o.begin(); it != o.end(); ++it) {
            if (it.key() == "comment") continue;
            bool ok = std::any_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; });
            if (ok) continue;
            std::string list;
            for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            fail(at, "unknown field " + inQuotes(it.key()) + " (expected one of: " + list + ")");
        }
    }

    [[nodiscard]] const json* field(const json& o, const char* key) const {
        auto it = o.find(key);
        return it == o.end() ? nullptr : &*it;
    }

    [[nodiscard]] const json& required(const json& o, const char* key, const std::string& at) const {
        const json* v = field(o, key);
        if (!v) fail(at, "missing required field " + inQuotes(key));
        return *v;
    }

    [[nodiscard]] double number(const json& v, const std::string& at) const {
        if (!v.is_number()) fail(at, "must be a number, not " + typeName(v));
        double d = v.get<double>();
        if (!std::isfinite(d)) fail(at, "must be a finite number");
        return d;
    }

    [[nodiscard]] double atLeast(const json& v, double min, const std::string& at) const {
        double d = number(v, at);
        if (d < min) fail(at, "must be at least " + fmt(min) + ", not " + fmt(d));
        return d;
    }

    [[nodiscard]] double positive(const json& v, const std::string& at) const {
        double d = number(v, at);
        if (d <= 0) fail(at, "must be more than 0, not " + fmt(d));
        return d;
    }

    [[nodiscard]] int whole(const json& v, int min, int max, const std::string& at) const {
        if (!v.is_number_integer()) fail(at, "must be a whole number, not " + describe(v));
        const bool huge = v.is_number_unsigned() &&
                          v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
        const std::int64_t n = huge ? std::numeric_limits<std::int64_t>::max() : v.get<std::int64_t>();
        if (n < min) fail(at, "must be at least " + std::to_string(min) + ", not " + v.dump());
        if (n > max) fail(at, "must be at most " + std::to_string(max) + ", not " + v.dump());
        return static_cast<int>(n);
    }

    [[nodiscard]] int frame(const json& v, const std::string& at) const {
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() < 1)
            fail(at, "frames are numbered from 1, not " + v.dump());
        if (v.is_number_unsigned() && v.get<std::uint64_t>() == 0) fail(at, "frames are numbered from 1, not 0");
        return whole(v, 1, kMaxFrames, at);
    }

    [[nodiscard]] bool flag(const json& v, const std::string& at) const {
        if (!v.is_boolean()) fail(at, "must be true or false, not " + typeName(v));
        return v.get<bool>();
    }

    [[nodiscard]] const std::string& text(const json& v, const std::string& at) const {
        if (!v.is_string()) fail(at, "must be a string, not " + typeName(v));
        return v.get_ref<const std::string&>();
    }

    [[nodiscard]] const std::string& nonEmptyText(const json& v, const std::string& at) const {
        const std::string& s = text(v, at);
        if (s.empty()) fail(at, "must not be empty");
        return s;
    }

    /// An instance name: code finds it by name and by paths "a/b", so no "/".
    [[nodiscard]] std::string instanceName(const json& v, const std::string& at) const {
        const std::string& s = text(v, at);
        if (s.find('/') != std::string::npos) fail(at, "an instance name cannot contain \"/\": " + inQuotes(s));
        return s;
    }

    [[nodiscard]] Color colour(const json& v, const std::string& at) const {
        if (!v.is_string()) fail(at, "a colour must be a string like \"#ff88aa\", not " + typeName(v));
        Color c;
        if (!Color::parse(v.get_ref<const std::string&>(), c))
            fail(at, "malformed colour " + inQuotes(v.get_ref<const std::string&>()) +
                         " (expected \"#rrggbb\" or \"#rrggbbaa\")");
        return c;
    }

    /// A list of exactly `n` numbers.
    [[nodiscard]] std::vector<double> numbers(const json& v, std::size_t n, const std::string& at) const {
        if (!v.is_array() || v.size() != n)
            fail(at, "must be a list of " + std::to_string(n) + " numbers, not " + describe(v));
        std::vector<double> out;
        for (std::size_t i = 0; i < n; ++i) out.push_back(number(v[i], indexed(at, i)));
        return out;
    }

    [[nodiscard]] Paint paint(const json& v, const std::string& at) const {
        if (v.is_string()) return Paint::solid(colour(v, at));
        if (!v.is_object())
            fail(at, "must be a colour \"#rrggbb\" or a gradient {\"linear\": ...}, not " + typeName(v));
        knownFields(v, {"linear", "radial", "stops"}, at);
        Paint p;
        const json* lin = field(v, "linear");
        const json* rad = field(v, "radial");
        if ((lin != nullptr) == (rad != nullptr)) fail(at, "a gradient needs exactly one of \"linear\" or \"radial\"");
        if (lin) {
            auto n = numbers(*lin, 4, join(at, "linear"));
            p.kind = Paint::Kind::Linear;
            p.x0 = n[0], p.y0 = n[1], p.x1 = n[2], p.y1 = n[3];
        } else {
            auto n = numbers(*rad, 6, join(at, "radial"));
            if (n[2] < 0 || n[5] < 0) fail(join(at, "radial"), "radii cannot be negative");
            p.kind = Paint::Kind::Radial;
            p.x0 = n[0], p.y0 = n[1], p.r0 = n[2], p.x1 = n[3], p.y1 = n[4], p.r1 = n[5];
        }
        std::string sat = join(at, "stops");
        const json& stops = required(v, "stops", at);
        if (!stops.is_array() || stops.empty()) fail(sat, "must be a non-empty list of [offset, colour]");
        double last = 0;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            std::string iat = indexed(sat, i);
            const json& s = stops[i];
            if (!s.is_array() || s.size() != 2) fail(iat, "a stop is [offset, \"#colour\"], not " + describe(s));
            double off = number(s[0], iat);
            if (off < 0 || off > 1) fail(iat, "a stop's offset must be from 0 to 1, not " + fmt(off));
            if (off < last) fail(iat, "stops must be in increasing order of offset");
            last = off;
            p.stops.push_back({off, colour(s[1], iat)});
        }
        return p;
    }

    /// The drawn pieces of a shape.
    [[nodiscard]] Graphics items(const json& v, const std::string& at) const {
        if (!v.is_array()) fail(at, "must be a list of items, not " + typeName(v));
        Graphics g;
        for (std::size_t i = 0; i < v.size(); ++i) g.addItem(item(v[i], indexed(at, i)));
        return g;
    }

    [[nodiscard]] PathItem item(const json& o, const std::string& at) const {
        object(o, at);
        knownFields(o, {"rect", "radius", "ellipse", "circle", "poly", "path", "fill", "stroke", "width"}, at);
        const char* kinds[] = {"rect", "ellipse", "circle", "poly", "path"};
        const char* kind = nullptr;
        for (const char* k : kinds)
            if (field(o, k)) {
                if (kind) fail(at, "an item draws one thing: both " + inQuotes(kind) + " and " + inQuotes(k) + " given");
                kind = k;
            }
        if (!kind) fail(at, "an item needs one of \"rect\", \"ellipse\", \"circle\", \"poly\" or \"path\"");
        if (field(o, "radius") && std::string_view(kind) != "rect") fail(at, "\"radius\" only goes with \"rect\"");

        // Built in a scratch drawing so the geometry comes out exactly as Graphics draws it;
        // paints are set on the finished piece (without a fill there, an open path stays open).
        Graphics scratch;
        std::string kat = join(at, kind);
        const json& g = o.at(kind);
        std::string_view k = kind;
        if (k == "rect") {
            auto n = numbers(g, 4, kat);
            if (n[2] < 0 || n[3] < 0) fail(kat, "width and height cannot be negative");
            double r = 0;
            if (const json* rv = field(o, "radius")) r = atLeast(*rv, 0, join(at, "radius"));
            if (r > 0) scratch.drawRoundRect(n[0], n[1], n[2], n[3], r);
            else scratch.drawRect(n[0], n[1], n[2], n[3]);
        } else if (k == "ellipse") {
            auto n = numbers(g, 4, kat);
            if (n[2] < 0 || n[3] < 0) fail(kat, "radii cannot be negative");
            scratch.drawEllipse(n[0], n[1], n[2], n[3]);
        } else if (k == "circle") {
            auto n = numbers(g, 3, kat);
            if (n[2] < 0) fail(kat, "the radius cannot be negative");
            scratch.drawCircle(n[0], n[1], n[2]);
        } else if (k == "poly") {
            if (!g.is_array() || g.size() < 6 || g.size() % 2 != 0)
                fail(kat, "must be a list of x, y pairs, at least 3 points, not " + describe(g));
            std::vector<Vec2> pts;
            for (std::size_t i = 0; i < g.size(); i += 2)
                pts.push_back({number(g[i], indexed(kat, i)), number(g[i + 1], indexed(kat, i + 1))});
            scratch.drawPolygon(pts);
        } else {
            path(text(g, kat), scratch, kat);
        }

        PathItem out;
        for (const PathItem& piece : scratch.items())
            out.cmds.insert(out.cmds.end(), piece.cmds.begin(), piece.cmds.end());
        if (const json* f = field(o, "fill")) out.fill = paint(*f, join(at, "fill"));
        if (const json* s = field(o, "stroke")) {
            out.stroke = Paint::solid(colour(*s, join(at, "stroke")));
            out.strokeWidth = 1;
            if (const json* w = field(o, "width")) out.strokeWidth = positive(*w, join(at, "width"));
        } else if (field(o, "width")) {
            fail(at, "\"width\" (the line width) needs a \"stroke\" colour");
        }
        if (out.fill.none() && out.stroke.none())
            fail(at, "an item needs a \"fill\" or a \"stroke\" (\"#00000000\" fills invisibly, for a touch area)");
        return out;
    }

    /// An SVG path subset: M L H V Q C Z, upper case absolute, lower case relative.
    void path(std::string_view s, Graphics& g, const std::string& at) const {
        std::size_t i = 0;
        auto skip = [&] {
            while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
        };
        auto bad = [&](const std::string& what) {
            fail(at, "malformed path: " + what + " at character " + std::to_string(i + 1));
        };
        auto startsNumber = [&] {
            if (i >= s.size()) return false;
            char c = s[i];
            return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.';
        };
        auto num = [&]() -> double {
            skip();
            if (!startsNumber()) bad(i < s.size() ? "expected a number" : "the path ends in the middle of a command");
            std::size_t b = i;
            if (s[i] == '+' || s[i] == '-') ++i;
            std::size_t digits = 0;
            while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
            if (i < s.size() && s[i] == '.') {
                ++i;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
            }
            if (digits == 0) {
                i = b;
                bad("expected a number");
            }
            if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
                std::size_t e = i + 1;
                if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
                if (e < s.size() && s[e] >= '0' && s[e] <= '9') {
                    i = e;
                    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
                }
            }
            std::size_t from = s[b] == '+' ? b + 1 : b;
            double d = 0;
            auto r = std::from_chars(s.data() + from, s.data() + i, d);
            if (r.ec != std::errc() || !std::isfinite(d)) {
                i = b;
                bad("number out of range");
            }
            return d;
        };

        Vec2 cur, start;
        char cmd = 0;
        skip();
        if (i >= s.size()) bad("the path is empty");
        while (true) {
            skip();
            if (i >= s.size()) break;
            char c = s[i];
            if (!startsNumber()) {
                if (std::string_view("MmLlHhVvQqCcZz").find(c) == std::string_view::npos)
                    bad("unsupported command '" + std::string(1, c) + "' (use M L H V Q C Z)");
                if (cmd == 0 && c != 'M' && c != 'm') bad("a path starts with M");
                cmd = c;
                ++i;
                if (cmd == 'Z' || cmd == 'z') {
                    g.closePath();
                    cur = start;
                    continue;
                }
            } else if (cmd == 0) {
                bad("a path starts with M");
            } else if (cmd == 'Z' || cmd == 'z') {
                bad("numbers after Z need a command first");
            }
            const bool rel = cmd >= 'a';
            const Vec2 o = rel ? cur : Vec2{};
            switch (cmd) {
                case 'M': case 'm': {
                    double x = num(), y = num();
                    cur = start = {o.x + x, o.y + y};
                    g.moveTo(cur.x, cur.y);
                    cmd = rel ? 'l' : 'L';  // further pairs after a move are lines
                    break;
                }
                case 'L': case 'l': {
                    double x = num(), y = num();
                    cur = {o.x + x, o.y + y};
                    g.lineTo(cur.x, cur.y);
                    break;
                }
                case 'H': case 'h':
                    cur.x = (rel ? cur.x : 0) + num();
                    g.lineTo(cur.x, cur.y);
                    break;
                case 'V': case 'v':
                    cur.y = (rel ? cur.y : 0) + num();
                    g.lineTo(cur.x, cur.y);
                    break;
                case 'Q': case 'q': {
                    double cx = num(), cy = num(), x = num(), y = num();
                    g.curveTo(o.x + cx, o.y + cy, o.x + x, o.y + y);
                    cur = {o.x + x, o.y + y};
                    break;
                }
                case 'C': case 'c': {
                    double c1x = num(), c1y = num(), c2x = num(), c2y = num(), x = num(), y = num();
                    g.cubicCurveTo(o.x + c1x, o.y + c1y, o.x + c2x, o.y + c2y, o.x + x, o.y + y);
                    cur = {o.x + x, o.y + y};
                    break;
                }
                default: break;
            }
        }
    }

    [[nodiscard]] TextSymbol textSymbol(const json& o, const std::string& at, bool typed) const {
        object(o, at);
        if (typed)
            knownFields(o, {"type", "text", "font", "size", "color", "align", "bold", "width", "height", "outline",
                            "outline_color"}, at);
        else
            knownFields(o, {"text", "font", "size", "color", "align", "bold", "width", "height", "outline",
                            "outline_color"}, at);
        TextSymbol t;
        t.text = text(required(o, "text", at), join(at, "text"));
        if (const json* v = field(o, "font")) t.style.font = nonEmptyText(*v, join(at, "font"));
        if (const json* v = field(o, "size")) t.style.size = positive(*v, join(at, "size"));
        if (const json* v = field(o, "color")) t.style.color = colour(*v, join(at, "color"));
        if (const json* v = field(o, "align")) {
            const std::string& a = text(*v, join(at, "align"));
            if (a == "left") t.style.align = TextStyle::Align::Left;
            else if (a == "center") t.style.align = TextStyle::Align::Center;
            else if (a == "right") t.style.align = TextStyle::Align::Right;
            else fail(join(at, "align"), "must be \"left\", \"center\" or \"right\", not " + inQuotes(a));
        }
        if (const json* v = field(o, "bold")) t.style.bold = flag(*v, join(at, "bold"));
        if (const json* v = field(o, "width")) t.width = positive(*v, join(at, "width"));
        if (const json* v = field(o, "height")) t.height = positive(*v, join(at, "height"));
        if (const json* v = field(o, "outline")) t.style.outline = atLeast(*v, 0, join(at, "outline"));
        if (const json* v = field(o, "outline_color")) t.style.outlineColor = colour(*v, join(at, "outline_color"));
        return t;
    }

    [[nodiscard]] PictureSymbol pictureSymbol(const json& o) const {
        knownFields(o, {"type", "file", "width", "height"}, "");
        PictureSymbol p;
        p.file = nonEmptyText(required(o, "file", ""), "file");
        std::filesystem::path f(p.file);
        // Pictures stay inside the art folder.
        if (f.has_root_path() || p.file.find('\\') != std::string::npos)
            fail("file", "must be a path inside the art folder, like \"bunny/ear.svg\", not " + inQuotes(p.file));
        for (const auto& part : f)
            if (part == "..") fail("file", "cannot leave the art folder with \"..\": " + inQuotes(p.file));
        std::string ext = f.extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if (ext != ".svg") fail("file", "a picture is an .svg file, not " + inQuotes(p.file));
        p.width = positive(required(o, "width", ""), "width");
        p.height = positive(required(o, "height", ""), "height");
        return p;
    }

    /// A frame number written as an object key: "12".
    [[nodiscard]] int frameKey(const std::string& k, const std::string& at) const {
        int f = 0;
        auto r = std::from_chars(k.data(), k.data() + k.size(), f);
        if (k.empty() || k[0] == '0' || r.ec != std::errc() || r.ptr != k.data() + k.size())
            fail(at, "a frame number like \"12\" is expected, not " + inQuotes(k));
        if (f < 1 || f > kMaxFrames) fail(at, "frame " + k + " is out of range 1.." + std::to_string(kMaxFrames));
        return f;
    }

    /// A name or a list of names.
    [[nodiscard]] std::vector<std::string> names(const json& v, const std::string& at) const {
        std::vector<std::string> out;
        if (v.is_string()) {
            out.push_back(nonEmptyText(v, at));
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i) out.push_back(nonEmptyText(v[i], indexed(at, i)));
        } else {
            fail(at, "must be a name or a list of names, not " + typeName(v));
        }
        return out;
    }

    struct ParsedLayer {
        Layer layer;
        bool toGiven = false;
        std::optional<std::variant<ShapeSymbol, TextSymbol>> inlineArt;
    };

    [[nodiscard]] ParsedLayer layer(const json& o, const std::string& at) const {
        object(o, at);
        knownFields(o, {"name", "symbol", "shape", "text", "from", "to", "keys"}, at);
        ParsedLayer out;
        Layer& l = out.layer;
        if (const json* v = field(o, "name")) l.name = instanceName(*v, join(at, "name"));

        int sources = 0;
        if (const json* v = field(o, "symbol")) {
            l.symbol = nonEmptyText(*v, join(at, "symbol"));
            ++sources;
        }
        if (const json* v = field(o, "shape")) {
            out.inlineArt = ShapeSymbol{items(*v, join(at, "shape"))};
            ++sources;
        }
        if (const json* v = field(o, "text")) {
            out.inlineArt = textSymbol(*v, join(at, "text"), false);
            ++sources;
        }
        if (sources != 1) fail(at, "a layer shows exactly one of \"symbol\", \"shape\" or \"text\"");

        const json* keys = field(o, "keys");
        if (keys && !keys->is_array()) fail(join(at, "keys"), "must be a list of keys, not " + typeName(*keys));
        const json* fromV = field(o, "from");
        if (fromV) l.from = frame(*fromV, join(at, "from"));
        if (const json* v = field(o, "to")) {
            l.to = frame(*v, join(at, "to"));
            out.toGiven = true;
            if (l.to < l.from) fail(join(at, "to"), "the layer ends (frame " + std::to_string(l.to) +
                                                      ") before it starts (frame " + std::to_string(l.from) + ")");
        }

        Placement prev;
        for (std::size_t i = 0; keys && i < keys->size(); ++i) {
            std::string kat = indexed(join(at, "keys"), i);
            const json& k = (*keys)[i];
            object(k, kat);
            knownFields(k, {"frame", "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "visible",
                            "frame_of_child", "tween", "ease"}, kat);
            Keyframe key;
            key.frame = frame(required(k, "frame", kat), join(kat, "frame"));
            if (i == 0) {
                if (!fromV) l.from = key.frame;  // a layer starts at its first key
                else if (key.frame != l.from)
                    fail(join(kat, "frame"), "the first key must be on the layer's first frame (\"from\": " +
                                                 std::to_string(l.from) + "), not " + std::to_string(key.frame));
            } else if (key.frame <= l.keys.back().frame) {
                fail(join(kat, "frame"), "keys must go forward: frame " + std::to_string(key.frame) +
                                             " is not after the previous key's frame " +
                                             std::to_string(l.keys.back().frame));
            }
            if (out.toGiven && key.frame > l.to)
                fail(join(kat, "frame"), "frame " + std::to_string(key.frame) + " is after the layer's end (\"to\": " +
                                             std::to_string(l.to) + ")");

            // What a key leaves out stays as the previous key had it.
            Placement p = prev;
            p.frame = 0;  // sending a child to a frame happens on that key only
            if (const json* v = field(k, "x")) p.x = number(*v, join(kat, "x"));
            if (const json* v = field(k, "y")) p.y = number(*v, join(kat, "y"));
            if (const json* v = field(k, "scale")) {
                if (field(k, "scaleX") || field(k, "scaleY"))
                    fail(kat, "give \"scale\" or \"scaleX\"/\"scaleY\", not both");
                p.scaleX = p.scaleY = number(*v, join(kat, "scale"));
            }
            if (const json* v = field(k, "scaleX")) p.scaleX = number(*v, join(kat, "scaleX"));
            if (const json* v = field(k, "scaleY")) p.scaleY = number(*v, join(kat, "scaleY"));
            if (const json* v = field(k, "rotation")) p.rotation = number(*v, join(kat, "rotation"));
            if (const json* v = field(k, "alpha")) {
                p.alpha = number(*v, join(kat, "alpha"));
                if (p.alpha < 0 || p.alpha > 1) fail(join(kat, "alpha"), "must be from 0 to 1, not " + fmt(p.alpha));
            }
            if (const json* v = field(k, "visible")) p.visible = flag(*v, join(kat, "visible"));
            if (const json* v = field(k, "frame_of_child")) p.frame = frame(*v, join(kat, "frame_of_child"));
            if (const json* v = field(k, "ease")) {
                const std::string& e = text(*v, join(kat, "ease"));
                if (std::none_of(std::begin(kEases), std::end(kEases), [&](const char* n) { return e == n; })) {
                    std::string list;
                    for (const char* n : kEases) list += (list.empty() ? "" : ", ") + std::string(n);
                    fail(join(kat, "ease"), "unknown ease " + inQuotes(e) + " (known: " + list + ")");
                }
                p.ease = e;
                p.tween = true;  // naming an ease asks for a tween
            }
            if (const json* v = field(k, "tween")) p.tween = flag(*v, join(kat, "tween"));
            key.at = p;
            l.keys.push_back(key);
            prev = p;
        }
        if (l.keys.empty()) l.keys.push_back(Keyframe{l.from, Placement{}});
        return out;
    }

    /// The symbols one clip entry defines: the clip first, then its inline layer art.
    [[nodiscard]] std::vector<Symbol> clip(const json& o) const {
        knownFields(o, {"type", "frames", "labels", "actions", "signals", "layers"}, "");
        ClipSymbol c;
        std::optional<int> frames;
        if (const json* v = field(o, "frames")) frames = frame(*v, "frames");
        int last = 1;
        auto use = [&](int f, const std::string& at) {
            if (frames && f > *frames)
                fail(at, "frame " + std::to_string(f) + " is beyond the clip's last frame (\"frames\": " +
                             std::to_string(*frames) + ")");
            last = std::max(last, f);
        };

        if (const json* v = field(o, "labels")) {
            object(*v, "labels");
            for (auto it = v->begin(); it != v->end(); ++it) {
                std::string at = "labels." + it.key();
                if (it.key().empty()) fail("labels", "a label needs a name");
                int f = frame(it.value(), at);
                use(f, at);
                c.labels.emplace_back(it.key(), f);
            }
            std::stable_sort(c.labels.begin(), c.labels.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        }
        if (const json* v = field(o, "actions")) {
            object(*v, "actions");
            for (auto it = v->begin(); it != v->end(); ++it) {
                std::string at = "actions." + it.key();
                int f = frameKey(it.key(), at);
                use(f, at);
                for (auto& a : names(it.value(), at)) {
                    if (a != "stop" && a != "play") fail(at, "unknown action " + inQuotes(a) + " (use \"stop\" or \"play\")");
                    c.actions[f].push_back(a);
                }
            }
        }
        if (const json* v = field(o, "signals")) {
            object(*v, "signals");
            for (auto it = v->begin(); it != v->end(); ++it) {
                std::string at = "signals." + it.key();
                int f = frameKey(it.key(), at);
                use(f, at);
                for (auto& n : names(it.value(), at)) c.signals[f].push_back(n);
            }
        }

        std::vector<ParsedLayer> layers;
        if (const json* v = field(o, "layers")) {
            if (!v->is_array()) fail("layers", "must be a list of layers, not " + typeName(*v));
            for (std::size_t i = 0; i < v->size(); ++i) {
                std::string at = indexed("layers", i);
                ParsedLayer pl = layer((*v)[i], at);
                use(pl.layer.from, at + ".from");
                if (pl.toGiven) use(pl.layer.to, at + ".to");
                for (std::size_t k = 0; k < pl.layer.keys.size(); ++k)
                    use(pl.layer.keys[k].frame, indexed(at + ".keys", k) + ".frame");
                layers.push_back(std::move(pl));
            }
        }

        c.totalFrames = frames.value_or(last);
        std::vector<Symbol> out(1);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            ParsedLayer& pl = layers[i];
            if (!pl.toGiven) pl.layer.to = c.totalFrames;  // to the end of the clip
            if (pl.inlineArt) {
                Symbol art;
                art.name = symbol_ + "/" + std::to_string(i);
                art.file = origin_;
                if (auto* s = std::get_if<ShapeSymbol>(&*pl.inlineArt)) art.def = std::move(*s);
                else art.def = std::move(std::get<TextSymbol>(*pl.inlineArt));
                pl.layer.symbol = art.name;
                out.push_back(std::move(art));
            }
            c.layers.push_back(std::move(pl.layer));
        }
        out[0].def = std::move(c);
        return out;
    }

    /// Every symbol one entry of "symbols" defines.
    [[nodiscard]] std::vector<Symbol> symbol(const json& o) const {
        if (symbol_.empty()) fail("", "a symbol needs a name");
        if (symbol_.find('/') != std::string::npos)
            fail("", "a symbol name cannot contain \"/\" (kept for the clips' inline layers)");
        object(o, "");
        const std::string& type = text(required(o, "type", ""), "type");
        std::vector<Symbol> out;
        if (type == "clip") {
            out = clip(o);
        } else {
            out.resize(1);
            if (type == "shape") {
                knownFields(o, {"type", "items"}, "");
                out[0].def = ShapeSymbol{items(required(o, "items", ""), "items")};
            } else if (type == "text") {
                out[0].def = textSymbol(o, "", true);
            } else if (type == "picture") {
                out[0].def = pictureSymbol(o);
            } else {
                fail("type", "unknown type " + inQuotes(type) + " (use \"shape\", \"text\", \"picture\" or \"clip\")");
            }
        }
        out[0].name = symbol_;
        out[0].file = origin_;
        return out;
    }

private:
    static std::string fmt(double d) {
        std::ostringstream s;
        s << d;
        return s.str();
    }
    static std::string describe(const json& v) {
        if (v.is_primitive()) return v.dump();
        return typeName(v);
    }

    const std::string& origin_;
    std::string symbol_;
};

/// Thrown from inside the JSON parser to stop it at once.
struct TooDeep {};

/// Finds the first repeated key (the JSON reader would keep only the last one) and caps nesting.
class KeyWatcher {
public:
    bool operator()(int, json::parse_event_t ev, json& parsed) {
        switch (ev) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start:
                if (stack_.size() >= kMaxJsonDepth) throw TooDeep{};
                stack_.push_back({ev == json::parse_event_t::object_start, {}, {}});
                break;
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                if (!stack_.empty()) stack_.pop_back();
                break;
            case json::parse_event_t::key: {
                if (stack_.empty() || !parsed.is_string()) break;
                Level& top = stack_.back();
                const std::string& k = parsed.get_ref<const std::string&>();
                top.last = k;
                if (!top.keys.insert(k).second && !found) {
                    found = true;
                    key = k;
                    if (stack_.size() == 2 && stack_[0].last == "symbols") {
                        symbol = k;
                        definedTwice = true;
                    } else if (stack_.size() > 2 && stack_[0].last == "symbols" && stack_[1].object) {
                        symbol = stack_[1].last;
                        container = stack_[stack_.size() - 2].object ? stack_[stack_.size() - 2].last : "";
                    }
                }
                break;
            }
            case json::parse_event_t::value: break;
        }
        return true;
    }

    bool found = false;
    bool definedTwice = false;
    std::string key, symbol, container;

private:
    struct Level {
        bool object;
        std::set<std::string> keys;
        std::string last;
    };
    std::vector<Level> stack_;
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

/// The symbols of one scene text, checked on their own (references are checked later).
std::vector<Symbol> parseScene(std::string_view text, const std::string& origin) {
    KeyWatcher watcher;
    json doc;
    try {
        doc = json::parse(text.begin(), text.end(), std::ref(watcher));
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // Keep the reader's explanation, drop its own numbering and position.
        if (auto c = what.find("column "); c != std::string::npos)
            if (auto colon = what.find(": ", c); colon != std::string::npos) what = what.substr(colon + 2);
        throw SceneError(origin + ":" + lineAndColumn(text, e.byte) + ": not valid JSON: " + what);
    } catch (const json::exception& e) {
        std::string what = e.what();
        if (auto close = what.find("] "); what.starts_with("[json.exception") && close != std::string::npos)
            what = what.substr(close + 2);
        throw SceneError(fileMessage(origin, "not valid JSON: " + what));
    } catch (const TooDeep&) {
        throw SceneError(fileMessage(origin, "lists and objects nested more than " +
                                                 std::to_string(kMaxJsonDepth) + " deep"));
    }
    if (watcher.found) {
        if (watcher.definedTwice)
            throw SceneError(fileMessage(origin, "symbol " + inQuotes(watcher.symbol) + " is defined twice"));
        std::string where = watcher.container.empty() ? "" : " in " + inQuotes(watcher.container);
        std::string what = "the key " + inQuotes(watcher.key) + where + " appears twice";
        if (!watcher.symbol.empty()) throw SceneError(symbolMessage(origin, watcher.symbol, "", what));
        throw SceneError(fileMessage(origin, what));
    }

    if (!doc.is_object()) throw SceneError(fileMessage(origin, "a scene file is an object {\"symbols\": {...}}"));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "symbols" && it.key() != "comment")
            throw SceneError(fileMessage(origin, "unknown top-level field " + inQuotes(it.key()) +
                                                     " (a scene file is {\"symbols\": {...}})"));
    auto syms = doc.find("symbols");
    if (syms == doc.end() || !syms->is_object())
        throw SceneError(fileMessage(origin, "a scene file needs \"symbols\": {...} (an object of named symbols)"));

    std::vector<Symbol> out;
    for (auto it = syms->begin(); it != syms->end(); ++it) {
        Reader r(origin, it.key());
        for (auto& s : r.symbol(it.value())) out.push_back(std::move(s));
    }
    return out;
}

/// Checks what only the whole library can tell: duplicates, references, cycles and sizes.
/// `known` is what is already loaded (checked before); `fresh` is what is being added.
void resolve(const std::unordered_map<std::string, Symbol>& known, const std::vector<Symbol>& fresh) {
    std::unordered_map<std::string_view, const Symbol*> index;
    for (const Symbol& s : fresh) {
        if (auto k = known.find(s.name); k != known.end())
            throw SceneError(fileMessage(s.file, "symbol " + inQuotes(s.name) + " is already defined in " +
                                                     k->second.file));
        auto [at, added] = index.emplace(s.name, &s);
        if (!added)
            throw SceneError(fileMessage(s.file, "symbol " + inQuotes(s.name) + " is already defined in " +
                                                     at->second->file));
    }
    auto lookup = [&](const std::string& n) -> const Symbol* {
        if (auto it = index.find(n); it != index.end()) return it->second;
        if (auto it = known.find(n); it != known.end()) return &it->second;
        return nullptr;
    };

    for (const Symbol& s : fresh) {
        const auto* c = std::get_if<ClipSymbol>(&s.def);
        if (!c) continue;
        for (std::size_t i = 0; i < c->layers.size(); ++i) {
            const Layer& l = c->layers[i];
            std::string at = indexed("layers", i);
            const Symbol* target = lookup(l.symbol);
            if (!target) throw SceneError(symbolMessage(s.file, s.name, at + ".symbol", "unknown symbol " + inQuotes(l.symbol)));
            for (std::size_t k = 0; k < l.keys.size(); ++k) {
                int f = l.keys[k].at.frame;
                if (f == 0) continue;
                std::string kat = indexed(at + ".keys", k) + ".frame_of_child";
                const auto* tc = std::get_if<ClipSymbol>(&target->def);
                if (!tc)
                    throw SceneError(symbolMessage(s.file, s.name, kat, inQuotes(l.symbol) + " is not a clip, so it has no frames"));
                if (f > tc->totalFrames)
                    throw SceneError(symbolMessage(s.file, s.name, kat, inQuotes(l.symbol) + " has only " +
                                                                           std::to_string(tc->totalFrames) + " frames"));
            }
        }
    }

    // Depth-first over clip -> layer symbol, without recursion (art may nest deeply).
    struct Info {
        int state = 0;  // 0 new, 1 on the path, 2 done
        int depth = 1;
        double instances = 1;
    };
    std::unordered_map<const Symbol*, Info> info;
    struct Step {
        const Symbol* sym;
        std::size_t next = 0;
    };
    for (const Symbol& root : fresh) {
        if (info[&root].state == 2) continue;
        std::vector<Step> path{{&root}};
        info[&root].state = 1;
        while (!path.empty()) {
            Step& top = path.back();
            const auto* c = std::get_if<ClipSymbol>(&top.sym->def);
            if (c && top.next < c->layers.size()) {
                const Symbol* child = lookup(c->layers[top.next++].symbol);
                if (!child) continue;  // a symbol added from code may point at nothing yet
                Info& ci = info[child];
                if (ci.state == 1) {
                    std::string loop;
                    bool on = false;
                    for (const Step& st : path) {
                        on = on || st.sym == child;
                        if (on) loop += inQuotes(st.sym->name) + " -> ";
                    }
                    loop += inQuotes(child->name);
                    throw SceneError(symbolMessage(top.sym->file, top.sym->name, indexed("layers", top.next - 1),
                                                   "a clip cannot contain itself: " + loop));
                }
                if (ci.state == 0) {
                    ci.state = 1;
                    path.push_back({child});
                }
                continue;
            }
            Info& me = info[top.sym];
            me.state = 2;
            if (c) {
                me.depth = 1;
                me.instances = 1;
                for (const Layer& l : c->layers) {
                    const Symbol* child = lookup(l.symbol);
                    if (!child) continue;
                    const Info& ci = info[child];
                    me.depth = std::max(me.depth, ci.depth + 1);
                    me.instances += ci.instances;
                }
                if (me.depth > kMaxNesting)
                    throw SceneError(symbolMessage(top.sym->file, top.sym->name, "",
                                                   "clips nested more than " + std::to_string(kMaxNesting) + " deep"));
                if (me.instances > kMaxInstances)
                    throw SceneError(symbolMessage(top.sym->file, top.sym->name, "",
                                                   "would build more than " + std::to_string(int(kMaxInstances)) +
                                                       " objects (nested clips multiply)"));
            }
            path.pop_back();
        }
    }
}

std::string readWhole(const std::filesystem::path& file) {
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    if (ec) throw SceneError(fileMessage(file.string(), "cannot read the file: " + ec.message()));
    if (size > kMaxFileBytes)
        throw SceneError(fileMessage(file.string(), "the file is larger than " +
                                                        std::to_string(kMaxFileBytes >> 20) + " MiB"));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SceneError(fileMessage(file.string(), "cannot open the file"));
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw SceneError(fileMessage(file.string(), "cannot read the file"));
    return text;
}

}  // namespace

void Library::add(std::vector<Symbol> fresh) {
    resolve(symbols_, fresh);
    for (Symbol& s : fresh) {
        std::string key = s.name;
        symbols_.emplace(std::move(key), std::move(s));
    }
}

void Library::loadText(std::string_view text, const std::string& origin) { add(parseScene(text, origin)); }

void Library::loadFile(const std::filesystem::path& file) {
    add(parseScene(readWhole(file), file.string()));
}

void Library::loadDirectory(const std::filesystem::path& dir) {
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".json" && it->is_regular_file()) files.push_back(it->path());
    if (ec) throw SceneError(fileMessage(dir.string(), "cannot read the scene folder: " + ec.message()));
    std::sort(files.begin(), files.end());
    // Every file first, then the references: a file may use symbols of any other file.
    std::vector<Symbol> all;
    for (const auto& f : files)
        for (auto& s : parseScene(readWhole(f), f.string())) all.push_back(std::move(s));
    add(std::move(all));
}

const Symbol* Library::find(std::string_view name) const {
    auto it = symbols_.find(std::string(name));
    return it == symbols_.end() ? nullptr : &it->second;
}

std::vector<std::string> Library::names() const {
    std::vector<std::string> out;
    out.reserve(symbols_.size());
    for (const auto& [n, s] : symbols_) out.push_back(n);
    std::sort(out.begin(), out.end());
    return out;
}

std::unique_ptr<DisplayObject> Library::create(std::string_view name) const {
    const Symbol* s = find(name);
    if (!s) return nullptr;
    if (auto b = bindings_.find(std::string(name)); b != bindings_.end()) return b->second();
    if (const auto* c = std::get_if<ClipSymbol>(&s->def)) return std::make_unique<Clip>(*this, *c);
    if (const auto* sh = std::get_if<ShapeSymbol>(&s->def)) {
        auto shape = std::make_unique<Shape>();
        shape->graphics() = sh->graphics;
        return shape;
    }
    if (const auto* t = std::get_if<TextSymbol>(&s->def)) {
        auto field = std::make_unique<TextField>();
        field->setStyle(t->style);
        field->setBox(t->width, t->height);
        field->setText(t->text);
        return field;
    }
    const auto& p = std::get<PictureSymbol>(s->def);
    return std::make_unique<Picture>(std::string{}, artDir_ / p.file, p.width, p.height);
}

}  // namespace eng
