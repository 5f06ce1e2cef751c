// The game-state record: its first-run defaults and how it goes through the main store.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/audio/Sounds.hpp"
#include "game/pet/Baby.hpp"
#include "game/base/MainScreen.hpp"
#include "game/state/Data.hpp"
#include "support/Run.hpp"

namespace {

using game::Data;
using nlohmann::json;
using testing_support::readFile;
using testing_support::TempDir;

// The main store's keys, in the order they are written.
const std::vector<std::string> kMainKeys = {
    "baby_array",
    "currentCharacterLevel",
    "XP",
    "playingFirstTime",
    "bodyItemsArray",
    "headItemsArray",
    "money",
    "diamonds",
    "highscores",
    "currentMatchLevel",
    "actualMatchLevel",
    "boosterArray",
    "firstTimeBoosterArray",
    "currentDay",
    "rewardClaimed",
    "goalCounterMatch3",
    "itemsPositionArray",
    "decoPositionArray",
    "decoLockedArray",
    "foodQuantityArray",
    "rateChoice",
    "currentScreen",
    "gymStatus",
    "charName",
};

class DataTest : public ::testing::Test {
protected:
    void SetUp() override {
        Data::restoreDefaults();
        game::Sounds::reset();
        start();
    }
    void TearDown() override {
        rt.reset();
        Data::restoreDefaults();
    }

    /// A fresh run on the same data folder: the stores are read from disk again.
    void start() {
        rt.reset();
        eng::RuntimeConfig cfg;
        cfg.dataDir = dir.path();
        rt = std::make_unique<eng::Runtime>(std::move(cfg));
    }
    /// Quits and starts again: the record back at its defaults, then the main store loaded.
    void restart() {
        start();
        Data::restoreDefaults();
        Data::initData();
    }
    /// The field `key` after a start with a store holding `stored` under it, then a good key
    /// (goalCounterMatch3 = 7).
    json readBack(const std::string& key, const std::string& stored) {
        writeStore("{\"" + key + "\": " + stored + ", \"goalCounterMatch3\": 7}");
        restart();
        return Data::toJson().at(key);
    }
    /// The main store's file as the runtime leaves it at the end of the tick (saves are coalesced).
    [[nodiscard]] std::filesystem::path storeFile() const {
        rt->flushStores();
        return dir.path() / "pomvela.json";
    }
    void writeStore(const std::string& text) const { (void)dir.write("pomvela.json", text); }
    /// Reading `text` (the store as it stands) changed no file; the next save keeps it aside, byte
    /// for byte, and the copy aside is then removed for the next case.
    void expectKeptAsideAtTheNextSave(const std::string& text) {
        const auto& store = rt->stores().get(Data::STORE_NAME);
        EXPECT_FALSE(store.quarantined().has_value());
        EXPECT_EQ(readFile(storeFile()), text);
        Data::saveData();
        rt->flushStores();
        ASSERT_TRUE(store.quarantined().has_value());
        EXPECT_EQ(readFile(*store.quarantined()), text);
        std::filesystem::remove(*store.quarantined());
    }

