/*
 * Turns the bytes of a GNU .mo file into a map from source text to its translated forms, and
 * answers lookups from that map. Parsing checks the magic number, the message count and each
 * offset before it takes a string, copies the texts out, and last of all reads the plural rule
 * from the header entry. That rule becomes a small expression tree, built by a recursive-descent
 * parser and evaluated afresh for each counted lookup. Malformed input throws CatalogueError,
 * while a missing or empty translation is answered with null.
 */
#include "engine/i18n/Catalogue.hpp"

#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace eng {

// --- the plural rule: a tiny recursive-descent parser of C expressions over n ----------------

struct PluralRule::Node {
    // The operator decides which members count: Num uses value, N none, Not and Neg only a, the
    // two-sided ones a and b, Cond all three. eval() follows the children without a null check, so
    // whoever builds a node must fill what its operator reads.
    enum class Op { Num, N, Not, Neg, Mul, Div, Mod, Add, Sub, Lt, Le, Gt, Ge, Eq, Ne, And, Or, Cond } op;
    unsigned long value = 0;
    std::unique_ptr<Node> a, b, c;

    // Arithmetic is unsigned and wraps: for n = 1, "n-2" is a huge number, not -1. Comparisons and
    // logic give 0 or 1, which lets a bare "n != 1" serve directly as a form number.
    [[nodiscard]] unsigned long eval(unsigned long n) const {
        switch (op) {
        case Op::Num:
            return value;
        case Op::N:
            return n;
        case Op::Not:
            return !a->eval(n);
        case Op::Neg:
            return 0 - a->eval(n);
        case Op::Mul:
            return a->eval(n) * b->eval(n);
        // A rule that divides by zero is the file's fault, not a reason to crash: read as 0.
        case Op::Div: {
            unsigned long d = b->eval(n);
            return d ? a->eval(n) / d : 0;
        }
        case Op::Mod: {
            unsigned long d = b->eval(n);
            return d ? a->eval(n) % d : 0;
        }
        case Op::Add:
            return a->eval(n) + b->eval(n);
        case Op::Sub:
            return a->eval(n) - b->eval(n);
        case Op::Lt:
            return a->eval(n) < b->eval(n);
        case Op::Le:
            return a->eval(n) <= b->eval(n);
        case Op::Gt:
            return a->eval(n) > b->eval(n);
        case Op::Ge:
            return a->eval(n) >= b->eval(n);
        case Op::Eq:
            return a->eval(n) == b->eval(n);
        case Op::Ne:
            return a->eval(n) != b->eval(n);
        case Op::And:
            return a->eval(n) && b->eval(n);
        case Op::Or:
            return a->eval(n) || b->eval(n);
        case Op::Cond:
            return a->eval(n) ? b->eval(n) : c->eval(n);
        }
        return 0;
    }
};

namespace {

using Node = PluralRule::Node;
using Op = Node::Op;

std::unique_ptr<Node> node(Op op, std::unique_ptr<Node> a = nullptr, std::unique_ptr<Node> b = nullptr) {
    auto r = std::make_unique<Node>();
    r->op = op;
    r->a = std::move(a);
    r->b = std::move(b);
    return r;
}

// Control descends from conditional() through the levels of binary() to unary(), and a parenthesis
// leads back up to conditional(). The parser only views the text, which must outlive it; the
// finished tree refers to nothing in it. A failure throws, and the unique_ptrs free the half-built
// tree.
class ExprParser {
public:
    explicit ExprParser(std::string_view s) : s_(s) {}

