// A shopping trip played by the real game binary with the committed scripts: buying, unlocking
// with diamonds, with a watched video (--ads ready) and for 50 money (--ads none), then a restart
// that finds every item owned and worn or in place.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "support/Run.hpp"

using namespace testing_support;

namespace {

void play(const TempDir& dir, const std::string& text, const char* ads) {
    const auto file = dir.write("script.txt", text);
    RunResult r = runBurrow(std::string("--headless --seed 5 --ads ") + ads + " --data-dir '" + dir.path().string() +
                            "' --script '" + file.string() + "'");
    ASSERT_EQ(r.code, 0) << r.output;
}

std::string script(const char* name) {
    return readFile(std::filesystem::path(BURROW_SOURCE_DIR) / "tests" / "scenario" / "scripts" / name);
}

/// The frame of the node at a path of names below the stage in a dump's tree (-1: not there).
int frameAt(const nlohmann::json& dump, std::initializer_list<const char*> path) {
    const nlohmann::json* at = &dump["tree"];
    for (const char* name : path) {
        const nlohmann::json* next = nullptr;
        for (const auto& c : (*at)["children"])
            if (c["name"] == name) next = &c;
        if (!next) return -1;
        at = next;
    }
    return (*at)["frame"].get<int>();
}

}  // namespace

TEST(Shopping, EverythingBoughtOrUnlockedIsOwnedAndWornAfterARestart) {
    TempDir dir;
    std::ofstream(dir.path() / "pomvela.json")
        << R"({"currentCharacterLevel": 2, "XP": 0.5, "money": 500, "diamonds": 20})";
    play(dir, script("shopping_ads_ready.txt"), "ready");
    play(dir, script("shopping_ads_none.txt"), "none");
    const auto dump = dir.path() / "after.json";
    play(dir, "wait 3.5\ntap goto_RoomScreen\nwait 1.5\ndump " + dump.string() + "\n", "none");

    const auto j = nlohmann::json::parse(readFile(dump));
    const auto& d = j["data"];
    EXPECT_EQ(d["money"], 500 - 100 - 50 - 50 - 50);
    EXPECT_EQ(d["diamonds"], 20 - 6);
    struct Item {
        int category, item;
    };
    for (Item it : {Item{2, 1}, Item{3, 2}, Item{1, 3}, Item{6, 3}})
        EXPECT_EQ(d["bodyItemsArray"][it.category][it.item], 1) << it.category << "/" << it.item;
    EXPECT_EQ(d["itemsPositionArray"], nlohmann::json({0, 3, 1, 2, 0, 0, 3, 0}));
    struct Deco {
        int room, place, item;
    };
    for (Deco it : {Deco{1, 5, 2}, Deco{1, 1, 3}, Deco{2, 4, 3}}) {
        SCOPED_TRACE(std::to_string(it.room) + "/" + std::to_string(it.place));
        EXPECT_EQ(d["decoLockedArray"][it.room][it.place][it.item], 1);
        EXPECT_EQ(d["decoPositionArray"][it.room][it.place], it.item);
    }
    // The room shows its new rug and wallpaper.
    EXPECT_EQ(frameAt(j, {"root", "RoomScreen", "room", "category_5"}), 2);
    EXPECT_EQ(frameAt(j, {"root", "RoomScreen", "room", "category_1"}), 3);
}