    // Declared before the runtime so that it is destroyed after it: the folder is still there
    // while the runtime closes.
    TempDir dir;
    std::unique_ptr<eng::Runtime> rt;
};

// Gives the indexes of the cells that hold exactly 1. Comparing sets of indexes makes a failure
// name the wrong items instead of printing a long row of zeros and ones.
std::set<int> owned(const Data::Row& row) {
    std::set<int> out;
    for (std::size_t i = 0; i < row.size(); ++i)
        if (row[i] == 1) out.insert(static_cast<int>(i));
    return out;
}

// Both ends are included: range(11, 17) has seven members. If from is greater than to, the set is
// empty.
std::set<int> range(int from, int to) {
    std::set<int> out;
    for (int i = from; i <= to; ++i) out.insert(i);
    return out;
}

TEST_F(DataTest, FirstRunHasEveryDefault) {
    ASSERT_FALSE(std::filesystem::exists(storeFile()));
    Data::initData();

    EXPECT_EQ(Data::money(), 700);
    EXPECT_EQ(Data::diamonds(), 50);
    EXPECT_EQ(Data::currentCharacterLevel(), 0);
    EXPECT_EQ(Data::XP(), 0);
    EXPECT_EQ(Data::currentScreen(), "RoomScreen");
    EXPECT_EQ(Data::itemsPositionArray(), Data::Row(8, 0));  // nothing worn yet
    EXPECT_EQ(Data::currentMatchLevel(), 1);
    EXPECT_EQ(Data::actualMatchLevel(), 1);
    EXPECT_EQ(Data::goalCounterMatch3(), 0);
    EXPECT_EQ(Data::boosterArray(), Data::Row(4, 0));
    EXPECT_EQ(Data::firstTimeBoosterArray(), std::vector<bool>(4, false));
    EXPECT_EQ(Data::gymStatus(), std::vector<bool>(5, false));
    EXPECT_EQ(Data::highscores(), std::vector<double>(8, 0.0));
    EXPECT_TRUE(Data::rateChoice());
    EXPECT_TRUE(Data::playingFirstTime());
    EXPECT_FALSE(Data::rewardClaimed());
    EXPECT_EQ(Data::currentDay(), 0);
    EXPECT_EQ(Data::charName(), "default");
    EXPECT_EQ(Data::quality(), 3);
    EXPECT_TRUE(Data::notificationsStatus());
    EXPECT_TRUE(Data::vibrationStatus());
    EXPECT_TRUE(Data::flowerFirstTime());
    EXPECT_FALSE(Data::match3FirstTime());
    EXPECT_FALSE(Data::bombChance() || Data::waveChance() || Data::minDelay() || Data::maxDelay());
    EXPECT_FALSE(Data::baby_array().has_value());
    EXPECT_EQ(Data::global_baby(), nullptr);

    Data::Row food(17, 0);
    food[16] = 1;  // one unit of the last food
    EXPECT_EQ(Data::foodQuantityArray(), food);
    EXPECT_EQ(Data::foodPricesArray(), (Data::Row{0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 10, 10, 30, 30, 50, 60}));
    ASSERT_EQ(Data::foodPercentageArray().size(), 17u);
    EXPECT_EQ(Data::foodPercentageArray()[1], 0.05);
    EXPECT_EQ(Data::foodPercentageArray()[16], 1.0);

    EXPECT_EQ(Data::headItemsArray(),
              (Data::Table{{0}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1}}));
    EXPECT_EQ(Data::decoPositionArray(),
              (Data::Table{{0}, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1}}));
    EXPECT_EQ(
        Data::decoPriceArray(),
        (Data::Table{{0}, {0, 0, 50, -50, 100}, {0, 0, 50, -50, 100}, {0, 0, 50, -50, 100}, {0, 0, 50, -50, 125}}));
    // Every room owns item 1 of each of its categories.
    ASSERT_EQ(Data::decoLockedArray().size(), 5u);
    const std::vector<std::size_t> categories = {0, 5, 6, 5, 4};
    for (std::size_t room = 1; room <= 4; ++room) {
        const Data::Table& r = Data::decoLockedArray()[room];
        ASSERT_EQ(r.size(), categories[room] + 1) << "room " << room;
        EXPECT_EQ(r[0], Data::Row{0});
        for (std::size_t c = 1; c < r.size(); ++c) EXPECT_EQ(r[c], (Data::Row{0, 1, 0, 0, 0})) << room << "/" << c;
    }
}

TEST_F(DataTest, WardrobeTablesHaveTheirShapeOwnershipAndPrices) {
    const std::vector<std::size_t> lengths = {1, 7, 18, 18, 19, 13, 14, 10};
    for (const Data::Table* t : {&Data::bodyItemsArray(), &Data::bodyPriceArray(), &Data::bodyLockedArray()}) {
        ASSERT_EQ(t->size(), lengths.size());
        for (std::size_t r = 0; r < lengths.size(); ++r) EXPECT_EQ((*t)[r].size(), lengths[r]) << "row " << r;
    }

    // Skin 1, every hair style, eyes 1 and the seven costumes (top and bottom); nothing else.
    const std::vector<std::set<int>> expected = {{}, {1}, range(11, 17), range(11, 17), range(1, 18), {}, {}, {1}};
    for (std::size_t r = 0; r < expected.size(); ++r)
        EXPECT_EQ(owned(Data::bodyItemsArray()[r]), expected[r]) << "row " << r;

    struct Item {
        int category, item, price, level;
    };
    const Item items[] = {
        {1, 2, 50, 4},    {1, 3, -50, 0}, {1, 6, 500, 20}, {2, 1, 100, 1},  {2, 2, -50, 0},
        {2, 10, 600, 19}, {2, 11, 0, 0},  {2, 17, 0, 0},   {3, 1, 50, 1},   {3, 6, -50, 0},
        {3, 10, 300, 19}, {4, 18, 0, 0},  {5, 5, 25, 10},  {5, 10, -50, 0}, {5, 12, 90, 24},
        {6, 9, 90, 25},   {6, 13, 0, 0},  {7, 1, 0, 0},    {7, 7, -50, 0},  {7, 9, 90, 25},
    };
    for (const Item& it : items) {
        EXPECT_EQ(Data::bodyPriceArray()[it.category][it.item], it.price) << it.category << "/" << it.item;
        EXPECT_EQ(Data::bodyLockedArray()[it.category][it.item], it.level) << it.category << "/" << it.item;
    }
    // An owned item has no price, and every video item is open from level 0.
    for (std::size_t r = 0; r < lengths.size(); ++r)
        for (std::size_t i = 0; i < lengths[r]; ++i) {
            if (Data::bodyItemsArray()[r][i] == 1) {
                EXPECT_EQ(Data::bodyPriceArray()[r][i], 0) << r << "/" << i;
            }
            if (Data::bodyPriceArray()[r][i] < 0) {
                EXPECT_EQ(Data::bodyPriceArray()[r][i], -50);
                EXPECT_EQ(Data::bodyLockedArray()[r][i], 0);
            }
        }
}

