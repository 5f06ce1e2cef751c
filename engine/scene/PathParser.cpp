/*
 * Walks a path string once from left to right and turns it into moveTo, lineTo, curveTo,
 * cubicCurveTo and closePath calls on a Graphics. The helpers inside the parser share one index,
 * so each picks up where the last one stopped. A command letter stays in force until the next one,
 * which lets further numbers repeat it. Faults are thrown as PathError with a position counted
 * from 1.
 */
#include "engine/scene/PathParser.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace eng {

// Drawing happens while parsing, so after a PathError `g` keeps the pieces before the fault;
// SceneReader::item() passes a scratch drawing that is dropped in that case.
void parseSvgPath(std::string_view s, Graphics& g) {
    std::size_t i = 0;
    auto skip = [&] {
        while (i < s.size() && (s[i] == ' ' || s[i] == ',' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    };
    auto bad = [&](const std::string& what) { throw PathError(what + " at character " + std::to_string(i + 1)); };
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
        // An exponent counts only when a digit follows. In "2e" the number is 2 and the "e" is
        // left for whatever reads next, which refuses it.
        if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
            std::size_t e = i + 1;
            if (e < s.size() && (s[e] == '+' || s[e] == '-')) ++e;
            if (e < s.size() && s[e] >= '0' && s[e] <= '9') {
                i = e;
                while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
            }
        }
        // from_chars takes a leading minus but not a plus, so a plus is stepped over.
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
                // Closing returns the current point to where the last move put it, so a relative
                // command after Z starts there.
                cur = start;
                continue;
            }
        } else if (cmd == 0) {
            bad("a path starts with M");
        } else if (cmd == 'Z' || cmd == 'z') {
            bad("numbers after Z need a command first");
        }
        const bool rel = cmd >= 'a';
        // Relative commands add the current point, absolute ones add zero. With the point at (5,
        // 5), "l 10 0" ends at (15, 5).
        const Vec2 o = rel ? cur : Vec2{};
        switch (cmd) {
        case 'M':
        case 'm': {
            // Separate declarators run left to right, so x is read before y; num() calls as
            // arguments of one function would have no fixed order.
            double x = num(), y = num();
            cur = start = {o.x + x, o.y + y};
            g.moveTo(cur.x, cur.y);
            cmd = rel ? 'l' : 'L';  // further pairs after a move are lines
            break;
        }
        case 'L':
        case 'l': {
            double x = num(), y = num();
            cur = {o.x + x, o.y + y};
            g.lineTo(cur.x, cur.y);
            break;
        }
        case 'H':
        case 'h':
            cur.x = (rel ? cur.x : 0) + num();
            g.lineTo(cur.x, cur.y);
            break;
        case 'V':
        case 'v':
            cur.y = (rel ? cur.y : 0) + num();
            g.lineTo(cur.x, cur.y);
            break;
        case 'Q':
        case 'q': {
            double cx = num(), cy = num(), x = num(), y = num();
            g.curveTo(o.x + cx, o.y + cy, o.x + x, o.y + y);
            cur = {o.x + x, o.y + y};
            break;
        }
        case 'C':
        case 'c': {
            double c1x = num(), c1y = num(), c2x = num(), c2y = num(), x = num(), y = num();
            g.cubicCurveTo(o.x + c1x, o.y + c1y, o.x + c2x, o.y + c2y, o.x + x, o.y + y);
            cur = {o.x + x, o.y + y};
            break;
        }
        default:
            break;
        }
    }
}

}  // namespace eng
