// Feeds arbitrary bytes to the script reader, then plays what it accepts against a stand-in host
// that only counts ticks: a bad script must be refused with a ScriptError naming a line, and
// whatever is accepted must play without an undefined cast or overflow (the sanitizers watch).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/backend/Host.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/script/Script.hpp"

namespace {

class CountingHost final : public eng::Host {
public:
    explicit CountingHost(eng::Runtime& rt) : rt_(rt) {}
    void runTicks(std::uint64_t ticks) override {
        if (ticks > kMaxTicksOneCommand) std::abort();  // beyond the documented ten years
        ticks_ += ticks;
    }
    void runUntilQuit() override {}
    bool screenshot(const std::filesystem::path&) override { return false; }
    eng::Runtime& runtime() override { return rt_; }

private:
    static constexpr std::uint64_t kMaxTicksOneCommand = 18921600000ull;
    eng::Runtime& rt_;
    std::uint64_t ticks_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<eng::ScriptCommand> commands;
    try {
        commands = eng::parseScript(text, "fuzz.txt");
    } catch (const eng::ScriptError& e) {
        if (std::string_view(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();  // names the line
        return 0;
    }
    // The reader keeps no line it cannot read again the same way.
    std::string again;
    for (const auto& c : commands) {
        again += c.verb;
        for (const auto& a : c.args) again += " " + a;
        again += '\n';
    }
    if (eng::parseScript(again, "again").size() != commands.size()) std::abort();

    // No folder: nothing is written. Files the script names (screenshot, dump) are not made.
    static eng::Runtime rt;
    CountingHost host(rt);
    eng::ScriptRunner runner(host, "fuzz.txt");
    for (const auto& c : commands) {
        if (c.verb == "dump" || c.verb == "screenshot") continue;
        try {
            runner.execute(c);
        } catch (const eng::ScriptError&) {}
    }
    return 0;
}