TEST_F(DataTest, RestoreDefaultsUndoesEveryChange) {
    const json defaults = Data::toJson();
    Data::money() = 1;
    Data::bodyItemsArray()[2][1] = 1;
    Data::decoLockedArray()[1][1][2] = 1;
    Data::highscores()[3] = 99;
    Data::quality() = 1;
    Data::reset();
    Data::baby_array() = json::array({1});
    Data::restoreDefaults();
    EXPECT_EQ(Data::toJson(), defaults);
}

TEST_F(DataTest, ResetGivesTheArcadeTuning) {
    Data::coins() = 17;
    Data::reset();
    EXPECT_EQ(Data::bombChance(), 10);
    EXPECT_EQ(Data::waveChance(), 20);
    EXPECT_EQ(Data::minDelay(), 1.5);
    EXPECT_EQ(Data::maxDelay(), 3);
    EXPECT_EQ(Data::coins(), 0);
}

// Every stored field away from its default, lists of new lengths included.
void changeEveryStoredField() {
    Data::currentCharacterLevel() = 7;
    Data::XP() = 0.625;
    Data::playingFirstTime() = false;
    Data::bodyItemsArray()[5][3] = 1;
    Data::bodyItemsArray()[1].push_back(1);
    Data::headItemsArray()[2][4] = 0;
    Data::money() = 1234;
    Data::diamonds() = 3;
    Data::highscores() = {0, 12.5, 3, 0, 40, 0, 1e-3, 7};
    Data::currentMatchLevel() = 12;
    Data::actualMatchLevel() = 180;
    Data::boosterArray() = {1, 0, 4, 2};
    Data::firstTimeBoosterArray() = {true, false, true, false};
    Data::currentDay() = 3.5;
    Data::rewardClaimed() = true;
    Data::goalCounterMatch3() = 5;
    Data::itemsPositionArray() = {0, 2, 11, 11, 5, 0, 3, 1};
    Data::decoPositionArray()[2][3] = 4;
    Data::decoPositionArray().push_back({0, 2});
    Data::decoLockedArray()[3][2] = {0, 1, 1, 0, 1};
    Data::foodQuantityArray()[4] = 6;
    Data::foodQuantityArray()[16] = 0;
    Data::rateChoice() = false;
    Data::currentScreen() = "GYM";
    Data::gymStatus() = {true, false, true, true, false};
    Data::charName() = "Pip \"the\" bunny";
}

// The 23 stored fields that hold values, as the dump shows them.
json storedFields() {
    // Reads through the dump so that one comparison covers values of every type. at() throws when
    // a key is absent, so a stored field dropped from toJson() fails here and is not passed over.
    // baby_array is left out because it is tested separately.
    const json all = Data::toJson();
    json out;
    for (const std::string& k : kMainKeys)
        if (k != "baby_array") out[k] = all.at(k);
    return out;
}

TEST_F(DataTest, SaveAndLoadGiveBackEveryStoredField) {
    const json defaults = storedFields();
    changeEveryStoredField();
    const json saved = storedFields();
    for (auto& [k, v] : saved.items()) EXPECT_NE(v, defaults.at(k)) << k << " was left at its default";
    Data::saveData();

    restart();
    EXPECT_EQ(storedFields(), saved);
    EXPECT_EQ(Data::bodyItemsArray()[1].size(), 8u);  // a stored list keeps its stored length
    EXPECT_EQ(Data::decoPositionArray().size(), 6u);
    EXPECT_FALSE(Data::baby_array().has_value());
}

