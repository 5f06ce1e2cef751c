#include "app/Options.hpp"

#include <charconv>

namespace app {

namespace {

std::uint64_t parseSeed(const std::string& s) {
    std::uint64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (s.empty() || ec != std::errc{} || p != s.data() + s.size())
        throw UsageError("--seed needs a whole number from 0 to 18446744073709551615, not \"" + s + "\"");
    return v;
}

/// "WIDTHxHEIGHT", each side a whole number of points in a range a screen can have.
std::pair<int, int> parseWindow(const std::string& s) {
    const std::string bad = "--window takes WIDTHxHEIGHT, each from 100 to 16384, not \"" + s + "\"";
    const auto x = s.find('x');
    if (x == std::string::npos) throw UsageError(bad);
    int w = 0, h = 0;
    const char* end = s.data() + s.size();
    auto [pw, ew] = std::from_chars(s.data(), s.data() + x, w);
    auto [ph, eh] = std::from_chars(s.data() + x + 1, end, h);
    if (x == 0 || ew != std::errc{} || pw != s.data() + x || eh != std::errc{} || ph != end || w < 100 || h < 100 ||
        w > 16384 || h > 16384)
        throw UsageError(bad);
    return {w, h};
}

}  // namespace

std::string usage() {
    return "Usage: burrow [options]\n"
           "Look after a bunny: feed it, bathe it, dress it and play games with it.\n\n"
           "  --data-dir DIR     where the saved game lives (default: the user's data folder)\n"
           "  --headless         run without a window, in virtual time (needs --script)\n"
           "  --script FILE      play an automation script\n"
           "  --quality 1|2|3    drawing quality: low, medium or high (default: the\n"
           "                     one chosen in the settings panel, else 3)\n"
           "  --ads ready|none   whether a reward video is ready to show (default ready)\n"
           "  --settings FILE    a settings file (JSON) in place of the built-in one\n"
           "  --seed N           fix the random draws so a scripted run repeats\n"
           "  --lang LANG        speak this language (de, pt_BR...) for this run; else the\n"
           "                     one a grown-up chose, the settings file's, the locale's\n"
           "  --stats            print the window's frame times, CPU and memory every 2 s\n"
           "  --window WxH       open the window at this size in points (default: as it was\n"
           "                     left last time, else as large as the desktop holds); F11\n"
           "                     turns full screen on and off\n"
           "  --help             show this text\n";
}

Options parseOptions(const std::vector<std::string>& args) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
                throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--data-dir") {
            const std::string& v = value();
            if (v.empty()) throw UsageError("--data-dir needs a folder");
            o.dataDir = v;
        } else if (a == "--script") {
            const std::string& v = value();
            if (v.empty()) throw UsageError("--script needs a file name");
            o.script = v;
        } else if (a == "--quality") {
            const std::string& v = value();
            if (v != "1" && v != "2" && v != "3") throw UsageError("--quality takes 1, 2 or 3, not \"" + v + "\"");
            o.quality = v[0] - '0';
            o.qualityGiven = true;
        } else if (a == "--ads") {
            const std::string& v = value();
            if (v != "ready" && v != "none") throw UsageError("--ads takes ready or none, not \"" + v + "\"");
            o.adsReady = v == "ready";
        } else if (a == "--settings") {
            const std::string& v = value();
            if (v.empty()) throw UsageError("--settings needs a file name");
            o.settings = v;
        } else if (a == "--window") {
            o.window = parseWindow(value());
        } else if (a == "--lang") {
            const std::string& v = value();
            if (v.empty()) throw UsageError("--lang needs a language, such as de or pt_BR");
            o.lang = v;
        } else if (a == "--seed") {
            o.seed = parseSeed(value());
        } else {
            throw UsageError("unknown option \"" + a + "\"");
        }
    }
    if (o.headless && !o.script && !o.help) throw UsageError("--headless needs --script: there is no one to play");
    return o;
}

}  // namespace app
