// Feeds arbitrary bytes to the game as its main store, the way a save from another version or a
// file edited by hand reaches it: whatever the store holds, the record reads every value into
// its field's type and range, keeps every place the game looks at, and what it saves reads back
// as the same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/runtime/Runtime.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/state/Data.hpp"

namespace {

using game::Data;

/// Every list the record reads is at least as long as the default, entry by entry for tables.
void checkShape(const nlohmann::json& record, const nlohmann::json& defaults) {
    if (defaults.is_array()) {
        if (!record.is_array() || record.size() < defaults.size()) std::abort();
        for (std::size_t i = 0; i < defaults.size(); ++i) checkShape(record[i], defaults[i]);
    } else if (!defaults.is_null() && record.type() != defaults.type() &&
               !(record.is_number() && defaults.is_number())) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static eng::Runtime rt;  // no data folder: nothing is written
    static const nlohmann::json defaults = [] {
        Data::restoreDefaults();
        return Data::toJson();
    }();
    eng::LocalStore& store = rt.stores().get(Data::STORE_NAME);
    store.clear();
    if (!store.fromJson(std::string(reinterpret_cast<const char*>(data), size))) return 0;

    Data::restoreDefaults();
    Data::initData();
    const nlohmann::json record = Data::toJson();
    for (auto& [key, value] : defaults.items()) checkShape(record.at(key), value);
    if (Data::currentCharacterLevel() < 0 || Data::currentCharacterLevel() > Data::MAX_LEVEL) std::abort();
    if (!(Data::XP() >= 0 && Data::XP() <= Data::MAX_STORED_XP)) std::abort();
    if (!(Data::money() >= 0) || !(Data::diamonds() >= 0)) std::abort();

    // Saved and read again: the same record.
    Data::saveData();
    const std::string saved = store.toJson();
    store.clear();
    if (!store.fromJson(saved)) std::abort();
    Data::restoreDefaults();
    Data::initData();
    if (Data::toJson() != record) std::abort();
    return 0;
}
