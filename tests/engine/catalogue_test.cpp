// The .mo reader, the plural rules, the language chosen and the lookup every text goes through.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "engine/display/TextField.hpp"
#include "engine/i18n/Catalogue.hpp"
#include "engine/i18n/Translations.hpp"
#include "support/TempDir.hpp"

namespace {

using eng::Catalogue;
using eng::CatalogueError;
using eng::PluralRule;

/// A .mo file as msgfmt writes it (no hash table), in either byte order. Keys are
/// "ctx\x04id" or "id\0plural"; values hold the forms NUL-separated.
std::string moFile(const std::map<std::string, std::string>& entries, bool bigEndian = false) {
    // Appends four bytes, one shift at a time; the cast keeps the low eight bits. The value 28
    // comes out as 1c 00 00 00, or as 00 00 00 1c in big-endian order.
    auto put = [&](std::string& out, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(bigEndian ? v >> (24 - 8 * i) : v >> (8 * i)));
    };
    const auto n = static_cast<std::uint32_t>(entries.size());
    std::string head, ids, strs, data;
    // The strings start after the 28-byte header and two tables of 8 bytes per entry. Offsets in
    // the tables count from the start of the file, so this must be known first: five entries give
    // 28 + 80 = 108.
    const std::uint32_t dataAt = 28 + 16 * n;
    // The map walks its keys in byte order, which the format requires of the key table. The loop
    // over the values below takes the same order, so row i of both tables belongs to the same
    // message.
    for (const auto& [k, v] : entries) {
        put(ids, static_cast<std::uint32_t>(k.size()));
        // The offset is taken before the key is appended. The length leaves out the closing NUL
        // but includes a NUL between a singular and its plural.
        put(ids, dataAt + static_cast<std::uint32_t>(data.size()));
        data += k;
        data.push_back('\0');
    }
    for (const auto& [k, v] : entries) {
        put(strs, static_cast<std::uint32_t>(v.size()));
        put(strs, dataAt + static_cast<std::uint32_t>(data.size()));
        data += v;
        data.push_back('\0');
    }
    // Seven words make the header: magic, revision, count, offset of the key table, offset of the
    // value table, hash table size and hash table offset. The magic goes through put() too, so its
    // bytes reveal the order of the file.
    put(head, 0x950412de);
    put(head, 0);
    put(head, n);
    put(head, 28);
    // The value table follows the key table directly: with five entries the two start at 28 and
    // 68.
    put(head, 28 + 8 * n);
    put(head, 0);
    put(head, dataAt);
    return head + ids + strs + data;
}

const std::string POLISH_HEADER =
    "Language: pl\nContent-Type: text/plain; charset=UTF-8\n"
    "Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);\n";

std::map<std::string, std::string> polish() {
    // The entry with the empty key carries the header. Strings with a NUL inside need their length
    // spelled out, or they would end at the first NUL: 10 + 1 + 11 = 22 for the key and 13 + 1 +
    // 13 + 1 + 13 = 41 for the value. Change a text and its length must follow.
    return {{"", POLISH_HEADER},
            {"Play!", "Graj!"},
            {std::string("number\x04one"), "jeden"},
            {std::string("{n} carrot\0{n} carrots", 22),
             std::string("{n} marchewka\0{n} marchewki\0{n} marchewek", 41)},
            {"Untranslated", ""}};
}

TEST(Catalogue, ReadsTextsContextsAndHeaderInBothByteOrders) {
    for (bool big : {false, true}) {
        SCOPED_TRACE(big ? "big-endian" : "little-endian");
        Catalogue c = Catalogue::parse(moFile(polish(), big), "pl.mo");
        // find() answers with a pointer, null for no translation, so the ASSERT has to stop the
        // test before the next line dereferences it.
        ASSERT_NE(c.find("Play!"), nullptr);
        EXPECT_EQ(*c.find("Play!"), "Graj!");
        EXPECT_EQ(c.find("one"), nullptr) << "a text in a context is not the same text without one";
        ASSERT_NE(c.find("one", "number"), nullptr);
        EXPECT_EQ(*c.find("one", "number"), "jeden");
        EXPECT_EQ(c.find("Untranslated"), nullptr) << "an empty translation is none";
        EXPECT_EQ(c.find("Missing"), nullptr);
        EXPECT_EQ(c.header("Language"), "pl");
        EXPECT_EQ(c.plural().forms(), 3u);
    }
}

