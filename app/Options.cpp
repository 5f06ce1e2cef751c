/*
 * Turns the command line into an Options value and builds the text for --help. parseOptions walks
 * the arguments once, sending the seed and window values through their own strict parsers, and a
 * bad value leaves as a UsageError, so no half-filled Options reaches the caller. usage lays out a
 * table of options with wrap, which counts screen columns rather than bytes. Messages and help go
 * through eng::tr, so main picks the language before calling either. The help table and the chain
 * of comparisons in parseOptions are separate lists: a new option needs an entry in both.
 */
#include "app/Options.hpp"

#include <algorithm>
#include <charconv>

#include "engine/i18n/Translations.hpp"

namespace app {

namespace {

// from_chars takes no leading space or sign for an unsigned type and reports a number too large
// for 64 bits. It also stops quietly at the first non-digit, so the end pointer is compared too:
// "12x" parses as 12 but is refused.
std::uint64_t parseSeed(const std::string& s) {
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size())
        throw UsageError(
            eng::fillIn(eng::tr("--seed needs a whole number from 0 to 18446744073709551615, not \"{value}\""),
                        {{"value", s}}));
    return v;
}

/// "WIDTHxHEIGHT", each side a whole number of points in a range a screen can have.
std::pair<int, int> parseWindow(const std::string& s) {
    const std::string bad =
        eng::fillIn(eng::tr("--window takes WIDTHxHEIGHT, each from 100 to 16384, not \"{value}\""), {{"value", s}});
    const auto x = s.find('x');
    // This must come before the parsing below, which uses x as an offset into the string.
    if (x == std::string::npos) throw UsageError(bad);
    int w = 0, h = 0;
    const char* end = s.data() + s.size();
    auto [pw, ew] = std::from_chars(s.data(), s.data() + x, w);
    auto [ph, eh] = std::from_chars(s.data() + x + 1, end, h);
    // Both sides must be used up to their last character: "800x1280" passes, while "800x" has no
    // second number and "800x600x2" stops at the second x. A negative side parses as an int and
    // falls to the lower limit.
    if (x == 0 || ew != std::errc{} || pw != s.data() + x || eh != std::errc{} || ph != end || w < 100 || h < 100 ||
        w > 16384 || h > 16384)
        throw UsageError(bad);
    return {w, h};
}

/// `text` in lines of at most `width` columns, each after the first led by `indent`. It breaks at
/// spaces and before a wide (CJK) character, which takes two columns; a longer word stays whole.
std::string wrap(const std::string& text, std::size_t width, const std::string& indent) {
    std::string out, word;
    std::size_t column = 0, wordColumns = 0;
    bool spaceBefore = false;
    // Puts the pending word on the current line or a new one. With width 10, "feed the" fills 8
    // columns and "bunny" would make 8 + 1 + 5 = 14, so it goes to the next line and its space is
    // dropped.
    auto place = [&] {
        if (word.empty()) return;
        const std::size_t gap = column > 0 && spaceBefore ? 1 : 0;
        // At column 0 there is no break, so a word wider than the whole line leaves no empty line
        // before it.
        if (column > 0 && column + gap + wordColumns > width) {
            out += '\n' + indent;
            // The indent is not counted in column, so the caller takes it off the width.
            column = 0;
        } else if (gap) {
            out += ' ';
            ++column;
        }
        out += word;
        column += wordColumns;
        word.clear();
        wordColumns = 0;
        spaceBefore = false;
    };
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The UTF-8 lead byte gives the character's length in bytes, cut to what remains so that i
        // never passes the end of the text.
        const std::size_t length = std::min<std::size_t>(lead < 0xC0       ? 1
                                                             : lead < 0xE0 ? 2
                                                             : lead < 0xF0 ? 3
                                                                           : 4,
                                                         text.size() - i);
        const std::string ch = text.substr(i, length);
        i += length;
        if (ch == " ") {
            place();
            // The space is only remembered, so runs of spaces shrink to one and a trailing space
            // disappears.
            spaceBefore = true;
            continue;
        }
        // U+3000 to U+9FFF and the full-width forms
        const auto second = length > 1 ? static_cast<unsigned char>(ch[1]) : 0;
        if ((lead >= 0xE3 && lead <= 0xE9) || (lead == 0xEF && (second == 0xBC || second == 0xBD))) {
            // A comma, stop or closing bracket never starts a line: it stays with what it follows.
            static const std::string closers[] = {"、", "。", "，", "；", "：", "）", "！", "？"};
            if (std::find(std::begin(closers), std::end(closers), ch) == std::end(closers)) place();
            word += ch;
            wordColumns += 2;
        } else {
            word += ch;
            // One column for each character, not each byte: "é" is two bytes but counts once.
            ++wordColumns;
        }
    }
    // The last word has no space after it to trigger its placing.
    place();
    return out;
}

}  // namespace

