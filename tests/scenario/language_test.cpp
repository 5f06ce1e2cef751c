// The language chosen: by the environment, --lang, the settings file and the grown-ups' choice
// behind the gate, which is stored and kept across a restart.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "engine/display/Stage.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "engine/store/LocalStore.hpp"
#include "engine/store/Value.hpp"
#include "engine/web/WebView.hpp"
#include "game/shell/GrownUpsGate.hpp"
#include "support/Gate.hpp"
#include "game/shell/Language.hpp"
#include "game/shell/Settings.hpp"
#include "support/GameRun.hpp"
#include "support/Run.hpp"
#include "support/TempDir.hpp"

using namespace testing_support;

namespace {

// A free function handed to the game can carry no state of its own, so the pretended environment
// lives here at namespace scope, where both the fixture and fakeEnv() reach it.
std::map<std::string, std::string> g_env;
// Answers as getenv does: nullptr for a name that is not set, which differs from a name set to an
// empty text. The pointer belongs to the string inside g_env, so it is good only until that entry
// changes or start() replaces the map.
const char* fakeEnv(const char* name) {
    auto it = g_env.find(name);
    return it == g_env.end() ? nullptr : it->second.c_str();
}

// One data directory serves every start() within a test. A test can therefore end one run and
// begin another on the same stored data, while each test still begins with a directory of its own.
class Languages : public ::testing::Test {
protected:
    void SetUp() override { g_env.clear(); }
    void TearDown() override {
        // start() writes to variables of Language that outlive the fixture. The reset keeps one
        // test's environment and --lang from reaching the next.
        g_env.clear();
        game::Language::reset();
    }
    /// Starts the game as the app would, with the environment `env`.
    std::unique_ptr<GameRun> start(std::map<std::string, std::string> env,
                                   const nlohmann::json& settings = nlohmann::json::object(),
                                   std::optional<std::string> lang = std::nullopt) {
        // The environment and the command line must be in place before GameRun is built, since the
        // language is settled during the start. Assigning `lang` even when it is nullopt also
        // drops a --lang left by an earlier start in the same test.
        g_env = std::move(env);
        game::Language::environment = fakeEnv;
        game::Language::commandLine = std::move(lang);
        return std::make_unique<GameRun>(dir.path(), true, 1'800'000'000'000, settings);
    }
    /// The settings panel's title: built from the art, so it shows the language spoken at start.
    static std::string settingsTitle(GameRun& g) {
        // The panel is looked up anew on each call, so the answer stays right after the game is
        // rebuilt. The settings child must exist; a title that is missing or is no TextField gives
        // "(no title)", which then shows in the failed comparison.
        auto* t = dynamic_cast<eng::TextField*>(g.root().childByName("settings")->find("title"));
        return t ? t->text() : "(no title)";
    }
    TempDir dir;
};

// LC_ALL outranks LANG, so de_DE with fr_CA gives "fr". For LANGUAGE "sv:pt_PT" neither sv, pt_PT
// nor plain pt is spoken; with LANG de_DE the German base is found before a sibling region is
// tried. With LANG sv_SE nothing matches exactly or by base, so pt_PT settles for pt_BR.
TEST_F(Languages, TheEnvironmentChoosesAsOnADesktopWithItsFallbacks) {
    const struct {
        std::map<std::string, std::string> env;
        const char* language;
        const char* title;
    } cases[] = {
        {{{"LANG", "de_DE.UTF-8"}}, "de", "Einstellungen"},
        {{{"LANG", "de_DE.UTF-8"}, {"LC_ALL", "fr_CA.UTF-8"}}, "fr", "Réglages"},
        {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "sv:pt_PT"}},
         "de",
         "Einstellungen"},  // each listed language and its base before another region
        {{{"LANG", "sv_SE.UTF-8"}, {"LANGUAGE", "sv:pt_PT"}}, "pt_BR", "Ajustes"},
        {{{"LANG", "zh_TW.UTF-8"}}, "zh_CN", "设置"},
        {{{"LANG", "sv_SE.UTF-8"}}, "en", "Settings"},
        {{{"LANG", "C.UTF-8"}}, "en", "Settings"},
        {{}, "en", "Settings"},
    };
    // The runs share a data directory, so the table also fails if a start writes the environment's
    // language to the store: that stored choice would beat the next row's environment.
    for (const auto& c : cases) {
        auto g = start(c.env);
        EXPECT_EQ(eng::Translations::language(), c.language);
        EXPECT_EQ(settingsTitle(*g), c.title);
    }
}