TEST(Catalogue, CountedTextsTakeTheFormOfTheHeadersRule) {
    Catalogue c = Catalogue::parse(moFile(polish()), "pl.mo");
    // The teens are the trap: 12 and 112 end in 2, but their n%100 is 12, neither below 10 nor at
    // least 20, so they take the last form. 22 passes that check and takes the middle one.
    const struct {
        unsigned long n;
        const char* form;
    } cases[] = {{1, "{n} marchewka"},  {2, "{n} marchewki"},  {4, "{n} marchewki"}, {5, "{n} marchewek"},
                 {12, "{n} marchewek"}, {22, "{n} marchewki"}, {0, "{n} marchewek"}, {112, "{n} marchewek"}};
    for (const auto& k : cases) {
        // The singular alone finds the entry, although the stored key holds the singular and the
        // plural.
        const std::string* f = c.findPlural("{n} carrot", k.n);
        ASSERT_NE(f, nullptr) << k.n;
        EXPECT_EQ(*f, k.form) << k.n;
    }
}

TEST(Catalogue, RefusesWhatIsNotACatalogue) {
    std::string good = moFile(polish());
    // The last value with its NUL is 42 bytes long, so a cut of 30 lands inside it while its table
    // row still claims all 41 bytes.
    std::string cut = good.substr(0, good.size() - 30);
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string lying = good;
    // Byte 8 is the low byte of the count in a little-endian file. It turns 5 into 127, whose
    // tables alone would end at 28 + 16 * 127 = 2060, past the end of the file.
    lying[8] = '\x7f';  // far more messages than bytes
    // The file itself is well formed here; only its plural expression breaks off after an
    // operator, so parse() has to read the rule as well.
    std::string badRule = moFile({{"", "Plural-Forms: nplurals=2; plural=n >;\n"}});
    for (const std::string* bytes : {&cut, &badMagic, &lying, &badRule}) {
        // A plain EXPECT_THROW would not show the message, which must name the file passed to
        // parse().
        try {
            (void)Catalogue::parse(*bytes, "broken.mo");
            ADD_FAILURE() << "read a broken catalogue";
        } catch (const CatalogueError& e) {
            EXPECT_NE(std::string(e.what()).find("broken.mo"), std::string::npos) << e.what();
        }
    }
    EXPECT_THROW((void)Catalogue::load("/nonexistent/burrow.mo"), CatalogueError);
}

TEST(PluralRule, EvaluatesTheRulesOfTheShippedLanguages) {
    // Numbers are picked at the edges of each rule. For Ukrainian, 11 ends in 1 but is excluded by
    // n%100 != 11, and 13 ends in 3 but lies in the teens, so both take form 2. For Arabic, 102
    // leaves 2, which fits neither the range 3 to 10 nor 11 and up, so it takes form 5, while 103
    // leaves 3 and takes form 3.
    const struct {
        const char* header;
        std::vector<std::pair<unsigned long, unsigned long>> cases;  // n -> form
    } rules[] = {
        {"nplurals=2; plural=(n != 1);", {{0, 1}, {1, 0}, {2, 1}}},
        {"nplurals=2; plural=(n > 1);", {{0, 0}, {1, 0}, {2, 1}}},  // French, Brazilian Portuguese
        {"nplurals=1; plural=0;", {{0, 0}, {7, 0}}},                // Chinese
        {"nplurals=3; plural=(n%10==1 && n%100!=11 ? 0 : n%10>=2 && n%10<=4 && (n%100<10 || n%100>=20) ? 1 : 2);",
         {{1, 0}, {21, 0}, {11, 2}, {3, 1}, {13, 2}, {25, 2}}},  // Ukrainian
        {"nplurals=6; plural=n==0 ? 0 : n==1 ? 1 : n==2 ? 2 : n%100>=3 && n%100<=10 ? 3 : n%100>=11 ? 4 : 5;",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {10, 3}, {11, 4}, {99, 4}, {100, 5}, {102, 5}, {103, 3}}},  // Arabic
        {"nplurals=2; plural=!(n == 1) * 1 + -(0);", {{1, 0}, {2, 1}}},                               // unary operators
        {"nplurals=2; plural=n/0 + n%0;", {{5, 0}}},  // a division by zero reads 0, no crash
        {"nplurals=2; plural=n+5;", {{1, 0}}},        // a form past the last reads as the first
    };
    for (const auto& r : rules) {
        PluralRule p = PluralRule::parseHeader(r.header);
        for (auto [n, form] : r.cases) EXPECT_EQ(p.index(n), form) << r.header << " n=" << n;
    }
    // In turn: no form count, no expression, zero forms, an open bracket, a question mark without
    // its colon, and a variable other than n.
    for (const char* bad : {"plural=n;", "nplurals=2;", "nplurals=0; plural=0;", "nplurals=2; plural=(n;",
                            "nplurals=2; plural=n ? 1;", "nplurals=2; plural=x;"})
        EXPECT_THROW((void)PluralRule::parseHeader(bad), CatalogueError) << bad;
}

