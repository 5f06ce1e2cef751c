#pragma once
// A message catalogue read from a GNU .mo file: the translations of one language, with the
// plural rule of its header. Our own small reader, so a language works on a machine whose
// system locale for it was never generated.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace eng {

/// A file that is not a catalogue (or a plural rule that cannot be read); names the file.
class CatalogueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The expression of a Plural-Forms header ("n != 1", "n==1 ? 0 : n%10>=2 && ... ? 1 : 2"):
/// C's operators on whole numbers, with n the count.
class PluralRule {
public:
    /// English: "n != 1" with two forms.
    PluralRule();
    ~PluralRule();
    PluralRule(PluralRule&&) noexcept;
    PluralRule& operator=(PluralRule&&) noexcept;
    /// Reads a header value "nplurals=3; plural=(...);"; throws CatalogueError.
    static PluralRule parseHeader(std::string_view value);
    /// Which form counts `n` things, always below forms().
    [[nodiscard]] unsigned long index(unsigned long n) const;
    [[nodiscard]] unsigned long forms() const { return forms_; }

    struct Node;

private:
    std::unique_ptr<Node> expr_;
    unsigned long forms_ = 2;
};

class Catalogue {
public:
    /// Reads a .mo file (either byte order); throws CatalogueError naming it.
    static Catalogue load(const std::filesystem::path& file);
    /// Reads .mo bytes; `origin` names them in messages.
    static Catalogue parse(std::string_view bytes, const std::string& origin);

    /// The translation of `msgid` (in `context` when not empty); null when the catalogue has none.
    [[nodiscard]] const std::string* find(std::string_view msgid, std::string_view context = {}) const;
    /// The form of a counted text for `n`; null when the catalogue has none.
    [[nodiscard]] const std::string* findPlural(std::string_view msgid, unsigned long n) const;
    /// One field of the catalogue's header ("Language", "Plural-Forms"); empty when missing.
    [[nodiscard]] std::string header(std::string_view field) const;
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    [[nodiscard]] const PluralRule& plural() const { return plural_; }

private:
    /// The translations of each text (one per plural form), keyed by "context\x04msgid".
    std::unordered_map<std::string, std::vector<std::string>> entries_;
    std::string header_;
    PluralRule plural_;
};

}  // namespace eng
