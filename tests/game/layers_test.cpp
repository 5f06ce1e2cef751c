// The game's folders are layers: each includes only the folders beneath it, so the character and
// the audio never reach up into the shell, and the shell into no subsystem. Nor may a folder
// define a function a folder beneath it declares: that dependency points up at link time without
// any include showing it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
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

/// "minigames/MiniGameScreens.cpp defines highscoreSlots, declared in state" for each function that
/// a folder's header declares at namespace scope and a folder above it defines (a helper of the
/// same name in an unnamed namespace is its own).
std::vector<std::string> upwardDefinitions(const fs::path& game) {
    // One line each, at the start of the line: `[[nodiscard]] std::size_t slots();`, `int slots() {`.
    const std::regex declaration(
        R"re(^(\[\[nodiscard\]\]\s+)?(?!(return|using|typedef|friend|static)\b)[A-Za-z_][\w:<>,*& ]*[ *&](\w+)\(.*\)\s*(noexcept\s*)?;\s*$)re");
    const std::regex definition(
        R"re(^(?!(static|return)\b)[A-Za-z_][\w:<>,*& ]*[ *&](\w+)\(([^;]*|.*\)\s*(const\s*)?(noexcept\s*)?\{.*)$)re");
    std::map<std::string, std::set<std::string>> declaredIn;  // function -> folders
    std::vector<std::pair<std::string, fs::path>> sources;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), game);
        if (std::next(rel.begin()) == rel.end()) continue;  // Game.cpp: the top
        const std::string folder = rel.begin()->string();
        if (entry.path().extension() == ".cpp") {
            sources.emplace_back(folder, rel);
            continue;
        }
        std::istringstream text(testing_support::readFile(entry.path()));
        std::smatch m;
        for (std::string line; std::getline(text, line);)
            if (std::regex_match(line, m, declaration)) declaredIn[m[3].str()].insert(folder);
    }
    std::vector<std::string> found;
    for (const auto& [folder, rel] : sources) {
        std::istringstream text(testing_support::readFile(game / rel));
        bool unnamed = false;
        std::smatch m;
        for (std::string line; std::getline(text, line);) {
            if (line == "namespace {") unnamed = true;
            if (line.starts_with("}  // namespace")) unnamed = false;
            if (unnamed || !std::regex_search(line, m, definition)) continue;
            const auto declared = declaredIn.find(m[2].str());
            if (declared == declaredIn.end()) continue;
            for (const std::string& low : declared->second)
                if (kLayer.at(low) < kLayer.at(folder))
                    found.push_back(rel.string() + " defines " + m[2].str() + ", declared in " + low);
        }
    }
    return found;
}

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

TEST(Layers, NoFolderDefinesAFunctionAFolderBeneathItDeclares) {
    EXPECT_EQ(upwardDefinitions(fs::path(BURROW_SOURCE_DIR) / "game"), std::vector<std::string>{});

    // The check itself, on a planted tree: the record's slot count defined by the mini-games.
    testing_support::TempDir dir;
    const fs::path game = dir.path() / "game";
    auto write = [&](const std::string& rel, const std::string& text) {
        fs::create_directories((game / rel).parent_path());
        std::ofstream(game / rel) << text;
    };
    write("state/Slots.hpp", "namespace game {\n[[nodiscard]] std::size_t slots();\nvoid fill(int n);\n}\n");
    write("state/Data.cpp", "void fill(int n) {\n}\n");  // its own folder: fine
    write("minigames/Table.cpp", "std::size_t slots() { return 8; }\n");
    write("shell/Other.cpp", "namespace {\nvoid fill(int n) {}\n}  // namespace\nvoid Data::fill(int n) {}\n");
    EXPECT_EQ(upwardDefinitions(game),
              (std::vector<std::string>{"minigames/Table.cpp defines slots, declared in state"}));
}