TEST(Language, TagsAreNormalised) {
    // The encoding and the modifier are dropped, a hyphen becomes an underscore, and letter case
    // is set for language and region. An empty result means no usable language: the C locale under
    // its names, a tag with path parts, or a word too long for a language code.
    const std::pair<const char*, const char*> cases[] = {{"de_DE.UTF-8", "de_DE"},
                                                         {"de_DE.UTF-8@euro", "de_DE"},
                                                         {"pt-br", "pt_BR"},
                                                         {"DE", "de"},
                                                         {"zh_CN.GB2312", "zh_CN"},
                                                         {"sr_Latn", "sr_Latn"},
                                                         {"C", ""},
                                                         {"POSIX", ""},
                                                         {"C.UTF-8", ""},
                                                         {"../etc", ""},
                                                         {"de/../../x", ""},
                                                         {"", ""},
                                                         {"english", ""}};
    for (auto [in, out] : cases) EXPECT_EQ(eng::normaliseLanguage(in), out) << in;
}

TEST(Language, FallsBackByRegionThenToAnotherRegionThenToEnglish) {
    const std::vector<std::string> shipped = {"ar", "de", "en", "es", "fr", "pt_BR", "zh_CN"};
    // Each wish is tried with all its fallbacks before the next one counts: fr_CA before de gives
    // fr, although de is shipped exactly as asked. Plain pt is not shipped, so pt_PT ends at
    // pt_BR.
    const struct {
        std::vector<std::string> wanted;
        const char* best;
    } cases[] = {
        {{"de_DE.UTF-8"}, "de"},
        {{"de_AT"}, "de"},
        {{"pt_BR.UTF-8"}, "pt_BR"},
        {{"pt_PT"}, "pt_BR"},
        {{"pt"}, "pt_BR"},
        {{"zh_TW", "zh"}, "zh_CN"},
        {{"sv_SE", "fr_CA"}, "fr"},
        {{"sv_SE"}, "en"},
        {{}, "en"},
        {{"C"}, "en"},
        {{"fr_CA", "de"}, "fr"},
        {{"en_GB", "de"}, "en"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(eng::bestLanguage(k.wanted, shipped), k.best) << ::testing::PrintToString(k.wanted);
}

TEST(Language, EnvironmentIsReadAsDesktopProgramsDo) {
    using Env = std::map<std::string, std::string>;
    // LC_ALL beats LC_MESSAGES, which beats LANG. A LANGUAGE list goes in front of the locale
    // found that way and its empty items are skipped, so "pt_BR:fr::it" with LANG de_DE gives four
    // wishes, de_DE last.
    const struct {
        Env env;
        std::vector<std::string> wanted;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, {"de_DE.UTF-8"}},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_MESSAGES", "fr_FR"}}, {"fr_FR"}},
        {{{"LANG", "de_DE"}, {"LC_MESSAGES", "fr_FR"}, {"LC_ALL", "es_ES"}}, {"es_ES"}},
        {{{"LANG", "de_DE"}, {"LANGUAGE", "pt_BR:fr::it"}}, {"pt_BR", "fr", "it", "de_DE"}},
        {{{"LANG", "C"}, {"LANGUAGE", "fr"}}, {}},  // LANGUAGE does not apply to the C locale
        {{{"LANG", ""}, {"LC_ALL", ""}}, {}},
        {{}, {}},
    };
    for (const auto& k : cases) {
        // Stands in for getenv, with null for an unset name. The pointer refers into the case's
        // own map, which outlives the call.
        auto get = [&](const char* name) -> const char* {
            auto it = k.env.find(name);
            return it == k.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(eng::languagesFromEnvironment(get), k.wanted);
    }
}

// The language in use is state shared by the whole process. Resetting it after each test, even a
// failed one, lets the next start from the source texts, as the first checks of the lookup test
// expect.
class Spoken : public ::testing::Test {
protected:
    void TearDown() override { eng::Translations::reset(); }
};

TEST_F(Spoken, LookupsUseTheLanguageSpokenAndFallBackToTheText) {
    // With no catalogue in use, the source text is the answer, and a counted text picks between
    // its two English forms.
    EXPECT_EQ(eng::tr("Play!"), "Play!");
    EXPECT_EQ(eng::trn("{n} carrot", "{n} carrots", 1), "{n} carrot");
    EXPECT_EQ(eng::trn("{n} carrot", "{n} carrots", 3), "{n} carrots");
    eng::Translations::use("pl", Catalogue::parse(moFile(polish()), "pl.mo"));
    EXPECT_EQ(eng::tr("Play!"), "Graj!");
    EXPECT_EQ(eng::tr("Missing"), "Missing");
    EXPECT_EQ(eng::trc("number", "one"), "jeden");
    // A miss in a context returns the bare text, without the context.
    EXPECT_EQ(eng::trc("number", "two"), "two");
    EXPECT_EQ(eng::trn("{n} carrot", "{n} carrots", 5), "{n} marchewek");
    EXPECT_EQ(eng::fillIn(eng::trn("{n} carrot", "{n} carrots", 3), {{"n", "3"}}), "3 marchewki");
    // Each occurrence of a name is replaced, but an inserted value is not searched again, so the
    // "{c}" put in for b stays as it is.
    EXPECT_EQ(eng::fillIn("{a} plus {a}, {b}", {{"a", "two"}, {"b", "{c}"}}), "two plus two, {c}");
}

TEST_F(Spoken, ChoosingReadsTheCatalogueFromTheFolderAndKeepsTheOldOneOnAFault) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "pl" / "LC_MESSAGES");
    std::filesystem::create_directories(dir.path() / "xx" / "LC_MESSAGES");
    std::filesystem::create_directories(dir.path() / "de");  // no catalogue: not a language
    dir.write("pl/LC_MESSAGES/burrow.mo", moFile(polish()));
    dir.write("xx/LC_MESSAGES/burrow.mo", "not a catalogue");
    eng::Translations::setDirectory(dir.path());
    // A language is listed for having a catalogue file, not for a readable one, so xx appears.
    // English appears without any folder.
    EXPECT_EQ(eng::Translations::available(), (std::vector<std::string>{"en", "pl", "xx"}));
    // choose() returns nothing on success and the reason as text on failure.
    EXPECT_EQ(eng::Translations::choose("pl"), std::nullopt);
    EXPECT_EQ(eng::Translations::language(), "pl");
    EXPECT_EQ(eng::tr("Play!"), "Graj!");
    auto why = eng::Translations::choose("xx");
    ASSERT_TRUE(why.has_value());
    EXPECT_NE(why->find("burrow.mo"), std::string::npos) << *why;
    EXPECT_EQ(eng::Translations::language(), "pl") << "a broken catalogue leaves the language as it was";
    EXPECT_TRUE(eng::Translations::choose("../pl").has_value()) << "a tag is never a path";
    // The folder has no English catalogue: choosing English succeeds without one and brings the
    // source texts back.
    EXPECT_EQ(eng::Translations::choose("en"), std::nullopt);
    EXPECT_EQ(eng::tr("Play!"), "Play!");
}

