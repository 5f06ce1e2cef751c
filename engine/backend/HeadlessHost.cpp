#include "engine/backend/HeadlessHost.hpp"

#include "engine/net/Fetcher.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/render/Renderer.hpp"

namespace eng {

void HeadlessHost::runTicks(std::uint64_t ticks) {
    for (std::uint64_t i = 0; i < ticks && !rt_.quitRequested(); ++i) {
        // Game time stands still while a fetch is out (each one has its own time limit).
        rt_.net().waitIdle(std::chrono::minutes{2});
        rt_.tick();
    }
}

bool HeadlessHost::screenshot(const std::filesystem::path& file) {
    return writeScreenshot(rt_.stage(), file, rt_.quality());
}

}  // namespace eng
