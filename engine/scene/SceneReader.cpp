/*
 * Turns the JSON text of a scene into a flat list of Symbol values, or throws SceneError at the
 * first fault. parseScene() parses the text, reports repeated keys, checks the top level and then
 * makes one SceneReader per entry of "symbols". The reader's symbol() picks a branch by "type" and
 * hands the JSON down to smaller readers, each given an `at` string that says where it is, for the
 * messages. The readers are const and share only the symbol's name and origin. Whether a layer's
 * symbol exists is not checked here; Library does that once it has all the symbols.
 */
#include "engine/scene/SceneReader.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <optional>
#include <utility>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/scene/PathParser.hpp"

namespace eng {

namespace {

using json = DataJson;

constexpr int kMaxFrames = kMaxSceneFrames;
constexpr std::size_t kMaxJsonDepth = 64;  ///< arrays and objects inside each other

// The one list of ease names: ease() searches it and also prints it, in this order, when a name is
// unknown.
constexpr std::pair<const char*, EaseKind> kEases[] = {
    {"linear", EaseKind::Linear},
    {"quadIn", EaseKind::QuadIn},
    {"quadOut", EaseKind::QuadOut},
    {"quadInOut", EaseKind::QuadInOut},
    {"sineIn", EaseKind::SineIn},
    {"sineOut", EaseKind::SineOut},
    {"sineInOut", EaseKind::SineInOut},
    {"backIn", EaseKind::BackIn},
    {"backOut", EaseKind::BackOut},
    {"backInOut", EaseKind::BackInOut},
    {"elasticIn", EaseKind::ElasticIn},
    {"elasticOut", EaseKind::ElasticOut},
    {"elasticInOut", EaseKind::ElasticInOut},
    {"bounceIn", EaseKind::BounceIn},
    {"bounceOut", EaseKind::BounceOut},
    {"bounceInOut", EaseKind::BounceInOut},
};

/// Reads one symbol's JSON; every fault names the file, the symbol and where in it.
class SceneReader final : public StrictReader {
public:
    // The base is built before the members, so `symbol` is still whole when its message prefix is
    // made and is moved from only afterwards.
    SceneReader(const std::string& origin, std::string symbol)
        : StrictReader(origin + ": symbol " + inQuotes(symbol)),
          origin_(origin),
          symbol_(std::move(symbol)) {}

    [[nodiscard]] int frame(const json& v, const std::string& at) const {
        // The JSON library also counts unsigned values as integers, so they are excluded here and
        // zero is tested on the next line. Both tests exist to give a clearer message than a plain
        // range fault; other kinds of value and the upper limit are left to whole().
        if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() < 1)
            fail(at, "frames are numbered from 1, not " + v.dump());
        if (v.is_number_unsigned() && v.get<std::uint64_t>() == 0) fail(at, "frames are numbered from 1, not 0");
        return whole(v, 1, kMaxFrames, at);
    }

    /// An instance name: code finds it by name and by paths "a/b", so no "/".
    [[nodiscard]] std::string instanceName(const json& v, const std::string& at) const {
        const std::string& s = text(v, at);
        if (s.find('/') != std::string::npos) fail(at, "an instance name cannot contain \"/\": " + inQuotes(s));
        return s;
    }

    /// An ease by name, resolved here once rather than on every frame it is used.
    [[nodiscard]] Ease ease(const json& v, const std::string& at) const {
        const std::string& e = text(v, at);
        for (const auto& [name, kind] : kEases)
            if (e == name) return Ease{kind};
        // Built from the table only on failure, so a new ease appears in the message without a
        // change here.
        std::string list;
        for (const auto& [name, kind] : kEases) list += (list.empty() ? "" : ", ") + std::string(name);
        fail(at, "unknown ease " + inQuotes(e) + " (known: " + list + ")");
    }

    [[nodiscard]] Color colour(const json& v, const std::string& at) const {
        // The type is tested first because get_ref on anything but a string throws the JSON
        // library's own error, which would not name the symbol or the place.
        if (!v.is_string()) fail(at, "a colour must be a string like \"#ff88aa\", not " + typeName(v));
        Color c;
        if (!Color::parse(v.get_ref<const std::string&>(), c))
            fail(at,
                 "malformed colour " + inQuotes(v.get_ref<const std::string&>()) +
                     " (expected \"#rrggbb\" or \"#rrggbbaa\")");
        return c;
    }

