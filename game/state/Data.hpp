#pragma once
// The one game-state record: progress, purse, wardrobe, rooms, food, match-3 and mini-games.
// Every subsystem reads and writes the fields directly. Each field's default, its store key and
// the range a stored value is read into are in the table of fields in Data.cpp, which the record
// holds before anything runs; restoreDefaults() puts every default back, so each test starts clean.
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

class Data {
public:
    using Row = std::vector<int>;
    using Table = std::vector<Row>;

    // --- character and purse ---
    static inline int currentCharacterLevel;
    static inline double XP;
    static inline double money;
    static inline double diamonds;

    // --- navigation ---
    static inline std::string currentScreen;
    static inline std::string currentMinigame;  ///< empty = none
    static inline int currentMinigameNR;

    // --- wardrobe (categories 1 to 7; entry 0 is a placeholder) ---
    static inline Row itemsPositionArray;
    static inline Table bodyItemsArray;
    static inline Table bodyPriceArray;
    static inline Table bodyLockedArray;
    static inline Table headItemsArray;

    // --- rooms (1 to 4; entry 0 is a placeholder) ---
    static inline Table decoPositionArray;
    static inline std::vector<Table> decoLockedArray;  ///< room 0 is a placeholder, stored as [0]
    static inline Table decoPriceArray;

    /// While the wardrobe (the decoration) is open, the outfit (the rooms) the player committed;
    /// a save stores it in place of the preview the field above carries. Null: the field itself.
    static inline const Row* committedItems = nullptr;
    static inline const Table* committedDeco = nullptr;

    // --- food (items 1 to FOOD_COUNT, from the food table) ---
    static inline Row foodQuantityArray;
    static inline Row foodPricesArray;
    static inline std::vector<double> foodPercentageArray;

    // --- care ---
    static inline std::vector<bool> gymStatus;

    // --- match-3 ---
    static inline int currentMatchLevel;
    static inline int actualMatchLevel;
    static inline int goalCounterMatch3;
    static inline Row boosterArray;
    static inline std::vector<bool> firstTimeBoosterArray;
    static inline bool match3FirstTime;

    // --- mini-games ---
    static inline std::vector<double> highscores;
    static inline double score;
    static inline int coins;
    static inline std::optional<double> bombChance;
    static inline std::optional<double> waveChance;
    static inline std::optional<double> minDelay;
    static inline std::optional<double> maxDelay;
    static inline bool flowerFirstTime;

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
    static inline double quality;
    static inline bool notificationsStatus;
    static inline bool vibrationStatus;
    static inline bool rateChoice;

    // --- kept in the main store, read by nothing ---
    static std::optional<nlohmann::json> baby_array;  ///< never given a value
    static inline bool playingFirstTime;
    static inline double currentDay;
    static inline bool rewardClaimed;
    static inline std::string charName;

    // --- outside links and identifiers (settings) ---
    static inline std::string facebookLink;
    static inline std::string adAppId;
    static inline std::string adRewardedUnitId;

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
