#include "game/state/Data.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/store/Value.hpp"
#include "game/state/ChildStores.hpp"
#include "game/state/Current.hpp"
#include "game/state/DataState.hpp"
#include "game/state/FoodTable.hpp"
#include "game/state/HighscoreSlots.hpp"
#include "game/state/RoomTable.hpp"

namespace game {

namespace {

using eng::Value;

// --- reading a stored value into a field -----------------------------------------------------
// Reading never fails: a value that does not fit the field's type (0/1 counts as a flag, a real
// without a fraction as a whole number) leaves the field at its default, and in a list only that
// entry, so one odd value costs itself and nothing more.

int read(const Value& v, int fallback) { return v.toWhole<int>().value_or(fallback); }
double read(const Value& v, double fallback) { return v.toReal().value_or(fallback); }
bool read(const Value& v, bool fallback) { return v.toFlag().value_or(fallback); }
std::string read(const Value& v, const std::string& fallback) { return v.isString() ? v.asString() : fallback; }

// A stored list keeps its length, but a shorter one is completed from the default: the game looks
// at every place the default has.
template <typename T>
std::vector<T> read(const Value& v, const std::vector<T>& fallback) {
    if (!v.isList()) return fallback;
    const Value::List& stored = v.asList();
    std::vector<T> out;
    out.reserve(std::max(stored.size(), fallback.size()));
    static const T none{};
    for (std::size_t i = 0; i < stored.size(); ++i) {
        const T& entry = i < fallback.size() ? fallback[i] : none;
        out.push_back(read(stored[i], entry));
    }
    for (std::size_t i = stored.size(); i < fallback.size(); ++i) out.push_back(fallback[i]);
    return out;
}

// --- writing a field as a stored value --------------------------------------------------------

Value toValue(int i) { return Value(i); }
Value toValue(double d) { return Value(d); }
Value toValue(bool b) { return Value(b); }
Value toValue(const std::string& s) { return Value(s); }
Value toValue(const std::optional<double>& d) { return d ? Value(*d) : Value(); }

template <typename List>
Value toValue(const List& items) requires requires {
    items.size();
    items.begin();
}
{
    using T = typename List::value_type;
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

// --- ranges: what a stored value is brought into as it is read ----------------------------------

template <typename T>
T asStored(T v) {
    return v;
}
int level(int v) { return std::clamp(v, 0, Data::MAX_LEVEL); }
// A save can hold 1 or more: experience earned since the last level check (one level a check
// works it down). Only values no play could reach are cut.
double experience(double v) { return std::clamp(v, 0.0, Data::MAX_STORED_XP); }
double wholeAmount(double v) { return std::max(0.0, std::floor(v)); }
Data::Row counts(Data::Row row) {
    for (int& n : row) n = std::clamp(n, 0, Data::MAX_COUNT);
    return row;
}
int tableLevel(int v) { return std::clamp(v, 1, Data::LAST_MATCH_LEVEL); }
int matchLevel(int v) { return std::clamp(v, 1, Data::MAX_MATCH_LEVEL); }
int goalCounter(int v) { return std::clamp(v, 0, 7); }  // the endless mode's cycle

// --- default tables -----------------------------------------------------------------------------

// Row c of the wardrobe tables has one entry per item of category c, after the unused entry 0.
constexpr std::array<std::size_t, 8> kBodyRowLengths = {1, 7, 18, 18, 19, 13, 14, 10};
constexpr int VIDEO = VIDEO_PRICE;

Data::Table bodyItemsDefault() {
    Data::Table t;
    for (std::size_t n : kBodyRowLengths) t.emplace_back(n, 0);
    t[1][1] = 1;                                           // skin 1
    for (int i = 1; i <= 18; ++i) t[4][i] = 1;             // every hair style
    t[7][1] = 1;                                           // eyes 1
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

// The room tables from the room table, with the unused room 0 first (stored as [0]).
Data::Table decoPositionDefault() {
    Data::Table t{{0}};
    for (const RoomRow& r : ROOMS) {
        Data::Row places(static_cast<std::size_t>(r.places) + 1, 1);  // item 1 in every place
        places[0] = 0;
        t.push_back(std::move(places));
    }
    return t;
}

std::vector<Data::Table> decoLockedDefault() {
    // Item 1 of each place is owned.
    Data::Row owned(ROOM_ITEMS + 1, 0);
    owned[1] = 1;
    std::vector<Data::Table> rooms;
    rooms.push_back({{0}});
    for (const RoomRow& r : ROOMS) {
        Data::Table room{{0}};
        room.insert(room.end(), static_cast<std::size_t>(r.places), owned);
        rooms.push_back(std::move(room));
    }
    return rooms;
}

Data::Table decoPriceDefault() {
    Data::Table t{{0}};
    for (const RoomRow& r : ROOMS) {
        Data::Row prices{0};
        prices.insert(prices.end(), r.prices.begin(), r.prices.end());
        t.push_back(std::move(prices));
    }
    return t;
}

// The food rows from the food table, with the unused entry 0 first.
Data::Row foodQuantityDefault() {
    Data::Row r(FOODS.size() + 1, 0);
    r[TUTORIAL_FOOD] = 1;
    return r;
}

Data::Row foodPrices() {
    Data::Row r{0};
    for (const FoodRow& f : FOODS) r.push_back(f.price);
    return r;
}

std::vector<double> foodHunger() {
    std::vector<double> r{0};
    for (const FoodRow& f : FOODS) r.push_back(f.hunger);
    return r;
}

// --- the table of fields ------------------------------------------------------------------------
// Each field once: its name (the store key and the dump's), where it lives, its default and, for
// a stored one, the range a stored value is brought into. The reset, the main store's keys in
// their order, and the dump all walk this table.

enum class Kept {
    main,     ///< a key of the main store
    run,      ///< back to its default in every run
    setting,  ///< configuration set at start-up: a fresh run keeps it
};

/// Each function works on the record it is given.
struct Field {
    const char* name;
    Kept kept;
    std::function<void(DataState&)> reset;               ///< the default back (not for settings)
    std::function<Value(const DataState&)> value;        ///< as stored and dumped
    std::function<void(DataState&, const Value&)> load;  ///< from a stored value (main-store fields)
};

template <typename T>
using Member = T DataState::*;

/// A field that lives for one run.
template <typename T>
Field run(const char* name, Member<T> f, T initial) {
    return {name,
            Kept::run,
            [f, initial](DataState& s) { s.*f = initial; },
            [f](const DataState& s) { return toValue(s.*f); },
            {}};
}

/// A field kept in the main store under its name; a stored value is read into `range`.
template <typename T, typename Range = T (*)(T)>
Field stored(const char* name, Member<T> f, T initial, Range range = asStored<T>) {
    Field row = run(name, f, initial);
    row.kept = Kept::main;
    row.load = [f, initial, range](DataState& s, const Value& v) { s.*f = range(read(v, initial)); };
    return row;
}

/// Configuration from the settings file: a fresh run keeps it.
template <typename T>
Field setting(const char* name, Member<T> f) {
    return {name, Kept::setting, {}, [f](const DataState& s) { return toValue(s.*f); }, {}};
}

/// A constant, shown beside the fields.
template <typename T>
Field constant(const char* name, const T& c) {
    return {name, Kept::setting, {}, [&c](const DataState&) { return toValue(c); }, {}};
}

/// Room 0 of the rooms' ownership is stored as the row [0], the shape the file has always had. It
/// reads back into the default's [[0]] by the rule for lists of another shape.
Field withRoomZeroAsRow(Field f) {
    f.value = [](const DataState& s) {
        Value v = toValue(s.decoLockedArray);
        if (!v.asList().empty()) v.list().front() = Value(Value::List{0});
        return v;
    };
    return f;
}

/// While the wardrobe or the decoration is open the field carries a preview; what is stored is
/// the choice the player committed, so a game killed mid-browse never keeps an untried item.
template <typename T>
Field committedOnly(Field f, const T* DataState::*committed) {
    f.value = [value = f.value, committed](const DataState& s) {
        return s.*committed ? toValue(*(s.*committed)) : value(s);
    };
    return f;
}

const std::vector<Field>& fields() {
    static const std::vector<Field> table = [] {
        using D = DataState;
        using Row = Data::Row;
        using Table = Data::Table;
        using Flags = std::vector<bool>;
        using Reals = std::vector<double>;
        return std::vector<Field>{
            // The main store, in the order its keys are written.
            {"baby_array", Kept::main, [](DataState& s) { s.baby_array.reset(); },
             [](const DataState& s) { return s.baby_array ? fromJsonValue(*s.baby_array) : Value(); },
             [](DataState& s, const Value& v) {
                 if (v.isList()) s.baby_array = toJsonValue(v);
             }},
            stored("currentCharacterLevel", &D::currentCharacterLevel, 0, level),
            stored("XP", &D::XP, 0.0, experience),
            stored("playingFirstTime", &D::playingFirstTime, true),
            stored("bodyItemsArray", &D::bodyItemsArray, bodyItemsDefault()),
            stored("headItemsArray", &D::headItemsArray,
                   Table{{0}, {0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 1, 1, 1, 1, 1, 1, 1, 1}}),
            stored("money", &D::money, 700.0, wholeAmount),
            stored("diamonds", &D::diamonds, 50.0, wholeAmount),
            stored("highscores", &D::highscores, Reals(HIGHSCORE_SLOTS, 0.0)),
            stored("currentMatchLevel", &D::currentMatchLevel, 1, tableLevel),
            stored("actualMatchLevel", &D::actualMatchLevel, 1, matchLevel),
            stored("boosterArray", &D::boosterArray, Row(4, 0), counts),
            stored("firstTimeBoosterArray", &D::firstTimeBoosterArray, Flags(4, false)),
            stored("currentDay", &D::currentDay, 0.0),
            stored("rewardClaimed", &D::rewardClaimed, false),
            stored("goalCounterMatch3", &D::goalCounterMatch3, 0, goalCounter),
            committedOnly(stored("itemsPositionArray", &D::itemsPositionArray, Row(8, 0)), &D::committedItems),
            committedOnly(stored("decoPositionArray", &D::decoPositionArray, decoPositionDefault()), &D::committedDeco),
            withRoomZeroAsRow(stored("decoLockedArray", &D::decoLockedArray, decoLockedDefault())),
            stored("foodQuantityArray", &D::foodQuantityArray, foodQuantityDefault(), counts),
            stored("rateChoice", &D::rateChoice, true),
            stored("currentScreen", &D::currentScreen, std::string("RoomScreen")),
            stored("gymStatus", &D::gymStatus, Flags(5, false)),
            stored("charName", &D::charName, std::string("default")),

            // Living for one run.
            {"global_baby",
             Kept::run,
             [](DataState& s) {
                 s.heldBaby.reset();
                 s.baby = nullptr;
             },
             [](const DataState&) { return Value(); },
             {}},
            run("currentMinigame", &D::currentMinigame, std::string()),
            run("currentMinigameNR", &D::currentMinigameNR, 0),
            run("bodyPriceArray", &D::bodyPriceArray, bodyPriceDefault()),
            run("bodyLockedArray", &D::bodyLockedArray, bodyLockedDefault()),
            run("decoPriceArray", &D::decoPriceArray, decoPriceDefault()),
            run("foodPricesArray", &D::foodPricesArray, foodPrices()),
            run("foodPercentageArray", &D::foodPercentageArray, foodHunger()),
            run("match3FirstTime", &D::match3FirstTime, false),
            run("score", &D::score, 0.0),
            run("coins", &D::coins, 0),
            run("bombChance", &D::bombChance, std::optional<double>()),
            run("waveChance", &D::waveChance, std::optional<double>()),
            run("minDelay", &D::minDelay, std::optional<double>()),
            run("maxDelay", &D::maxDelay, std::optional<double>()),
            run("flowerFirstTime", &D::flowerFirstTime, true),
            run("quality", &D::quality, 3.0),  // kept by the sound settings store
            run("notificationsStatus", &D::notificationsStatus, true),
            run("vibrationStatus", &D::vibrationStatus, true),

            // Configuration and constants: shown, never reset.
            setting("facebookLink", &D::facebookLink),
            setting("adAppId", &D::adAppId),
            setting("adRewardedUnitId", &D::adRewardedUnitId),
            constant("DelayModifier", Data::DelayModifier),
            constant("BombModifier", Data::BombModifier),
            constant("WaveModifier", Data::WaveModifier),
            constant("LifePenalty", Data::LifePenalty),
            constant("ScoreValue", Data::ScoreValue),
            constant("CoinsValue", Data::CoinsValue),
            constant("CoinChance", Data::CoinChance),
        };
    }();
    return table;
}

}  // namespace

DataState::DataState() {
    for (const Field& f : fields())
        if (f.reset) f.reset(*this);
}

DataState& Data::state() { return StateOf<DataState>::get(); }

// The fields of the record in use.
int& Data::currentCharacterLevel() { return state().currentCharacterLevel; }
double& Data::XP() { return state().XP; }
double& Data::money() { return state().money; }
double& Data::diamonds() { return state().diamonds; }
std::string& Data::currentScreen() { return state().currentScreen; }
std::string& Data::currentMinigame() { return state().currentMinigame; }
int& Data::currentMinigameNR() { return state().currentMinigameNR; }
Data::Row& Data::itemsPositionArray() { return state().itemsPositionArray; }
Data::Table& Data::bodyItemsArray() { return state().bodyItemsArray; }
Data::Table& Data::bodyPriceArray() { return state().bodyPriceArray; }
Data::Table& Data::bodyLockedArray() { return state().bodyLockedArray; }
Data::Table& Data::headItemsArray() { return state().headItemsArray; }
Data::Table& Data::decoPositionArray() { return state().decoPositionArray; }
std::vector<Data::Table>& Data::decoLockedArray() { return state().decoLockedArray; }
Data::Table& Data::decoPriceArray() { return state().decoPriceArray; }
const Data::Row*& Data::committedItems() { return state().committedItems; }
const Data::Table*& Data::committedDeco() { return state().committedDeco; }
Data::Row& Data::foodQuantityArray() { return state().foodQuantityArray; }
Data::Row& Data::foodPricesArray() { return state().foodPricesArray; }
std::vector<double>& Data::foodPercentageArray() { return state().foodPercentageArray; }
std::vector<bool>& Data::gymStatus() { return state().gymStatus; }
int& Data::currentMatchLevel() { return state().currentMatchLevel; }
int& Data::actualMatchLevel() { return state().actualMatchLevel; }
int& Data::goalCounterMatch3() { return state().goalCounterMatch3; }
Data::Row& Data::boosterArray() { return state().boosterArray; }
std::vector<bool>& Data::firstTimeBoosterArray() { return state().firstTimeBoosterArray; }
bool& Data::match3FirstTime() { return state().match3FirstTime; }
std::vector<double>& Data::highscores() { return state().highscores; }
double& Data::score() { return state().score; }
int& Data::coins() { return state().coins; }
std::optional<double>& Data::bombChance() { return state().bombChance; }
std::optional<double>& Data::waveChance() { return state().waveChance; }
std::optional<double>& Data::minDelay() { return state().minDelay; }
std::optional<double>& Data::maxDelay() { return state().maxDelay; }
bool& Data::flowerFirstTime() { return state().flowerFirstTime; }
double& Data::quality() { return state().quality; }
bool& Data::notificationsStatus() { return state().notificationsStatus; }
bool& Data::vibrationStatus() { return state().vibrationStatus; }
bool& Data::rateChoice() { return state().rateChoice; }
std::optional<nlohmann::json>& Data::baby_array() { return state().baby_array; }
bool& Data::playingFirstTime() { return state().playingFirstTime; }
double& Data::currentDay() { return state().currentDay; }
bool& Data::rewardClaimed() { return state().rewardClaimed; }
std::string& Data::charName() { return state().charName; }
std::string& Data::facebookLink() { return state().facebookLink; }
std::string& Data::adAppId() { return state().adAppId; }
std::string& Data::adRewardedUnitId() { return state().adRewardedUnitId; }

Baby* Data::global_baby() { return state().baby; }

void Data::setGlobalBabyObject(Baby* b, const eng::DisplayObject* object) {
    state().baby = object ? eng::Ref<Baby>(b, object->watch()) : nullptr;
}

void Data::holdBaby(std::unique_ptr<eng::DisplayObject> b) { state().heldBaby = std::move(b); }

std::unique_ptr<eng::DisplayObject> Data::takeBaby() { return std::move(state().heldBaby); }

void Data::reset() {
    DataState& s = state();
    s.bombChance = 10;
    s.waveChance = 20;
    s.minDelay = 1.5;
    s.maxDelay = 3;
    s.coins = 0;
}

void Data::initData() {
    const eng::LocalStore& store = ChildStores::get(STORE_NAME);
    DataState& s = state();
    for (const Field& f : fields())
        if (f.kept == Kept::main)
            if (const Value* v = store.get(f.name)) f.load(s, *v);
}

void Data::saveData() {
    eng::LocalStore& store = ChildStores::get(STORE_NAME);
    const DataState& s = state();
    for (const Field& f : fields()) {
        if (f.kept != Kept::main) continue;
        // Re-adding puts the key in the table's place even if an older file had another order.
        store.remove(f.name);
        store.set(f.name, f.value(s));
    }
    // The runtime writes it once at the end of the tick (at once on suspend and exit); a failed
    // write leaves the record in memory and the next save tries again.
    store.requestFlush();
}

void Data::reachFirstRunStep(const std::string& label) {
    if (currentCharacterLevel() >= 1) return;
    currentScreen() = label;
    saveData();
}

void Data::restoreDefaults() {
    // The outside links and advertising identifiers are configuration, set from the settings file
    // at start-up; a fresh run of the game keeps them.
    DataState& s = state();
    for (const Field& f : fields())
        if (f.reset) f.reset(s);
    s.committedItems = nullptr;
    s.committedDeco = nullptr;
}

nlohmann::json Data::toJson() {
    nlohmann::json j = nlohmann::json::object();
    const DataState& s = state();
    for (const Field& f : fields()) j[f.name] = toJsonValue(f.value(s));
    return j;
}

}  // namespace game
