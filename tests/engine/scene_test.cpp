/*
 * Checks the scene loader end to end: JSON text or files go into a Library, which either takes the
 * symbols of a load together or throws a SceneError and stays as it was. The helpers at the top
 * build scene text and folders, catch the error message and fetch a parsed definition by kind.
 * Tests then look at two stages, the parsed definitions the library holds and the display objects
 * that create() builds from them. A table of faulty definitions drives one parameterised test,
 * while further tests cover the strict JSON reader, nesting limits, loading several files and the
 * scenes in the assets folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/display/Clip.hpp"
#include "engine/display/Picture.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/TextField.hpp"
#include "engine/scene/Library.hpp"
#include "support/TempDir.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

/// The message of the SceneError that loading `text` throws, or "" when it loads.
std::string rejection(Library& lib, const std::string& text, const std::string& origin) {
    // Catches SceneError alone, so an exception of another type still escapes and fails the
    // calling test. When the text does load, its symbols stay in `lib`, which matters to a caller
    // that goes on using the library.
    try {
        lib.loadText(text, origin);
    } catch (const SceneError& e) {
        return e.what();
    }
    return {};
}

// Takes the inside of the "symbols" object, comma-separated members without outer braces, and the
// closing pair ends that object and then the file. For example `"A": {"type": "clip"}` becomes
// `{"symbols": {"A": {"type": "clip"}}}`.
std::string scene(const std::string& symbols) { return R"({"symbols": {)" + symbols + "}}"; }

// Fetches the parsed definition of a symbol as the kind the test expects. A missing name throws
// runtime_error and a symbol of another kind makes std::get throw bad_variant_access, so either
// mistake ends the test with an exception. The reference points into what find() returned, so the
// library must outlive it.
template <typename T>
const T& def(const Library& lib, const std::string& name) {
    const Symbol* s = lib.find(name);
    if (!s) throw std::runtime_error("no symbol " + name);
    return std::get<T>(s->def);
}

// An empty rectangle fails even if its numbers match. Failures are reported at the lines in here,
// not at the caller, so callers that loop over cases add a SCOPED_TRACE to show which case failed.
void expectRect(const Rect& r, double x, double y, double w, double h) {
    EXPECT_FALSE(r.empty);
    EXPECT_NEAR(r.x, x, 1e-9);
    EXPECT_NEAR(r.y, y, 1e-9);
    EXPECT_NEAR(r.w, w, 1e-9);
    EXPECT_NEAR(r.h, h, 1e-9);
}

/// A folder of scene files under the build tree, emptied first.
fs::path sceneFolder(const std::string& name, const std::vector<std::pair<std::string, std::string>>& files) {
    // The name must be unique among the tests, because the folder is wiped on each call and
    // another test using the same one would lose its files.
    fs::path dir = fs::path(BURROW_BINARY_DIR) / "scene_test" / name;
    // Files left from an earlier run would otherwise be loaded with the new ones and could cause
    // duplicate symbols or extra counts.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary, so it is flushed and closed at the end of the statement and the
    // text is on disk before the folder is returned.
    for (auto& [file, text] : files) std::ofstream(dir / file) << text;
    return dir;
}

// One row of the rejection table. `label` also becomes part of the test's name, so it has to stay
// distinct from the others after punctuation and spaces are replaced by underscores.
struct BadScene {
    const char* label;
    const char* bad;       ///< the definition of symbol "Bad"
    const char* symbol;    ///< the symbol the message must name
    const char* fragment;  ///< and a part of what it says
};

// Each one is loaded after a good symbol "AFresh" of the same file, over a library that already
// holds "Base" (a clip) and "Dot" (a shape).
const BadScene kBadScenes[] = {
    {"unknown type", R"({"type": "sprite"})", "Bad", "unknown type \"sprite\""},
    {"type missing", R"({"items": []})", "Bad", "missing required field \"type\""},
    {"symbol not an object", R"([1, 2])", "Bad", "must be an object"},
    {"unknown symbol field", R"({"type": "shape", "items": [], "colour": "#fff"})", "Bad", "unknown field \"colour\""},
    {"shape without items", R"({"type": "shape"})", "Bad", "missing required field \"items\""},
    {"items not a list", R"({"type": "shape", "items": {}})", "Bad", "must be a list of items"},
    {"rect with 3 numbers", R"({"type": "shape", "items": [{"rect": [0, 0, 10], "fill": "#fff"}]})", "Bad",
     "items[0].rect: must be a list of 4 numbers"},
    {"rect with a string", R"({"type": "shape", "items": [{"rect": [0, "0", 10, 10], "fill": "#fff"}]})", "Bad",
     "items[0].rect[1]: must be a number"},
    {"negative size", R"({"type": "shape", "items": [{"rect": [0, 0, -10, 10], "fill": "#fff"}]})", "Bad",
     "cannot be negative"},
    {"negative radius", R"({"type": "shape", "items": [{"rect": [0, 0, 10, 10], "radius": -1, "fill": "#fff"}]})",
     "Bad", "items[0].radius: must be at least 0"},
    {"radius on a circle", R"({"type": "shape", "items": [{"circle": [0, 0, 10], "radius": 2, "fill": "#fff"}]})",
     "Bad", "\"radius\" only goes with \"rect\""},
    {"two geometries", R"({"type": "shape", "items": [{"circle": [0, 0, 10], "rect": [0, 0, 1, 1], "fill": "#fff"}]})",
     "Bad", "an item draws one thing"},
    {"no geometry", R"({"type": "shape", "items": [{"fill": "#fff"}]})", "Bad", "an item needs one of"},
    {"invisible item", R"({"type": "shape", "items": [{"circle": [0, 0, 10]}]})", "Bad",
     "needs a \"fill\" or a \"stroke\""},
    {"line width without stroke", R"({"type": "shape", "items": [{"circle": [0, 0, 10], "fill": "#fff", "width": 2}]})",
     "Bad", "needs a \"stroke\""},
    {"poly of two points", R"({"type": "shape", "items": [{"poly": [0, 0, 10, 10], "fill": "#fff"}]})", "Bad",
     "at least 3 points"},
    {"poly odd count", R"({"type": "shape", "items": [{"poly": [0, 0, 10, 10, 5, 5, 1], "fill": "#fff"}]})", "Bad",
     "x, y pairs"},
    {"short colour", R"({"type": "shape", "items": [{"circle": [0, 0, 1], "fill": "#12345"}]})", "Bad",
     "malformed colour \"#12345\""},
    {"colour without #", R"({"type": "shape", "items": [{"circle": [0, 0, 1], "stroke": "ff0000"}]})", "Bad",
     "items[0].stroke: malformed colour"},
    {"colour as a number", R"({"type": "shape", "items": [{"circle": [0, 0, 1], "fill": 16777215}]})", "Bad",
     "items[0].fill: must be a colour"},
    {"gradient of both kinds",
     R"({"type": "shape", "items": [{"circle": [0, 0, 1], "fill": {"linear": [0, 0, 1, 1], "radial": [0, 0, 0, 0, 0, 1], "stops": [[0, "#fff"]]}}]})",
     "Bad", "exactly one of \"linear\" or \"radial\""},
    {"gradient without stops",
     R"({"type": "shape", "items": [{"circle": [0, 0, 1], "fill": {"linear": [0, 0, 1, 1]}}]})", "Bad",
     "missing required field \"stops\""},
    {"stop offset above 1",
     R"({"type": "shape", "items": [{"circle": [0, 0, 1], "fill": {"linear": [0, 0, 1, 1], "stops": [[0, "#fff"], [2, "#000"]]}}]})",
     "Bad", "stops[1]: a stop's offset must be from 0 to 1"},
    {"stops out of order",
     R"({"type": "shape", "items": [{"circle": [0, 0, 1], "fill": {"linear": [0, 0, 1, 1], "stops": [[0.5, "#fff"], [0.2, "#000"]]}}]})",
     "Bad", "increasing order"},
    {"radial with 5 numbers",
     R"({"type": "shape", "items": [{"circle": [0, 0, 1], "fill": {"radial": [0, 0, 0, 0, 1], "stops": [[0, "#fff"]]}}]})",
     "Bad", "fill.radial: must be a list of 6 numbers"},
    {"path missing a number", R"({"type": "shape", "items": [{"path": "M 0 0 L 10", "stroke": "#000"}]})", "Bad",
     "malformed path: the path ends in the middle of a command"},
    {"path with an arc", R"({"type": "shape", "items": [{"path": "M 0 0 A 5 5 0 0 1 10 10", "stroke": "#000"}]})",
     "Bad", "unsupported command 'A'"},
    {"path not starting with M", R"({"type": "shape", "items": [{"path": "L 10 10", "stroke": "#000"}]})", "Bad",
     "a path starts with M"},
    {"path with junk", R"({"type": "shape", "items": [{"path": "M 0 0 L 1 x", "stroke": "#000"}]})", "Bad",
     "at character 11"},
    {"empty path", R"({"type": "shape", "items": [{"path": "  ", "stroke": "#000"}]})", "Bad", "the path is empty"},
    {"number after Z", R"({"type": "shape", "items": [{"path": "M 0 0 L 1 1 Z 4 4", "stroke": "#000"}]})", "Bad",
     "numbers after Z"},
    {"text without text", R"({"type": "text", "size": 20})", "Bad", "missing required field \"text\""},
    {"text not a string", R"({"type": "text", "text": 5})", "Bad", "text: must be a string"},
    {"unknown alignment", R"({"type": "text", "text": "a", "align": "middle"})", "Bad",
     "align: must be \"left\", \"center\" or \"right\""},
    {"zero text size", R"({"type": "text", "text": "a", "size": 0})", "Bad", "size: must be more than 0"},
    {"bold as a string", R"({"type": "text", "text": "a", "bold": "yes"})", "Bad", "bold: must be true or false"},
    {"empty font", R"({"type": "text", "text": "a", "font": ""})", "Bad", "font: must not be empty"},
    {"picture without file", R"({"type": "picture", "width": 10, "height": 10})", "Bad",
     "missing required field \"file\""},
    {"picture leaving the art folder", R"({"type": "picture", "file": "../secret.svg", "width": 10, "height": 10})",
     "Bad", "cannot leave the art folder"},
    {"picture by absolute path", R"({"type": "picture", "file": "/tmp/a.svg", "width": 10, "height": 10})", "Bad",
     "a path inside the art folder"},
    {"picture not an svg", R"({"type": "picture", "file": "a.png", "width": 10, "height": 10})", "Bad", "an .svg file"},
    {"picture without size", R"({"type": "picture", "file": "a.svg", "width": 10})", "Bad",
     "missing required field \"height\""},
    {"unknown layer symbol", R"({"type": "clip", "layers": [{"symbol": "Dott"}]})", "Bad",
     "layers[0].symbol: unknown symbol \"Dott\""},
    {"layers not a list", R"({"type": "clip", "layers": {"symbol": "Dot"}})", "Bad", "layers: must be a list"},
    {"layer showing nothing", R"({"type": "clip", "layers": [{"name": "x"}]})", "Bad", "exactly one of"},
    {"layer showing two things", R"({"type": "clip", "layers": [{"symbol": "Dot", "text": {"text": "a"}}]})", "Bad",
     "exactly one of"},
    {"instance name with a slash", R"({"type": "clip", "layers": [{"name": "a/b", "symbol": "Dot"}]})", "Bad",
     "cannot contain \"/\""},
    {"key on frame 0", R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 0}]}]})", "Bad",
     "keys[0].frame: frames are numbered from 1"},
    {"negative from", R"({"type": "clip", "layers": [{"symbol": "Dot", "from": -2}]})", "Bad",
     "from: frames are numbered from 1"},
    {"fractional frame", R"({"type": "clip", "frames": 2.5})", "Bad", "frames: must be a whole number"},
    {"key without frame", R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"x": 3}]}]})", "Bad",
     "missing required field \"frame\""},
    {"key beyond the clip",
     R"({"type": "clip", "frames": 10, "layers": [{"symbol": "Dot", "keys": [{"frame": 1}, {"frame": 12}]}]})", "Bad",
     "frame 12 is beyond the clip's last frame"},
    {"layer end beyond the clip", R"({"type": "clip", "frames": 10, "layers": [{"symbol": "Dot", "to": 11}]})", "Bad",
     "layers[0].to: frame 11 is beyond"},
    {"label beyond the clip", R"({"type": "clip", "frames": 10, "labels": {"end": 11}})", "Bad",
     "labels.end: frame 11 is beyond"},
    {"action beyond the clip", R"({"type": "clip", "frames": 10, "actions": {"20": "stop"}})", "Bad",
     "actions.20: frame 20 is beyond"},
    {"signal beyond the clip", R"({"type": "clip", "frames": 10, "signals": {"11": "DONE"}})", "Bad",
     "signals.11: frame 11 is beyond"},
    {"keys going back",
     R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 1}, {"frame": 8}, {"frame": 5}]}]})", "Bad",
     "keys[2].frame: keys must go forward"},
    {"two keys on one frame",
     R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 3}, {"frame": 3}]}]})", "Bad",
     "keys must go forward"},
    {"first key after from", R"({"type": "clip", "layers": [{"symbol": "Dot", "from": 2, "keys": [{"frame": 4}]}]})",
     "Bad", "the first key must be on the layer's first frame"},
    {"key after to",
     R"({"type": "clip", "layers": [{"symbol": "Dot", "to": 4, "keys": [{"frame": 1}, {"frame": 6}]}]})", "Bad",
     "after the layer's end"},
    {"to before from", R"({"type": "clip", "layers": [{"symbol": "Dot", "from": 5, "to": 4}]})", "Bad",
     "before it starts"},
    {"duplicated label", R"({"type": "clip", "labels": {"idle": 1, "idle": 5}})", "Bad",
     "the key \"idle\" in \"labels\" appears twice"},
    {"empty label", R"({"type": "clip", "labels": {"": 1}})", "Bad", "a label needs a name"},
    {"unknown action", R"({"type": "clip", "actions": {"3": "jump"}})", "Bad", "unknown action \"jump\""},
    {"action list with a number", R"({"type": "clip", "actions": {"3": ["stop", 4]}})", "Bad",
     "actions.3[1]: must be a string"},
    {"action frame not a number", R"({"type": "clip", "actions": {"three": "stop"}})", "Bad",
     "a frame number like \"12\" is expected, not \"three\""},
    {"action frame with a leading zero", R"({"type": "clip", "actions": {"03": "stop"}})", "Bad",
     "a frame number like"},
    {"empty signal", R"({"type": "clip", "signals": {"2": ""}})", "Bad", "signals.2: must not be empty"},
    {"misspelt key field", R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 1, "rotaton": 5}]}]})",
     "Bad", "unknown field \"rotaton\""},
    {"alpha above 1", R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 1, "alpha": 1.5}]}]})", "Bad",
     "alpha: must be from 0 to 1"},
    {"unknown ease", R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 1, "ease": "wobbly"}]}]})",
     "Bad", "unknown ease \"wobbly\""},
    {"scale and scaleX",
     R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 1, "scale": 2, "scaleX": 1}]}]})", "Bad",
     "not both"},
    {"visible as a number", R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 1, "visible": 1}]}]})",
     "Bad", "visible: must be true or false"},
    {"frame of a shape",
     R"({"type": "clip", "layers": [{"symbol": "Dot", "keys": [{"frame": 1, "frame_of_child": 2}]}]})", "Bad",
     "frame_of_child: \"Dot\" is not a clip"},
    {"frame beyond the child's",
     R"({"type": "clip", "layers": [{"symbol": "Base", "keys": [{"frame": 1, "frame_of_child": 9}]}]})", "Bad",
     "\"Base\" has only 4 frames"},
    {"clip containing itself", R"({"type": "clip", "layers": [{"symbol": "Dot"}, {"symbol": "Bad"}]})", "Bad",
     "layers[1]: a clip cannot contain itself: \"Bad\" -> \"Bad\""},
    {"bad inline shape", R"({"type": "clip", "layers": [{"shape": [{"rect": [0, 0], "fill": "#fff"}]}]})", "Bad",
     "layers[0].shape[0].rect"},
    {"bad inline text", R"({"type": "clip", "layers": [{"text": {"size": 3}}]})", "Bad",
     "layers[0].text: missing required field \"text\""},
    {"inline text with a type", R"({"type": "clip", "layers": [{"text": {"type": "text", "text": "a"}}]})", "Bad",
     "unknown field \"type\""},
};

// Carries no state of its own. The test body builds a new Library for each row, so rows cannot
// affect one another.
class SceneRejects : public ::testing::TestWithParam<BadScene> {};

}  // namespace

// Runs once per row of kBadScenes. It checks that the message names the file, the symbol and the
// fault, and then that the load was all or nothing: the good symbol that shares the file with the
// bad one must be absent too.
TEST_P(SceneRejects, NamesFileAndSymbolAndKeepsNothing) {
    const BadScene& c = GetParam();
    Library lib;
    // Rows depend on these two symbols as they are. "Base" has 4 frames, so a row sending it to
    // frame 9 is refused with "has only 4 frames", and "Dot" is a shape, so a row giving it a
    // child frame is refused as not a clip.
    lib.loadText(
        scene(
            R"("Base": {"type": "clip", "frames": 4}, "Dot": {"type": "shape", "items": [{"circle": [0, 0, 5], "fill": "#f00"}]})"),
        "base.json");
    const std::size_t before = lib.size();

    // "AFresh" comes before "Bad" both as written and in alphabetical order, so it is the earlier
    // one whichever way the symbols are walked. That gives the loader a good symbol it could
    // wrongly have kept by the time it meets the bad one.
    std::string text =
        scene(R"("AFresh": {"type": "shape", "items": [{"circle": [0, 0, 5], "fill": "#0f0"}]}, "Bad": )" +
              std::string(c.bad));
    std::string msg = rejection(lib, text, "broken.json");
    // An empty message means the scene loaded, and the searches below would then only add noise,
    // so the test stops here.
    ASSERT_FALSE(msg.empty()) << c.label << ": was accepted";
    EXPECT_NE(msg.find("broken.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("symbol \"" + std::string(c.symbol) + "\""), std::string::npos) << msg;
    EXPECT_NE(msg.find(c.fragment), std::string::npos) << msg;

    // The size is compared as well as the two names, because a layer with inline art adds a symbol
    // under a generated name that the has() checks would miss.
    EXPECT_EQ(lib.size(), before) << c.label;
    EXPECT_FALSE(lib.has("AFresh")) << c.label;
    EXPECT_FALSE(lib.has("Bad")) << c.label;
    // A fixed file loads afterwards: the failed attempt left no trace.
    lib.loadText(scene(R"("AFresh": {"type": "shape", "items": [{"circle": [0, 0, 5], "fill": "#0f0"}]})"),
                 "fixed.json");
    // The load just above would itself have thrown if the failed attempt had left "AFresh"
    // registered, since a name defined twice is refused.
    EXPECT_TRUE(lib.has("AFresh"));
}

// Names each test after its row's label, so a failing row can be picked out and run alone.
INSTANTIATE_TEST_SUITE_P(BadScenes, SceneRejects, ::testing::ValuesIn(kBadScenes),
                         [](const ::testing::TestParamInfo<BadScene>& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique in the suite. "rect with 3 numbers"
                             // becomes "rect_with_3_numbers". The cast to unsigned char is needed
                             // because isalnum is undefined for negative values, which a plain
                             // char can hold.
                             std::string n;
                             for (const char* p = param.param.label; *p; ++p)
                                 n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return n;
                         });

// Covers faults outside a single symbol's definition: broken JSON, a wrong top level, repeated or
// illegal symbol names and excessive nesting. Syntax errors carry file, line and column, while
// structural ones carry the file and a description.
TEST(SceneFile, MalformedFilesNameTheFileAndWhere) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {
        {"{\n  \"symbols\": {\n    \"A\": {\"type\": \"shape\",, }\n  }\n}", "bad.json:3:27: not valid JSON"},
        {"", "bad.json:1:1: not valid JSON"},
        {"{\"symbols\": {}} trailing", "bad.json:1:19: not valid JSON"},
        {"[1, 2]", "bad.json: a scene file is an object"},
        {"{\"symbol\": {}}", "bad.json: unknown top-level field \"symbol\""},
        {"{}", "bad.json: a scene file needs \"symbols\""},
        {"{\"symbols\": []}", "bad.json: a scene file needs \"symbols\""},
        {"{\"symbols\": {\"A\": {\"type\": \"clip\"}, \"A\": {\"type\": \"clip\"}}}",
         "bad.json: symbol \"A\" is defined twice"},
        {"{\"symbols\": {\"A/B\": {\"type\": \"clip\"}}}", "symbol \"A/B\": a symbol name cannot contain \"/\""},
        {"{\"symbols\": {\"A\": {\"type\": \"clip\", \"layers\": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[["
         "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]"
         "]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}}",
         "bad.json: lists and objects nested more than"},
    };
    for (auto& c : cases) {
        // A new library per case lets the size check below expect exactly zero.
        Library lib;
        std::string msg = rejection(lib, c.text, "bad.json");
        EXPECT_NE(msg.find(c.fragment), std::string::npos) << "got: " << msg;
        EXPECT_EQ(lib.size(), 0u);
    }
}

// A file or folder that cannot be found is reported as a SceneError, so callers need not handle a
// second kind of exception. The two missing paths must not be among the names given to
// sceneFolder, or they could exist.
TEST(SceneFile, MissingFileIsASceneError) {
    Library lib;
    fs::path missing = fs::path(BURROW_BINARY_DIR) / "scene_test" / "no_such_scene.json";
    try {
        lib.loadFile(missing);
        // FAIL returns from the test without throwing, so the handler below does not see it.
        FAIL() << "loaded a missing file";
    } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find("no_such_scene.json"), std::string::npos) << e.what();
    }
    EXPECT_THROW(lib.loadDirectory(fs::path(BURROW_BINARY_DIR) / "scene_test" / "no_such_folder"), SceneError);
}

// Measures the bounds twice per item, on the parsed graphics and on the Shape made from them, so
// that a difference between the two stages shows up.
TEST(SceneShapes, BoundsOfEachItemKind) {
    // A stroke widens the box by half its width on each side: width 4 turns 10, 20, 30, 40 into 8,
    // 18, 34, 44, and the default width of 1 adds 0.5. Curves are measured where they really
    // reach, not at their control points. The quadratic with its control at y 100 peaks at 2 *
    // 0.25 * 100 = 50, and the cubic with both controls at -40 reaches 0.75 * -40 = -30.
    struct Case {
        const char* item;
        Rect bounds;
    } cases[] = {
        {R"({"rect": [10, 20, 30, 40], "fill": "#fff"})", Rect::of(10, 20, 30, 40)},
        {R"({"rect": [10, 20, 30, 40], "radius": 8, "fill": "#fff"})", Rect::of(10, 20, 30, 40)},
        {R"({"rect": [10, 20, 30, 40], "stroke": "#000", "width": 4})", Rect::of(8, 18, 34, 44)},
        {R"({"rect": [10, 20, 30, 40], "fill": "#fff", "stroke": "#000"})", Rect::of(9.5, 19.5, 31, 41)},
        {R"({"ellipse": [50, 60, 20, 10], "fill": "#fff"})", Rect::of(30, 50, 40, 20)},
        {R"({"circle": [50, 60, 10], "fill": "#fff"})", Rect::of(40, 50, 20, 20)},
        {R"({"poly": [0, 0, 40, 10, 10, 30], "fill": "#fff"})", Rect::of(0, 0, 40, 30)},
        {R"({"path": "M 10 10 L 30 10 L 30 50 Z", "fill": "#fff"})", Rect::of(10, 10, 20, 40)},
        {R"({"path": "m 10 10 l 20 0 l 0 40 z", "fill": "#fff"})", Rect::of(10, 10, 20, 40)},
        {R"({"path": "M 0 0 H 30 V 20 h -10 v 10", "stroke": "#000", "width": 2})", Rect::of(-1, -1, 32, 32)},
        {R"({"path": "M 0 0 Q 50 100 100 0", "fill": "#fff"})", Rect::of(0, 0, 100, 50)},
        {R"({"path": "M 0 0 C 0 -40 100 -40 100 0", "fill": "#fff"})", Rect::of(0, -30, 100, 30)},
        {R"({"rect": [0, 0, 10, 10], "fill": {"linear": [0, 0, 0, 10], "stops": [[0, "#fff"], [1, "#000"]]}})",
         Rect::of(0, 0, 10, 10)},
    };
    for (auto& c : cases) {
        // Each case defines the same name "S", which a shared library would refuse as a duplicate.
        Library lib;
        lib.loadText(scene(R"("S": {"type": "shape", "items": [)" + std::string(c.item) + "]}"), "shapes.json");
        SCOPED_TRACE(c.item);
        expectRect(def<ShapeSymbol>(lib, "S").graphics.bounds(), c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);
        auto made = lib.create("S");
        auto* shape = dynamic_cast<Shape*>(made.get());
        ASSERT_NE(shape, nullptr);
        expectRect(shape->contentBounds(), c.bounds.x, c.bounds.y, c.bounds.w, c.bounds.h);
        // An object made directly has no instance name. The name comes from the clip layer that
        // places it, not from the symbol.
        EXPECT_TRUE(shape->name().empty());
    }
}

// Follows one path through the parser and expects absolute coordinates out, with h and v turned
// into plain lines. Separators are mixed on purpose: commas, spaces, a line break, or nothing
// where a sign or a second decimal point starts the next number.
TEST(SceneShapes, PathCommandsAbsoluteAndRelative) {
    Library lib;
    lib.loadText(scene(R"("P": {"type": "shape", "items": [{"path":
        "M10,20 l5 5 h10 v-3 q1 1 2 2 c1 1 2 2 3 3 z m 1 1 2 2 M-.5.5 1e1-1.5", "stroke": "#000"}]})"),
                 "paths.json");
    const auto& items = def<ShapeSymbol>(lib, "P").graphics.items();
    ASSERT_EQ(items.size(), 1u);
    using Op = PathCmd::Op;
    // From 10, 20 the line goes to 15, 25, h10 to 25, 25 and v-3 to 25, 22. Both points of q count
    // from there, giving 26, 23 and 27, 24, and c goes on from 27, 24 in the same way. After z the
    // pen is back at 10, 20, so m 1 1 lands on 11, 21. In the last part `-.5.5` reads as -0.5 and
    // 0.5, and `1e1-1.5` as 10 and -1.5.
    struct Want {
        Op op;
        std::vector<double> p;
    } want[] = {
        {Op::Move, {10, 20}},    {Op::Line, {15, 25}},         {Op::Line, {25, 25}},
        {Op::Line, {25, 22}},    {Op::Quad, {26, 23, 27, 24}}, {Op::Cubic, {28, 25, 29, 26, 30, 27}},
        {Op::Close, {}},         {Op::Move, {11, 21}},  // relative to the start of the closed subpath
        {Op::Line, {13, 23}},                           // more pairs after a move are lines
        {Op::Move, {-0.5, 0.5}}, {Op::Line, {10, -1.5}},
    };
    const auto& cmds = items[0].cmds;
    // Must hold before the loop, which uses the index of the parsed commands to read `want`.
    ASSERT_EQ(cmds.size(), std::size(want));
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cmds[i].op, want[i].op);
        // Compares just the numbers a command uses, 2 for a move or line, 4 for a quadratic and 6
        // for a cubic. A close has none, so only its op is checked.
        for (std::size_t k = 0; k < want[i].p.size(); ++k) EXPECT_DOUBLE_EQ(cmds[i].p[k], want[i].p[k]);
    }
    // A path without a fill is a line: it is not closed behind the artist's back.
    Library open;
    open.loadText(scene(R"("O": {"type": "shape", "items": [{"path": "M 0 0 L 10 0 L 10 10", "stroke": "#000"}]})"),
                  "open.json");
    // The path ends at 10, 10, away from its start, so an added close would draw a third side that
    // was not asked for.
    for (const auto& cmd : def<ShapeSymbol>(open, "O").graphics.items()[0].cmds) EXPECT_NE(cmd.op, Op::Close);
}

// Items keep the order in which they are written, and the checks below rely on that index. The
// four cover a solid fill with alpha, a stroke alone, a linear gradient with a stroke, and a
// radial gradient.
TEST(SceneShapes, PaintsAndLineWidths) {
    Library lib;
    lib.loadText(scene(R"("S": {"type": "shape", "items": [
        {"circle": [0, 0, 5], "fill": "#ff000080"},
        {"circle": [0, 0, 5], "stroke": "#00ff00"},
        {"circle": [0, 0, 5], "fill": {"linear": [1, 2, 3, 4], "stops": [[0, "#000000"], [0.25, "#ffffff"]]},
         "stroke": "#0000ff", "width": 3},
        {"circle": [0, 0, 5], "fill": {"radial": [1, 2, 3, 4, 5, 6], "stops": [[0, "#fff"]]}}
    ]})"),
                 "paints.json");
    const auto& items = def<ShapeSymbol>(lib, "S").graphics.items();
    ASSERT_EQ(items.size(), 4u);

    EXPECT_EQ(items[0].fill.kind, Paint::Kind::Solid);
    EXPECT_NEAR(items[0].fill.color.r, 1, 1e-9);
    // In an eight digit colour the last pair is the alpha: 0x80 is 128, so 128 / 255 is about
    // 0.502.
    EXPECT_NEAR(items[0].fill.color.a, 128 / 255.0, 1e-9);
    EXPECT_TRUE(items[0].stroke.none());

    EXPECT_TRUE(items[1].fill.none());
    EXPECT_EQ(items[1].stroke.kind, Paint::Kind::Solid);
    EXPECT_EQ(items[1].stroke.color, Color::rgb(0x00ff00));
    // No width was given, so the stroke gets the default of 1.
    EXPECT_DOUBLE_EQ(items[1].strokeWidth, 1);

    const Paint& lin = items[2].fill;
    EXPECT_EQ(lin.kind, Paint::Kind::Linear);
    EXPECT_EQ((std::vector<double>{lin.x0, lin.y0, lin.x1, lin.y1}), (std::vector<double>{1, 2, 3, 4}));
    ASSERT_EQ(lin.stops.size(), 2u);
    EXPECT_DOUBLE_EQ(lin.stops[1].offset, 0.25);
    EXPECT_EQ(lin.stops[1].color, Color::rgb(0xffffff));
    EXPECT_EQ(items[2].stroke.color, Color::rgb(0x0000ff));
    EXPECT_DOUBLE_EQ(items[2].strokeWidth, 3);

    const Paint& rad = items[3].fill;
    EXPECT_EQ(rad.kind, Paint::Kind::Radial);
    // The six numbers are two circles, each as x, y and radius. Giving them six different values
    // means that a swapped pair would be noticed.
    EXPECT_EQ((std::vector<double>{rad.x0, rad.y0, rad.r0, rad.x1, rad.y1, rad.r1}),
              (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

// One symbol sets the whole range of text fields and the other gives only the required text, so
// parsing and defaults are checked side by side.
TEST(SceneText, StyleBoxAndDefaults) {
    Library lib;
    lib.loadText(scene(R"(
        "Title": {"type": "text", "text": "Play", "font": "Sans", "size": 40, "color": "#ffffff", "align": "center",
                  "bold": true, "width": 300, "height": 60, "outline": 3, "outline_color": "#000000"},
        "Plain": {"type": "text", "text": ""})"),
                 "texts.json");
    auto made = lib.create("Title");
    auto* t = dynamic_cast<TextField*>(made.get());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text(), "Play");
    EXPECT_EQ(t->style().font, "Sans");
    EXPECT_DOUBLE_EQ(t->style().size, 40);
    EXPECT_EQ(t->style().color, Color::rgb(0xffffff));
    EXPECT_EQ(t->style().align, TextStyle::Align::Center);
    EXPECT_TRUE(t->style().bold);
    EXPECT_DOUBLE_EQ(t->style().outline, 3);
    EXPECT_EQ(t->style().outlineColor, Color::rgb(0x000000));
    // The bounds are the box from the file, whatever the text measures. The outline of 3 does not
    // enlarge it, unlike the stroke of a shape.
    expectRect(t->contentBounds(), 0, 0, 300, 60);
    EXPECT_TRUE(t->name().empty());

    auto plain = lib.create("Plain");
    auto* p = dynamic_cast<TextField*>(plain.get());
    ASSERT_NE(p, nullptr);
    // An empty string is accepted as text. Leaving the field out is an error, as the rejection
    // table shows.
    EXPECT_EQ(p->text(), "");
    // The expected values come from default-constructed structs, so a changed default needs no
    // edit here as long as the parser leaves unset fields alone.
    EXPECT_EQ(p->style(), TextStyle{});
    EXPECT_DOUBLE_EQ(p->boxWidth(), TextSymbol{}.width);
    EXPECT_DOUBLE_EQ(p->boxHeight(), TextSymbol{}.height);
}

// The size comes from the scene file, so a picture has bounds for layout even when there is no
// drawing to show.
TEST(ScenePicture, SizeAndFileUnderTheArtFolder) {
    Library lib;
    lib.loadText(scene(R"("Ear": {"type": "picture", "file": "bunny/ear.svg", "width": 100, "height": 80})"),
                 "pics.json");
    const auto& p = def<PictureSymbol>(lib, "Ear");
    EXPECT_EQ(p.file, "bunny/ear.svg");
    // The art folder may be set after the scene is loaded, because the symbol keeps the path
    // relative to it. It has to be set before create().
    lib.setArtDirectory(fs::path(BURROW_BINARY_DIR) / "scene_test" / "art");
    auto made = lib.create("Ear");
    auto* pic = dynamic_cast<Picture*>(made.get());
    ASSERT_NE(pic, nullptr);
    expectRect(pic->contentBounds(), 0, 0, 100, 80);
    EXPECT_FALSE(pic->loaded());  // no such file: draws nothing, keeps its size
}

// The path rules in the loader judge the written text, and a link can have a harmless name and
// still point elsewhere. This test checks that the place a link leads to decides, not the fact
// that it is a link.
TEST(ScenePicture, LinksThatLeadOutOfTheArtFolderAreRefused) {
    testing_support::TempDir tmp;
    // The two folders are siblings, so a file in `outside` exists and is readable but does not lie
    // under the art folder.
    const fs::path art = tmp.path() / "art", outside = tmp.path() / "outside";
    fs::create_directories(art / "bunny");
    fs::create_directories(outside);
    const std::string svg =
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";
    tmp.write("art/bunny/ear.svg", svg);
    tmp.write("outside/secret.svg", svg);
    fs::create_symlink(art / "bunny" / "ear.svg", art / "same_ear.svg");
    fs::create_symlink(outside / "secret.svg", art / "secret.svg");
    fs::create_symlink(outside, art / "elsewhere");
    // A relative link is resolved from the folder that holds it. From art/bunny two steps up reach
    // the temporary folder, and the target is then outside/secret.svg.
    fs::create_symlink("../../outside/secret.svg", art / "bunny" / "relative.svg");

    Library lib;
    lib.setArtDirectory(art);
    struct Case {
        const char* file;
        bool drawn;
    };
    // The link to the rabbit's ear stays within the art folder and is drawn. The next three reach
    // the outside file through a direct link, a linked folder and a relative link, and the last
    // has no file at all.
    const Case cases[] = {{"bunny/ear.svg", true},         {"same_ear.svg", true},        {"secret.svg", false},
                          {"elsewhere/secret.svg", false}, {"bunny/relative.svg", false}, {"absent.svg", false}};
    std::string symbols;
    // Builds one picture symbol per case, named P0 to P5, with a comma before each one but the
    // first.
    for (std::size_t i = 0; i < std::size(cases); ++i)
        symbols += std::string(i ? "," : "") + "\"P" + std::to_string(i) + "\": {\"type\": \"picture\", \"file\": \"" +
            cases[i].file + "\", \"width\": 10, \"height\": 10}";
    lib.loadText(scene(symbols), "pics.json");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        auto made = lib.create("P" + std::to_string(i));
        auto* pic = dynamic_cast<Picture*>(made.get());
        // A refused picture is still made as a Picture, so loaded() is what tells the cases apart.
        ASSERT_NE(pic, nullptr);
        EXPECT_EQ(pic->loaded(), cases[i].drawn) << cases[i].file;
    }
}

// A repeated key is reported to the caller through `twice` and does not throw, which lets the
// caller word its own message. Going too deep and a value out of range do throw FormatError.
TEST(StrictJson, RepeatedKeysAreFoundWithWhereTheyAreAndReadersNameTheirItem) {
    std::optional<eng::DuplicateKey> twice;
    const auto doc = eng::parseStrictJson(R"({"levels": [{"moves": 3, "moves": 4}]})", "levels.json", 8, twice);
    ASSERT_TRUE(twice);
    EXPECT_EQ(twice->key, "moves");
    // The path leads to the object that holds the repeat, not to the key itself. A named step is
    // the key it goes through, and a step into a list is nullopt, so the position in the list is
    // not recorded.
    EXPECT_EQ(twice->path, (std::vector<std::optional<std::string>>{"levels", std::nullopt}));
    // Four lists inside one another against a limit of 3. The document above has three levels, an
    // object, a list and an object, and fits its limit of 8.
    EXPECT_THROW((void)eng::parseStrictJson("[[[[1]]]]", "deep.json", 3, twice), eng::FormatError);

    // Any data file can read its items with the same checks a scene gets.
    const eng::StrictReader level("levels.json: level 1");
    try {
        (void)level.whole(doc["levels"][0]["moves"], 5, 50, "moves");
        ADD_FAILURE() << "a number below its range was taken";
    } catch (const eng::FormatError& e) {
        EXPECT_STREQ(e.what(), "levels.json: level 1 at moves: must be at least 5, not 4");
    }
}

// Compares the strict parser with the JSON library's own on the same text. Noticing repeats must
// not alter values, number types or key order, and a repeated key has to end with the same value
// in both.
TEST(StrictJson, BuildsTheDocumentAPlainReaderBuildsAndFindsRepeatsInLargeObjects) {
    // Wide objects (their keys looked up through an index past 16) and deep mixed nesting.
    std::string wide = "{";
    // Makes the keys k0 to k39, each holding a list with its number and a small object, for
    // example `"k3": [3, {"x": null}]`.
    for (int i = 0; i < 40; ++i)
        wide += (i ? ",\"k" : "\"k") + std::to_string(i) + "\": [" + std::to_string(i) + ", {\"x\": null}]";
    wide += "}";
    // `repeated` stays empty where no repeat is expected. The long integer is 2^64 - 1, the
    // largest unsigned 64-bit value, which would lose digits as a double. The substr calls drop
    // the closing brace so that more members can follow. In the last case the "a" inside "b"
    // belongs to another object and is no repeat, but the second outer one is.
    struct Case {
        std::string text;
        std::optional<std::string> repeated;
    } cases[] = {
        {R"({"b": 1, "a": [true, false, null, -3, 18446744073709551615, 2.5e3, "s\u00e9"], "c": {"z": {}, "y": []}})",
         {}},
        {R"([[], {}, [[{"a": [{}]}]], ""])", {}},
        {"7", {}},
        {wide, {}},
        {wide.substr(0, wide.size() - 1) + R"(, "k3": "again", "k40": 1})", "k3"},  // caught through the index
        {wide.substr(0, wide.size() - 1) + R"(, "k40": 1, "k40": 2})", "k40"},      // a key the index took in
        {R"({"a": 1, "b": {"a": 2}, "a": 3})", "a"},
    };
    for (const Case& c : cases) {
        // Declared inside the loop, so a repeat found in one case cannot carry over to the next.
        std::optional<eng::DuplicateKey> twice;
        const eng::DataJson doc = eng::parseStrictJson(c.text, "t.json", 8, twice);
        EXPECT_EQ(doc, eng::DataJson::parse(c.text)) << c.text;  // the same values, keys in the same order
        // Equality lets an integer match a floating-point number of the same value. The dumped
        // text keeps them apart, since 2500 and 2500.0 are written differently.
        EXPECT_EQ(doc.dump(), eng::DataJson::parse(c.text).dump()) << c.text;
        EXPECT_EQ(twice ? std::optional<std::string>(twice->key) : std::nullopt, c.repeated) << c.text;
    }
}

// Checks how a clip's length and layer ranges are worked out when the file leaves them open, then
// makes the clip and checks that children exist only within their layer's range.
TEST(SceneClip, TimelineParsed) {
    Library lib;
    lib.loadText(scene(R"(
        "Dot": {"type": "shape", "items": [{"circle": [0, 0, 5], "fill": "#f00"}]},
        "Walk": {"type": "clip",
                 "labels": {"jump": 10, "idle": 1, "land": 14},
                 "actions": {"9": "stop", "20": ["stop", "play"]},
                 "signals": {"12": "MID_TRANSITION", "13": ["A", "B"]},
                 "layers": [{"name": "body", "symbol": "Dot", "keys": [{"frame": 3}, {"frame": 18, "x": 5}]},
                            {"name": "hat", "symbol": "Dot", "from": 5, "to": 8}]},
        "Long": {"type": "clip", "frames": 90, "labels": {"a": 2}})"),
                 "clips.json");
    const auto& walk = def<ClipSymbol>(lib, "Walk");
    // The clip gives no "frames". Its highest uses are the key on 18, the signal on 13, the label
    // on 14 and the action on 20, so 20 becomes the length.
    EXPECT_EQ(walk.totalFrames, 20);  // the last frame anything uses
    // Written as jump, idle, land, the labels come back with rising frame numbers.
    EXPECT_EQ(walk.labels, (std::vector<std::pair<std::string, int>>{{"idle", 1}, {"jump", 10}, {"land", 14}}));
    EXPECT_EQ(walk.actions.at(9), std::vector<std::string>{"stop"});
    EXPECT_EQ(walk.actions.at(20), (std::vector<std::string>{"stop", "play"}));
    EXPECT_EQ(walk.signals.at(12), std::vector<std::string>{"MID_TRANSITION"});
    EXPECT_EQ(walk.signals.at(13), (std::vector<std::string>{"A", "B"}));
    ASSERT_EQ(walk.layers.size(), 2u);
    EXPECT_EQ(walk.layers[0].from, 3);  // starts at its first key
    EXPECT_EQ(walk.layers[0].to, 20);   // and runs to the end
    EXPECT_EQ(walk.layers[1].from, 5);
    EXPECT_EQ(walk.layers[1].to, 8);
    ASSERT_EQ(walk.layers[1].keys.size(), 1u);  // no keys: one at `from` with defaults
    EXPECT_EQ(walk.layers[1].keys[0].frame, 5);
    EXPECT_DOUBLE_EQ(walk.layers[1].keys[0].at.scaleX, 1);
    EXPECT_DOUBLE_EQ(walk.layers[1].keys[0].at.alpha, 1);

    // A stated "frames" can go past the last frame in use, which is 2 here. Going the other way is
    // an error, as the rejection table shows.
    EXPECT_EQ(def<ClipSymbol>(lib, "Long").totalFrames, 90);

    auto made = lib.create("Walk");
    auto* clip = dynamic_cast<Clip*>(made.get());
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->name().empty());
    EXPECT_EQ(clip->totalFrames(), 20);
    EXPECT_EQ(clip->frameOf("jump"), 10);
    EXPECT_EQ(clip->find("body"), nullptr);  // not on frame 1 yet
    // Frame 6 lies in both ranges, 3 to 20 for the body and 5 to 8 for the hat, so both children
    // must be present.
    clip->gotoAndStop(6);
    EXPECT_NE(clip->findAs<Shape>("body"), nullptr);
    EXPECT_NE(clip->findAs<Shape>("hat"), nullptr);
}

// A key takes over the placement of the key before it and changes just the fields it names. The
// values build up along the list, so a change to an early key also moves later ones that do not
// restate that field.
TEST(SceneClip, KeysInheritWhatTheyLeaveOut) {
    Library lib;
    lib.loadText(scene(R"(
        "Sub": {"type": "clip", "frames": 5},
        "C": {"type": "clip", "layers": [{"symbol": "Sub", "keys": [
            {"frame": 1, "x": 10, "y": 20, "scale": 2, "rotation": 45, "alpha": 0.5, "visible": false,
             "frame_of_child": 3, "ease": "quadOut"},
            {"frame": 5, "y": 30, "scaleY": 4},
            {"frame": 9, "tween": false, "visible": true},
            {"frame": 12, "ease": "bounceOut"}]}]})"),
                 "keys.json");
    const auto& keys = def<ClipSymbol>(lib, "C").layers[0].keys;
    ASSERT_EQ(keys.size(), 4u);
    const Placement& a = keys[0].at;
    EXPECT_EQ(a.x, 10);
    EXPECT_EQ(a.scaleX, 2);
    // "scale" is a shorthand that sets both axes. The next key gives scaleY alone, so scaleX keeps
    // the 2 from here.
    EXPECT_EQ(a.scaleY, 2);
    EXPECT_EQ(a.frame, 3);
    EXPECT_TRUE(a.tween);  // an ease asks for a tween
    EXPECT_EQ(a.ease, EaseKind::QuadOut);

    const Placement& b = keys[1].at;
    EXPECT_EQ(b.x, 10);
    EXPECT_EQ(b.y, 30);
    EXPECT_EQ(b.scaleX, 2);
    EXPECT_EQ(b.scaleY, 4);
    EXPECT_EQ(b.rotation, 45);
    EXPECT_EQ(b.alpha, 0.5);
    EXPECT_FALSE(b.visible);
    EXPECT_EQ(b.frame, 0);  // sending the child to a frame is that key's alone
    EXPECT_TRUE(b.tween);
    EXPECT_EQ(b.ease, EaseKind::QuadOut);

    const Placement& c = keys[2].at;
    // An explicit false wins over the tween inherited from the key before.
    EXPECT_FALSE(c.tween);
    EXPECT_TRUE(c.visible);
    // This 30 was set on the second key and not on the first, so a key inherits from its direct
    // predecessor.
    EXPECT_EQ(c.y, 30);

    const Placement& d = keys[3].at;
    // The new ease switches tweening on again, although the previous key had turned it off.
    EXPECT_TRUE(d.tween);
    EXPECT_EQ(d.ease, EaseKind::BounceOut);
    EXPECT_EQ(def<ClipSymbol>(lib, "C").totalFrames, 12);
}

// Art written inside a layer is stored as a symbol of its own and the layer then refers to it by
// name, so inline and shared art are built in the same way.
TEST(SceneClip, InlineLayerArtBecomesNamedSymbols) {
    Library lib;
    lib.loadText(scene(R"(
        "Dot": {"type": "shape", "items": [{"circle": [0, 0, 5], "fill": "#f00"}]},
        "Card": {"type": "clip", "layers": [
            {"name": "back", "shape": [{"rect": [0, 0, 200, 100], "radius": 10, "fill": "#fff"}]},
            {"name": "dot", "symbol": "Dot", "keys": [{"frame": 1, "x": 20, "y": 30}]},
            {"name": "label", "text": {"text": "Hi", "size": 20}, "keys": [{"frame": 1, "x": 10, "y": 10}]}]})"),
                 "inline.json");
    // The number is the layer's index in the clip, not a running count. Layer 1 uses "Dot" and
    // adds nothing, so there is no "Card/1". A written symbol name may not contain a slash, which
    // keeps these names from clashing with one.
    EXPECT_EQ(lib.names(), (std::vector<std::string>{"Card", "Card/0", "Card/2", "Dot"}));
    const auto& card = def<ClipSymbol>(lib, "Card");
    EXPECT_EQ(card.layers[0].symbol, "Card/0");
    EXPECT_EQ(card.layers[2].symbol, "Card/2");
    EXPECT_EQ(def<TextSymbol>(lib, "Card/2").text, "Hi");
    // A generated symbol remembers the file of its clip.
    EXPECT_EQ(lib.find("Card/0")->file, "inline.json");

    auto made = lib.create("Card");
    ASSERT_NE(made, nullptr);
    // Children are stacked in the order of the layers, so index 0 is the back of the card.
    ASSERT_EQ(made->numChildren(), 3u);
    EXPECT_EQ(made->childAt(0)->name(), "back");
    EXPECT_NE(dynamic_cast<Shape*>(made->childAt(0)), nullptr);
    auto* label = made->findAs<TextField>("label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Hi");
    EXPECT_DOUBLE_EQ(label->x(), 10);
    // The dot at 20, 30 with radius 5 covers 15 to 25 across and 25 to 35 down, within the 200 by
    // 100 back. Neither it nor the label adds to the bounds.
    expectRect(made->localBounds(), 0, 0, 200, 100);
}

// Here the loop closes over three clips, where the rejection table has a clip that holds itself.
// The message must show the full chain back to its start so that an artist can see which link to
// cut.
TEST(SceneClip, CyclesAreRejectedWhereverTheyClose) {
    Library lib;
    std::string msg = rejection(lib, scene(R"(
        "A": {"type": "clip", "layers": [{"symbol": "B"}]},
        "B": {"type": "clip", "layers": [{"symbol": "C"}]},
        "C": {"type": "clip", "layers": [{"symbol": "A"}]})"),
                                "loop.json");
    EXPECT_NE(msg.find("loop.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("\"A\" -> \"B\" -> \"C\" -> \"A\""), std::string::npos) << msg;
    EXPECT_EQ(lib.size(), 0u);

    // The same symbol twice in one clip, or in two branches, is no cycle.
    lib.loadText(scene(R"(
        "Leaf": {"type": "clip"},
        "Mid": {"type": "clip", "layers": [{"symbol": "Leaf"}, {"symbol": "Leaf"}]},
        "Top": {"type": "clip", "layers": [{"symbol": "Mid"}, {"symbol": "Leaf"}, {"symbol": "Mid"}]})"),
                 "tree.json");
    // Sharing is allowed as long as no path leads back to its start. Top reaches Leaf both
    // directly and through Mid, and that is still a tree of instances.
    EXPECT_EQ(lib.size(), 3u);
}

// Two limits are tested, one on depth and one on the number of objects a symbol expands to. Both
// are applied at load time, before create() would have to build anything.
TEST(SceneClip, SizeLimitsStopRunawayNesting) {
    // A chain of clips deeper than any art needs would overflow create()'s stack.
    std::string chain;
    // C0 is an empty clip and each later one holds its predecessor, so C69 sits on top of 69
    // others.
    for (int i = 0; i < 70; ++i)
        chain += (i ? "," : "") + std::string("\"C") + std::to_string(i) + "\": {\"type\": \"clip\"" +
            (i ? ", \"layers\": [{\"symbol\": \"C" + std::to_string(i - 1) + "\"}]" : "") + "}";
    Library lib;
    std::string msg = rejection(lib, scene(chain), "deep.json");
    EXPECT_NE(msg.find("nested more than"), std::string::npos) << msg;
    EXPECT_EQ(lib.size(), 0u);

    // Ten layers of ten layers of ... multiplies into millions of objects.
    std::string wide = R"("L0": {"type": "shape", "items": [{"circle": [0, 0, 1], "fill": "#fff"}]})";
    // Each level holds ten copies of the one below, from L1 up to L6.
    for (int i = 1; i <= 6; ++i) {
        wide += ",\"L" + std::to_string(i) + "\": {\"type\": \"clip\", \"layers\": [";
        for (int k = 0; k < 10; ++k)
            wide += (k ? "," : "") + std::string("{\"symbol\": \"L") + std::to_string(i - 1) + "\"}";
        wide += "]}";
    }
    msg = rejection(lib, scene(wide), "wide.json");
    // Counting the object itself, L1 makes 11, L2 111, L3 1111, L4 11111 and L5 111111. So L5 is
    // the first to pass 100000, and it is the one named even though L6 is larger still.
    EXPECT_NE(msg.find("symbol \"L5\""), std::string::npos) << msg;
    EXPECT_NE(msg.find("more than 100000 objects"), std::string::npos) << msg;
    EXPECT_EQ(lib.size(), 0u);
}

// A name belongs to one file across the whole library. The message gives both files, since the
// person reading it has to decide which of the two to rename.
TEST(SceneLibrary, DuplicateNamesAcrossFilesNameBothFiles) {
    Library lib;
    lib.loadText(scene(R"("Hat": {"type": "clip"})"), "one.json");
    std::string msg = rejection(lib, scene(R"("Scarf": {"type": "clip"}, "Hat": {"type": "clip"})"), "two.json");
    EXPECT_NE(msg.find("two.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("one.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("\"Hat\""), std::string::npos) << msg;
    // "Scarf" is valid and stands before the duplicate in the file, but the load is refused as a
    // whole.
    EXPECT_FALSE(lib.has("Scarf"));
    EXPECT_EQ(lib.size(), 1u);

    // The same in a folder: nothing of the folder is kept.
    fs::path dir = sceneFolder("duplicate",
                               {{"a.json", scene(R"("Sock": {"type": "clip"})")},
                                {"b.json", scene(R"("Sock": {"type": "clip"}, "Boot": {"type": "clip"})")}});
    Library folder;
    try {
        folder.loadDirectory(dir);
        FAIL() << "a duplicate was accepted";
    } catch (const SceneError& e) {
        std::string m = e.what();
        EXPECT_NE(m.find("a.json"), std::string::npos) << m;
        EXPECT_NE(m.find("b.json"), std::string::npos) << m;
        EXPECT_NE(m.find("\"Sock\""), std::string::npos) << m;
    }
    // Neither file's symbols remain, not even "Sock" from a.json, which was the first to define
    // it.
    EXPECT_EQ(folder.size(), 0u);
}

// Contrasts the two ways of loading. With loadText the symbols a clip uses must already be in the
// library or in the same text, while loadDirectory looks up references across the files of the
// folder.
TEST(SceneLibrary, FilesResolveAgainstWhatIsLoaded) {
    // One file at a time: later files may use earlier ones, not the other way round.
    Library lib;
    lib.loadText(scene(R"("Dot": {"type": "shape", "items": [{"circle": [0, 0, 5], "fill": "#f00"}]})"), "art.json");
    lib.loadText(scene(R"("Uses": {"type": "clip", "layers": [{"symbol": "Dot"}]})"), "screen.json");
    std::string msg = rejection(lib, scene(R"("Early": {"type": "clip", "layers": [{"symbol": "NotYet"}]})"), "x.json");
    EXPECT_NE(msg.find("unknown symbol \"NotYet\""), std::string::npos) << msg;

    // A folder is read whole first, so its files may use each other in any order.
    fs::path dir = sceneFolder(
        "crossing",
        {
            {"a.json",
             scene(
                 R"("Room": {"type": "clip", "layers": [{"symbol": "Lamp"}]}, "Rug": {"type": "shape", "items": [{"rect": [0, 0, 1, 1], "fill": "#fff"}]})")},
            {"b.json", scene(R"("Lamp": {"type": "clip", "layers": [{"symbol": "Rug"}]})")},
            {"notes.txt", "not a scene"},
        });
    Library folder;
    folder.loadDirectory(dir);
    // Room in a.json uses Lamp in b.json, which uses Rug back in a.json, so no order of loading
    // the files one by one would work. The text file is not JSON and would have failed the load if
    // it were read, so it must be passed over.
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"Lamp", "Room", "Rug"}));
    // For a folder the recorded file is the full path. For loadText it is the origin string that
    // was passed in.
    EXPECT_EQ(folder.find("Lamp")->file, (dir / "b.json").string());

    // ... and a cycle through two files is still a cycle.
    fs::path loop = sceneFolder("loop",
                                {{"a.json", scene(R"("P": {"type": "clip", "layers": [{"symbol": "Q"}]})")},
                                 {"b.json", scene(R"("Q": {"type": "clip", "layers": [{"symbol": "P"}]})")}});
    Library looped;
    EXPECT_THROW(looped.loadDirectory(loop), SceneError);
    EXPECT_EQ(looped.size(), 0u);
}

// Guards the error report against the order in which files happen to finish. A folder with several
// faults has to give the same message on each run.
TEST(SceneLibrary, AFolderReadAtOnceFailsAtTheFileAReadingInOrderStopsAt) {
    // The files are read several at a time, the largest first: a fault in a large later file is
    // found first, but the one reported is the first in name order, as it always was.
    std::string big;
    // Two thousand small clips make c.json by far the largest file, and its fault comes after them
    // at the end.
    for (int i = 0; i < 2000; ++i)
        big += (i ? "," : "") + std::string("\"S") + std::to_string(i) + "\": {\"type\": \"clip\"}";
    fs::path dir = sceneFolder("faults",
                               {{"a.json", scene(R"("A": {"type": "clip"})")},
                                {"b.json", scene(R"("B": {"type": "nope"})")},
                                {"c.json", scene(big + R"(, "C": {"type": "nope"})")},
                                {"d.json", "not json"}});
    Library lib;
    try {
        lib.loadDirectory(dir);
        FAIL() << "a broken folder was taken";
    } catch (const SceneError& e) {
        // The fault in b.json is an unknown type in well-formed JSON, while d.json cannot be
        // parsed at all. The parse error must not be reported ahead of the earlier file's fault.
        EXPECT_NE(std::string(e.what()).find("b.json"), std::string::npos) << e.what();
    }
    EXPECT_EQ(lib.size(), 0u);

    // Read whole, every file's symbols are kept, in any order of reading.
    fs::path good = sceneFolder("many",
                                {{"a.json", scene(R"("A": {"type": "clip", "layers": [{"symbol": "S7"}]})")},
                                 {"b.json", scene(big)},
                                 {"c.json", scene(R"("C": {"type": "clip"})")}});
    Library whole;
    whole.loadDirectory(good);
    // The 2000 clips of b.json plus A and C. A also refers to S7, which is defined in a later
    // file.
    EXPECT_EQ(whole.size(), 2002u);
    EXPECT_EQ(whole.find("S1999")->file, (good / "b.json").string());
}

// An unknown name gives a null pointer and no exception, so callers of create() have to check the
// result.
TEST(SceneLibrary, UnknownSymbolCreatesNothing) {
    Library lib;
    EXPECT_EQ(lib.create("Nothing"), nullptr);
}

// Loads the scenes in the assets folder and makes each symbol once. names() includes those
// generated for inline art, so these are built on their own too.
TEST(SceneAssets, EveryRepositorySceneLoads) {
    Library lib;
    ASSERT_NO_THROW(lib.loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes"));
    ASSERT_TRUE(lib.has("Demo"));
    for (const std::string& n : lib.names()) EXPECT_NE(lib.create(n), nullptr) << n;
}

// A picture whose file fails to load is still created without an error, so a plain create() check
// would not notice it. This test asks loaded() for each one.
TEST(SceneAssets, EveryPictureOfTheShippedScenesIsAnSvgLibrsvgReads) {
    // Artists add leaf art as SVG files under assets/art; a picture that does not load draws
    // nothing at all, so each one the scenes name must be there and readable.
    Library lib;
    // Without the art folder set before create(), the pictures' relative paths could not be found.
    lib.setArtDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "art");
    lib.loadDirectory(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
    int pictures = 0;
    for (const std::string& n : lib.names()) {
        const Symbol* s = lib.find(n);
        if (!s || !std::holds_alternative<PictureSymbol>(s->def)) continue;
        ++pictures;
        auto made = lib.create(n);
        auto* pic = dynamic_cast<Picture*>(made.get());
        ASSERT_NE(pic, nullptr) << n;
        EXPECT_TRUE(pic->loaded()) << n << ": " << pic->file();
    }
    // If the scenes held no pictures, the loop would check nothing and the test would still pass.
    EXPECT_GE(pictures, 1) << "the shipped scenes draw at least one SVG picture";
}

// Ties the demo scene to the names, labels and frame counts used here, so renaming a part in
// demo.json means changing this test as well. It also steps through both bunny animations frame by
// frame to check that they stay on the stage.
TEST(SceneAssets, DemoHasItsNamedPartsInsideTheStage) {
    Library lib;
    lib.loadFile(fs::path(BURROW_SOURCE_DIR) / "assets" / "scenes" / "demo.json");
    auto demo = lib.create("Demo");
    ASSERT_NE(demo, nullptr);
    const Rect stage = Rect::of(0, 0, 800, 1280);
    // An empty rectangle counts as not inside, so a part that shows nothing fails. The margin of
    // 1e-6 absorbs rounding from nested transforms, and the bounds are taken with nullptr so that
    // they can be compared with the stage directly.
    auto inside = [&](const DisplayObject* o) {
        Rect b = o->bounds(nullptr);
        return !b.empty && b.x >= stage.x - 1e-6 && b.y >= stage.y - 1e-6 && b.right() <= stage.right() + 1e-6 &&
            b.bottom() <= stage.bottom() + 1e-6;
    };
    EXPECT_TRUE(inside(demo.get()));

    auto* counter = demo->findAs<TextField>("counter");
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->text(), "0");
    ASSERT_NE(demo->findAs<Clip>("tap_me"), nullptr);
    EXPECT_TRUE(demo->findAs<Clip>("tap_me")->hasLabel("down"));

    auto* bunny = demo->findAs<Clip>("bunny");
    ASSERT_NE(bunny, nullptr);
    ASSERT_TRUE(bunny->hasLabel("idle"));
    ASSERT_TRUE(bunny->hasLabel("hop"));
    auto* idle = bunny->findAs<Clip>("idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->totalFrames(), 60);
    // Frames are numbered from 1 and the last one is included. The bunny itself is measured, so
    // its own placement on the stage counts too.
    for (int f = 1; f <= idle->totalFrames(); ++f) {
        idle->gotoAndStop(f);
        EXPECT_TRUE(inside(bunny)) << "idle frame " << f;
    }

    // A clip finds a child only while that child is on the current frame, so the bunny has to go
    // to "hop" before the lookup below.
    bunny->gotoAndStop("hop");
    auto* hop = bunny->findAs<Clip>("hop");
    ASSERT_NE(hop, nullptr);
    EXPECT_EQ(hop->totalFrames(), 30);
    const auto& hopSym = def<ClipSymbol>(lib, "DemoBunnyHop");
    // The stop sits on the last of the 30 frames, found above.
    EXPECT_EQ(hopSym.actions.at(30), std::vector<std::string>{"stop"});
    // y grows downwards, so the highest point is the smallest y. The start value is far below the
    // stage, and the first frame replaces it.
    double highest = 1e9;
    for (int f = 1; f <= hop->totalFrames(); ++f) {
        hop->gotoAndStop(f);
        EXPECT_TRUE(inside(bunny)) << "hop frame " << f;
        highest = std::min(highest, bunny->bounds(nullptr).y);
    }
    // The hop really leaves the ground.
    hop->gotoAndStop(1);
    EXPECT_LT(highest, bunny->bounds(nullptr).y - 100);
    hop->gotoAndStop(16);  // the top of the hop stays clear of the counter
    EXPECT_FALSE(bunny->hitTestObject(*counter));
}