    // A string is a solid colour and an object is a gradient, whose geometry is read before its
    // stops.
    [[nodiscard]] Paint paint(const json& v, const std::string& at) const {
        if (v.is_string()) return Paint::solid(colour(v, at));
        if (!v.is_object())
            fail(at, "must be a colour \"#rrggbb\" or a gradient {\"linear\": ...}, not " + typeName(v));
        knownFields(v, {"linear", "radial", "stops"}, at);
        Paint p;
        const json* lin = field(v, "linear");
        const json* rad = field(v, "radial");
        // The two sides are equal when both fields are given or neither is, so this one test
        // refuses both cases.
        if ((lin != nullptr) == (rad != nullptr)) fail(at, "a gradient needs exactly one of \"linear\" or \"radial\"");
        if (lin) {
            auto n = numbers(*lin, 4, joinField(at, "linear"));
            p.kind = Paint::Kind::Linear;
            p.x0 = n[0], p.y0 = n[1], p.x1 = n[2], p.y1 = n[3];
        } else {
            // Two circles, each as x, y, radius: in [0, 0, 5, 10, 0, 20] the first has radius 5 at
            // (0, 0) and the second radius 20 at (10, 0). That is why places 2 and 5 are the ones
            // tested for a sign.
            auto n = numbers(*rad, 6, joinField(at, "radial"));
            if (n[2] < 0 || n[5] < 0) fail(joinField(at, "radial"), "radii cannot be negative");
            p.kind = Paint::Kind::Radial;
            p.x0 = n[0], p.y0 = n[1], p.r0 = n[2], p.x1 = n[3], p.y1 = n[4], p.r1 = n[5];
        }
        std::string sat = joinField(at, "stops");
        const json& stops = required(v, "stops", at);
        if (!stops.is_array() || stops.empty()) fail(sat, "must be a non-empty list of [offset, colour]");
        double last = 0;
        for (std::size_t i = 0; i < stops.size(); ++i) {
            std::string iat = indexed(sat, i);
            const json& s = stops[i];
            if (!s.is_array() || s.size() != 2) fail(iat, "a stop is [offset, \"#colour\"], not " + describe(s));
            double off = number(s[0], iat);
            if (off < 0 || off > 1) fail(iat, "a stop's offset must be from 0 to 1, not " + fmt(off));
            // Equal offsets pass, so two colours may meet at a hard edge: 0.5 after 0.5 is
            // accepted, 0.4 after 0.5 is not.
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
        g.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) g.addItem(item(v[i], indexed(at, i)));
        return g;
    }

