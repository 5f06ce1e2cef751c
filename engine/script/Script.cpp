/*
 * Turns script text into checked commands and plays them one at a time against the running game.
 * Parsing rejects a malformed line before anything is played, so execution reads arguments without
 * counting them again. Names and paths are resolved only when their command runs, because what is
 * visible changes as the game ticks. Pointer commands share the position kept by the input object,
 * which is how a press, some moves and a release on separate lines form one drag. Failures in both
 * phases become a ScriptError that carries the line number.
 */
#include "engine/script/Script.hpp"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <ostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/backend/Host.hpp"
#include "engine/input/Input.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/core/Time.hpp"
#include "engine/display/Stage.hpp"
#include "engine/platform/TextFile.hpp"

namespace eng {

namespace {

// Ten years of game time: far beyond any replay, and every count and shift below it stays exact
// in the clock's whole milliseconds and the host's tick count.
constexpr double kMaxSeconds = 10.0 * 365 * 24 * 3600;
constexpr double kMaxTicks = kMaxSeconds * TICKS_PER_SECOND;
constexpr double kMaxClockMs = kMaxSeconds * 1000;
// Stage points: the stage is 800 x 1280; this leaves room to drag far off it.
constexpr double kMaxCoordinate = 1e6;

// The whole string must be consumed, so "12px" is refused, and the isfinite test refuses "inf" and
// "nan", which from_chars accepts. The plus sign is skipped by hand because from_chars takes only
// a minus.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* b = s.data();
    if (*b == '+') ++b;  // "+DX" and "+MS" are written with a sign
    auto [p, ec] = std::from_chars(b, s.data() + s.size(), out);
    return ec == std::errc{} && p == s.data() + s.size() && std::isfinite(out);
}

bool isNumber(const std::string& s) {
    double d;
    return parseNumber(s, d);
}

// A minus counts as a sign, so "move -5 -5" is a relative move, while "press -5 -5" is still an
// absolute point.
bool isSigned(const std::string& s) { return !s.empty() && (s[0] == '+' || s[0] == '-') && isNumber(s); }

/// A number from `lo` to `hi`.
bool inRange(const std::string& s, double lo, double hi) {
    double d = 0;
    return parseNumber(s, d) && d >= lo && d <= hi;
}

bool isCoordinate(const std::string& s) { return inRange(s, -kMaxCoordinate, kMaxCoordinate); }

// Gives messages such as: script:12: tap takes one name or path (in "tap"). Being noreturn, it
// lets callers go on to use a pointer they have just tested.
[[noreturn]] void fail(const std::string& origin, const ScriptCommand& c, const std::string& why) {
    throw ScriptError(origin + ":" + std::to_string(c.line) + ": " + why + " (in \"" + c.text + "\")");
}

/// Checks the shape of a command's arguments; empty string when fine.
std::string checkShape(const ScriptCommand& c) {
    // In each test the count comes first and short-circuits, so a[0] and a[1] are read only when
    // they exist.
    const auto& a = c.args;
    const auto n = a.size();
    if (c.verb == "wait") {
        if (n != 1 || !inRange(a[0], 0, kMaxSeconds))
            return "wait takes one number of seconds, from 0 to 315360000 (ten years)";
    } else if (c.verb == "ticks") {
        double t = 0;
        if (n != 1 || !parseNumber(a[0], t) || t < 0 || t > kMaxTicks || t != std::floor(t))
            return "ticks takes one whole number, from 0 to 18921600000 (ten years)";
    } else if (c.verb == "tap") {
        if (n != 1) return "tap takes one name or path";
    } else if (c.verb == "press") {
        // A lone number is not taken as a name: "press 40" is reported as a bad argument here
        // instead of being searched for on the stage.
        if (!((n == 1 && !isNumber(a[0])) || (n == 2 && isCoordinate(a[0]) && isCoordinate(a[1]))))
            return "press takes X Y (each from -1000000 to 1000000) or a name";
    } else if (c.verb == "move") {
        if (!((n == 1 && !isNumber(a[0])) || (n == 2 && isCoordinate(a[0]) && isCoordinate(a[1]))))
            return "move takes X Y or +DX +DY (each from -1000000 to 1000000) or a name";
        // The runner looks at the sign of the first argument only, so it relies on mixed forms
        // such as "move +5 10" being refused here.
        if (n == 2 && (isSigned(a[0]) != isSigned(a[1]))) return "move takes X Y or +DX +DY, not a mix";
    } else if (c.verb == "release" || c.verb == "suspend" || c.verb == "resume" || c.verb == "quit") {
        if (n != 0) return c.verb + " takes nothing";
    } else if (c.verb == "key") {
        if (n != 1) return "key takes one key name";
    } else if (c.verb == "clock") {
        // The sign is mandatory: "clock 500" is refused, since the command shifts the clock and
        // does not set it.
        if (n != 1 || !isSigned(a[0]) || !inRange(a[0], -kMaxClockMs, kMaxClockMs))
            return "clock takes +MS or -MS, at most 315360000000 (ten years)";
    } else if (c.verb == "screenshot") {
        if (n != 1) return "screenshot takes one file name";
    } else if (c.verb == "dump") {
        if (n != 1) return "dump takes one file name";
    } else {
        return "unknown command \"" + c.verb + "\"";
    }
    return {};
}

}  // namespace

