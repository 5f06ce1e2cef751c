/*
 * Parses settings text with a callback that cuts off deep nesting, and reports bad text as a
 * SettingsError.
 */
#include "engine/platform/Settings.hpp"

#include <nlohmann/json.hpp>

namespace eng {

nlohmann::json parseSettings(std::string_view text, const std::string& origin) {
    using Json = nlohmann::json;
    bool tooDeep = false;
    // Stop at the first level too deep, before it is built.
    auto guard = [&](int depth, Json::parse_event_t ev, Json&) {
        // The outermost object starts at depth 0, so depths 0 to 15 pass and a 17th level sets
        // tooDeep.
        if ((ev == Json::parse_event_t::object_start || ev == Json::parse_event_t::array_start) &&
            depth >= kMaxSettingsDepth)
            tooDeep = true;
        return !tooDeep;
    };
    Json j = Json::parse(text.begin(), text.end(), guard, false);
    // Checked first: cutting off a level also discards the result, which would otherwise be
    // reported as not an object.
    if (tooDeep)
        throw SettingsError("the settings file " + origin + " nests lists or objects more than " +
                            std::to_string(kMaxSettingsDepth) + " deep");
    if (j.is_discarded() || !j.is_object())
        throw SettingsError("the settings file " + origin + " is not a JSON object");
    return j;
}

}  // namespace eng