    // Finds the one geometry field, draws it into a scratch Graphics, gathers the resulting
    // commands into a single PathItem and only then sets its fill and stroke.
    [[nodiscard]] PathItem item(const json& o, const std::string& at) const {
        object(o, at);
        knownFields(o, {"rect", "radius", "ellipse", "circle", "poly", "path", "fill", "stroke", "width"}, at);
        const char* kinds[] = {"rect", "ellipse", "circle", "poly", "path"};
        const char* kind = nullptr;
        // The loop goes on after the first match so that a second geometry field is reported
        // rather than ignored.
        for (const char* k : kinds)
            if (field(o, k)) {
                if (kind)
                    fail(at, "an item draws one thing: both " + inQuotes(kind) + " and " + inQuotes(k) + " given");
                kind = k;
            }
        if (!kind) fail(at, "an item needs one of \"rect\", \"ellipse\", \"circle\", \"poly\" or \"path\"");
        if (field(o, "radius") && std::string_view(kind) != "rect") fail(at, "\"radius\" only goes with \"rect\"");

        // Built in a scratch drawing so the geometry comes out exactly as Graphics draws it;
        // paints are set on the finished piece (without a fill there, an open path stays open).
        Graphics scratch;
        std::string kat = joinField(at, kind);
        const json& g = o.at(kind);
        std::string_view k = kind;
        if (k == "rect") {
            auto n = numbers(g, 4, kat);
            if (n[2] < 0 || n[3] < 0) fail(kat, "width and height cannot be negative");
            double r = 0;
            // A missing radius stays 0, and a radius of 0 takes the plain rectangle below.
            if (const json* rv = field(o, "radius")) r = atLeast(*rv, 0, joinField(at, "radius"));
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
            // The even count is settled before the loop, which reads g[i + 1] without a further
            // check. Six numbers make three points.
            if (!g.is_array() || g.size() < 6 || g.size() % 2 != 0)
                fail(kat, "must be a list of x, y pairs, at least 3 points, not " + describe(g));
            std::vector<Vec2> pts;
            for (std::size_t i = 0; i < g.size(); i += 2)
                pts.push_back({number(g[i], indexed(kat, i)), number(g[i + 1], indexed(kat, i + 1))});
            scratch.drawPolygon(pts);
        } else {
            // A PathError knows only the character within the string; catching it here adds the
            // file, the symbol and the field to the message.
            try {
                parseSvgPath(text(g, kat), scratch);
            } catch (const PathError& e) {
                fail(kat, std::string("malformed path: ") + e.what());
            }
        }

        PathItem out;
        // A path with several moves may leave more than one piece. Joining their commands gives
        // one item, so a single fill and stroke cover them all.
        for (const PathItem& piece : scratch.items()) out.cmds.append(piece.cmds);
        if (const json* f = field(o, "fill")) out.fill = paint(*f, joinField(at, "fill"));
        if (const json* s = field(o, "stroke")) {
            out.stroke = Paint::solid(colour(*s, joinField(at, "stroke")));
            // A stroke without a "width" is 1 wide. A width without a stroke is refused below,
            // since it would have no effect.
            out.strokeWidth = 1;
            if (const json* w = field(o, "width")) out.strokeWidth = positive(*w, joinField(at, "width"));
        } else if (field(o, "width")) {
            fail(at, "\"width\" (the line width) needs a \"stroke\" colour");
        }
        if (out.fill.none() && out.stroke.none())
            fail(at, "an item needs a \"fill\" or a \"stroke\" (\"#00000000\" fills invisibly, for a touch area)");
        return out;
    }

    // `typed` is true for an entry of "symbols", which carries a "type" field, and false for text
    // written inside a layer, where "type" is refused as unknown. Only "text" is required; each
    // other field left out keeps the default of TextSymbol or its style.
    [[nodiscard]] TextSymbol textSymbol(const json& o, const std::string& at, bool typed) const {
        object(o, at);
        if (typed)
            knownFields(o,
                        {"type", "text", "font", "size", "color", "align", "bold", "width", "height", "outline",
                         "outline_color"},
                        at);
        else
            knownFields(o,
                        {"text", "font", "size", "color", "align", "bold", "width", "height", "outline",
                         "outline_color"},
                        at);
        TextSymbol t;
        t.text = text(required(o, "text", at), joinField(at, "text"));
        if (const json* v = field(o, "font")) t.style.font = nonEmptyText(*v, joinField(at, "font"));
        if (const json* v = field(o, "size")) t.style.size = positive(*v, joinField(at, "size"));
        if (const json* v = field(o, "color")) t.style.color = colour(*v, joinField(at, "color"));
        if (const json* v = field(o, "align")) {
            const std::string& a = text(*v, joinField(at, "align"));
            if (a == "left") t.style.align = TextStyle::Align::Left;
            else if (a == "center") t.style.align = TextStyle::Align::Center;
            else if (a == "right") t.style.align = TextStyle::Align::Right;
            else fail(joinField(at, "align"), "must be \"left\", \"center\" or \"right\", not " + inQuotes(a));
        }
        if (const json* v = field(o, "bold")) t.style.bold = flag(*v, joinField(at, "bold"));
        if (const json* v = field(o, "width")) t.width = positive(*v, joinField(at, "width"));
        if (const json* v = field(o, "height")) t.height = positive(*v, joinField(at, "height"));
        if (const json* v = field(o, "outline")) t.style.outline = atLeast(*v, 0, joinField(at, "outline"));
        if (const json* v = field(o, "outline_color"))
            t.style.outlineColor = colour(*v, joinField(at, "outline_color"));
        return t;
    }