TEST_F(DataTest, SavingWritesTheKeysInOrderWithTheirTypes) {
    Data::saveData();
    const std::string text = readFile(storeFile());
    // The file starts with a brace, so even the first key is found past position 0 and the strict
    // comparison holds for it.
    std::size_t last = 0;
    for (const std::string& k : kMainKeys) {
        // The quotes and the colon make this match a whole key and not part of a longer name or a
        // value.
        const std::size_t at = text.find("\"" + k + "\":");
        ASSERT_NE(at, std::string::npos) << k;
        EXPECT_GT(at, last) << k << " is out of order";
        last = at;
    }

    // The order had to be checked on the text above, since nlohmann::json sorts an object's keys
    // when it parses.
    const json file = json::parse(text);
    EXPECT_EQ(file.size(), kMainKeys.size());  // nothing but the 24 keys
    EXPECT_TRUE(file.at("baby_array").is_null());
    // The parser tells 700 from 700.0, so these checks see how a number was written: real fields
    // keep a decimal point even when their value is whole.
    for (const char* real : {"money", "diamonds", "XP", "currentDay"})
        EXPECT_TRUE(file.at(real).is_number_float()) << real;
    EXPECT_TRUE(file.at("highscores").at(0).is_number_float());
    EXPECT_NE(text.find("\"money\": 700.0"), std::string::npos);
    for (const char* whole : {"currentCharacterLevel", "currentMatchLevel", "actualMatchLevel", "goalCounterMatch3"})
        EXPECT_TRUE(file.at(whole).is_number_integer()) << whole;
    EXPECT_TRUE(file.at("bodyItemsArray").at(4).at(1).is_number_integer());
    EXPECT_TRUE(file.at("decoLockedArray").at(1).at(1).at(1).is_number_integer());
    EXPECT_TRUE(file.at("gymStatus").at(0).is_boolean());
    EXPECT_TRUE(file.at("firstTimeBoosterArray").at(0).is_boolean());
    EXPECT_TRUE(file.at("rateChoice").is_boolean());
    EXPECT_EQ(file.at("currentScreen"), "RoomScreen");
}

TEST_F(DataTest, AnOlderFileInAnotherOrderIsRewrittenInOrderAndKeepsForeignKeys) {
    writeStore(R"({"charName": "Old", "other": 5, "money": 10.0, "baby_array": null})");
    start();
    Data::initData();
    EXPECT_EQ(Data::charName(), "Old");
    EXPECT_EQ(Data::money(), 10);
    Data::saveData();

    const std::string text = readFile(storeFile());
    EXPECT_NE(text.find("\"other\": 5"), std::string::npos);  // nothing deletes a key
    std::size_t last = 0;
    for (const std::string& k : kMainKeys) {
        const std::size_t at = text.find("\"" + k + "\":");
        ASSERT_NE(at, std::string::npos) << k;
        EXPECT_GT(at, last) << k << " is out of order";
        last = at;
    }
}

TEST_F(DataTest, SpentPurseAndClearedChoiceSurviveARestart) {
    Data::money() = 0;
    Data::diamonds() = 0;
    Data::rateChoice() = false;
    Data::saveData();
    restart();
    EXPECT_EQ(Data::money(), 0);
    EXPECT_EQ(Data::diamonds(), 0);
    EXPECT_FALSE(Data::rateChoice());
}

TEST_F(DataTest, RunOnlyFieldsStartAtTheirDefaultsAfterARestart) {
    const json fresh = Data::toJson();
    Data::bodyPriceArray()[1][2] = 1;
    Data::bodyLockedArray()[1][2] = 30;
    Data::decoPriceArray()[1][2] = 5;
    Data::foodPricesArray()[9] = 1;
    Data::foodPercentageArray()[9] = 0.9;
    Data::quality() = 1;
    Data::notificationsStatus() = false;
    Data::vibrationStatus() = false;
    Data::score() = 50;
    Data::coins() = 4;
    Data::match3FirstTime() = true;
    Data::flowerFirstTime() = false;
    Data::currentMinigame() = "Flappy";
    Data::currentMinigameNR() = 7;
    Data::reset();
    Data::saveData();

    restart();
    EXPECT_EQ(Data::toJson(), fresh);
}

