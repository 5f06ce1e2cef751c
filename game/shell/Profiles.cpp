#include "game/shell/Profiles.hpp"

#include <algorithm>
#include <iostream>
#include <system_error>

#include "engine/platform/TextFile.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/pet/Needs.hpp"
#include "game/state/ChildStores.hpp"
#include "game/state/Current.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace fs = std::filesystem;

namespace {

ProfilesState& state() { return StateOf<ProfilesState>::get(); }

/// The slots named by the stored list: each 1 to MAX, once, in the stored order.
std::vector<int> readList(const eng::Value& v) {
    std::vector<int> out;
    for (const eng::Value& e : v.asList()) {
        const auto id = e.toWhole<int>();
        if (id && *id >= 1 && *id <= Profiles::MAX && std::find(out.begin(), out.end(), *id) == out.end())
            out.push_back(*id);
    }
    return out;
}

/// The profiles whose folders are there (a list that could not be read must not hide a child).
std::vector<int> foldersPresent() {
    std::vector<int> out;
    std::error_code ec;
    for (int id = 1; id <= Profiles::MAX; ++id)
        if (fs::is_directory(Profiles::folderOf(id), ec)) out.push_back(id);
    return out;
}

}  // namespace

int Profiles::current() { return state().current; }
const std::vector<int>& Profiles::all() { return state().list; }
bool Profiles::canAdd() { return static_cast<int>(state().list.size()) < MAX && state().carried; }
std::function<void(int id)>& Profiles::switchTo() { return state().switchTo; }

std::vector<std::string> Profiles::childStores() { return ChildStores::names(); }

fs::path Profiles::folderOf(int id) {
    return state().dataDir.empty() ? fs::path() : state().dataDir / FOLDER / std::to_string(id);
}

fs::path Profiles::storeFolder() { return state().carried ? folderOf(state().current) : state().dataDir; }

void Profiles::reset() {
    state().dataDir.clear();
    state().list = {1};
    state().current = 1;
    state().carried = true;
    state().switchTo = nullptr;
}

void Profiles::remember(eng::Stores& stores) {
    eng::LocalStore& store = stores.get(STORE);
    eng::Value::List ids(state().list.begin(), state().list.end());
    store.set(KEY_LIST, eng::Value(std::move(ids)));
    store.set(KEY_CURRENT, state().current);
}

void Profiles::open(eng::Stores& stores) {
    state().dataDir = stores.directory();
    state().list = {1};
    state().current = 1;
    state().carried = true;
    if (state().dataDir.empty()) return;  // nothing on disk: one child, in memory
    eng::LocalStore& store = stores.get(STORE);
    const bool listed = store.has(KEY_LIST);
    if (!listed) {
        // The first start with profiles: the single save becomes the first child's. It is copied
        // and read back before the list names it, and only then removed from where it was, so a
        // kill at any moment leaves one whole save to start from (a start killed before the list
        // was written copies it again).
        for (const std::string& name : childStores())
            if (const std::string why = eng::copyStoreFile(name, state().dataDir, folderOf(1)); !why.empty()) {
                std::cerr << "burrow: the saved game stays where it is for now: " << why << '\n';
                state().carried = false;
                return;
            }
    }
    state().list = listed ? readList(*store.get(KEY_LIST)) : std::vector<int>{};
    // A list that could not be read must not hide a child whose folder is there.
    if (state().list.empty()) state().list = foldersPresent();
    if (state().list.empty()) state().list = {1};
    if (!listed) {
        remember(stores);
        if (!store.flush()) {
            state().list = {1};
            state().carried = false;
            return;
        }
    }
    if (const eng::Value* v = store.get(KEY_CURRENT)) {
        const auto id = v->toWhole<int>();
        if (id && std::find(state().list.begin(), state().list.end(), *id) != state().list.end()) state().current = *id;
    }
    if (state().current == 1 && std::find(state().list.begin(), state().list.end(), 1) == state().list.end())
        state().current = state().list.front();
    // The old files once their copies are named, and what a start killed between naming the
    // copies and removing them left behind: still the same bytes, as nothing saved in between. A
    // file that differs (written by an older game since) is not this game's to remove.
    for (const std::string& name : childStores()) {
        const fs::path old = state().dataDir / (name + ".json");
        std::error_code ec;
        if (!fs::exists(old, ec)) continue;
        try {
            if (eng::readTextFile(old, eng::LocalStore::kMaxFileBytes) ==
                eng::readTextFile(folderOf(1) / (name + ".json"), eng::LocalStore::kMaxFileBytes))
                fs::remove(old, ec);
        } catch (const eng::FileError&) {}
    }
    for (const std::string& name : childStores()) stores.place(name, folderOf(state().current));
}

std::optional<int> Profiles::add(eng::Stores& stores) {
    if (!canAdd()) return std::nullopt;
    int id = 1;
    while (std::find(state().list.begin(), state().list.end(), id) != state().list.end()) ++id;
    if (!state().dataDir.empty()) {
        std::error_code ec;
        fs::create_directories(folderOf(id), ec);  // the folder tells the child is there even unlisted
    }
    state().list.push_back(id);
    remember(stores);
    stores.get(STORE).requestFlush();
    return id;
}

void Profiles::choose(eng::Stores& stores, int id) {
    if (std::find(state().list.begin(), state().list.end(), id) == state().list.end()) return;
    state().current = id;
    remember(stores);
    stores.get(STORE).requestFlush();
    if (state().carried)
        for (const std::string& name : childStores()) stores.place(name, folderOf(state().current));
}

std::vector<int> Profiles::wornOf(int id) {
    std::vector<int> worn(8, 0);
    const eng::Value* list = nullptr;
    // Read without opening it as a store: the other child's file is only looked at.
    eng::LocalStore saved(Data::STORE_NAME, {});
    if (id == state().current) {
        for (std::size_t i = 0; i < worn.size() && i < Data::itemsPositionArray().size(); ++i)
            worn[i] = Data::itemsPositionArray()[i];
        return worn;
    }
    if (state().dataDir.empty()) return worn;
    try {
        if (saved.fromJson(eng::readTextFile(folderOf(id) / (std::string(Data::STORE_NAME) + ".json"),
                                             eng::LocalStore::kMaxFileBytes)))
            list = saved.get("itemsPositionArray");
    } catch (const eng::FileError&) {
        return worn;  // a new bunny: nothing saved yet
    }
    if (!list) return worn;
    const auto& items = list->asList();
    for (std::size_t i = 0; i < worn.size() && i < items.size(); ++i)
        worn[i] = std::clamp(items[i].toWhole<int>().value_or(0), 0, 99);
    return worn;
}

}  // namespace game
