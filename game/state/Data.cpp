#include "game/state/Data.hpp"

#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/store/Value.hpp"

namespace game {

namespace {

using eng::Value;

// --- the character -------------------------------------------------------------------------

Baby* babyPtr = nullptr;
eng::Watch babyWatch;
std::unique_ptr<eng::DisplayObject> heldBaby;

// --- reading a stored value into a field -----------------------------------------------------
// Each reader leaves the field alone and answers false when the value is not of the field's type,
// so one odd key costs that field its stored value and nothing more.

bool read(const Value& v, int& out) {
    if (v.isInt()) {
        const std::int64_t i = v.asInt();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.isReal()) {
        // A whole number written as a real (3.0) is still that number.
        const double d = std::trunc(v.asNumber());
        if (!std::isfinite(d) || d < INT_MIN || d > INT_MAX) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

bool read(const Value& v, double& out) {
    if (!v.isNumber()) return false;
    out = v.asNumber();
    return true;
}

bool read(const Value& v, bool& out) {
    if (!v.isBool()) return false;
    out = v.asBool();
    return true;
}

bool read(const Value& v, std::string& out) {
    if (!v.isString()) return false;
    out = v.asString();
    return true;
}

template <typename T>
bool read(const Value& v, std::vector<T>& out) {
    if (!v.isList()) return false;
    std::vector<T> items;
    items.reserve(v.asList().size());
    for (const Value& item : v.asList()) {
        T e{};
        if (!read(item, e)) return false;
        items.push_back(std::move(e));
    }
    out = std::move(items);
    return true;
}

// --- writing a field as a stored value --------------------------------------------------------

Value toValue(int i) { return Value(i); }
Value toValue(double d) { return Value(d); }
Value toValue(bool b) { return Value(b); }
Value toValue(const std::string& s) { return Value(s); }

template <typename T>
Value toValue(const std::vector<T>& items) {
    Value::List list;
    list.reserve(items.size());
    for (const auto& e : items) list.push_back(toValue(static_cast<const T&>(e)));
    return Value(std::move(list));
}

// The kept-but-unused list holds whatever list was stored; it converts both ways as is.
nlohmann::json toJsonValue(const Value& v) {
    if (v.isBool()) return v.asBool();
    if (v.isInt()) return v.asInt();
    if (v.isReal()) return v.asNumber();
    if (v.isString()) return v.asString();
    if (v.isList()) {
        nlohmann::json out = nlohmann::json::array();
        for (const Value& item : v.asList()) out.push_back(toJsonValue(item));
        return out;
    }
    return nullptr;
}

Value fromJsonValue(const nlohmann::json& j) {
    if (j.is_boolean()) return Value(j.get<bool>());
    if (j.is_number_integer()) return Value(j.get<std::int64_t>());
    if (j.is_number()) return Value(j.get<double>());
    if (j.is_string()) return Value(j.get<std::string>());
    if (j.is_array()) {
        Value::List list;
        for (const auto& item : j) list.push_back(fromJsonValue(item));
        return Value(std::move(list));
    }
    return Value();
}

// --- the main store's keys, in the order they are written -------------------------------------

struct Key {
    const char* name;
    std::function<Value()> save;
    std::function<void(const Value&)> load;
};

template <typename T>
Key key(const char* name, T& field) {
    return {name, [&field] { return toValue(field); },
            [&field](const Value& v) {
                T stored{};
                if (read(v, stored)) field = std::move(stored);
            }};
}

Key babyArrayKey() {
    return {"baby_array",
            [] { return Data::baby_array ? fromJsonValue(*Data::baby_array) : Value(); },
            [](const Value& v) {
                if (v.isList()) Data::baby_array = toJsonValue(v);
            }};
}

const std::array<Key, 24>& mainKeys() {
    static const std::array<Key, 24> keys = {
        babyArrayKey(),
        key("currentCharacterLevel", Data::currentCharacterLevel),
        key("XP", Data::XP),
        key("playingFirstTime", Data::playingFirstTime),
        key("bodyItemsArray", Data::bodyItemsArray),
        key("headItemsArray", Data::headItemsArray),
        key("money", Data::money),
        key("diamonds", Data::diamonds),
        key("highscores", Data::highscores),
        key("currentMatchLevel", Data::currentMatchLevel),
        key("actualMatchLevel", Data::actualMatchLevel),
        key("boosterArray", Data::boosterArray),
        key("firstTimeBoosterArray", Data::firstTimeBoosterArray),
        key("currentDay", Data::currentDay),
        key("rewardClaimed", Data::rewardClaimed),
        key("goalCounterMatch3", Data::goalCounterMatch3),
        key("itemsPositionArray", Data::itemsPositionArray),
        key("decoPositionArray", Data::decoPositionArray),
        key("decoLockedArray", Data::decoLockedArray),
        key("foodQuantityArray", Data::foodQuantityArray),
        key("rateChoice", Data::rateChoice),
        key("currentScreen", Data::currentScreen),
        key("gymStatus", Data::gymStatus),
        key("charName", Data::charName),
    };
    return keys;
}

// --- default tables -----------------------------------------------------------------------------

// Row c of the wardrobe tables has one entry per item of category c, after the unused entry 0.
constexpr std::array<std::size_t, 8> kBodyRowLengths = {1, 7, 18, 18, 19, 13, 14, 10};
constexpr int VIDEO = -50;  ///< the price mark of an item unlocked by a rewarded video

Data::Table bodyItemsDefault() {
    Data::Table t;
    for (std::size_t n : kBodyRowLengths) t.emplace_back(n, 0);
    t[1][1] = 1;                                       // skin 1
    for (int i = 1; i <= 18; ++i) t[4][i] = 1;         // every hair style
    t[7][1] = 1;                                       // eyes 1
    for (int i = 11; i <= 17; ++i) t[2][i] = t[3][i] = 1;  // the seven costumes, top and bottom
    return t;
}

Data::Table bodyPriceDefault() {
    return {
        {0},
        {0, 0, 50, VIDEO, 100, 300, 500},
        {0, 100, VIDEO, 120, 140, VIDEO, 160, 200, 300, 500, 600, 0, 0, 0, 0, 0, 0, 0},
        {0, 50, 60, VIDEO, 70, 80, VIDEO, 100, 150, 250, 300, 0, 0, 0, 0, 0, 0, 0},
        Data::Row(19, 0),
        {0, 10, 10, VIDEO, 20, 25, VIDEO, 30, 50, 60, VIDEO, 70, 90},
        {0, 30, 30, VIDEO, 50, 60, 60, VIDEO, 80, 90, 0, 0, 0, 0},
        {0, 0, 30, VIDEO, 50, 60, 60, VIDEO, 80, 90},
    };
}

Data::Table bodyLockedDefault() {
    return {
        {0},
        {0, 0, 4, 0, 12, 16, 20},
        {0, 1, 0, 5, 7, 0, 11, 13, 15, 17, 19, 0, 0, 0, 0, 0, 0, 0},
        {0, 1, 3, 0, 7, 9, 0, 13, 15, 17, 19, 0, 0, 0, 0, 0, 0, 0},
        Data::Row(19, 0),
        {0, 2, 4, 0, 8, 10, 0, 14, 16, 18, 0, 22, 24},
        {0, 2, 6, 0, 13, 17, 19, 0, 23, 25, 0, 0, 0, 0},
        {0, 0, 6, 0, 13, 17, 19, 0, 23, 25},
    };
}

std::vector<Data::Table> decoLockedDefault() {
    // Rooms 1 to 4 have 5, 6, 5 and 4 categories; item 1 of each is owned.
    constexpr std::array<int, 4> categories = {5, 6, 5, 4};
    std::vector<Data::Table> rooms;
    rooms.push_back({{0}});  // the unused room 0
    for (int n : categories) {
        Data::Table room{{0}};
        for (int c = 0; c < n; ++c) room.push_back({0, 1, 0, 0, 0});
        rooms.push_back(std::move(room));
    }
    return rooms;
}

nlohmann::json optionalJson(const std::optional<double>& v) {
    return v ? nlohmann::json(*v) : nlohmann::json(nullptr);
}

// The record holds its defaults before anything else runs.
struct DefaultsAtStart {
    DefaultsAtStart() { Data::restoreDefaults(); }
} defaultsAtStart;

}  // namespace

Baby* Data::global_baby() { return babyPtr && babyWatch.alive() ? babyPtr : nullptr; }

void Data::setGlobalBabyObject(Baby* b, const eng::DisplayObject* object) {
    babyPtr = object ? b : nullptr;
    babyWatch = object ? object->watch() : eng::Watch{};
}

void Data::holdBaby(std::unique_ptr<eng::DisplayObject> b) { heldBaby = std::move(b); }

std::unique_ptr<eng::DisplayObject> Data::takeBaby() { return std::move(heldBaby); }

void Data::reset() {
    bombChance = 10;
    waveChance = 20;
    minDelay = 1.5;
    maxDelay = 3;
    coins = 0;
}

void Data::initData() {
    const eng::LocalStore& store = eng::Runtime::get().stores().get(STORE_NAME);
    for (const Key& k : mainKeys())
        if (const Value* v = store.get(k.name)) k.load(*v);
}

void Data::saveData() {
    eng::LocalStore& store = eng::Runtime::get().stores().get(STORE_NAME);
    for (const Key& k : mainKeys()) {
        // Re-adding puts the key in the table's place even if an older file had another order.
        store.remove(k.name);
        store.set(k.name, k.save());
    }
    // The runtime writes it once at the end of the tick (at once on suspend and exit); a failed
    // write leaves the record in memory and the next save tries again.
    store.requestFlush();
}

void Data::restoreDefaults() {
    currentCharacterLevel = 0;
    XP = 0;
    money = 700;
    diamonds = 50;
    heldBaby.reset();
    babyPtr = nullptr;
    babyWatch = {};

    currentScreen = "RoomScreen";
    currentMinigame.clear();
    currentMinigameNR = 0;

    itemsPositionArray = Row(8, 0);
    bodyItemsArray = bodyItemsDefault();
    bodyPriceArray = bodyPriceDefault();
    bodyLockedArray = bodyLockedDefault();
    headItemsArray = {{0}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1}};

    decoPositionArray = {{0}, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}, {0, 1, 1, 1, 1}};
    decoLockedArray = decoLockedDefault();
    decoPriceArray = {{0}, {0, 0, 50, VIDEO, 100}, {0, 0, 50, VIDEO, 100}, {0, 0, 50, VIDEO, 100}, {0, 0, 50, VIDEO, 125}};