// The order of the steps matters. The settings file and --lang are tried while the store holds no
// language; once "nl" is written it stays in the directory for each later start.
TEST_F(Languages, CommandLineBeatsTheStoredChoiceWhichBeatsTheSettingsFileWhichBeatsTheEnvironment) {
    const std::map<std::string, std::string> german{{"LANG", "de_DE.UTF-8"}};
    // The run is a temporary that ends with this statement, so the next start does not share the
    // directory with a live game.
    EXPECT_EQ(settingsTitle(*start(german, {{"language", "it"}})), "Impostazioni");
    {
        auto g = start(german, {{"language", "it"}}, "pl");
        EXPECT_EQ(settingsTitle(*g), "Ustawienia");
        EXPECT_EQ(g->rt->stores().get(game::Settings::STORE).get("language"), nullptr) << "--lang is for this run only";
    }
    {
        auto g = start({});
        g->rt->stores().get(game::Settings::STORE).set("language", "nl");
        // Writes the choice out before the run ends, because the next start has to read it back
        // from the same directory.
        g->rt->flushStores();
    }
    EXPECT_EQ(settingsTitle(*start(german, {{"language", "it"}})), "Instellingen");
    // Here the four sources name four languages: uk by --lang, nl in the store, it in the settings
    // file and de in the environment. The title alone tells which one won.
    EXPECT_EQ(settingsTitle(*start(german, {{"language", "it"}}, "uk")), "Налаштування");
}

// The game built again in the same run (a reset, another child) speaks what the run started
// with: --lang and the environment are the run's, not the game's.
TEST_F(Languages, AGameBuiltAgainInTheSameRunKeepsTheRunsLanguage) {
    // The environment is German in both rounds. With "pl" the rebuilt game must stay Polish and
    // not slip back to German; with no --lang it must find German again.
    for (const auto& lang : {std::optional<std::string>("pl"), std::optional<std::string>()}) {
        auto g = start({{"LANG", "de_DE.UTF-8"}}, nlohmann::json::object(), lang);
        const std::string spoken = lang ? "Ustawienia" : "Einstellungen";
        ASSERT_EQ(settingsTitle(*g), spoken);
        g->game->restart();
        g->toTitle();
        EXPECT_EQ(settingsTitle(*g), spoken) << (lang ? "--lang" : "the environment");
    }
}

