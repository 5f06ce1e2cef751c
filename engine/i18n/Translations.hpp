#pragma once
// The language the game speaks: one catalogue at a time, looked up by every visible text.
// English is the texts' own language and needs no catalogue.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/i18n/Catalogue.hpp"

namespace eng {

class Translations {
public:
    /// Where the catalogues are: DIR/LANG/LC_MESSAGES/burrow.mo.
    static void setDirectory(std::filesystem::path dir);
    [[nodiscard]] static const std::filesystem::path& directory();
    /// Every language with a catalogue in the directory, and "en", sorted.
    [[nodiscard]] static std::vector<std::string> available();
    /// Speaks `language` ("en" or one of available()); on a fault keeps the language it had and
    /// returns why.
    [[nodiscard]] static std::optional<std::string> choose(const std::string& language);
    /// A language's name in its own script ("Deutsch"), from its catalogue; the tag without one.
    [[nodiscard]] static std::string nameOf(const std::string& language);
    /// Speaks a catalogue given in code (tests); "en" with none.
    static void use(std::string language, std::optional<Catalogue> catalogue);
    [[nodiscard]] static const std::string& language();
    [[nodiscard]] static const Catalogue* catalogue();
    /// Back to English and the default directory.
    static void reset();
};

/// The shipped language that best serves a list of wanted ones, in order: each exactly, then
/// without its region (pt_BR -> pt), then another region of the same language (pt -> pt_BR),
/// then English. Tags are normalised ("de_DE.UTF-8@euro" and "de-DE" are "de_DE").
[[nodiscard]] std::string bestLanguage(const std::vector<std::string>& wanted, const std::vector<std::string>& shipped);
/// "de_DE.UTF-8@euro" -> "de_DE"; "C", "POSIX" and anything that is not a language tag -> "".
[[nodiscard]] std::string normaliseLanguage(std::string_view tag);
/// The languages the environment asks for, as desktop programs read it: LANGUAGE (a colon
/// list) unless the locale is C, then the first set of LC_ALL, LC_MESSAGES, LANG.
[[nodiscard]] std::vector<std::string> languagesFromEnvironment(const std::function<const char*(const char*)>& getenv);

/// Whether `language` ("ar", "he_IL") is written right to left.
[[nodiscard]] bool writtenRightToLeft(std::string_view language);

/// Marks a text for the template without translating it: for a text field that translates its
/// source itself (`TextField::setTranslated`).
[[nodiscard]] constexpr const char* marked(const char* msgid) { return msgid; }

/// The text in the language spoken (itself when the catalogue has none).
[[nodiscard]] std::string tr(std::string_view msgid);
/// The same for a text whose meaning needs a context ("number", "language").
[[nodiscard]] std::string trc(std::string_view context, std::string_view msgid);
/// A text that counts `n` things, in the language's plural form for n.
[[nodiscard]] std::string trn(std::string_view singular, std::string_view plural, unsigned long n);
/// Whether a text is words to translate (numbers, times, signs and a lone letter are not).
[[nodiscard]] bool translatable(std::string_view text);
/// `text` with each "{key}" replaced by its value.
[[nodiscard]] std::string fillIn(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace eng
