// The engine's folders are layers: each includes only the folders beneath it, so no folder can
// reach round to itself through another (the display tree knows neither the scene files nor the
// renderer; the runtime, which holds every service, stands above them all), and none includes the
// game.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// From the bottom up; folders on one layer include none of each other.
const std::map<std::string, int> kLayer = {
    {"core", 0},                                                   // geometry, lifetimes, signals, time, eases
    {"platform", 1}, {"i18n", 1},    {"audio", 1},                 // the system's services, one each
    {"display", 2},  {"net", 2},     {"store", 2},                 // the display tree; fetches; saves on files
    {"anim", 3},     {"input", 3},   {"render", 3}, {"scene", 3},  // what works on the tree
    {"runtime", 4},                                                // the one runtime holding them
    {"ads", 5},      {"backend", 5}, {"web", 5},                   // what stands on the runtime
    {"script", 6},                                                 // plays a script on a backend
};

}  // namespace

TEST(EngineLayers, EachFolderIncludesOnlyTheFoldersBeneathItAndNeverTheGame) {
    const fs::path engine = fs::path(BURROW_SOURCE_DIR) / "engine";
    const std::regex include(R"re(#include\s+"(engine|game|app)/([A-Za-z0-9_]+)/)re");
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(engine)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), engine);
        ASSERT_NE(std::next(rel.begin()), rel.end()) << rel << ": every engine file lives in a folder";
        const std::string folder = rel.begin()->string();
        const auto own = kLayer.find(folder);
        ASSERT_NE(own, kLayer.end()) << "an engine folder without a layer: " << folder;
        const std::string text = testing_support::readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
            ASSERT_EQ((*it)[1].str(), "engine")
                << rel << " includes " << (*it)[0].str() << ": the engine knows no game";
            const std::string target = (*it)[2].str();
            if (target == folder) continue;
            const auto other = kLayer.find(target);
            ASSERT_NE(other, kLayer.end()) << rel << " includes the unknown folder " << target;
            EXPECT_LT(other->second, own->second) << rel << " (" << folder << ") reaches up or across into " << target;
            ++checked;
        }
    }
    EXPECT_GT(checked, 50);  // the scan saw the includes at all
}
