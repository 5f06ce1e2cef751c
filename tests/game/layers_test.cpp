// The game's folders are layers: each includes only the folders beneath it, so the character and
// the audio never reach up into the shell, and the shell into no subsystem.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

// From the bottom up. The subsystems on top of the shell share a layer, but for the match-3,
// whose level stands on the mini-game frame.
const std::map<std::string, int> kLayer = {
    {"state", 0}, {"base", 1},     {"audio", 2},     {"pet", 3},   {"shell", 4},
    {"care", 5},  {"wardrobe", 5}, {"minigames", 5}, {"promo", 5}, {"match3", 6},
};

}  // namespace

TEST(Layers, EachFolderIncludesOnlyTheFoldersBeneathIt) {
    const fs::path game = fs::path(BURROW_SOURCE_DIR) / "game";
    const std::regex include(R"re(#include\s+"game/([A-Za-z0-9_]+)/)re");
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), game);
        if (rel.begin() == rel.end() || std::next(rel.begin()) == rel.end()) continue;  // Game.cpp: the top
        const std::string folder = rel.begin()->string();
        const auto own = kLayer.find(folder);
        ASSERT_NE(own, kLayer.end()) << "a game folder without a layer: " << folder;
        const std::string text = testing_support::readFile(entry.path());
        for (std::sregex_iterator it(text.begin(), text.end(), include), end; it != end; ++it) {
            const std::string target = (*it)[1].str();
            if (target == folder) continue;
            const auto other = kLayer.find(target);
            ASSERT_NE(other, kLayer.end()) << rel << " includes the unknown folder " << target;
            EXPECT_LT(other->second, own->second) << rel << " (" << folder << ") reaches up into " << target;
            ++checked;
        }
    }
    EXPECT_GT(checked, 10);  // the scan saw the includes at all
}
