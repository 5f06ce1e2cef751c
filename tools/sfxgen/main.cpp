// sfxgen: renders sound recipes (JSON) to WAV files at build time.
//   sfxgen RECIPE.json OUT.wav
//   sfxgen --all RECIPE_DIR OUT_DIR     (OUT_DIR/NAME.wav for every RECIPE_DIR/NAME.json)
// Exit codes: 0 done, 1 a file could not be written, 2 a bad recipe or bad arguments.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/sfxgen/Synth.hpp"

namespace fs = std::filesystem;
using namespace eng::sfx;

namespace {

constexpr int EXIT_WRITE = 1;
constexpr int EXIT_RECIPE = 2;

// Written beside the target and renamed over it, so a failed build never leaves half a file.
bool writeFile(const fs::path& out, const std::vector<std::uint8_t>& bytes) {
    const fs::path tmp = out.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!f) {
            std::fprintf(stderr, "sfxgen: cannot write %s\n", tmp.string().c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot write %s: %s\n", out.string().c_str(), ec.message().c_str());
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

int one(const fs::path& recipe, const fs::path& out) {
    try {
        return writeFile(out, renderWav(loadRecipe(recipe))) ? 0 : EXIT_WRITE;
    } catch (const RecipeError& e) {
        std::fprintf(stderr, "sfxgen: %s\n", e.what());
        return EXIT_RECIPE;
    }
}

int all(const fs::path& dir, const fs::path& outDir) {
    std::error_code ec;
    std::vector<fs::path> recipes;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") recipes.push_back(entry.path());
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot list %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return EXIT_RECIPE;
    }
    std::sort(recipes.begin(), recipes.end());
    fs::create_directories(outDir, ec);
    if (ec) {
        std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", outDir.string().c_str(), ec.message().c_str());
        return EXIT_WRITE;
    }
    // Every recipe is checked even after a bad one, so one build shows all the mistakes.
    int status = 0;
    for (const fs::path& file : recipes) {
        try {
            const Recipe r = loadRecipe(file);
            if (r.name != file.stem().string())
                throw RecipeError(file.filename().string(), "name",
                                  "'" + r.name + "' differs from the file name; the game plays sounds by file name");
            if (!writeFile(outDir / (r.name + ".wav"), renderWav(r))) status = std::max(status, EXIT_WRITE);
        } catch (const RecipeError& e) {
            std::fprintf(stderr, "sfxgen: %s\n", e.what());
            status = EXIT_RECIPE;
        }
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "--all") return all(args[1], args[2]);
    if (args.size() == 2 && args[0].rfind("--", 0) != 0) return one(args[0], args[1]);
    std::fprintf(stderr, "usage: sfxgen RECIPE.json OUT.wav\n       sfxgen --all RECIPE_DIR OUT_DIR\n");
    return EXIT_RECIPE;
}