TEST_F(Languages, AGrownUpChoosesBehindTheGateAndTheChoiceSurvivesARestart) {
    {
        auto g = start({{"LANG", "de_DE.UTF-8"}});
        g->toTitle();
        // play() returns 0 when the script ran through, otherwise lastError says why. These are
        // ASSERTs because the lookups that follow need the gate to be open.
        ASSERT_EQ(g->play("tap settings_button\nwait 1\ntap settings/language\nticks 2\n"), 0) << g->lastError;
        auto* gate = dynamic_cast<game::GrownUpsGate*>(g->root().childByName("grownups_gate"));
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(gate->visible()) << "the language is behind the gate";
        auto* question = dynamic_cast<eng::TextField*>(gate->find("question"));
        ASSERT_NE(question, nullptr);
        EXPECT_NE(question->text().find("Nur für Erwachsene"), std::string::npos) << question->text();
        EXPECT_EQ(question->text().find_first_of("0123456789"), std::string::npos)
            << "the sum is in words: " << question->text();
        // rightAnswer() turns the gate's present question into script lines. More lines are
        // appended directly, so its text has to end with a line break.
        ASSERT_EQ(g->play(testing_support::rightAnswer(*gate) + "ticks 2\n"), 0) << g->lastError;
        auto* panel = g->root().childByName("language_panel");
        ASSERT_TRUE(panel && panel->visible());
        // Each language is named in its own script.
        for (auto [tag, name] :
             {std::pair{"ar", "العربية"}, {"zh_CN", "简体中文"}, {"de", "Deutsch"}, {"en", "English"}}) {
            auto* label = dynamic_cast<eng::TextField*>(panel->find(std::string("lang_") + tag)->find("label"));
            ASSERT_NE(label, nullptr) << tag;
            EXPECT_EQ(label->text(), name);
        }
        ASSERT_EQ(g->play("tap language_panel/lang_ar\nticks 2\n"), 0) << g->lastError;
        EXPECT_FALSE(panel->visible());
        EXPECT_EQ(settingsTitle(*g), "الإعدادات") << "the texts on screen follow at once";
        const eng::Value* stored = g->rt->stores().get(game::Settings::STORE).get("language");
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->asString(), "ar");
    }
    // The environment still asks for German, so Arabic can come only from the store. No
    // flushStores() is called here: ending the first run has to be enough to save the choice.
    auto again = start({{"LANG", "de_DE.UTF-8"}});
    EXPECT_EQ(eng::Translations::language(), "ar");
    EXPECT_EQ(settingsTitle(*again), "الإعدادات");
}

TEST_F(Languages, TheBundledPrivacyPageSpeaksTheLanguageAndAnotherPageStaysAsItIs) {
    // The page's blocks as a grown-up sees them after "learn more" on the title.
    auto pageIn = [this](std::map<std::string, std::string> env,
                         const nlohmann::json& settings = nlohmann::json::object()) {
        auto g = start(std::move(env), settings);
        g->toTitle();
        // EXPECT and not ASSERT, since a failed ASSERT returns without a value and this lambda
        // returns one. If no web view opens, the list stays empty and the comparisons below fail.
        EXPECT_EQ(g->play("tap learn_more\nwait 0.5\n"), 0) << g->lastError;
        std::vector<std::string> texts;
        if (eng::WebView* view = g->root().webView())
            for (const auto& b : view->blocks()) texts.push_back(b.text);
        // The block texts are already copied, so the run can go. It ends before the language state
        // is reset, so no live game sees that change.
        g.reset();
        game::Language::reset();
        return texts;
    };
    const auto english = pageIn({{"LANG", "C.UTF-8"}});
    ASSERT_EQ(english.size(), 5u);
    EXPECT_EQ(english[0], "What Burrow keeps");
    EXPECT_EQ(pageIn({{"LANG", "sv_SE.UTF-8"}}), english)
        << "a language the game does not speak reads the English page";
    const struct {
        const char* lang;
        const char* heading;
    } cases[] = {{"de_DE.UTF-8", "Was Burrow aufbewahrt"},
                 {"ar_EG.UTF-8", "ما الذي يحفظه Burrow"},
                 {"zh_CN.UTF-8", "Burrow 保存什么"}};
    for (const auto& c : cases) {
        const auto page = pageIn({{"LANG", c.lang}});
        // Must stop the test on a mismatch: equal sizes keep english[i] in range in the loop
        // below.
        ASSERT_EQ(page.size(), english.size()) << c.lang;
        EXPECT_EQ(page[0], c.heading);
        for (std::size_t i = 0; i < page.size(); ++i)
            EXPECT_NE(page[i], english[i]) << c.lang << ": every paragraph is translated";
    }
    const auto own = dir.write("own.html", "<h1>Privacy</h1><p>We keep nothing.</p>");
    EXPECT_EQ(pageIn({{"LANG", "de_DE.UTF-8"}}, {{"privacy_page", "file://" + own.string()}}),
              (std::vector<std::string>{"Privacy", "We keep nothing."}))
        << "a page given by its address is not the game's own: its words stay as they are";
}