    // Checks the path only as text and never touches the disk. Whether the file exists, and where
    // links lead, is settled by Library::artPath() when the picture is built. symbol() has already
    // made sure that `o` is an object.
    [[nodiscard]] PictureSymbol pictureSymbol(const json& o) const {
        knownFields(o, {"type", "file", "width", "height"}, "");
        PictureSymbol p;
        p.file = nonEmptyText(required(o, "file", ""), "file");
        // A backslash separates folders on Windows but is an ordinary character elsewhere, where
        // "..\ear.svg" would be a single part and slip past the ".." test below. Refusing it makes
        // a scene file read the same on every platform.
        std::filesystem::path f(p.file);
        // Pictures stay inside the art folder.
        if (f.has_root_path() || p.file.find('\\') != std::string::npos)
            fail("file", "must be a path inside the art folder, like \"bunny/ear.svg\", not " + inQuotes(p.file));
        // Whole parts are compared, so "a..b.svg" passes, while "a/../b.svg" is refused although
        // it would end up inside the folder.
        for (const auto& part : f)
            if (part == "..") fail("file", "cannot leave the art folder with \"..\": " + inQuotes(p.file));
        std::string ext = f.extension().string();
        // Only this copy of the extension is lowered, so "Ear.SVG" is accepted and p.file keeps
        // its case. The parameter is an unsigned char because tolower is undefined for negative
        // values.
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
        // The whole key must be the number, so "12a" fails on r.ptr. A leading zero is refused
        // too, so "7" and "07" cannot both name one frame. The test for an empty key comes first
        // because k[0] is read next.
        if (k.empty() || k[0] == '0' || r.ec != std::errc() || r.ptr != k.data() + k.size())
            fail(at, "a frame number like \"12\" is expected, not " + inQuotes(k));
        // A key such as "-5" parses cleanly above and is caught here.
        if (f < 1 || f > kMaxFrames) fail(at, "frame " + k + " is out of range 1.." + std::to_string(kMaxFrames));
        return f;
    }

