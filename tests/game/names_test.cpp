// The art holds the names each class looks up: a name missing from a registered screen's art
// fails here instead of silently leaving a control that does nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/base/MainScreen.hpp"
#include "game/base/NeededNames.hpp"
#include "game/base/ScreenLabels.hpp"
#include "game/shell/ScreenRegistry.hpp"
#include "support/GameRun.hpp"
#include "support/TempDir.hpp"

using testing_support::GameRun;
using testing_support::TempDir;

namespace {

using Problems = std::vector<std::string>;

void report(Problems& out, const std::string& what, const game::GeneralProperties& obj) {
    for (const std::string& n : game::missingNames(obj, obj.neededNames())) out.push_back(what + ": no \"" + n + "\"");
}

/// Builds the screen object of every label and lists the needed names its art lacks.
Problems screenProblems(const game::ScreenRegistry& screens) {
    Problems out;
    for (const std::string& label : screens.labels()) {
        std::unique_ptr<game::MainScreen> screen = screens.build(label);
        if (!screen) {
            out.push_back(label + ": builds nothing");
            continue;
        }
        report(out, label, *screen);
    }
    return out;
}

/// Every symbol of the library bound to a game class (panels, indicators, the pet...).
Problems classProblems(const eng::Library& lib) {
    Problems out;
    for (const std::string& name : lib.names()) {
        auto made = lib.create(name);
        if (auto* obj = dynamic_cast<game::GeneralProperties*>(made.get())) report(out, name, *obj);
    }
    return out;
}

/// A screen class that needs a name its art (the room's) does not have.
class ShopCorner : public game::MainScreen {
public:
    ShopCorner() : MainScreen("RoomScreen") {}
    [[nodiscard]] game::NeededNames neededNames() const override {
        return game::addNames(MainScreen::neededNames(),
                              {game::needs("goto_MapScreen"), game::needs("open_shop"),
                               game::mayLack("shop_sign", "a sign comes later"), game::needs("dark/nothing_here")});
    }
};

}  // namespace

class CheckedNames : public ::testing::Test {
protected:
    TempDir dir;
    GameRun run{dir.path()};
};

TEST_F(CheckedNames, EveryRegisteredScreenHoldsTheNamesItsClassNeeds) {
    ASSERT_FALSE(run.root().screens().labels().empty());
    EXPECT_EQ(screenProblems(run.root().screens()), Problems{});
}

TEST_F(CheckedNames, EveryArtBoundClassAndTheRootHoldTheirNames) {
    EXPECT_EQ(classProblems(run.rt->library()), Problems{});
    Problems root;
    report(root, "root", run.root());
    EXPECT_EQ(root, Problems{});
}

TEST_F(CheckedNames, AScreenWhoseArtLacksANeededNameIsReported) {
    game::ScreenRegistry screens;
    screens.add({.label = "ShopCorner", .make = game::ScreenRegistry::make<ShopCorner>()});
    // The optional sign is not reported; a path fails where any step of it is missing.
    EXPECT_EQ(screenProblems(screens),
              (Problems{"ShopCorner: no \"open_shop\"", "ShopCorner: no \"dark/nothing_here\""}));
}

TEST_F(CheckedNames, NamesNoSceneHoldsYetAreMarkedOptionalWithWhatBringsThem) {
    // Looked up today, drawn by no scene file yet: each must stay optional until its art lands.
    const std::vector<std::pair<std::string, game::NeededNames>> holders = {
        {"root", run.root().neededNames()},
        {"screen base", run.root().screens().build(game::ROOM_SCREEN)->neededNames()},
    };
    for (const char* name : {"minigames_panel", "moreGamesButton", "shop"}) {
        int found = 0;
        for (const auto& [holder, names] : holders)
            for (const game::NeededName& n : names)
                if (n.name == name) {
                    ++found;
                    EXPECT_TRUE(n.optional) << name << " in " << holder;
                    EXPECT_FALSE(n.note.empty()) << name << " in " << holder;
                }
        EXPECT_EQ(found, 1) << name;
    }
}