// What a stored value of each kind reads as: the value when it fits the field, a near type taken
// as the field's (0/1 as a flag, a whole real as a whole number), anything else the field's default.
// Element by element in lists, so one odd entry costs only itself.
TEST_F(DataTest, StoredValuesReadAsTheFieldsTypeOrLeaveItsDefault) {
    struct Case {
        const char* key;
        const char* stored;
        const char* expected;  ///< the field afterwards, as the dump shows it
    };
    const Case cases[] = {
        {"rateChoice", "0", "false"},
        {"rateChoice", "1.0", "true"},
        {"rateChoice", "false", "false"},
        {"rateChoice", "2", "true"},
        {"playingFirstTime", R"("false")", "true"},
        {"gymStatus", "[1, 1, 0, 0, 0]", "[true, true, false, false, false]"},
        {"gymStatus", "[true, 2, null, 0.0, 1]", "[true, false, false, false, true]"},
        {"gymStatus", "5", "[false, false, false, false, false]"},
        {"foodQuantityArray", "[0, 2, null, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4]",
         "[0, 2, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4]"},
        {"foodQuantityArray", "null", "[0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]"},
        {"currentCharacterLevel", "2.7", "0"},
        {"currentCharacterLevel", "3.0", "3"},
        {"currentCharacterLevel", R"("3")", "0"},
        {"currentCharacterLevel", "1e12", "0"},  // whole, but no 32-bit number
        {"currentMatchLevel", "null", "1"},
        {"currentMatchLevel", "12.0", "12"},
        {"money", R"("lots")", "700.0"},
        {"money", "250", "250.0"},
        {"XP", "true", "0.0"},
        {"XP", "1", "1.0"},
        {"charName", "5", R"("default")"},
        {"currentScreen", R"(["GYM"])", R"("RoomScreen")"},
        {"highscores", "5", "[0, 0, 0, 0, 0, 0, 0, 0]"},
        {"highscores", R"([0, 1, "2", 3.5, 0, 0, 0, 0])", "[0, 1, 0, 3.5, 0, 0, 0, 0]"},
        {"boosterArray", "[1, true, 2.9, 3.0]", "[1, 0, 0, 3]"},
        {"itemsPositionArray", "[0, 2, -1.5, 11, [4], 0, 3, 1]", "[0, 2, 0, 11, 0, 0, 3, 1]"},
        {"firstTimeBoosterArray", "[1, 0, true, -1]", "[true, false, true, false]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        EXPECT_EQ(readBack(c.key, c.stored), json::parse(c.expected));
        EXPECT_EQ(Data::goalCounterMatch3(), 7);  // the key after the odd one is read too
    }
}

// A list of another shape keeps every entry that fits its place; the others, and the entries a
// shorter list lacks, come from the default, so every place the game looks at is there.
TEST_F(DataTest, AListOfTheWrongShapeKeepsWhatFits) {
    Data::Table body = Data::bodyItemsArray();
    body[1] = {0, 0, 1, 0, 0, 0, 1};
    body[5].push_back(1);  // a longer row keeps its length
    Data::Table deco = Data::decoPositionArray();
    deco[2] = {0, 2, 2, 2, 2, 2, 2};
    std::vector<Data::Table> rooms = Data::decoLockedArray();
    rooms[1][2] = {0, 1, 1, 0, 0};
    rooms[2][1] = {0, 1, 0, 0, 1};
    rooms[3][4] = {0, 0, 0, 0, 1};

    writeStore(R"({
        "bodyItemsArray": [[0], [0, 0, 1, "x", null, 0, 1], 7, [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1],
                           [0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1],
                           [0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1]],
        "decoPositionArray": [[0], 1, [0, 2, 2, 2, 2, 2, 2]],
        "decoLockedArray": [[0], [[0], [0, 1, 0, 0, 0], [0, 1, 1, 0, 0], 5], [[0], [0, 1, 0, 0, 1], {"x": 1}],
                            [[0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 0, 0, 0, 1], [0, 1, 0, 0, 0]]]
    })");
    restart();
    EXPECT_EQ(Data::bodyItemsArray(), body);
    EXPECT_EQ(Data::decoPositionArray(), deco);
    EXPECT_EQ(Data::decoLockedArray(), rooms);
}

// The ownership of the rooms in the shape it has always been stored in: row 0 is [0], not a list
// of lists. Reading it keeps every room; saving writes row 0 back the same way.
TEST_F(DataTest, RoomOwnershipIsReadAndWrittenWithItsPlaceholderRow) {
    const std::string rooms = R"([[0], [[0], [0, 1, 0, 0, 0], [0, 1, 1, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0],
        [0, 1, 0, 0, 0]], [[0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0],
        [0, 1, 0, 1, 1]], [[0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0]],
        [[0], [1, 1, 1, 1, 1], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0], [0, 1, 0, 0, 0]]])";
    writeStore(R"({"decoLockedArray": )" + rooms + "}");
    restart();
    ASSERT_EQ(Data::decoLockedArray().size(), 5u);
    EXPECT_EQ(Data::decoLockedArray()[1][2], (Data::Row{0, 1, 1, 0, 0}));
    EXPECT_EQ(Data::decoLockedArray()[2][6], (Data::Row{0, 1, 0, 1, 1}));
    EXPECT_EQ(Data::decoLockedArray()[4][1], (Data::Row{1, 1, 1, 1, 1}));

    Data::saveData();
    EXPECT_EQ(json::parse(readFile(storeFile())).at("decoLockedArray"), json::parse(rooms));
    EXPECT_EQ(Data::toJson().at("decoLockedArray"), json::parse(rooms));  // the dump shows what is stored
    restart();
    EXPECT_EQ(Data::decoLockedArray()[2][6], (Data::Row{0, 1, 0, 1, 1}));
}

