/*
 * Keeps the one language the program speaks and translates texts through its catalogue. A single
 * static Spoken holds the directory, the tag and the optional catalogue; choose() replaces the
 * last two, and tr(), trc() and trn() read them on each call, falling back to the source text. The
 * helpers for tags turn what the environment asks for into a shipped language:
 * languagesFromEnvironment() collects the wishes and bestLanguage() normalises and matches them.
 */
#include "engine/i18n/Translations.hpp"

#include <algorithm>

namespace eng {

namespace {

struct Spoken {
    std::filesystem::path dir = std::filesystem::path(BURROW_BINARY_DIR) / "locale";
    std::string language = "en";
    std::optional<Catalogue> catalogue;
};

// Built on first use and shared by the whole class. A pointer from catalogue(), or a text found in
// it, ends with the next use() or reset(); tr() and its relatives return copies.
Spoken& spoken() {
    static Spoken s;
    return s;
}

constexpr const char* DOMAIN_FILE = "burrow.mo";

// ASCII only, whatever the C locale says.
bool isAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string baseOf(const std::string& tag) { return tag.substr(0, tag.find('_')); }

}  // namespace

void Translations::setDirectory(std::filesystem::path dir) { spoken().dir = std::move(dir); }
const std::filesystem::path& Translations::directory() { return spoken().dir; }

std::vector<std::string> Translations::available() {
    std::vector<std::string> out{"en"};
    std::error_code ec;
    // A directory that cannot be opened sets ec and ends the loop at once, leaving just "en".
    for (std::filesystem::directory_iterator it(spoken().dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Only names already in normal form are listed, because choose() refuses others: a folder
        // "de-DE" is skipped, "de_DE" is taken. A folder "en" would repeat the entry added above.
        if (normaliseLanguage(name) == name && name != "en" &&
            std::filesystem::is_regular_file(it->path() / "LC_MESSAGES" / DOMAIN_FILE))
            out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::optional<std::string> Translations::choose(const std::string& language) {
    if (language == "en") {
        use("en", std::nullopt);
        return std::nullopt;
    }
    // Also ensures that only letters, digits and one underscore reach the path below.
    if (normaliseLanguage(language) != language) return "\"" + language + "\" is not a language tag";
    try {
        // The load finishes before use() runs, so a throw leaves the current language untouched.
        use(language, Catalogue::load(spoken().dir / language / "LC_MESSAGES" / DOMAIN_FILE));
    } catch (const CatalogueError& e) {
        return std::string(e.what());
    }
    return std::nullopt;
}

std::string Translations::nameOf(const std::string& language) {
    if (language == "en") return "English";
    if (normaliseLanguage(language) != language) return language;
    try {
        const Catalogue c = Catalogue::load(spoken().dir / language / "LC_MESSAGES" / DOMAIN_FILE);
        // Each catalogue is expected to translate "English" in the context "language" as its own
        // language's name. The file is loaded anew on each call, apart from the language spoken.
        if (const std::string* name = c.find("English", "language")) return *name;
    } catch (const CatalogueError&) {}
    return language;
}

void Translations::use(std::string language, std::optional<Catalogue> catalogue) {
    spoken().language = std::move(language);
    spoken().catalogue = std::move(catalogue);
}

const std::string& Translations::language() { return spoken().language; }
const Catalogue* Translations::catalogue() { return spoken().catalogue ? &*spoken().catalogue : nullptr; }

void Translations::reset() { spoken() = Spoken{}; }

std::string normaliseLanguage(std::string_view tag) {
    // Drops encoding and modifier first. "pt-br.UTF-8" becomes "pt-br", then "pt" and the region
    // "BR", and ends as "pt_BR".
    tag = tag.substr(0, tag.find_first_of(".@"));
    std::string out;
    std::size_t i = 0;
    while (i < tag.size() && isAlpha(tag[i])) out.push_back(static_cast<char>(tag[i++] | 0x20));
    // The length rule turns away "C" and "POSIX" without naming them.
    if (out.size() < 2 || out.size() > 3) return {};
    if (i == tag.size()) return out;
    if (tag[i] != '_' && tag[i] != '-') return {};
    ++i;
    std::string region;
    while (i < tag.size() && (isAlpha(tag[i]) || (tag[i] >= '0' && tag[i] <= '9')))
        region.push_back(static_cast<char>(tag[i] >= 'a' && tag[i] <= 'z' ? tag[i] - 32 : tag[i])), ++i;
    // Anything left after the region refuses the tag, as in "de_DE_x". Digits are allowed, so
    // "es-419" gives "es_419".
    if (i != tag.size() || region.size() < 2 || region.size() > 4) return {};
    // A script subtag (zh_Hans) keeps its case: title case as in BCP 47.
    if (region.size() == 4)
        for (std::size_t k = 1; k < 4; ++k) region[k] = static_cast<char>(region[k] | 0x20);
    return out + "_" + region;
}

std::string bestLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& shipped) {
    auto has = [&](const std::string& l) { return std::find(shipped.begin(), shipped.end(), l) != shipped.end(); };
    std::vector<std::string> tags;
    for (const auto& w : wanted)
        if (std::string t = normaliseLanguage(w); !t.empty()) tags.push_back(t);
    // This pass finishes for all tags before another region is considered: with "pt", "de" wanted
    // and "de", "pt_BR" shipped, the answer is "de".
    for (const auto& t : tags) {
        if (has(t)) return t;
        if (has(baseOf(t))) return baseOf(t);
    }
    for (const auto& t : tags)
        for (const auto& s : shipped)
            if (baseOf(s) == baseOf(t)) return s;
    return "en";
}

std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& getenv) {
    std::string locale;
    // A variable that is set but empty counts as unset, and the search goes on.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = getenv(var); v && *v) {
            locale = v;
            break;
        }
    std::vector<std::string> out;
    // Only the bare names match. "C.UTF-8" is passed on, and bestLanguage() drops it because it
    // normalises to nothing.
    const bool plainC = locale == "C" || locale == "POSIX";
    if (const char* list = getenv("LANGUAGE"); list && *list && !plainC) {
        std::string_view l = list;
        while (!l.empty()) {
            std::string_view one = l.substr(0, l.find(':'));
            if (!one.empty()) out.emplace_back(one);
            l.remove_prefix(std::min(l.size(), one.size() + 1));
        }
    }
    if (!locale.empty() && !plainC) out.push_back(locale);
    return out;
}

std::string tr(std::string_view msgid) {
    const Catalogue* c = Translations::catalogue();
    const std::string* t = c ? c->find(msgid) : nullptr;
    return t ? *t : std::string(msgid);
}

std::string trc(std::string_view context, std::string_view msgid) {
    const Catalogue* c = Translations::catalogue();
    const std::string* t = c ? c->find(msgid, context) : nullptr;
    return t ? *t : std::string(msgid);
}

// Expects the underscore form: "he_IL" is cut to "he", while "he-IL" would not match.
bool writtenRightToLeft(std::string_view language) {
    const std::string_view base = language.substr(0, language.find('_'));
    return base == "ar" || base == "he" || base == "fa" || base == "ur";
}

std::string trn(std::string_view singular, std::string_view plural, unsigned long n) {
    const Catalogue* c = Translations::catalogue();
    if (const std::string* t = c ? c->findPlural(singular, n) : nullptr) return *t;
    // The fallback texts are English, so its rule applies whatever language is spoken.
    return std::string(n == 1 ? singular : plural);
}

bool translatable(std::string_view text) {
    // A lone letter is a key's name or a mark, not a word.
    return text.size() > 1 && std::any_of(text.begin(), text.end(), [](char c) {
               // Bytes with the high bit set belong to non-ASCII UTF-8 letters or signs and count
               // as words; "12:30" has neither kind and does not.
               return isAlpha(c) || (static_cast<unsigned char>(c) & 0x80);
           });
}

std::string fillIn(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
    for (const auto& [key, value] : values) {
        const std::string mark = "{" + key + "}";
        // Continues behind the inserted value, so a value containing its own mark cannot loop
        // forever. Pairs run in order, and a later key still fills marks brought in by an earlier
        // value.
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
            text.replace(at, mark.size(), value);
    }
    return text;
}

}  // namespace eng