    foodQuantityArray = Row(17, 0);
    foodQuantityArray[16] = 1;
    foodPricesArray = {0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 10, 10, 30, 30, 50, 60};
    foodPercentageArray = {0, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.05, 0.1, 0.2, 0.3, 0.3, 0.6, 0.6, 0.8, 1};

    gymStatus.assign(5, false);

    currentMatchLevel = 1;
    actualMatchLevel = 1;
    goalCounterMatch3 = 0;
    boosterArray = Row(4, 0);
    firstTimeBoosterArray.assign(4, false);
    match3FirstTime = false;

    highscores.assign(8, 0.0);
    score = 0;
    coins = 0;
    bombChance.reset();
    waveChance.reset();
    minDelay.reset();
    maxDelay.reset();
    flowerFirstTime = true;

    quality = 3;
    notificationsStatus = true;
    vibrationStatus = true;
    rateChoice = true;

    baby_array.reset();
    playingFirstTime = true;
    currentDay = 0;
    rewardClaimed = false;
    charName = "default";
    // The outside links and advertising identifiers are configuration, set from the settings file
    // at start-up; a fresh run of the game keeps them.
}

nlohmann::json Data::toJson() {
    using nlohmann::json;
    json j;
    j["currentCharacterLevel"] = currentCharacterLevel;
    j["XP"] = XP;
    j["money"] = money;
    j["diamonds"] = diamonds;
    j["global_baby"] = nullptr;
    j["currentScreen"] = currentScreen;
    j["currentMinigame"] = currentMinigame;
    j["currentMinigameNR"] = currentMinigameNR;
    j["itemsPositionArray"] = itemsPositionArray;
    j["bodyItemsArray"] = bodyItemsArray;
    j["bodyPriceArray"] = bodyPriceArray;
    j["bodyLockedArray"] = bodyLockedArray;
    j["headItemsArray"] = headItemsArray;
    j["decoPositionArray"] = decoPositionArray;
    j["decoLockedArray"] = decoLockedArray;
    j["decoPriceArray"] = decoPriceArray;
    j["foodQuantityArray"] = foodQuantityArray;
    j["foodPricesArray"] = foodPricesArray;
    j["foodPercentageArray"] = foodPercentageArray;
    j["gymStatus"] = gymStatus;
    j["currentMatchLevel"] = currentMatchLevel;
    j["actualMatchLevel"] = actualMatchLevel;
    j["goalCounterMatch3"] = goalCounterMatch3;
    j["boosterArray"] = boosterArray;
    j["firstTimeBoosterArray"] = firstTimeBoosterArray;
    j["match3FirstTime"] = match3FirstTime;
    j["highscores"] = highscores;
    j["score"] = score;
    j["coins"] = coins;
    j["bombChance"] = optionalJson(bombChance);
    j["waveChance"] = optionalJson(waveChance);
    j["minDelay"] = optionalJson(minDelay);
    j["maxDelay"] = optionalJson(maxDelay);
    j["flowerFirstTime"] = flowerFirstTime;
    j["DelayModifier"] = DelayModifier;
    j["BombModifier"] = BombModifier;
    j["WaveModifier"] = WaveModifier;
    j["LifePenalty"] = LifePenalty;
    j["ScoreValue"] = ScoreValue;
    j["CoinsValue"] = CoinsValue;
    j["CoinChance"] = CoinChance;
    j["quality"] = quality;
    j["notificationsStatus"] = notificationsStatus;
    j["vibrationStatus"] = vibrationStatus;
    j["rateChoice"] = rateChoice;
    j["baby_array"] = baby_array ? *baby_array : json(nullptr);
    j["playingFirstTime"] = playingFirstTime;
    j["currentDay"] = currentDay;
    j["rewardClaimed"] = rewardClaimed;
    j["charName"] = charName;
    j["facebookLink"] = facebookLink;
    j["adAppId"] = adAppId;
    j["adRewardedUnitId"] = adRewardedUnitId;
    return j;
}

}  // namespace game
