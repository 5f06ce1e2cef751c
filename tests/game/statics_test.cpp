// The game keeps no mutable static of its own beside the instance in use (game/state/Current.hpp)
// and the language's start-up choices: every other field lives in a state the Game owns, so
// nothing can outlive a game unseen (a field that escapes the reset, as a target count once did).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.hpp"

namespace fs = std::filesystem;

namespace {

std::string withoutTemplateArguments(std::string line) {
    static const std::regex innermost(R"(<[^<>]*>)");
    for (std::string before; before != line;) {
        before = line;
        line = std::regex_replace(line, innermost, "");
    }
    return line;
}

/// Whether `line` declares a variable with static storage that may change: a static member or
/// local that is neither const nor constexpr, or a variable at namespace scope (the game's code
/// keeps namespace-scope declarations at the start of the line).
bool declaresMutableStatic(std::string line) {
    line = withoutTemplateArguments(line.substr(0, line.find("//")));
    static const std::regex functionPointer(R"(\(\s*\*\s*\w+\s*\))");
    static const std::regex staticDecl(R"(^\s*static\s)");
    static const std::regex constant(R"(^\s*static\s+(inline\s+)?(constexpr|const)\b)");
    // `const T* name`: the pointer itself may change.
    static const std::regex pointerToConstant(R"(^\s*static\s+(inline\s+)?const\s+[\w:]+\s*\*\s*\w+\s*[;={])");
    static const std::regex atNamespaceScope(
        R"(^(?!(using|return|typedef|extern|constexpr|const|template|namespace|class|struct|enum|union|friend|inline)\b)[A-Za-z_][\w:\s*&,]*\s[*&]?\s*\w+\s*(=[^=].*|\{.*\})?;\s*$)");
    static const std::regex objectAfterType(R"(^\}\s*\w+\s*;)");
    const std::string head = line.substr(0, line.find_first_of("={"));
    if (std::regex_search(line, staticDecl)) {
        if (std::regex_search(line, functionPointer) || std::regex_search(line, pointerToConstant)) return true;
        if (std::regex_search(line, constant)) return false;
        return head.find('(') == std::string::npos && line.find(';') != std::string::npos;
    }
    if (std::regex_search(line, atNamespaceScope)) return head.find('(') == std::string::npos;
    return std::regex_search(line, objectAfterType);
}

}  // namespace

TEST(Statics, TheCheckFindsEachKindOfMutableStatic) {
    struct Case {
        const char* line;
        bool mutableStatic;
    };
    const Case cases[] = {
        {"    static inline int itemsRemaining = 0;", true},
        {"    static inline std::function<void(std::function<void()> pass)> gate;", true},
        {"    static inline void (*soundPlayer)(SoundAsset asset) = nullptr;", true},
        {"    static inline const char* (*environment)(const char*) = nullptr;", true},
        {"    static inline const Row* committedItems = nullptr;", true},
        {"    static std::unordered_map<const eng::DisplayObject*, Rest> rests;", true},
        {"MusicHandler* instance = nullptr;", true},
        {"std::unique_ptr<eng::Lifetime> subscriptions;", true},
        {"} defaultsAtStart;", true},
        {"    static constexpr int MAX_LEVEL = 9999;", false},
        {"    static constexpr const char* STORE_NAME = \"pomvela\";", false},
        {"    static inline const char* const KEY = \"language\";", false},
        {"    static inline const std::vector<double> LifePenalty{0, 5};", false},
        {"    static const T none{};", false},
        {"    static void reset();", false},
        {"    [[nodiscard]] static std::function<void()>& openMenu() { return x; }", false},
        {"    static std::string chooseAtStart(const eng::LocalStore& sound,", false},
        {"constexpr int LOOPS = 9999;", false},
        {"using eng::Value;", false},
        {"eng::Sound& sound() { return eng::Runtime::get().sound(); }", false},
        {"    int currentCharacterLevel;", false},  // a member of a state
    };
    for (const auto& c : cases) EXPECT_EQ(declaresMutableStatic(c.line), c.mutableStatic) << c.line;
}

TEST(Statics, NoneOutsideTheCurrentInstanceAndTheLanguagesStartUpChoices) {
    const fs::path game = fs::path(BURROW_SOURCE_DIR) / "game";
    // The instance in use and the spare of each state; --lang and where the environment is read,
    // which main sets before any game is made.
    const std::set<std::string> allowed = {"state/Current.hpp", "shell/Language.hpp"};
    std::vector<std::string> found;
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(game)) {
        const std::string ext = entry.path().extension().string();
        if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".hpp")) continue;
        ++files;
        const std::string rel = fs::relative(entry.path(), game).generic_string();
        std::istringstream text(testing_support::readFile(entry.path()));
        int n = 0;
        for (std::string line; std::getline(text, line);) {
            ++n;
            if (declaresMutableStatic(line) && !allowed.contains(rel))
                found.push_back(rel + ":" + std::to_string(n) + ": " + line);
        }
    }
    EXPECT_GT(files, 50);  // the scan saw the game at all
    for (const std::string& f : found) ADD_FAILURE() << "a mutable static outside the game's states: " << f;
}