// Values no rule can produce are brought into their field's range as they are read.
TEST_F(DataTest, ImpossibleValuesAreBroughtIntoTheFieldsRange) {
    struct Case {
        const char* key;
        const char* stored;
        json expected;
    };
    const Case cases[] = {
        {"money", "-500", 0.0},
        {"money", "-0.5", 0.0},
        {"money", "12.5", 12.0},
        {"money", "1234", 1234.0},
        {"diamonds", "-3.0", 0.0},
        {"diamonds", "7.9", 7.0},
        {"XP", "1e308", Data::MAX_STORED_XP},
        {"XP", "-2", 0.0},
        {"XP", "0.625", 0.625},
        {"XP", "1.4", 1.4},  // earned since the last level check, saved before it
        {"XP", "2.1", 2.1},
        {"XP", "999.5", 999.5},
        {"currentCharacterLevel", "2147483647", Data::MAX_LEVEL},
        {"currentCharacterLevel", "-4", 0},
        {"currentCharacterLevel", "25", 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        EXPECT_EQ(readBack(c.key, c.stored), c.expected);
    }
}

// Counts and match-3 progress are read into ranges where every sum and product the game makes
// of them stays far from overflow.
TEST_F(DataTest, StoredCountsAreBoundedAsTheyAreRead) {
    struct Case {
        const char* key;
        const char* stored;
        json expected;
    };
    const int most = Data::MAX_COUNT;
    json food = json::array();
    for (int i = 0; i <= 16; ++i) food.push_back(i == 3 ? most : i == 4 ? 0 : i);
    const Case cases[] = {
        {"boosterArray", "[2147483647, -3, 5, 0]", json{most, 0, 5, 0}},
        {"foodQuantityArray", "[0, 1, 2, 2147483647, -1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16]", food},
        {"currentMatchLevel", "2147483647", 171},
        {"currentMatchLevel", "0", 1},
        {"currentMatchLevel", "-7", 1},
        {"currentMatchLevel", "171", 171},
        {"actualMatchLevel", "2147485", Data::MAX_MATCH_LEVEL},
        {"actualMatchLevel", "-1", 1},
        {"actualMatchLevel", "250", 250},
        {"goalCounterMatch3", "99", 7},
        {"goalCounterMatch3", "-2", 0},
        {"goalCounterMatch3", "4", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored);
        writeStore("{\"" + std::string(c.key) + "\": " + c.stored + "}");
        restart();
        EXPECT_EQ(Data::toJson().at(c.key), c.expected);
    }
}

TEST_F(DataTest, StoredExperienceOfSeveralLevelsIsWorkedDownOneLevelACheck) {
    writeStore(R"({"currentCharacterLevel": 4, "XP": 2.1})");
    restart();
    game::MainScreen::updateLevel();
    EXPECT_EQ(Data::currentCharacterLevel(), 5);
    EXPECT_NEAR(Data::XP(), 1.1, 1e-12);
    game::MainScreen::updateLevel();
    EXPECT_EQ(Data::currentCharacterLevel(), 6);
    EXPECT_NEAR(Data::XP(), 0.1, 1e-12);
    game::MainScreen::updateLevel();
    EXPECT_EQ(Data::currentCharacterLevel(), 6);
}

TEST_F(DataTest, TheHighestLevelReadStillGainsALevel) {
    writeStore(R"({"currentCharacterLevel": 2147483647, "XP": 1})");
    restart();
    game::MainScreen::updateLevel();
    EXPECT_EQ(Data::currentCharacterLevel(), Data::MAX_LEVEL + 1);
    EXPECT_EQ(Data::XP(), 0);
}

/// A saved store's text (one key a line) with `raw` as the value of `key`; a key it lacks comes
/// first, so every key after it must still be read.
std::string withValue(const std::string& text, const std::string& key, const std::string& raw) {
    const std::string at = "\"" + key + "\": ";
    const std::size_t from = text.find(at);
    if (from == std::string::npos) return "{" + at + raw + "," + text.substr(1);
    const std::size_t value = from + at.size();
    std::size_t end = text.find('\n', value);
    if (text[end - 1] == ',') --end;
    return text.substr(0, value) + raw + text.substr(end);
}

// A value the store cannot hold (an object, a number past what 64 bits hold) costs its own field
// and nothing else; the player's file is kept aside as it was before the next save replaces it.
TEST_F(DataTest, AnOddValueCostsOnlyItsFieldAndTheFileIsKeptAside) {
    struct Case {
        const char* key;
        const char* odd;
    };
    const Case cases[] = {
        {"extra", "{}"},
        {"money", "{}"},
        {"money", "1e400"},
        {"diamonds", R"({"a": [1, {}]})"},
        {"currentCharacterLevel", "9223372036854775808"},
        {"highscores", "[0, 1e400, 5, 0, 0, 0, 0, 0]"},
        {"bodyItemsArray", "[[0], {}]"},
    };
    const json defaults = storedFields();
    changeEveryStoredField();
    Data::saveData();
    const json saved = storedFields();
    const std::string good = readFile(storeFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.odd);
        const std::string text = withValue(good, c.key, c.odd);
        writeStore(text);
        restart();
        json expected = saved;
        if (expected.contains(c.key)) expected[c.key] = defaults.at(c.key);
        if (std::string(c.key) == "highscores") expected[c.key] = json::parse("[0, 0, 5, 0, 0, 0, 0, 0]");
        EXPECT_EQ(storedFields(), expected);

        expectKeptAsideAtTheNextSave(text);
    }
}