std::vector<ScriptCommand> parseScript(std::string_view text, const std::string& origin) {
    std::vector<ScriptCommand> out;
    std::istringstream in{std::string(text)};
    std::string line;
    int no = 0;
    while (std::getline(in, line)) {
        ++no;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A '#' starts a comment anywhere, even inside a word. Without one, find gives npos and
        // substr keeps the whole line.
        std::string body = line.substr(0, line.find('#'));
        std::istringstream words(body);
        ScriptCommand c;
        c.line = no;
        c.text = line;
        // Blank and comment-only lines yield no command but have already been counted, so later
        // messages name the right line.
        if (!(words >> c.verb)) continue;
        for (std::string w; words >> w;) c.args.push_back(w);
        if (auto why = checkShape(c); !why.empty()) fail(origin, c, why);
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<ScriptCommand> loadScript(const std::filesystem::path& file) {
    std::string text;
    try {
        text = readTextFile(file, kMaxScriptBytes);
    } catch (const FileError& e) {
        // Rethrown as ScriptError so that a caller has one type to catch for unreadable and
        // malformed scripts.
        throw ScriptError(std::string("cannot read the script ") + e.what());
    }
    return parseScript(text, file.string());
}

namespace {

/// Whether `o` and its parents end the path `a/b/c` (c is o's name, b its parent's, ...).
bool endsPath(const DisplayObject* o, std::string_view path) {
    // Works from the right: for "exit_panel/no" it compares o with "no", then its parent with
    // "exit_panel". Empty parts are skipped, so a leading or doubled slash changes nothing.
    // Ancestors above the first part are not looked at.
    while (!path.empty()) {
        const auto slash = path.rfind('/');
        const std::string_view last = slash == std::string_view::npos ? path : path.substr(slash + 1);
        if (!last.empty()) {
            if (!o || o->name() != last) return false;
            o = o->parent();
        }
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
    }
    return true;
}

}  // namespace

DisplayObject* findControl(Stage& stage, std::string_view nameOrPath) {
    std::vector<DisplayObject*> found;
    if (nameOrPath.find('/') != std::string_view::npos) {
        if (auto* o = stage.findPath(nameOrPath); o && o != &stage) found.push_back(o);
        // Not a path from the stage: the end of a path, anywhere in the tree ("exit_panel/no").
        const auto slash = nameOrPath.rfind('/');
        // The wider search also runs when the exact path leads to a hidden object, so a visible
        // one with the same path ending can still be found. A path ending in a slash has no last
        // name to search for.
        if ((found.empty() || !found.front()->visibleOnStage()) && slash + 1 < nameOrPath.size()) {
            for (auto* o : stage.findAll(nameOrPath.substr(slash + 1)))
                if (endsPath(o, nameOrPath)) found.push_back(o);
        }
    } else {
        found = stage.findAll(nameOrPath);
    }
    // Depth-first drawing order: the last visible match is drawn on top.
    for (auto it = found.rbegin(); it != found.rend(); ++it)
        if ((*it)->visibleOnStage()) return *it;
    return nullptr;
}

void ScriptRunner::execute(const ScriptCommand& c) {
    Runtime& rt = host_.runtime();
    Input& in = rt.input();
    // The parse result is ignored because parseScript has already checked the text; unparsable
    // text would read as 0.
    auto number = [](const std::string& s) {
        double d = 0;
        parseNumber(s, d);
        return d;
    };
    auto centreOf = [&](const std::string& name) -> Vec2 {
        DisplayObject* o = findControl(rt.stage(), name);
        if (!o) fail(origin_, c, "no visible object named \"" + name + "\"");
        Rect b = o->bounds(nullptr);
        if (b.empty) fail(origin_, c, "\"" + name + "\" has nothing drawn to touch");
        return b.centre();
    };
    auto point = [&](std::size_t from) -> Vec2 {
        if (c.args.size() == from + 1) return centreOf(c.args[from]);
        return {number(c.args[from]), number(c.args[from + 1])};
    };

    if (c.verb == "wait") {
        // Rounds to the nearest tick: at 60 ticks a second, "wait 0.01" is 0.6 and runs one tick,
        // "wait 0.005" is 0.3 and runs none.
        host_.runTicks(static_cast<std::uint64_t>(std::llround(number(c.args[0]) * TICKS_PER_SECOND)));
    } else if (c.verb == "ticks") {
        host_.runTicks(static_cast<std::uint64_t>(number(c.args[0])));
    } else if (c.verb == "tap") {
        Vec2 p = centreOf(c.args[0]);
        // Move, down and up are sent with no tick run between them. Use press, wait and release to
        // hold for some time.
        in.pointerMove(p);
        in.pointerDown(p, rt.gameMs());
        in.pointerUp(p, rt.gameMs());
    } else if (c.verb == "press") {
        Vec2 p = point(0);
        in.pointerMove(p);
        in.pointerDown(p, rt.gameMs());
    } else if (c.verb == "move") {
        // With the pointer at (100, 200), "move +10 -5" goes to (110, 195).
        Vec2 p = (c.args.size() == 2 && isSigned(c.args[0])) ? in.pointer() + Vec2{number(c.args[0]), number(c.args[1])}
                                                             : point(0);
        in.pointerMove(p);
    } else if (c.verb == "release") {
        // Lifts at the last pointer position, so a drag ends where the latest move left it.
        in.pointerUp(in.pointer(), rt.gameMs());
    } else if (c.verb == "key") {
        const bool prevented = in.key(c.args[0]);
        // An unanswered back key leaves the app, as the platform would.
        if (c.args[0] == "back" && !prevented) rt.close();
    } else if (c.verb == "suspend") {
        rt.deactivate();
    } else if (c.verb == "resume") {
        rt.activate();
    } else if (c.verb == "clock") {
        rt.clock().shift(static_cast<std::int64_t>(std::llround(number(c.args[0]))));
    } else if (c.verb == "screenshot") {
        if (!host_.screenshot(c.args[0])) fail(origin_, c, "cannot write the screenshot " + c.args[0]);
    } else if (c.verb == "dump") {
        std::ofstream out(c.args[0], std::ios::binary | std::ios::trunc);
        // A file that did not open leaves the stream failed, so the write is skipped and the test
        // below reports it.
        if (out) out << rt.dump().dump(2) << '\n';
        if (!out) fail(origin_, c, "cannot write the dump " + c.args[0]);
    } else if (c.verb == "quit") {
        rt.close();
    } else {
        // Parsed scripts stop at checkShape for an unknown verb; this catches one added there
        // without a branch here.
        fail(origin_, c, "unknown command \"" + c.verb + "\"");
    }
}

int ScriptRunner::run(const std::vector<ScriptCommand>& commands, std::ostream& err) {
    for (const auto& c : commands) {
        // Tested before each command, so whatever follows the end of the game is skipped and still
        // counts as success.
        if (host_.runtime().quitRequested()) return 0;
        try {
            execute(c);
        } catch (const ScriptError& e) {
            err << e.what() << '\n';
            return 1;
        }
    }
    return 0;
}

}  // namespace eng
