// The desktop entry, the AppStream description and the manual pages, as the build writes them
// from the .po files: every shipped language has its own texts there.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Both paths come from macros the build has to define. The translated files are read from the
// build tree, so they must have been generated before these tests run.
const std::filesystem::path kSource = BURROW_SOURCE_DIR;
const std::filesystem::path kBuild = BURROW_BINARY_DIR;

// A file that cannot be opened gives an empty string and no error, which is why callers check for
// empty text or for an expected line.
std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Takes one language per line and skips blank lines and lines that start with '#'.
std::vector<std::string> shippedLanguages() {
    std::vector<std::string> out;
    std::ifstream in(kSource / "po" / "LINGUAS");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') out.push_back(line);
    return out;
}

/// The value of `key` in the entry, or "(none)".
std::string valueOf(const std::string& entry, const std::string& key) {
    // The "=" is part of the match, so asking for "Name" does not pick up "Name[xx]=". The first
    // matching line wins.
    std::istringstream in(entry);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
    return "(none)";
}

std::size_t count(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    // The search resumes one character after each hit, so overlapping matches would count too.
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

TEST(DesktopEntry, EachLanguageHasItsOwnCommentNameAndSearchWords) {
    const std::string entry = readAll(kBuild / "desktop" / "burrow.desktop");
    ASSERT_FALSE(entry.empty()) << "the build writes the translated entry";
    const auto languages = shippedLanguages();
    // The number is pinned: adding or dropping a language in LINGUAS means changing it here.
    ASSERT_EQ(languages.size(), 11u);
    for (const auto& lang : languages) {
        EXPECT_EQ(valueOf(entry, "Name[" + lang + "]"), "Burrow") << lang;
        for (const char* key : {"Comment", "GenericName", "Keywords"})
            EXPECT_NE(valueOf(entry, std::string(key) + "[" + lang + "]"), valueOf(entry, key)) << lang << " " << key;
        const std::string keywords = valueOf(entry, "Keywords[" + lang + "]");
        // A missing line reads as "(none)", which ends in ')' and so fails here as well.
        EXPECT_EQ(keywords.back(), ';') << lang << ": a desktop reads the search words as a list";
    }
}

TEST(DesktopEntry, TheSoftwareCentresSummaryAndDescriptionInEachLanguage) {
    const std::string metainfo = readAll(kBuild / "desktop" / "invalid.burrow.Burrow.metainfo.xml");
    ASSERT_FALSE(metainfo.empty());
    // Only the untranslated paragraphs match, because a translated one has its xml:lang attribute
    // before the '>'.
    const std::size_t paragraphs = count(metainfo, "<p>");
    ASSERT_EQ(paragraphs, 2u);
    for (const auto& lang : shippedLanguages()) {
        // The closing quote is part of the tag, so a short language code cannot match a longer one
        // that begins with it.
        const std::string tag = " xml:lang=\"" + lang + "\">";
        EXPECT_EQ(count(metainfo, "<summary" + tag), 1u) << lang;
        EXPECT_EQ(count(metainfo, "<p" + tag), paragraphs) << lang;
    }
}

/// The page's lines that start with `prefix`.
std::vector<std::string> linesStarting(const std::string& page, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(page);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

TEST(ManualPage, EachLanguageHasItsPageWithTheEnglishOnesRequests) {
    const std::string english = readAll(kSource / "assets" / "desktop" / "burrow.6");
    // In manual page source a line with a leading dot is a formatting request, so these lines are
    // the page's structure.
    const auto requests = linesStarting(english, ".");
    const auto name = linesStarting(english, "burrow \\- ");
    ASSERT_EQ(name.size(), 1u);
    for (const auto& lang : shippedLanguages()) {
        const auto dir = kBuild / "man" / lang;
        EXPECT_TRUE(std::filesystem::exists(dir / "burrow.6.gz")) << lang;
        const std::string page = readAll(dir / "burrow.6");
        const auto own = linesStarting(page, "burrow \\- ");
        ASSERT_EQ(own.size(), 1u) << lang << "\n" << page;
        EXPECT_NE(own[0], name[0]) << lang;
        EXPECT_EQ(page.find("One animated bunny"), std::string::npos) << lang << ": the description is translated";
        // A translated text never becomes a request (a leading dot) and keeps its dashes escaped.
        const auto translatedRequests = linesStarting(page, ".");
        // Equal counts catch a request lost or gained in translation. Headings (.SH) carry
        // translated text and are exempt below; any other request must appear word for word in the
        // English page.
        EXPECT_EQ(translatedRequests.size(), requests.size()) << lang;
        for (const auto& r : translatedRequests)
            if (r.rfind(".SH ", 0) != 0) {
                EXPECT_NE(std::find(requests.begin(), requests.end(), r), requests.end()) << lang << ": " << r;
            }
        EXPECT_EQ(page.find(" --"), std::string::npos) << lang << ": an option in a translation is written \\-\\-";
    }
}

}  // namespace
