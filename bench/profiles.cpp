// A child's face touched at the title: the game saved and built again on the other child's
// stores, up to its first frame drawn; and the row of four faces dressed from their saves.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "engine/display/CairoPtr.hpp"
#include "engine/display/Stage.hpp"
#include "engine/render/Renderer.hpp"
#include "game/base/MainScreen.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/ProfileRow.hpp"
#include "game/shell/Profiles.hpp"
#include "support/GameScene.hpp"

namespace {

/// Two children on the device (four for the row), at the title.
struct Children {
    bench::GameScene scene{
        {"profiles", R"({"currentCharacterLevel": 2, "XP": 0.5, "itemsPositionArray": [0, 3, 11, 11, 5, 2, 4, 3]})",
         1}};
    explicit Children(int count) {
        for (int i = 1; i < count; ++i) (void)game::Profiles::add(scene.rt.stores());
        scene.play("wait 4\n");
    }
};

void BM_ChooseAnotherChild(benchmark::State& state) {
    Children c(2);
    eng::SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 800, 1280));
    for (auto _ : state) {
        c.scene.game->switchProfile(game::Profiles::current() == 1 ? 2 : 1);
        c.scene.rt.tick();
        eng::CairoPtr cr(cairo_create(surface.get()));
        eng::renderTree(cr.get(), c.scene.rt.stage(), 3);
    }
}
BENCHMARK(BM_ChooseAnotherChild)->Unit(benchmark::kMillisecond)->Iterations(30);

void BM_RowOfFourDressedFromTheirSaves(benchmark::State& state) {
    Children c(4);
    auto* row = dynamic_cast<game::ProfileRow*>(c.scene.game->root().currentScreen()->childByName("profile_row"));
    if (!row) {
        state.SkipWithError("no row on the title");
        return;
    }
    for (auto _ : state) row->showProfiles();
}
BENCHMARK(BM_RowOfFourDressedFromTheirSaves)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
