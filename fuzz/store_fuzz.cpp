// Feeds arbitrary bytes to the store parser: it must never crash, and whatever it accepts must
// come back unchanged through the writer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/store/LocalStore.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // No folder: the store never touches disk.
    eng::LocalStore store("fuzz", {});
    store.set("before", 1);
    if (!store.fromJson(std::string(reinterpret_cast<const char*>(data), size))) {
        // A refused input must change nothing.
        if (store.keys().size() != 1 || !(*store.get("before") == eng::Value(1))) std::abort();
        return 0;
    }
    const std::string text = store.toJson();
    eng::LocalStore back("fuzz", {});
    if (!back.fromJson(text)) std::abort();
    if (back.keys() != store.keys()) std::abort();
    for (const std::string& key : store.keys()) {
        if (!(*back.get(key) == *store.get(key))) std::abort();
    }
    // Byte-equal text also tells -0.0 from 0.0 and 1 from 1.0, which == on values does not.
    if (back.toJson() != text) std::abort();
    return 0;
}