    std::unique_ptr<Node> whole() {
        auto e = conditional();
        skip();
        // Without this check "n != 1 n" would pass as "n != 1" with its tail ignored.
        if (i_ != s_.size()) fail("unexpected \"" + std::string(s_.substr(i_, 1)) + "\"");
        return e;
    }

private:
    [[noreturn]] void fail(const std::string& why) const {
        throw CatalogueError("plural rule \"" + std::string(s_) + "\": " + why);
    }
    void skip() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\n' || s_[i_] == '\r')) ++i_;
    }
    // On a mismatch only white space has been consumed, so callers can try one token after another
    // at the same place.
    bool eat(std::string_view t) {
        skip();
        if (s_.substr(i_, t.size()) != t) return false;
        // "<" must not take the first half of "<=", nor "!" of "!=", nor "&"/"|" alone count.
        if (t.size() == 1 && i_ + 1 < s_.size() && (t == "<" || t == ">" || t == "!" || t == "=") && s_[i_ + 1] == '=')
            return false;
        i_ += t.size();
        return true;
    }
    std::unique_ptr<Node> conditional() {
        // Parentheses and both branches of "?:" come through here, so the limit bounds their
        // recursion. whole() uses the first level itself: 63 nested parentheses pass, the 64th is
        // refused.
        if (++depth_ > 64) fail("nested too deeply");
        auto c = binary(0);
        if (eat("?")) {
            auto yes = conditional();
            if (!eat(":")) fail("\"?\" without \":\"");
            // Reading a whole conditional here groups to the right: in "n==1 ? 0 : n==2 ? 1 : 2"
            // the second choice becomes the "no" branch of the first.
            auto no = conditional();
            auto r = node(Op::Cond, std::move(c), std::move(yes));
            r->c = std::move(no);
            c = std::move(r);
        }
        --depth_;
        return c;
    }
    // Binary operators from the loosest to the tightest, as in C.
    std::unique_ptr<Node> binary(int level) {
        // Operators in one row share a precedence, and the order of the rows alone decides how an
        // expression groups. "n%10>=2" compares the remainder because "%" stands in a later row
        // than ">=".
        static const std::vector<std::vector<std::pair<std::string_view, Op>>> levels = {
            {{"||", Op::Or}},
            {{"&&", Op::And}},
            {{"==", Op::Eq}, {"!=", Op::Ne}},
            {{"<=", Op::Le}, {">=", Op::Ge}, {"<", Op::Lt}, {">", Op::Gt}},
            {{"+", Op::Add}, {"-", Op::Sub}},
            {{"*", Op::Mul}, {"/", Op::Div}, {"%", Op::Mod}},
        };
        if (level == static_cast<int>(levels.size())) return unary();
        auto left = binary(level + 1);
        for (;;) {
            bool matched = false;
            for (const auto& [t, op] : levels[static_cast<std::size_t>(level)])
                if (eat(t)) {
                    // Folding into left groups to the left: "10-3-2" is (10-3)-2 = 5. The right
                    // side is read one level tighter, so it cannot swallow the next operator of
                    // this level.
                    left = node(op, std::move(left), binary(level + 1));
                    matched = true;
                    break;
                }
            if (!matched) return left;
        }
    }
    std::unique_ptr<Node> unary() {
        if (eat("!")) return node(Op::Not, unary());
        if (eat("-")) return node(Op::Neg, unary());
        if (eat("(")) {
            auto e = conditional();
            if (!eat(")")) fail("\"(\" without \")\"");
            return e;
        }
        skip();
        if (i_ < s_.size() && s_[i_] == 'n') {
            ++i_;
            return node(Op::N);
        }
        if (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            auto r = node(Op::Num);
            while (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
                // Tested before the next digit goes in: 100000000 may still grow once, so the
                // largest value is 1000000009, which fits even a 32-bit unsigned long.
                if (r->value > 100000000) fail("a number too large");
                r->value = r->value * 10 + static_cast<unsigned long>(s_[i_++] - '0');
            }
            return r;
        }
        fail(i_ < s_.size() ? "unexpected \"" + std::string(s_.substr(i_, 1)) + "\"" : "it ends too soon");
    }

    std::string_view s_;
    std::size_t i_ = 0;
    int depth_ = 0;
};

// The closing ";" of a header value goes too, since the expression parser has no such token: "(n
// != 1);" becomes "(n != 1)".
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == ';' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

// The right-hand number node starts at 0 and is set to 1 in the body. One thing then gives form 0;
// none or several give form 1.
PluralRule::PluralRule() : expr_(node(Op::Ne, node(Op::N), node(Op::Num))) { expr_->b->value = 1; }
// These are defaulted here and not in the header because unique_ptr needs the complete Node to
// delete it.
PluralRule::~PluralRule() = default;
PluralRule::PluralRule(PluralRule&&) noexcept = default;
PluralRule& PluralRule::operator=(PluralRule&&) noexcept = default;

PluralRule PluralRule::parseHeader(std::string_view value) {
    PluralRule r;
    // The second search starts behind "nplurals=", so the count has to come before the expression.
    const std::size_t np = value.find("nplurals="),
                      pl = value.find("plural=", np == std::string_view::npos ? 0 : np + 9);
    if (np == std::string_view::npos || pl == std::string_view::npos)
        throw CatalogueError("Plural-Forms \"" + std::string(value) + "\" needs nplurals= and plural=");
    std::string_view count = trim(value.substr(np + 9, value.find(';', np) - (np + 9)));
    unsigned long forms = 0;
    for (char ch : count) {
        // The size test also runs before the digit is added, which keeps forms from overflowing.
        // An empty count skips the loop and is refused as 0 below.
        if (ch < '0' || ch > '9' || forms > 100) throw CatalogueError("Plural-Forms: nplurals must be a small number");
        forms = forms * 10 + static_cast<unsigned long>(ch - '0');
    }
    if (forms == 0) throw CatalogueError("Plural-Forms: nplurals must be at least 1");
    r.forms_ = forms;
    r.expr_ = ExprParser(trim(value.substr(pl + 7))).whole();
    return r;
}

unsigned long PluralRule::index(unsigned long n) const {
    const unsigned long i = expr_->eval(n);
    // A rule may yield a number outside its own nplurals: with two forms, a result of 2 falls back
    // to form 0.
    return i < forms_ ? i : 0;
}