// Text that is no UTF-8 (a byte of another encoding, a cut character, half of an escaped pair, a
// raw control byte) is read as the writer would have written it, and costs nothing else; the
// file is kept aside as it was before the next save replaces it.
TEST_F(DataTest, AnOddByteInATextCostsNothingElse) {
    struct Case {
        const char* key;
        std::string odd;  ///< the value as it stands in the file
        std::string read;
    };
    const std::string bad = "\xEF\xBF\xBD";  // U+FFFD
    const Case cases[] = {
        {"charName", "\"Zo\xEB\"", "Zo" + bad},                    // Latin-1
        {"charName", "\"Ro\xC3\"", "Ro" + bad},                    // a character cut short
        {"charName", "\"\xC0\xAF\"", bad + bad},                   // an overlong form
        {"charName", "\"\xED\xA0\x80x\"", bad + bad + bad + "x"},  // a half written as UTF-8
        {"charName", R"("\ud800x")", bad + "x"},
        {"charName", R"("a\udc00")", "a" + bad},
        {"charName", R"("\ud800\u0041")", bad + "A"},
        {"charName", "\"a\x01\tb\"", "a\x01\tb"},
        {"currentScreen", "\"GYM\x7F\x1F\"", "GYM\x7F\x1F"},
    };
    changeEveryStoredField();
    Data::saveData();
    const json saved = storedFields();
    const std::string good = readFile(storeFile());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.odd);
        const std::string text = withValue(good, c.key, c.odd);
        writeStore(text);
        restart();
        json expected = saved;
        expected[c.key] = c.read;
        EXPECT_EQ(storedFields(), expected);
        expectKeptAsideAtTheNextSave(text);
    }
    // An escaped pair is one character, and good text is not kept aside.
    writeStore(withValue(good, "charName", R"("\ud83d\ude00")"));
    restart();
    EXPECT_EQ(Data::charName(), "\xF0\x9F\x98\x80");
    Data::saveData();
    rt->flushStores();
    EXPECT_FALSE(rt->stores().get(Data::STORE_NAME).quarantined().has_value());
}

TEST_F(DataTest, AStoredEmptyOrZeroValueIsTakenLikeAnyOther) {
    writeStore(R"({"charName": "", "currentScreen": "", "goalCounterMatch3": 0, "rateChoice": false, "money": 0})");
    restart();
    EXPECT_EQ(Data::charName(), "");
    EXPECT_EQ(Data::currentScreen(), "");
    EXPECT_EQ(Data::goalCounterMatch3(), 0);
    EXPECT_FALSE(Data::rateChoice());
    EXPECT_EQ(Data::money(), 0);
}

