#pragma once
// The fields of the game-state record, one per game (Game owns it); Data's functions of the same
// names reach the one in use. A new one holds every field's default, from Data.cpp's table.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Lifetime.hpp"
#include "engine/display/DisplayObject.hpp"
#include "game/state/Data.hpp"

namespace game {

struct DataState {
    using Row = Data::Row;
    using Table = Data::Table;

    DataState();

    int currentCharacterLevel;
    double XP;
    double money;
    double diamonds;

    std::string currentScreen;
    std::string currentMinigame;
    int currentMinigameNR;

    Row itemsPositionArray;
    Table bodyItemsArray;
    Table bodyPriceArray;
    Table bodyLockedArray;
    Table headItemsArray;

    Table decoPositionArray;
    std::vector<Table> decoLockedArray;
    Table decoPriceArray;

    const Row* committedItems = nullptr;
    const Table* committedDeco = nullptr;

    Row foodQuantityArray;
    Row foodPricesArray;
    std::vector<double> foodPercentageArray;

    std::vector<bool> gymStatus;

    int currentMatchLevel;
    int actualMatchLevel;
    int goalCounterMatch3;
    Row boosterArray;
    std::vector<bool> firstTimeBoosterArray;
    bool match3FirstTime;

    std::vector<double> highscores;
    double score;
    int coins;
    std::optional<double> bombChance;
    std::optional<double> waveChance;
    std::optional<double> minDelay;
    std::optional<double> maxDelay;
    bool flowerFirstTime;

    double quality;
    bool notificationsStatus;
    bool vibrationStatus;
    bool rateChoice;

    std::optional<nlohmann::json> baby_array;
    bool playingFirstTime;
    double currentDay;
    bool rewardClaimed;
    std::string charName;

    std::string facebookLink;
    std::string adAppId;
    std::string adRewardedUnitId;

    /// The character handed from screen to screen, and the one kept while no screen holds it.
    eng::Ref<Baby> baby;
    std::unique_ptr<eng::DisplayObject> heldBaby;
};

}  // namespace game