// --- the .mo file ------------------------------------------------------------------------------

Catalogue Catalogue::load(const std::filesystem::path& file) {
    // Binary mode matters because the offsets inside the file count raw bytes.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw CatalogueError(file.string() + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return parse(bytes.str(), file.string());
}

Catalogue Catalogue::parse(std::string_view bytes, const std::string& origin) {
    auto fail = [&](const std::string& why) -> CatalogueError { return CatalogueError(origin + ": " + why); };
    if (bytes.size() < 28) throw fail("too short to be a message catalogue");
    std::uint32_t magic;
    std::memcpy(&magic, bytes.data(), 4);
    bool swap;
    // The magic is read in this machine's byte order, so seeing it reversed means that word() must
    // swap each number it reads.
    if (magic == 0x950412de) swap = false;
    else if (magic == 0xde120495) swap = true;
    else throw fail("not a message catalogue (.mo) file");
    auto word = [&](std::size_t at) -> std::uint32_t {
        if (at + 4 > bytes.size()) throw fail("cut short");
        std::uint32_t v;
        std::memcpy(&v, bytes.data() + at, 4);
        return swap ? __builtin_bswap32(v) : v;
    };
    // The upper half of the revision word is the major number; the minor one is ignored.
    if ((word(4) >> 16) > 1) throw fail("a catalogue revision this reader does not know");
    const std::uint32_t count = word(8), originals = word(12), translations = word(16);
    // Each message takes an 8-byte length and offset pair in both tables, 16 bytes together, so
    // 160 bytes hold at most 10. This bounds the loop before it starts.
    if (count > bytes.size() / 16) throw fail("more messages than the file can hold");
    auto text = [&](std::uint32_t table, std::uint32_t i) -> std::string_view {
        const std::size_t at = static_cast<std::size_t>(table) + static_cast<std::size_t>(i) * 8;
        const std::uint32_t len = word(at), off = word(at + 4);
        if (static_cast<std::size_t>(off) + len > bytes.size()) throw fail("a message runs past the end");
        return bytes.substr(off, len);
    };
    Catalogue c;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string_view id = text(originals, i);
        std::string_view tr = text(translations, i);
        // The entry with the empty id holds the header fields. It stays out of entries_, so size()
        // does not count it.
        if (id.empty()) {
            c.header_ = std::string(tr);
            continue;
        }
        // A counted text's key is its singular; its plural follows after a NUL.
        std::string key(id.substr(0, id.find('\0')));
        // The forms are separated by NULs: "Datei\0Dateien" gives two. A text without a NUL gives
        // one, so the vector is never empty, and find() relies on that when it calls front().
        std::vector<std::string> forms;
        for (;;) {
            const std::size_t z = tr.find('\0');
            forms.emplace_back(tr.substr(0, z));
            if (z == std::string_view::npos) break;
            tr.remove_prefix(z + 1);
        }
        c.entries_.insert_or_assign(std::move(key), std::move(forms));
    }
    // Has to follow the loop, which fills header_. Without the field the default rule stays.
    if (std::string pf = c.header("Plural-Forms"); !pf.empty()) {
        try {
            c.plural_ = PluralRule::parseHeader(pf);
        } catch (const CatalogueError& e) {
            // parseHeader() does not know the file, so its message is wrapped to name the origin.
            throw fail(e.what());
        }
    }
    return c;
}

const std::string* Catalogue::find(std::string_view msgid, std::string_view context) const {
    std::string key;
    if (!context.empty()) {
        key.reserve(context.size() + 1 + msgid.size());
        key.append(context).push_back('\x04');
    }
    key.append(msgid);
    auto it = entries_.find(key);
    // An untranslated entry (empty) is no translation.
    if (it == entries_.end() || it->second.front().empty()) return nullptr;
    return &it->second.front();
}

// Looks up by the singular alone, with no context. An entry with fewer forms than the rule asks
// for counts as untranslated.
const std::string* Catalogue::findPlural(std::string_view msgid, unsigned long n) const {
    auto it = entries_.find(std::string(msgid));
    if (it == entries_.end()) return nullptr;
    const unsigned long i = plural_.index(n);
    if (i >= it->second.size() || it->second[i].empty()) return nullptr;
    return &it->second[i];
}

std::string Catalogue::header(std::string_view field) const {
    std::string_view h = header_;
    while (!h.empty()) {
        std::string_view line = h.substr(0, h.find('\n'));
        // The last line may lack its newline, so the step is capped at what remains. An empty line
        // still moves on by one.
        h.remove_prefix(std::min(h.size(), line.size() + 1));
        // Requiring the colon right after the name keeps "Language" from matching "Language-Team".
        if (line.size() > field.size() && line.substr(0, field.size()) == field && line[field.size()] == ':')
            return std::string(trim(line.substr(field.size() + 1)));
    }
    return {};
}

}  // namespace eng