std::string usage() {
    // Each option's text is translated whole and wrapped here, so every language keeps to 80 columns.
    const std::pair<const char*, std::string> rows[] = {
        {"--data-dir DIR", eng::tr("where the saved game lives (default: the user's data folder)")},
        {"--headless", eng::tr("run without a window, in virtual time (needs --script)")},
        {"--script FILE", eng::tr("play an automation script")},
        {"--quality 1|2|3",
         eng::tr("drawing quality: low, medium or high (default: the one chosen in the settings panel, else 3)")},
        {"--ads ready|none", eng::tr("whether a reward video is ready to show (default ready)")},
        {"--settings FILE", eng::tr("a settings file (JSON) in place of the built-in one")},
        {"--seed N", eng::tr("fix the random draws so a scripted run repeats")},
        {"--lang LANG",
         eng::tr(
             "speak this language (de, pt_BR...) for this run; else the one a grown-up chose, the settings file's, the locale's")},
        {"--stats", eng::tr("print the window's frame times, CPU and memory every 2 s")},
        {"--window WxH",
         eng::tr(
             "open the window at this size in points (default: as it was left last time, else as large as the desktop holds); F11 turns full screen on and off")},
        {"--help", eng::tr("show this text")},
    };
    std::string out = eng::tr("Usage: burrow [options]") + "\n" +
        wrap(eng::tr("Look after a bunny: feed it, bathe it, dress it and play games with it."), 80, "") + "\n\n";
    const std::string indent(21, ' ');
    for (const auto& [option, text] : rows) {
        std::string name = std::string("  ") + option;
        // Pads the name to the 21 columns where the descriptions start: "  --window WxH" is 14
        // long and gets 7 spaces. A name of 21 or more still gets one.
        out += name + std::string(name.size() < indent.size() ? indent.size() - name.size() : 1, ' ');
        out += wrap(text, 80 - indent.size(), indent) + '\n';
    }
    return out;
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            // A following argument that starts with "--" counts as a missing value, so "--script
            // --stats" is an error and not a file called "--stats". A single dash is accepted.
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                throw UsageError(eng::fillIn(eng::tr("{option} needs a value"), {{"option", a}}));
            // Moves the loop's own index, so the value is not read again as an option; call this
            // once per option.
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            // Parsing goes on after --help, so a faulty argument later in the line still throws.
            o.help = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            const std::string& v = value();
            // An empty argument still counts as a value above, so it is refused here.
            if (v.empty()) throw UsageError(eng::tr("--data-dir needs a folder"));
            o.dataDir = v;
        } else if (a == "--script") {
            const std::string& v = value();
            if (v.empty()) throw UsageError(eng::tr("--script needs a file name"));
            o.script = v;
        } else if (a == "--quality") {
            const std::string& v = value();
            if (v != "1" && v != "2" && v != "3")
                throw UsageError(eng::fillIn(eng::tr("--quality takes 1, 2 or 3, not \"{value}\""), {{"value", v}}));
            o.quality = v[0] - '0';
            o.qualityGiven = true;
        } else if (a == "--ads") {
            const std::string& v = value();
            if (v != "ready" && v != "none")
                throw UsageError(eng::fillIn(eng::tr("--ads takes ready or none, not \"{value}\""), {{"value", v}}));
            o.adsReady = v == "ready";
        } else if (a == "--settings") {
            const std::string& v = value();
            if (v.empty()) throw UsageError(eng::tr("--settings needs a file name"));
            o.settings = v;
        } else if (a == "--window") {
            o.window = parseWindow(value());
        } else if (a == "--lang") {
            const std::string& v = value();
            if (v.empty()) throw UsageError(eng::tr("--lang needs a language, such as de or pt_BR"));
            o.lang = v;
        } else if (a == "--seed") {
            o.seed = parseSeed(value());
        } else {
            throw UsageError(eng::fillIn(eng::tr("unknown option \"{option}\""), {{"option", a}}));
        }
    }
    // Checked after the loop so that the two options may come in either order; --help is exempt
    // because main prints the text and returns without playing.
    if (o.headless && !o.script && !o.help)
        throw UsageError(eng::tr("--headless needs --script: there is no one to play"));
    return o;
}

}  // namespace app
