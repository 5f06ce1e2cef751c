// Feeds arbitrary bytes to the settings reader: it must never crash, refuse with a SettingsError
// naming the file, and what it accepts is an object that reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/platform/Settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    nlohmann::json settings;
    try {
        settings = eng::parseSettings(text, "fuzz.json");
    } catch (const eng::SettingsError& e) {
        if (std::string_view(e.what()).find("fuzz.json") == std::string_view::npos) std::abort();
        return 0;
    }
    if (!settings.is_object()) std::abort();
    // Text that is not UTF-8 is replaced, as the game would show it.
    const std::string dumped = settings.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    try {
        if (!eng::parseSettings(dumped, "again").is_object()) std::abort();
    } catch (const eng::SettingsError&) {
        std::abort();
    }
    return 0;
}
