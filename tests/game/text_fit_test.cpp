// Every text of every scene, in every shipped language and in a pseudo-language 40 % longer with
// accents, stays inside its box.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "engine/scene/Library.hpp"
#include "game/shell/GrownUpsGate.hpp"

namespace {

/// Accented, and 40 % longer: what a longer language does to a layout.
std::string pseudo(const std::string& text) {
    // Keys are single ASCII characters, while the replacements take several bytes in UTF-8.
    // Characters not listed here, such as digits, consonants and braces, pass through unchanged.
    static const std::pair<char, const char*> accents[] = {{'a', "á"}, {'e', "ë"}, {'i', "ï"}, {'o', "ö"}, {'u', "ü"},
                                                           {'A', "Å"}, {'E', "É"}, {'O', "Ö"}, {'n', "ñ"}, {'c', "ç"}};
    std::string out;
    std::size_t letters = 0;
    // The walk goes byte by byte. The bytes of a character that is already accented match no key,
    // so they are copied in order and stay valid UTF-8, though each of them counts as a letter for
    // the padding.
    for (char c : text) {
        // Line breaks are kept, so the layout has the same lines as before, and they add nothing
        // to the padding.
        if (c == '\n') {
            out += c;
            continue;
        }
        ++letters;
        const char* a = nullptr;
        for (auto [from, to] : accents)
            if (c == from) a = to;
        out += a ? a : std::string(1, c);
    }
    // The padding is four tenths of the count, rounded up: 10 letters give (40 + 9) / 10 = 4 more,
    // 11 give 5, and an empty text stays empty. Each fifth added character is a space, so that a
    // long tail can still break between words.
    for (std::size_t i = 0; i < (letters * 4 + 9) / 10; ++i) out += i % 5 == 4 ? " " : "ẍ";
    return out;
}

// A text to measure, with the name to report if it does not fit: "clip/layer" for art found in a
// clip, otherwise the symbol's own name.
struct Case {
    std::string where, text;
};

// Loads the scene library for each test and turns its text symbols into a list of texts in the
// language chosen at that moment. A test picks the language first and then calls overflows or
// texts, since translation happens while the list is built.
class EveryText : public ::testing::Test {
protected:
    void SetUp() override {
        lib.loadDirectory(std::filesystem::path(BURROW_SOURCE_DIR) / "assets" / "scenes");
        // Inline layer art is named by its layer's number; messages name the layer.
        for (const std::string& name : lib.names())
            if (const auto* c = std::get_if<eng::ClipSymbol>(&lib.find(name)->def))
                for (const eng::Layer& l : c->layers) where[l.symbol] = name + "/" + l.name;
    }
    /// The text symbol a clip's layer shows.
    const eng::TextSymbol* text(const std::string& at) const {
        // The map is keyed by symbol, so finding a label takes a walk through it. The result is
        // null when the label is unknown and also when the layer shows something other than text.
        for (const auto& [symbol, w] : where)
            if (w == at) return std::get_if<eng::TextSymbol>(&lib.find(symbol)->def);
        return nullptr;
    }
    // The language is chosen through static calls and so outlives the fixture; without the reset,
    // one test's last language would leak into the next.
    void TearDown() override { eng::Translations::reset(); }

    /// Every field of the art with the text it shows now, and the texts code puts in fields.
    std::vector<std::pair<Case, const eng::TextSymbol*>> texts(bool makePseudo) const {
        std::vector<std::pair<Case, const eng::TextSymbol*>> out;
        auto shown = [&](const std::string& t) { return makePseudo ? pseudo(t) : t; };
        for (const std::string& name : lib.names()) {
            const auto* t = std::get_if<eng::TextSymbol>(&lib.find(name)->def);
            // Symbols that are not text, and fields left empty in the art, have nothing to
            // measure.
            if (!t || t->text.empty()) continue;
            const std::string at = where.count(name) ? where.at(name) : name;
            // The game composes this text from two numbers, so the words stored in the art are not
            // what a player sees. Each ordered pair of terms is measured instead, together with
            // the waiting message that shares the field.
            if (at == "GrownUpsGate/question") {
                for (int a = game::GrownUpsGate::MIN_TERM; a <= game::GrownUpsGate::MAX_TERM; ++a)
                    for (int b = game::GrownUpsGate::MIN_TERM; b <= game::GrownUpsGate::MAX_TERM; ++b)
                        out.push_back({{at, shown(game::GrownUpsGate::question(a, b))}, t});
                out.push_back({{at, shown(game::GrownUpsGate::waitText())}, t});
                continue;
            }
            // Translation comes before the pseudo-lengthening, so the 40 % is added to the text of
            // the language in force.
            out.push_back({{at, shown(eng::translatable(t->text) ? eng::tr(t->text) : t->text)}, t});
        }
        return out;
    }

    /// The texts that leave their box, one line each.
    std::string overflows(bool makePseudo) const {
        std::string bad;
        for (const auto& [c, t] : texts(makePseudo)) {
            // A new field for each text keeps one measurement from affecting the next.
            eng::TextField f;
            f.setStyle(t->style);
            f.setBox(t->width, t->height);
            f.setText(c.text);
            // An empty result means that everything fits. Callers compare with "" so that a
            // failure prints all the offenders at once instead of stopping at the first.
            if (!f.fits()) bad += "  " + c.where + ": \"" + c.text + "\"\n";
        }
        return bad;
    }