TEST_F(Spoken, TextFieldsFollowTheLanguageAndShowTheSourceWhenNoFontDrawsTheTranslation) {
    eng::TextField f;
    f.setBox(400, 60);
    f.setTranslated("Play!");
    eng::Translations::use("pl", Catalogue::parse(moFile(polish()), "pl.mo"));
    // A change of language does not reach existing fields by itself; each keeps its old text until
    // retranslate() looks its source up again.
    EXPECT_EQ(f.text(), "Play!");
    f.retranslate();
    EXPECT_EQ(f.text(), "Graj!");
    EXPECT_EQ(f.shownText(), "Graj!");
    // Private-use characters: no font draws them, and boxes would be all the child saw.
    eng::Translations::use("xx", Catalogue::parse(moFile({{"Play!", "\xf3\xb0\x80\x81\xf3\xb0\x80\x82"}}), "xx.mo"));
    f.retranslate();
    // text() keeps the translation even when it cannot be drawn; only shownText() falls back to
    // the source.
    EXPECT_EQ(f.text(), "\xf3\xb0\x80\x81\xf3\xb0\x80\x82");
    EXPECT_EQ(f.shownText(), "Play!");
}

TEST(Translatable, WordsAreTranslatedNumbersTimesAndLoneLettersAreNot) {
    // Letters decide, not the absence of digits: "Lesson: 1" counts as words, and two letters are
    // enough for "OK" where the lone "Z" below is not. "Ça va" begins with a letter outside ASCII.
    for (const char* words : {"Play!", "OK", "Lesson: 1", "Ça va"}) EXPECT_TRUE(eng::translatable(words)) << words;
    for (const char* marks : {"", "0", "00:10", "100%", "0/5", "----", "Z", "1999"})
        EXPECT_FALSE(eng::translatable(marks)) << marks;
}

}  // namespace
