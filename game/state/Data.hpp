#pragma once
// The one game-state record: progress, purse, wardrobe, rooms, food, match-3 and mini-games.
// Every subsystem reads and writes the fields through these functions (Data::money() = 5); the
// fields themselves are a DataState, one per game (game/state/DataState.hpp), or a spare one
// while no game is alive. Each field's default, its store key and the range a stored value is
// read into are in the table of fields in Data.cpp; restoreDefaults() puts every default back.
#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Lifetime.hpp"

namespace eng {
class DisplayObject;
}

namespace game {

class Baby;
struct DataState;

class Data {
public:
    using Row = std::vector<int>;
    using Table = std::vector<Row>;

    // --- character and purse ---
    [[nodiscard]] static int& currentCharacterLevel();
    [[nodiscard]] static double& XP();
    [[nodiscard]] static double& money();
    [[nodiscard]] static double& diamonds();

    // --- navigation ---
    [[nodiscard]] static std::string& currentScreen();
    [[nodiscard]] static std::string& currentMinigame();  ///< empty = none
    [[nodiscard]] static int& currentMinigameNR();

    // --- wardrobe (categories 1 to 7; entry 0 is a placeholder) ---
    [[nodiscard]] static Row& itemsPositionArray();
    [[nodiscard]] static Table& bodyItemsArray();
    [[nodiscard]] static Table& bodyPriceArray();
    [[nodiscard]] static Table& bodyLockedArray();
    [[nodiscard]] static Table& headItemsArray();

    // --- rooms (1 to 4; entry 0 is a placeholder) ---
    [[nodiscard]] static Table& decoPositionArray();
    [[nodiscard]] static std::vector<Table>& decoLockedArray();  ///< room 0 is a placeholder, stored as [0]
    [[nodiscard]] static Table& decoPriceArray();

    /// While the wardrobe (the decoration) is open, the outfit (the rooms) the player committed;
    /// a save stores it in place of the preview the field above carries. Null: the field itself.
    [[nodiscard]] static const Row*& committedItems();
    [[nodiscard]] static const Table*& committedDeco();

    // --- food (items 1 to FOOD_COUNT, from the food table) ---
    [[nodiscard]] static Row& foodQuantityArray();
    [[nodiscard]] static Row& foodPricesArray();
    [[nodiscard]] static std::vector<double>& foodPercentageArray();

    // --- care ---
    [[nodiscard]] static std::vector<bool>& gymStatus();

    // --- match-3 ---
    [[nodiscard]] static int& currentMatchLevel();
    [[nodiscard]] static int& actualMatchLevel();
    [[nodiscard]] static int& goalCounterMatch3();
    [[nodiscard]] static Row& boosterArray();
    [[nodiscard]] static std::vector<bool>& firstTimeBoosterArray();
    [[nodiscard]] static bool& match3FirstTime();

    // --- mini-games ---
    [[nodiscard]] static std::vector<double>& highscores();
    [[nodiscard]] static double& score();
    [[nodiscard]] static int& coins();
    [[nodiscard]] static std::optional<double>& bombChance();
    [[nodiscard]] static std::optional<double>& waveChance();
    [[nodiscard]] static std::optional<double>& minDelay();
    [[nodiscard]] static std::optional<double>& maxDelay();
    [[nodiscard]] static bool& flowerFirstTime();

    // --- mini-game constants ---
    static constexpr double DelayModifier = 0.1;
    static constexpr double BombModifier = 1;
    static constexpr double WaveModifier = 5;
    // By the type of a balloon (1 to 4) or a fruit (1 to 8); entry 0 is never used.
    static constexpr std::array<double, 9> LifePenalty{0, 5, 5, 5, 5, 10, 10, 15, 30};
    static constexpr std::array<double, 9> ScoreValue{0, 5, 5, 5, 5, 10, 10, 15, 30};
    static constexpr std::array<double, 9> CoinsValue{0, 1, 1, 1, 1, 2, 2, 2, 2};
    static constexpr double CoinChance = 50;

    // --- settings ---
    [[nodiscard]] static double& quality();
    [[nodiscard]] static bool& notificationsStatus();
    [[nodiscard]] static bool& vibrationStatus();
    [[nodiscard]] static bool& rateChoice();

    // --- kept in the main store, read by nothing ---
    [[nodiscard]] static std::optional<nlohmann::json>& baby_array();  ///< never given a value
    [[nodiscard]] static bool& playingFirstTime();
    [[nodiscard]] static double& currentDay();
    [[nodiscard]] static bool& rewardClaimed();
    [[nodiscard]] static std::string& charName();

    // --- outside links and identifiers (settings) ---
    [[nodiscard]] static std::string& facebookLink();
    [[nodiscard]] static std::string& adAppId();
    [[nodiscard]] static std::string& adRewardedUnitId();

    /// The highest level a store is read with: far past any level play reaches, far below overflow.
    static constexpr int MAX_LEVEL = 9999;
    /// The most of one thing that is kept (a food's stock, a booster): read with, and bought up to.
    static constexpr int MAX_COUNT = 99999;
    /// The match-3 table's last entry, played again without end (the level table checks it).
    static constexpr int LAST_MATCH_LEVEL = 171;
    /// The highest match-3 level number: its target score, (level - 1) x 1000 + 1000, still fits.
    static constexpr int MAX_MATCH_LEVEL = 999999;
    /// The most experience a store is read with; the level checks turn it into levels one a check.
    static constexpr double MAX_STORED_XP = 1000;

    /// Name of the main store.
    static constexpr const char* STORE_NAME = "pomvela";

    /// The character handed from screen to screen; null when there is none (or it was destroyed).
    [[nodiscard]] static Baby* global_baby();
    /// Makes `b` the character; it is forgotten by itself once `b` is destroyed.
    /// (A template so that this header needs no complete Baby: the caller's file has it.)
    template <typename B>
    static void setGlobalBaby(B* b) {
        setGlobalBabyObject(b, b);
    }
    static void setGlobalBaby(std::nullptr_t) { setGlobalBabyObject(nullptr, nullptr); }
    /// Keeps the character alive while no screen holds it.
    static void holdBaby(std::unique_ptr<eng::DisplayObject> b);
    /// Hands the held character to a screen (null if it is not held here).
    [[nodiscard]] static std::unique_ptr<eng::DisplayObject> takeBaby();

    /// The record in use: the running game's, else the spare.
    [[nodiscard]] static DataState& state();

    /// Arcade-game tuning for a new play.
    static void reset();
    /// Loads the 24 keys of the main store that are present.
    static void initData();
    /// Writes the 24 keys in order; the store reaches the disk at the end of the tick.
    static void saveData();
    /// In the first run (level below 1), the step `label` names has been reached: it is stored at
    /// once as `currentScreen`, so a start after a close or a kill resumes it.
    static void reachFirstRunStep(const std::string& label);
    /// Every field back to its default (a fresh run); drops the character.
    static void restoreDefaults();
    /// Every field under its name, for the automation dump (the character as null).
    [[nodiscard]] static nlohmann::json toJson();

private:
    /// `object` is `b` seen as a display object (whose lifetime is watched).
    static void setGlobalBabyObject(Baby* b, const eng::DisplayObject* object);
};

}  // namespace game