    // The pairs from texts point at symbols stored in here, so they are valid only while the
    // fixture lives.
    eng::Library lib;
    std::map<std::string, std::string> where;  ///< inline art's symbol -> "clip/layer"
};

TEST_F(EveryText, FitsItsBoxInEveryShippedLanguage) {
    const auto languages = eng::Translations::available();
    // English is added by hand, and the file supplies the rest; blank lines and lines starting
    // with # are skipped.
    std::vector<std::string> listed{"en"};
    std::ifstream linguas(std::filesystem::path(BURROW_SOURCE_DIR) / "po" / "LINGUAS");
    for (std::string line; std::getline(linguas, line);)
        if (!line.empty() && line[0] != '#') listed.push_back(line);
    // The comparison below is sensitive to order, so available() is expected to return its
    // languages sorted.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(languages, listed) << "every language listed in po/LINGUAS is built";
    for (const std::string& lang : languages) {
        // An empty optional counts as success. Going on after a failed choice would measure some
        // other language under this one's name.
        ASSERT_EQ(eng::Translations::choose(lang), std::nullopt) << lang;
        EXPECT_EQ(overflows(false), "") << "in " << lang;
    }
}

TEST_F(EveryText, FitsItsBoxInAPseudoLanguageFortyPercentLonger) { EXPECT_EQ(overflows(true), ""); }

// Reads the template with a small parser, then compares the marks of each source text with those
// of its translation.
TEST_F(EveryText, EveryTranslationKeepsTheMarksTheGameFillsIn) {
    // The template's texts with a {mark}, read from po/burrow.pot.
    std::vector<std::string> marked;
    std::ifstream pot(std::filesystem::path(BURROW_SOURCE_DIR) / "po" / "burrow.pot");
    std::string line, id;
    for (bool inId = false; std::getline(pot, line);) {
        if (line.rfind("msgid ", 0) == 0) {
            inId = true;
            id.clear();
            // What remains is the quoted string, so the first piece goes through the same code
            // below as the continuation lines.
            line = line.substr(6);
        } else if (line.rfind("msgstr", 0) == 0 || line.rfind("msgid_plural", 0) == 0) {
            // The id is complete once the next keyword appears. Clearing inId afterwards keeps a
            // plural entry, with its msgid_plural and several msgstr lines, from being stored
            // twice.
            if (inId && id.find('{') != std::string::npos) marked.push_back(id);
            inId = false;
        }
        if (inId && line.size() >= 2 && line.front() == '"') {
            std::string part = line.substr(1, line.size() - 2);
            // The template spells a line break as a backslash and an n; tr needs the real
            // character to find the text.
            for (std::size_t at; (at = part.find("\\n")) != std::string::npos;) part.replace(at, 2, "\n");
            id += part;
        }
    }
    // If the parser found nothing, the loops below would pass without checking anything.
    ASSERT_GE(marked.size(), 3u);
    // Sorting lets a translation reorder its marks, while duplicates are kept, so a dropped,
    // repeated or renamed mark still shows as a difference.
    auto marks = [](const std::string& t) {
        std::vector<std::string> out;
        for (std::size_t at = t.find('{'); at != std::string::npos; at = t.find('{', at + 1))
            out.push_back(t.substr(at, t.find('}', at) - at + 1));
        std::sort(out.begin(), out.end());
        return out;
    };
    for (const std::string& lang : eng::Translations::available()) {
        ASSERT_EQ(eng::Translations::choose(lang), std::nullopt);
        for (const std::string& m : marked) EXPECT_EQ(marks(eng::tr(m)), marks(m)) << lang << ": " << m;
    }
}

// Guards the branch in texts that matches the layer by name: if the layer were renamed, the
// composed questions would silently drop out of the check. The count is the square of the number
// of terms, plus one for the waiting message.
TEST_F(EveryText, TheGatesQuestionIsAmongTheTextsChecked) {
    const auto all = texts(false);
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const auto& c) { return c.first.where == "GrownUpsGate/question"; }),
              (game::GrownUpsGate::MAX_TERM - game::GrownUpsGate::MIN_TERM + 1) *
                      (game::GrownUpsGate::MAX_TERM - game::GrownUpsGate::MIN_TERM + 1) +
                  1);
}

TEST_F(EveryText, TheBugGamesClockStaysOnOneLineAtEveryTime) {
    const eng::TextSymbol* t = text("SadOne/timeTxt");
    ASSERT_NE(t, nullptr);
    for (const char* time : {"00:10", "00:09", "00:88"}) {
        eng::TextField f;
        f.setStyle(t->style);
        f.setBox(t->width, t->height);
        f.setText(time);
        EXPECT_TRUE(f.fits()) << time;
        // Fitting alone does not prove a single line. The shown size must also keep at least the
        // SHRINK_FLOOR share of the style's size; a smaller one is taken as a sign of wrapping.
        EXPECT_GE(f.shownSize(), t->style.size * eng::TextField::SHRINK_FLOOR) << time << " was wrapped";
    }
}

}  // namespace