TEST_F(Languages, InArabicTheRatingPromptsCheckBoxAndItsLabelChangeSides) {
    // The check box's and the label's bounds in the prompt, and the label's alignment.
    auto layout = [this](const char* lang) {
        auto g = start({{"LANG", lang}});
        eng::DisplayObject* panel = g->root().childByName("rate_mc");
        EXPECT_NE(panel, nullptr);
        auto* text = dynamic_cast<eng::TextField*>(panel->find("choice_text"));
        EXPECT_NE(text, nullptr);
        // Bounds are taken in the panel's own coordinates, so the panel's place on the stage does
        // not matter. The tuple holds values, which stay good after the run is destroyed.
        const auto out = std::tuple{panel->find("choice")->bounds(panel), text->bounds(panel), text->style().align};
        g.reset();
        game::Language::reset();
        return out;
    };
    const auto [box, label, align] = layout("C.UTF-8");
    // The 1 is slack for edges that touch: with the label at x = 30, a box ending at 30.5 passes
    // and one ending at 31 fails.
    ASSERT_LT(box.right(), label.x + 1) << "in English the box is left of its words";
    EXPECT_EQ(align, eng::TextStyle::Align::Left);
    const auto [rtlBox, rtlLabel, rtlAlign] = layout("ar_EG.UTF-8");
    // The sides change by mirroring about the panel's x = 0, which turns the old right edge into
    // the new left one. A box from -120 to -100 would land on 100 to 120, so its new x is minus
    // the old right().
    EXPECT_DOUBLE_EQ(rtlBox.x, -box.right());
    EXPECT_DOUBLE_EQ(rtlLabel.x, -label.right());
    EXPECT_DOUBLE_EQ(rtlBox.y, box.y);
    EXPECT_EQ(rtlAlign, align) << "pango already sets a right-to-left line against the box's right";
    // German is written left to right: nothing moves.
    const auto [deBox, deLabel, deAlign] = layout("de_DE.UTF-8");
    EXPECT_DOUBLE_EQ(deBox.x, box.x);
    EXPECT_DOUBLE_EQ(deLabel.x, label.x);
}

TEST_F(Languages, AWrongAnswerAtTheGateLeavesTheLanguageAlone) {
    auto g = start({});
    g->toTitle();
    ASSERT_EQ(g->play("tap settings_button\nwait 1\ntap settings/language\nticks 2\n"), 0) << g->lastError;
    auto* gate = dynamic_cast<game::GrownUpsGate*>(g->root().childByName("grownups_gate"));
    ASSERT_EQ(g->play(testing_support::wrongAnswer(*gate) + "ticks 2\n"), 0) << g->lastError;
    EXPECT_FALSE(g->root().childByName("language_panel")->visible());
    EXPECT_EQ(eng::Translations::language(), "en");
}

/// The visible fields under `o` that show an English text the language spoken has a word for.
void untranslated(eng::DisplayObject& o, std::vector<std::string>& out) {
    // A hidden object hides its children too, so the whole branch is skipped.
    if (!o.visible()) return;
    // A text whose translation is spelled like the English is not reported, because nothing on
    // screen could tell the two apart.
    if (auto* t = dynamic_cast<eng::TextField*>(&o);
        t && eng::translatable(t->text()) && eng::tr(t->text()) != t->text())
        out.push_back(t->name() + ": \"" + t->text() + "\"");
    for (eng::DisplayObject* c : o.children()) untranslated(*c, out);
}

TEST_F(Languages, NoScreenShowsEnglishWhereTheLanguageHasTheWords) {
    auto g = start({}, nlohmann::json::object(), "de");
    std::vector<std::string> found;
    g->toTitle();
    untranslated(g->rt->stage(), found);
    ASSERT_EQ(g->play("tap settings_button\nwait 1\n"), 0) << g->lastError;
    untranslated(g->rt->stage(), found);
    ASSERT_EQ(g->play("tap settings/close\nwait 1\n"), 0) << g->lastError;
    g->toRoom();
    ASSERT_EQ(g->play("wait 2\n"), 0) << g->lastError;
    EXPECT_EQ(g->label(), "RoomScreen");
    untranslated(g->rt->stage(), found);
    // Comparing with an empty list, not just testing for emptiness, makes a failure print each
    // field found on the three screens.
    EXPECT_EQ(found, std::vector<std::string>{});
}