// The lists the game indexes by number keep the length it indexes, even when a shorter one was
// stored; a longer one keeps its length.
TEST_F(DataTest, AShorterStoredListIsCompletedFromTheDefault) {
    writeStore(R"({"highscores": [], "gymStatus": [true], "boosterArray": [3, 1, 2, 5, 9],
                   "foodQuantityArray": [0, 5]})");
    restart();
    EXPECT_EQ(Data::highscores(), std::vector<double>(8, 0.0));
    EXPECT_EQ(Data::gymStatus(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(Data::boosterArray(), (Data::Row{3, 1, 2, 5, 9}));
    Data::Row food(17, 0);
    food[1] = 5;
    food[16] = 1;
    EXPECT_EQ(Data::foodQuantityArray(), food);
}

TEST_F(DataTest, BabyArrayStaysEmpty) {
    Data::saveData();
    restart();
    EXPECT_FALSE(Data::baby_array().has_value());
    Data::saveData();
    EXPECT_TRUE(json::parse(readFile(storeFile())).at("baby_array").is_null());
}

TEST_F(DataTest, AnUnreadableStoreKeepsTheDefaultsAndIsKeptAside) {
    const std::string broken = R"({"money": 3.0, "diamonds": )";
    writeStore(broken);
    start();
    Data::money() = 1;  // not what a load should give
    Data::restoreDefaults();
    Data::initData();
    EXPECT_EQ(Data::money(), 700);
    EXPECT_EQ(Data::diamonds(), 50);

    Data::money() = 650;
    Data::saveData();
    const auto& aside = rt->stores().get(Data::STORE_NAME).quarantined();
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(readFile(*aside), broken);  // the player's old file, byte for byte
    EXPECT_EQ(json::parse(readFile(storeFile())).at("money"), 650.0);

    restart();
    EXPECT_EQ(Data::money(), 650);
}

TEST_F(DataTest, ASaveThatCannotBeWrittenLeavesTheRecordAsItWas) {
    // The data folder is taken by a plain file: no store can be written there.
    const auto blocked = dir.path() / "blocked";
    (void)dir.write("blocked", "x");
    rt.reset();
    eng::RuntimeConfig cfg;
    cfg.dataDir = blocked;
    rt = std::make_unique<eng::Runtime>(std::move(cfg));
    Data::money() = 42;
    Data::saveData();
    EXPECT_EQ(Data::money(), 42);
    Data::money() = 43;
    Data::saveData();  // tries again, quietly
    EXPECT_EQ(Data::money(), 43);
}

TEST_F(DataTest, SavingTwiceWithoutAChangeWritesTheSameContent) {
    changeEveryStoredField();
    Data::saveData();
    // storeFile() flushes between the two saves. Without that they would be merged into one write
    // and there would be nothing to compare.
    const std::string first = readFile(storeFile());
    Data::saveData();
    EXPECT_EQ(readFile(storeFile()), first);
}

TEST_F(DataTest, TheDumpNamesEveryField) {
    const json j = Data::toJson();
    for (const std::string& k : kMainKeys) EXPECT_TRUE(j.contains(k)) << k;
    for (const char* k : {"global_baby",
                          "currentMinigame",
                          "currentMinigameNR",
                          "bodyPriceArray",
                          "bodyLockedArray",
                          "decoPriceArray",
                          "foodPricesArray",
                          "foodPercentageArray",
                          "match3FirstTime",
                          "score",
                          "coins",
                          "bombChance",
                          "waveChance",
                          "minDelay",
                          "maxDelay",
                          "flowerFirstTime",
                          "DelayModifier",
                          "BombModifier",
                          "WaveModifier",
                          "LifePenalty",
                          "ScoreValue",
                          "CoinsValue",
                          "CoinChance",
                          "quality",
                          "notificationsStatus",
                          "vibrationStatus",
                          "facebookLink",
                          "adAppId",
                          "adRewardedUnitId"})
        EXPECT_TRUE(j.contains(k)) << k;
    EXPECT_TRUE(j.at("global_baby").is_null());
    EXPECT_TRUE(j.at("bombChance").is_null());  // no tuning before the first reset
    EXPECT_EQ(j.at("LifePenalty"), json::parse("[0, 5, 5, 5, 5, 10, 10, 15, 30]"));
    EXPECT_EQ(j.at("CoinChance"), 50);
}

TEST_F(DataTest, TheHeldCharacterIsHandedOverOnceAndDroppedByRestoreDefaults) {
    auto pet = std::make_unique<eng::DisplayObject>("pet");
    // Ownership moves away below, so the plain pointer is kept only to compare identity.
    eng::DisplayObject* raw = pet.get();
    // Taken while pet still owns the object, as the pointer is null after the move. The watch can
    // be asked later whether the object still exists without touching it.
    const eng::Watch alive = pet->watch();
    Data::holdBaby(std::move(pet));

    std::unique_ptr<eng::DisplayObject> taken = Data::takeBaby();
    EXPECT_EQ(taken.get(), raw);
    EXPECT_EQ(Data::takeBaby(), nullptr);  // no longer held here

    // Held again so that restoreDefaults() has an object to destroy.
    Data::holdBaby(std::move(taken));
    Data::restoreDefaults();
    EXPECT_FALSE(alive.alive());
    EXPECT_EQ(Data::takeBaby(), nullptr);
}

TEST_F(DataTest, TheCharacterIsForgottenOnceItIsDestroyed) {
    auto baby = std::make_unique<game::Baby>();
    game::Baby* raw = baby.get();
    // Only registers the character. Ownership stays with the unique_ptr here, which is why
    // global_baby() has to notice when the object goes.
    Data::setGlobalBaby(raw);
    EXPECT_EQ(Data::global_baby(), raw);

    // Moving the owner doesn't move the object, so the registered pointer stays valid.
    Data::holdBaby(std::move(baby));  // kept alive between screens
    EXPECT_EQ(Data::global_baby(), raw);
    Data::restoreDefaults();  // a fresh run drops it
    EXPECT_EQ(Data::global_baby(), nullptr);

    auto other = std::make_unique<game::Baby>();
    Data::setGlobalBaby(other.get());
    // Nothing tells Data about this directly, unlike restoreDefaults() above, where Data itself
    // drops the character.
    other.reset();  // destroyed by a screen: no dangling pointer is handed out
    EXPECT_EQ(Data::global_baby(), nullptr);

    auto third = std::make_unique<game::Baby>();
    Data::setGlobalBaby(third.get());
    // Clears the registration while the character is still alive, so the null below can't come
    // from its destruction.
    Data::setGlobalBaby(nullptr);
    EXPECT_EQ(Data::global_baby(), nullptr);
}

}  // namespace
