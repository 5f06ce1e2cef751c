// Cost of saving and loading a store the size of the game's main save.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/store/LocalStore.hpp"

namespace fs = std::filesystem;
using eng::LocalStore;
using eng::Value;
using List = Value::List;

namespace {

// 24 keys: counters, reals and flags, then lists of about a hundred entries (owned items, room
// layouts as lists of [item, x, y], level stars) as the game's record keeps them.
void fillSave(LocalStore& store) {
    store.set("money", 12500);
    store.set("diamonds", 37);
    store.set("level", 12);
    store.set("experience", 0.9999999999999961);
    store.set("last_seen_ms", std::int64_t{1718000000000});
    store.set("music_volume", 0.7);
    store.set("tutorial_done", true);
    store.set("consent", false);
    for (int k = 0; k < 16; ++k) {
        List entries;
        for (int i = 0; i < 100; ++i) {
            if (k % 2 == 0) {
                entries.push_back(List{k * 100 + i, 12.5 * i + 0.25 * k, 700.0 - i / 3.0});
            } else {
                entries.push_back(List{i % 4, List{i, i * 7}, (i + k) % 5 == 0});
            }
        }
        store.set("list_" + std::to_string(k), std::move(entries));
    }
}

class TempDir {
public:
    TempDir() {
        std::string tmpl = (fs::temp_directory_path() / "burrow-bench-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) != nullptr) path = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    fs::path path;
};

// A whole save: serialise, write the temporary file, fsync, rename, fsync the folder.
void BM_StoreFlush(benchmark::State& state) {
    TempDir dir;
    LocalStore store("pomvela", dir.path);
    fillSave(store);
    for (auto _ : state) {
        if (!store.flush()) state.SkipWithError("flush failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * store.toJson().size()));
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

// The part of a save that is not the disk.
void BM_StoreToJson(benchmark::State& state) {
    LocalStore store("pomvela", {});
    fillSave(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.toJson());
}
BENCHMARK(BM_StoreToJson)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

// Opening the store: read the file and parse it into values.
void BM_StoreOpen(benchmark::State& state) {
    TempDir dir;
    {
        LocalStore store("pomvela", dir.path);
        fillSave(store);
        if (!store.flush()) state.SkipWithError("flush failed");
    }
    for (auto _ : state) {
        LocalStore store("pomvela", dir.path);
        if (store.keys().size() != 24) state.SkipWithError("store did not read back");
        benchmark::DoNotOptimize(store);
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond)->Repetitions(15)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