TEST_F(Languages, ALanguageIsAddedWithAPoFileAndNoCode) {
    // As docs/translating.md says: the template copied, its header filled in, a few texts.
    TempDir locale;
    std::ifstream pot(std::filesystem::path(BURROW_SOURCE_DIR) / "po" / "burrow.pot");
    std::stringstream po;
    po << pot.rdbuf();
    std::string text = po.str();
    auto fill = [&](const std::string& entry, const std::string& translation) {
        // The entry must be followed directly by an empty msgstr, so a text that is missing from
        // the template or already filled in fails here. The ASSERT leaves just the lambda, and the
        // test goes on.
        const std::size_t at = text.find(entry + "\nmsgstr \"\"");
        ASSERT_NE(at, std::string::npos) << entry;
        // The 9 is the length of `msgstr ""`, and the + 1 steps over the line break. For `msgid
        // "Settings"`, 16 characters long, the replacement starts 17 after the entry's beginning.
        text.replace(at + entry.size() + 1, 9, "msgstr \"" + translation + "\"");
    };
    // The placeholder is 36 characters long. If the template no longer holds it, find() gives npos
    // and replace() throws std::out_of_range.
    text.replace(text.find("nplurals=INTEGER; plural=EXPRESSION;"), 36, "nplurals=2; plural=(n != 1);");
    fill("msgctxt \"language\"\nmsgid \"English\"", "Svenska");
    fill("msgid \"Settings\"", "Inställningar");
    std::filesystem::create_directories(locale.path() / "sv" / "LC_MESSAGES");
    const auto file = locale.write("sv.po", text);
    // Needs msgfmt on the PATH, and the target directory made above, which msgfmt does not create.
    ASSERT_EQ(std::system(("msgfmt --check -o '" + (locale.path() / "sv" / "LC_MESSAGES" / "burrow.mo").string() +
                           "' '" + file.string() + "'")
                              .c_str()),
              0);
    eng::Translations::setDirectory(locale.path());
    // English is listed although the directory holds no catalogue for it; "sv" is found by its
    // folder alone.
    EXPECT_EQ(eng::Translations::available(), (std::vector<std::string>{"en", "sv"}));
    EXPECT_EQ(eng::Translations::nameOf("sv"), "Svenska");
    auto g = start({{"LANG", "sv_SE.UTF-8"}});
    EXPECT_EQ(settingsTitle(*g), "Inställningar");
    // The run ends before the translations are reset. The fixture's TearDown() resets Language but
    // not Translations, so without the next line later tests would keep looking in this test's
    // directory.
    g.reset();
    eng::Translations::reset();
}

TEST(GateQuestion, ATranslationThatLostItsMarksStillAsksTheSum) {
    TempDir dir;
    // Both translations have lost a mark: the question has no {sum} and the sum has no {b}. Each
    // must give way to its English text, or the gate would ask something that cannot be answered.
    const auto po = dir.write("xx.po",
                              "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                              "msgid \"Grown-ups only:\\nwhat is {sum}?\"\nmsgstr \"Nur Erwachsene: wie viel?\"\n\n"
                              "msgid \"{a} plus {b}\"\nmsgstr \"{a} und\"\n");
    ASSERT_EQ(std::system(("msgfmt -o '" + (dir.path() / "xx.mo").string() + "' '" + po.string() + "'").c_str()), 0);
    eng::Translations::use("xx", eng::Catalogue::load(dir.path() / "xx.mo"));
    EXPECT_EQ(game::GrownUpsGate::question(3, 4), "Grown-ups only:\nwhat is three plus four?");
    eng::Translations::reset();
}

