// Files named on the command line: read with a size limit, and the settings file's shape.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>
#include <sys/stat.h>

#include "engine/platform/Settings.hpp"
#include "engine/platform/TextFile.hpp"
#include "support/TempDir.hpp"

using testing_support::TempDir;

// A refusal must come as a FileError whose text holds both the path and the reason, since that is
// all the user gets to see.
TEST(TextFile, ReadsUpToItsLimitAndNamesWhatItRefuses) {
    TempDir dir;
    const auto exact = dir.write("exact.txt", std::string(100, 'a'));
    // The limit itself is allowed: 100 bytes pass at 100, and the same file is refused at 99
    // below.
    EXPECT_EQ(eng::readTextFile(exact, 100).size(), 100u);
    std::filesystem::create_symlink(exact, dir.path() / "link.txt");
    EXPECT_EQ(eng::readTextFile(dir.path() / "link.txt", 100).size(), 100u);  // a link to a file is that file
    // A pipe nobody writes into: opening it to read would wait for a writer for ever.
    const auto pipe = dir.path() / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    struct Case {
        std::filesystem::path file;
        const char* says;
    };
    // With a limit of 99 only the first file fails on its size. The others are refused for what
    // they are, and /dev/zero would never reach an end if it were read.
    for (const Case& c :
         {Case{exact, "is larger than"}, Case{dir.path(), "is a folder"}, Case{dir.path() / "absent", "No such file"},
          Case{"/dev/zero", "is not a regular file"}, Case{pipe, "is not a regular file"}}) {
        try {
            (void)eng::readTextFile(c.file, 99);
            // Reached only when nothing was thrown; it records the failure and lets the remaining
            // rows run.
            ADD_FAILURE() << "read " << c.file;
        } catch (const eng::FileError& e) {
            const std::string m = e.what();
            EXPECT_NE(m.find(c.file.string()), std::string::npos) << m;
            EXPECT_NE(m.find(c.says), std::string::npos) << m;
        }
    }
}

TEST(Settings, AnObjectNestedWithinTheLimitAndNothingElse) {
    // The outer object counts as the first level, so depth 3 gives {"a": [[1]]}, with two arrays
    // inside it.
    auto nested = [](int depth) {
        std::string t = "{\"a\": ";
        for (int i = 1; i < depth; ++i) t += "[";
        t += "1";
        for (int i = 1; i < depth; ++i) t += "]";
        return t + "}";
    };
    EXPECT_EQ(eng::parseSettings(R"({"store_page": "market://x"})", "s.json")["store_page"], "market://x");
    EXPECT_TRUE(eng::parseSettings(nested(eng::kMaxSettingsDepth), "s.json").is_object());
    struct Case {
        std::string text;
        const char* says;
    };
    // The run of 100000 brackets is never closed, so it isn't valid JSON either. Expecting the
    // depth message means nesting has to be caught before the parser reaches the end of the text.
    for (const Case& c : {Case{nested(eng::kMaxSettingsDepth + 1), "more than 16 deep"},
                          Case{std::string(100000, '['), "more than 16 deep"}, Case{"[1, 2]", "is not a JSON object"},
                          Case{"{\"a\": ", "is not a JSON object"}, Case{"", "is not a JSON object"}}) {
        try {
            (void)eng::parseSettings(c.text, "s.json");
            // Cut to 40 characters so that the long row doesn't flood the report.
            ADD_FAILURE() << "accepted " << c.text.substr(0, 40);
        } catch (const eng::SettingsError& e) {
            EXPECT_NE(std::string(e.what()).find("the settings file s.json"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}