    /// A name or a list of names.
    [[nodiscard]] std::vector<std::string> names(const json& v, const std::string& at) const {
        // A single name becomes a list of one. An empty list is allowed and gives no names.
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

    // What layer() learns but cannot finish by itself. The end of the layer may depend on the
    // clip's length, and inline art needs a name made from the clip's name and the layer's
    // position; clip() fills in both.
    struct ParsedLayer {
        Layer layer;
        bool toGiven = false;
        std::optional<std::variant<ShapeSymbol, TextSymbol>> inlineArt;
    };

    // Reads the art, then the frame range, then the keys, each of which builds on the one before.
    // On return the layer has at least one key and its keys are in strictly rising order of frame.
    [[nodiscard]] ParsedLayer layer(const json& o, const std::string& at) const {
        object(o, at);
        knownFields(o, {"name", "symbol", "shape", "text", "from", "to", "keys"}, at);
        ParsedLayer out;
        Layer& l = out.layer;
        if (const json* v = field(o, "name")) l.name = instanceName(*v, joinField(at, "name"));

        // Counting the sources lets one test refuse both a layer with no art and a layer with two.
        int sources = 0;
        if (const json* v = field(o, "symbol")) {
            l.symbol = nonEmptyText(*v, joinField(at, "symbol"));
            ++sources;
        }
        if (const json* v = field(o, "shape")) {
            out.inlineArt = ShapeSymbol{items(*v, joinField(at, "shape"))};
            ++sources;
        }
        if (const json* v = field(o, "text")) {
            out.inlineArt = textSymbol(*v, joinField(at, "text"), false);
            ++sources;
        }
        if (sources != 1) fail(at, "a layer shows exactly one of \"symbol\", \"shape\" or \"text\"");

        const json* keys = field(o, "keys");
        if (keys && !keys->is_array()) fail(joinField(at, "keys"), "must be a list of keys, not " + typeName(*keys));
        // The pointer is kept because the first key needs to know whether "from" was written: if
        // so the key must match it, if not the key sets it.
        const json* fromV = field(o, "from");
        if (fromV) l.from = frame(*fromV, joinField(at, "from"));
        if (const json* v = field(o, "to")) {
            l.to = frame(*v, joinField(at, "to"));
            out.toGiven = true;
            if (l.to < l.from)
                fail(joinField(at, "to"),
                     "the layer ends (frame " + std::to_string(l.to) + ") before it starts (frame " +
                         std::to_string(l.from) + ")");
        }

        // The first key inherits from this default Placement, so the fields it leaves out get the
        // default values.
        Placement prev;
        // Without "keys" the condition is false at once and the body never runs.
        for (std::size_t i = 0; keys && i < keys->size(); ++i) {
            std::string kat = indexed(joinField(at, "keys"), i);
            const json& k = (*keys)[i];
            object(k, kat);
            knownFields(k,
                        {"frame", "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "visible",
                         "frame_of_child", "tween", "ease"},
                        kat);
            Keyframe key;
            key.frame = frame(required(k, "frame", kat), joinField(kat, "frame"));
            if (i == 0) {
                if (!fromV) l.from = key.frame;  // a layer starts at its first key
                else if (key.frame != l.from)
                    fail(joinField(kat, "frame"),
                         "the first key must be on the layer's first frame (\"from\": " + std::to_string(l.from) +
                             "), not " + std::to_string(key.frame));
            } else if (key.frame <= l.keys.back().frame) {
                // An equal frame is refused as well, so no two keys of a layer share a frame.
                fail(joinField(kat, "frame"),
                     "keys must go forward: frame " + std::to_string(key.frame) +
                         " is not after the previous key's frame " + std::to_string(l.keys.back().frame));
            }
            // This also keeps the range in order when "from" is left out, as the start is then
            // known only from the first key: with "to" 10 and a first key on 12, the layer is
            // refused here.
            if (out.toGiven && key.frame > l.to)
                fail(joinField(kat, "frame"),
                     "frame " + std::to_string(key.frame) +
                         " is after the layer's end (\"to\": " + std::to_string(l.to) + ")");

            // What a key leaves out stays as the previous key had it.
            Placement p = prev;
            // Zero means that the key sends the child nowhere. frame() never returns it, and
            // resolve() in the library skips it when it checks the number against the child's
            // length.
            p.frame = 0;  // sending a child to a frame happens on that key only
            if (const json* v = field(k, "x")) p.x = number(*v, joinField(kat, "x"));
            if (const json* v = field(k, "y")) p.y = number(*v, joinField(kat, "y"));
            // "scale" overwrites both inherited factors, while "scaleX" or "scaleY" alone changes
            // one and leaves the other as the previous key had it.
            if (const json* v = field(k, "scale")) {
                if (field(k, "scaleX") || field(k, "scaleY"))
                    fail(kat, "give \"scale\" or \"scaleX\"/\"scaleY\", not both");
                p.scaleX = p.scaleY = number(*v, joinField(kat, "scale"));
            }
            if (const json* v = field(k, "scaleX")) p.scaleX = number(*v, joinField(kat, "scaleX"));
            if (const json* v = field(k, "scaleY")) p.scaleY = number(*v, joinField(kat, "scaleY"));
            if (const json* v = field(k, "rotation")) p.rotation = number(*v, joinField(kat, "rotation"));
            if (const json* v = field(k, "alpha")) {
                p.alpha = number(*v, joinField(kat, "alpha"));
                if (p.alpha < 0 || p.alpha > 1)
                    fail(joinField(kat, "alpha"), "must be from 0 to 1, not " + fmt(p.alpha));
            }
            if (const json* v = field(k, "visible")) p.visible = flag(*v, joinField(kat, "visible"));
            if (const json* v = field(k, "frame_of_child")) p.frame = frame(*v, joinField(kat, "frame_of_child"));
            if (const json* v = field(k, "ease")) {
                p.ease = ease(*v, joinField(kat, "ease")).kind;
                p.tween = true;  // naming an ease asks for a tween
            }
            // Read after "ease" so that an explicit "tween": false wins even when an ease is
            // named. Both values carry over to later keys: once a key turns tweening on, the
            // following ones keep it, with the same ease, until one says otherwise.
            if (const json* v = field(k, "tween")) p.tween = flag(*v, joinField(kat, "tween"));
            key.at = p;
            l.keys.push_back(key);
            prev = p;
        }
        // Covers both a missing and an empty "keys", so code that uses a layer can rely on a first
        // key at its first frame.
        if (l.keys.empty()) l.keys.push_back(Keyframe{l.from, Placement{}});
        return out;
    }

    /// The symbols one clip entry defines: the clip first, then its inline layer art.
    [[nodiscard]] std::vector<Symbol> clip(const json& o) const {
        // Works in two passes. The first reads the labels, actions, signals and layers and notes
        // the highest frame mentioned; the second, once the length is known, closes open-ended
        // layers and names inline art.
        knownFields(o, {"type", "frames", "labels", "actions", "signals", "layers"}, "");
        ClipSymbol c;
        std::optional<int> frames;
        if (const json* v = field(o, "frames")) frames = frame(*v, "frames");
        int last = 1;
        // Each frame number the clip mentions goes through here. With "frames" given, a number
        // beyond it is a fault; without it, the largest one becomes the length, so a label on 5
        // and a key on 12 make a clip of 12 frames.
        auto use = [&](int f, const std::string& at) {
            if (frames && f > *frames)
                fail(at,
                     "frame " + std::to_string(f) +
                         " is beyond the clip's last frame (\"frames\": " + std::to_string(*frames) + ")");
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
            // Sorted by frame. A stable sort keeps labels on the same frame in the order the loop
            // above met them.
            std::stable_sort(c.labels.begin(), c.labels.end(),
                             [](const auto& a, const auto& b) { return a.second < b.second; });
        }
        if (const json* v = field(o, "actions")) {
            object(*v, "actions");
            for (auto it = v->begin(); it != v->end(); ++it) {
                std::string at = "actions." + it.key();
                int f = frameKey(it.key(), at);
                // Called before the names are read, so even a frame with an empty list counts
                // towards the clip's length.
                use(f, at);
                for (auto& a : names(it.value(), at)) {
                    if (a != "stop" && a != "play")
                        fail(at, "unknown action " + inQuotes(a) + " (use \"stop\" or \"play\")");
                    // Several actions on one frame are kept in the order written.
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
                // Unlike actions, signal names are free: names() asks only that they are not
                // empty.
                for (auto& n : names(it.value(), at)) c.signals[f].push_back(n);
            }
        }

        std::vector<ParsedLayer> layers;
        if (const json* v = field(o, "layers")) {
            if (!v->is_array()) fail("layers", "must be a list of layers, not " + typeName(*v));
            for (std::size_t i = 0; i < v->size(); ++i) {
                std::string at = indexed("layers", i);
                ParsedLayer pl = layer((*v)[i], at);
                // `from` is checked even when it was not written, since by now it holds the first
                // key's frame or the default.
                use(pl.layer.from, at + ".from");
                // Without a written "to" the value is not yet meaningful; the second pass sets it.
                if (pl.toGiven) use(pl.layer.to, at + ".to");
                for (std::size_t k = 0; k < pl.layer.keys.size(); ++k)
                    use(pl.layer.keys[k].frame, indexed(at + ".keys", k) + ".frame");
                layers.push_back(std::move(pl));
            }
        }

        // Has to wait until all frames have gone through use(). `last` starts at 1, so a clip that
        // mentions no frame is one frame long.
        c.totalFrames = frames.value_or(last);
        // The first place is held for the clip itself, which is moved in at the end; inline art is
        // appended behind it.
        std::vector<Symbol> out(1);
        for (std::size_t i = 0; i < layers.size(); ++i) {
            ParsedLayer& pl = layers[i];
            if (!pl.toGiven) pl.layer.to = c.totalFrames;  // to the end of the clip
            if (pl.inlineArt) {
                Symbol art;
                // The number is the layer's position among all layers, not among those with inline
                // art: if only the third layer of "hero" has a shape, that shape is "hero/2".
                // symbol() refuses "/" in written names, so these cannot clash with one from a
                // scene file.
                art.name = symbol_ + "/" + std::to_string(i);
                art.file = origin_;
                if (auto* s = std::get_if<ShapeSymbol>(&*pl.inlineArt)) art.def = std::move(*s);
                else art.def = std::move(std::get<TextSymbol>(*pl.inlineArt));
                // From here on the layer refers to its art by name like any other, so the library
                // needs no special case for inline art.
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
        // The name is judged before any of the content, because clip() builds the inline names
        // from it.
        if (symbol_.empty()) fail("", "a symbol needs a name");
        if (symbol_.find('/') != std::string::npos)
            fail("", "a symbol name cannot contain \"/\" (kept for the clips' inline layers)");
        object(o, "");
        const std::string& type = text(required(o, "type", ""), "type");
        std::vector<Symbol> out;
        if (type == "clip") {
            // The only branch that may return more than one symbol; the others fill a single one.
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
        // Names the main symbol for each type in one place. Inline art behind it already has its
        // own name and file from clip().
        out[0].name = symbol_;
        out[0].file = origin_;
        return out;
    }

private:
    // Gives faults raised through the base reader the type that users of the library catch.
    [[noreturn]] void raise(const std::string& message) const override { throw SceneError(message); }

    // A reference, so the string passed to the constructor must outlive the reader. In
    // parseScene() it does, as each reader lives for one turn of the loop.
    const std::string& origin_;
    std::string symbol_;
};

}  // namespace

std::string fileMessage(const std::string& origin, const std::string& what) { return origin + ": " + what; }

// Starts like the prefix the SceneReader constructor makes, so faults found later by the library
// read the same as those found while parsing. An empty `at` leaves out the place, for faults of
// the symbol as a whole.
std::string symbolMessage(const std::string& origin, const std::string& symbol, const std::string& at,
                          const std::string& what) {
    std::string m = origin + ": symbol " + inQuotes(symbol);
    if (!at.empty()) m += " at " + at;
    return m + ": " + what;
}

/// The symbols of one scene text, checked on their own (references are checked later).
std::vector<Symbol> parseScene(std::string_view text, const std::string& origin) {
    // Set by the parser when an object repeats a key, and dealt with below, before the document is
    // used.
    std::optional<DuplicateKey> twice;
    json doc;
    try {
        doc = parseStrictJson(text, origin, kMaxJsonDepth, twice);
    } catch (const FormatError& e) {
        // Turned into a SceneError so that callers have one type to catch for any fault in a scene
        // text.
        throw SceneError(e.what());
    }
    if (twice) {
        const auto& path = twice->path;
        const bool inSymbols = !path.empty() && path[0] == "symbols";
        // A path of just "symbols" means the repeated key is itself a symbol's name, which gets a
        // plainer message.
        if (inSymbols && path.size() == 1)
            throw SceneError(fileMessage(origin, "symbol " + inQuotes(twice->key) + " is defined twice"));
        // An element of the path may be empty, so it is tested before it is read. For the path
        // "symbols", "hero", "labels" and the key "idle", the message names "labels" as the
        // container and "hero" as the symbol.
        const std::string container = path.size() > 1 && path.back() ? *path.back() : "";
        std::string where = container.empty() ? "" : " in " + inQuotes(container);
        std::string what = "the key " + inQuotes(twice->key) + where + " appears twice";
        if (inSymbols && path.size() > 1 && path[1]) throw SceneError(symbolMessage(origin, *path[1], "", what));
        throw SceneError(fileMessage(origin, what));
    }

    // Tested before the loop below, which calls it.key(), something the JSON library allows only
    // on objects.
    if (!doc.is_object()) throw SceneError(fileMessage(origin, "a scene file is an object {\"symbols\": {...}}"));
    // "comment" may hold anything and is ignored; any other extra field is refused, so a misspelt
    // "symbols" is reported by name.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "symbols" && it.key() != "comment")
            throw SceneError(fileMessage(origin,
                                         "unknown top-level field " + inQuotes(it.key()) +
                                             " (a scene file is {\"symbols\": {...}})"));
    // An empty object passes and gives an empty list.
    auto syms = doc.find("symbols");
    if (syms == doc.end() || !syms->is_object())
        throw SceneError(fileMessage(origin, "a scene file needs \"symbols\": {...} (an object of named symbols)"));

    std::vector<Symbol> out;
    for (auto it = syms->begin(); it != syms->end(); ++it) {
        // A new reader for each entry, so that its messages carry that entry's name. The first
        // fault ends the whole parse and drops the symbols gathered so far, which is how the
        // library comes to add either a whole text or nothing of it.
        SceneReader r(origin, it.key());
        for (auto& s : r.symbol(it.value())) out.push_back(std::move(s));
    }
    return out;
}

}  // namespace eng