TEST(LanguageOption, ALanguageTheGameDoesNotSpeakIsRefusedWithCodeTwo) {
    // Three kinds of refusal: an unknown tag, a path that ends in a spoken language, and a region
    // whose base language is not spoken either.
    for (const char* bad : {"--lang xx", "--lang ../de", "--lang sv_SE"}) {
        RunResult r = runBurrow(bad);
        EXPECT_EQ(r.code, 2) << bad << "\n" << r.output;
        EXPECT_NE(r.output.find("Burrow does not speak"), std::string::npos) << r.output;
        EXPECT_NE(r.output.find("pt_BR"), std::string::npos) << "the message lists the languages: " << r.output;
    }
    RunResult help = runBurrow("--help");
    EXPECT_NE(help.output.find("--lang"), std::string::npos);
}

TEST(LanguageOption, HelpAndTheCommandLinesFaultsSpeakTheLanguageAskedFor) {
    // These variables outrank LANG, so values inherited from the machine running the tests would
    // decide the language. The trailing space lets each case append its own LANG=.
    const std::string clean = "env -u LANGUAGE -u LC_ALL -u LC_MESSAGES ";
    const struct {
        const char* args;
        std::string prefix;
        int code;
        std::vector<std::string> shows;
    } cases[] = {
        {"--help",
         clean + "LANG=C.UTF-8 ",
         0,
         {"Usage: burrow [options]\n",
          "  --quality 1|2|3    drawing quality: low, medium or high (default: the one\n"
          "                     chosen in the settings panel, else 3)\n"}},
        // Wrapped to 80 columns in each language; in Chinese between any two characters but never before a comma.
        {"--lang it --help", clean + "LANG=C.UTF-8 ", 0, {"vestilo e\ngioca con lui.\n"}},
        {"--lang zh_CN --help", clean + "LANG=C.UTF-8 ", 0, {"设置文件里\n                     的、系统的语言\n"}},
        {"--lang de --help",
         clean + "LANG=C.UTF-8 ",
         0,
         {"Aufruf: burrow [Optionen]", "  --help             diesen Text zeigen\n"}},
        {"--help", clean + "LANG=fr_CA.UTF-8 ", 0, {"Utilisation : burrow [options]"}},
        {"--lang xx --help", clean + "LANG=C.UTF-8 ", 0, {"Usage: burrow"}},
        {"--seed x",
         clean + "LANG=de_DE.UTF-8 ",
         2,
         {"burrow: --seed braucht eine ganze Zahl von 0 bis 18446744073709551615, nicht \"x\"\n",
          "Mehr dazu: 'burrow --help'."}},
        {"--lang ar --bogus", clean + "LANG=C.UTF-8 ", 2, {"خيار غير معروف «--bogus»"}},
        {"--lang zh_CN --quality 9", clean + "LANG=C.UTF-8 ", 2, {"--quality 只能是 1、2 或 3，而不是“9”"}},
        {"--lang sv", clean + "LANG=pl_PL.UTF-8 ", 2, {"--lang: Burrow nie mówi w języku „sv”"}},
        {"--settings /nonexistent/s.json",
         clean + "LANG=uk_UA.UTF-8 ",
         2,
         {"не вдається прочитати файл налаштувань: /nonexistent/s.json"}},
    };
    for (const auto& c : cases) {
        RunResult r = runBurrow(c.args, c.prefix);
        EXPECT_EQ(r.code, c.code) << c.prefix << c.args << "\n" << r.output;
        // Line breaks inside an expected text are part of the check: they pin where the help is
        // wrapped and how its columns are indented.
        for (const auto& text : c.shows)
            EXPECT_NE(r.output.find(text), std::string::npos) << c.prefix << c.args << "\n" << r.output;
    }
}

TEST(LanguageOption, AGoodLanguageRunsAndARegionFallsBack) {
    TempDir dir;
    auto script = dir.write("s.txt", "wait 1\n");
    // Each falls back to a spoken language: de_AT.UTF-8 to de, pt to pt_BR and en_GB to en. The
    // exit code alone is checked here.
    for (const char* ok : {"de", "de_AT.UTF-8", "pt", "en_GB"}) {
        RunResult r = runBurrow(std::string("--headless --lang ") + ok + " --data-dir '" + dir.path().string() +
                                "' --script '" + script.string() + "'");
        EXPECT_EQ(r.code, 0) << ok << "\n" << r.output;
    }
}

}  // namespace
