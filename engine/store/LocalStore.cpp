#include "engine/store/LocalStore.hpp"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>
#include <algorithm>
#include <csignal>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/platform/TextFile.hpp"

namespace eng {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// A name becomes a file name in the store's folder, so it must not be able to leave it.
bool isPlainName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." &&
        name.find_first_of(std::string("/\\\0", 3)) == std::string::npos;
}

// Builds the store straight from the parser's events, so a file never becomes a second tree in
// memory, nesting is bounded before anything is built, and key order is the file's. A value no
// store can hold (an object inside a value, a whole number past 64 bits, lists nested too deep) is
// passed over and reads as null in its place: it costs itself and nothing else.
class StoreReader final : public nlohmann::json_sax<Json> {
public:
    std::map<std::string, Value> values;
    std::vector<std::string> order;
    bool lossy = false;  ///< something in the file could not be held

    bool null() override { return put(Value()); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(std::int64_t i) override { return put(Value(i)); }
    bool number_unsigned(std::uint64_t u) override {
        // Positive numbers arrive here; past int64 they are not whole numbers a store can hold.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return unholdable();
        return put(Value(static_cast<std::int64_t>(u)));
    }
    bool number_float(double d, const std::string& text) override {
        // Whole numbers past 64 bits come here as reals, which are not the number written.
        if (text.find_first_of(".eE") == std::string::npos) return unholdable();
        return put(Value(d));
    }
    bool string(std::string& s) override { return put(Value(std::move(s))); }
    bool binary(Json::binary_t&) override { return false; }

    bool start_object(std::size_t) override {
        // Only the store itself is an object; an object inside a value is not a store value.
        if (!inRoot_) {
            inRoot_ = true;
            return true;
        }
        ++skipped_;
        return true;
    }
    bool key(std::string& k) override {
        if (skipped_ == 0) key_ = std::move(k);
        return true;
    }
    bool end_object() override { return skipped_ > 0 ? endSkipped() : true; }

    bool start_array(std::size_t) override {
        if (!inRoot_) return false;  // the top level must be an object
        if (skipped_ > 0 || lists_.size() >= LocalStore::kMaxListDepth) {
            ++skipped_;
            return true;
        }
        lists_.emplace_back();
        return true;
    }
    bool end_array() override {
        if (skipped_ > 0) return endSkipped();
        Value::List done = std::move(lists_.back());
        lists_.pop_back();
        return put(Value(std::move(done)));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override {
        hugeNumber = e.id == 406;  // a number too big for a double
        return false;
    }
    bool hugeNumber = false;  ///< the parse stopped at a number too big for a double

private:
    bool put(Value v) {
        if (!inRoot_) return false;  // the top level must be an object
        if (skipped_ > 0) return true;
        if (!lists_.empty()) {
            lists_.back().push_back(std::move(v));
            return true;
        }
        // A repeated key keeps its first place and takes the last value, as a browser would.
        auto [it, added] = values.insert_or_assign(key_, std::move(v));
        if (added) order.push_back(it->first);
        return true;
    }
    bool unholdable() {
        lossy = true;
        return put(Value());
    }
    bool endSkipped() { return --skipped_ > 0 || unholdable(); }

    bool inRoot_ = false;
    std::size_t skipped_ = 0;  ///< depth inside a value being passed over
    std::string key_;
    std::vector<Value::List> lists_;
};

/// For a JSON number (the whole of `t`), the decimal exponent of its first significant digit
/// (2 for 123.4, -3 for 0.00123, 400 for 1e400); nothing when `t` is no JSON number.
std::optional<long long> numberMagnitude(std::string_view t) {
    std::size_t i = t.starts_with('-') ? 1 : 0;
    auto digit = [&t](std::size_t at) { return at < t.size() && t[at] >= '0' && t[at] <= '9'; };
    if (!digit(i) || (t[i] == '0' && digit(i + 1))) return std::nullopt;
    long long whole = 0;  // significant digits before the point
    long long zeros = 0;  // zeros after the point before the first significant digit
    for (; digit(i); ++i)
        if (whole > 0 || t[i] != '0') ++whole;
    if (i < t.size() && t[i] == '.') {
        if (!digit(++i)) return std::nullopt;
        bool significant = whole > 0;
        for (; digit(i); ++i) {
            significant = significant || t[i] != '0';
            if (!significant) ++zeros;
        }
    }
    long long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        const bool negative = ++i < t.size() && t[i] == '-';
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digit(i)) return std::nullopt;
        for (; digit(i); ++i) exponent = std::min(exponent * 10 + (t[i] - '0'), 1'000'000'000LL);
        if (negative) exponent = -exponent;
    }
    if (i != t.size()) return std::nullopt;
    return (whole > 0 ? whole - 1 : -(zeros + 1)) + exponent;
}

/// `text` with every number too big for a double written as null: the parser refuses such a
/// number outright, and one of them must not cost the whole file. Empty when there is none.
std::string withoutHugeNumbers(const std::string& text) {
    std::string out;
    std::size_t copied = 0;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (c == '"') {  // text is never a number
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            ++i;
            continue;
        }
        if (c != '-' && (c < '0' || c > '9')) {
            ++i;
            continue;
        }
        constexpr std::string_view kNumberChars = "0123456789+-.eE";
        std::size_t end = i;
        while (end < text.size() && kNumberChars.find(text[end]) != std::string_view::npos) ++end;
        const std::string_view token(text.data() + i, end - i);
        // Only an exponent or more digits than any double has can take a number that far.
        if (token.find_first_of("eE") != std::string_view::npos || token.size() > 309) {
            double d = 0;
            const auto [p, ec] = std::from_chars(token.data(), token.data() + token.size(), d);
            const std::optional<long long> magnitude = numberMagnitude(token);
            if (ec == std::errc::result_out_of_range && magnitude && *magnitude > 0) {
                out.append(text, copied, i - copied);
                out += "null";
                copied = end;
            }
        }
        i = end;
    }
    if (copied == 0) return {};
    out.append(text, copied, std::string::npos);
    return out;
}

/// The length of the well-formed UTF-8 character at `t[i]`, 0 when there is none there.
std::size_t utf8Length(std::string_view t, std::size_t i) {
    const auto at = [&t](std::size_t k) { return k < t.size() ? static_cast<unsigned char>(t[k]) : 0; };
    const unsigned char c = at(i);
    const auto cont = [&at](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return at(k) >= lo && at(k) <= hi;
    };
    if (c < 0x80) return 1;
    if (c >= 0xC2 && c <= 0xDF) return cont(i + 1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        const unsigned char lo = c == 0xE0 ? 0xA0 : 0x80, hi = c == 0xED ? 0x9F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2) ? 3 : 0;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        const unsigned char lo = c == 0xF0 ? 0x90 : 0x80, hi = c == 0xF4 ? 0x8F : 0xBF;
        return cont(i + 1, lo, hi) && cont(i + 2) && cont(i + 3) ? 4 : 0;
    }
    return 0;
}

/// The UTF-16 unit of a "\uXXXX" escape starting at `t[i]`, if there is one.
std::optional<unsigned> escapedUnit(std::string_view t, std::size_t i) {
    if (i + 6 > t.size() || t[i] != '\\' || t[i + 1] != 'u') return std::nullopt;
    unsigned u = 0;
    const auto [p, ec] = std::from_chars(t.data() + i + 2, t.data() + i + 6, u, 16);
    if (ec != std::errc{} || p != t.data() + i + 6) return std::nullopt;
    return u;
}

/// `text` with what no JSON text may hold inside its strings made good, as the writer does:
/// bytes that are no UTF-8 and escaped halves of a character without their other half become
/// U+FFFD, a raw control byte becomes its escape. Nothing when there was nothing to mend.
std::optional<std::string> withGoodText(const std::string& text) {
    constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string out;
    std::size_t copied = 0;
    auto mend = [&](std::size_t from, std::size_t to, std::string_view with) {
        out.append(text, copied, from - copied);
        out += with;
        copied = to;
    };
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (!inString) {
            inString = c == '"';
            ++i;
            continue;
        }
        if (c == '"') {
            inString = false;
            ++i;
        } else if (c == '\\') {
            const std::optional<unsigned> unit = escapedUnit(text, i);
            if (unit && *unit >= 0xD800 && *unit <= 0xDBFF) {
                const std::optional<unsigned> low = escapedUnit(text, i + 6);
                if (low && *low >= 0xDC00 && *low <= 0xDFFF) i += 12;
                else {
                    mend(i, i + 6, "\\ufffd");
                    i += 6;
                }
            } else if (unit && *unit >= 0xDC00 && *unit <= 0xDFFF) {
                mend(i, i + 6, "\\ufffd");
                i += 6;
            } else {
                i += 2;
            }
        } else if (c < 0x20) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\u%04x", c);
            mend(i, i + 1, esc);
            ++i;
        } else if (const std::size_t n = utf8Length(text, i); n > 0) {
            i += n;
        } else {
            mend(i, i + 1, kReplacement);
            ++i;
        }
    }
    if (copied == 0) return std::nullopt;
    out.append(text, copied, std::string::npos);
    return out;
}

/// A finite real as JSON: the shortest digits that read back exactly, always as a real, plain
/// notation for decimal exponents from -4 to 15 ("700.0", "0.0001"), else "1.5e+20" / "1e-05".
void appendReal(std::string& out, double d) {
    char sci[40];
    auto [end, ec] = std::to_chars(sci, sci + sizeof sci, d, std::chars_format::scientific);
    std::string_view t(sci, static_cast<std::size_t>(end - sci));
    if (!t.empty() && t[0] == '-') {
        out += '-';
        t.remove_prefix(1);
    }
    const auto e = t.find('e');
    std::string digits;
    for (char c : t.substr(0, e))
        if (c != '.') digits += c;
    int exp10 = 0;
    std::from_chars(t.data() + e + 1 + (t[e + 1] == '+'), t.data() + t.size(), exp10);
    const int k = static_cast<int>(digits.size());
    const int n = exp10 + 1;  // the value is 0.DIGITS x 10^n
    if (k <= n && n <= 15) {
        out += digits;
        out.append(static_cast<std::size_t>(n - k), '0');
        out += ".0";
    } else if (0 < n && n <= 15) {
        out.append(digits, 0, static_cast<std::size_t>(n));
        out += '.';
        out.append(digits, static_cast<std::size_t>(n));
    } else if (-4 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-n), '0');
        out += digits;
    } else {
        out += digits[0];
        if (k > 1) {
            out += '.';
            out.append(digits, 1);
        }
        const int x = n - 1;
        out += x < 0 ? "e-" : "e+";
        const int ax = x < 0 ? -x : x;
        if (ax < 10) out += '0';
        out += std::to_string(ax);
    }
}

/// Writes a value straight into the text, in the compact form the JSON library gives: a save is
/// mostly lists of small whole numbers, and building a document tree for it cost more than the fsync.
bool appendValue(std::string& out, const Value& v, std::size_t depth) {
    if (v.isBool()) {
        out += v.asBool() ? "true" : "false";
    } else if (v.isInt()) {
        char buf[24];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v.asInt());
        out.append(buf, p);
    } else if (v.isReal()) {
        const double d = v.asNumber();
        if (std::isfinite(d)) appendReal(out, d);
        else out += "null";  // not finite has no JSON form
    } else if (v.isString()) {
        out += Json(v.asString()).dump(-1, ' ', false, Json::error_handler_t::replace);
    } else if (v.isList()) {
        if (depth >= LocalStore::kMaxListDepth) return false;
        out += '[';
        bool first = true;
        for (const Value& item : v.asList()) {
            if (!first) out += ',';
            first = false;
            if (!appendValue(out, item, depth + 1)) return false;
        }
        out += ']';
    } else {
        out += "null";
    }
    return true;
}

std::string dumpCompact(const Json& j) {
    // Text that is not UTF-8 cannot be JSON; a replacement character beats losing the save.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

/// Reads a whole file, at most kMaxFileBytes of it. 0 when read, EFBIG when it is larger, else
/// the error that stopped it.
int readCapped(const fs::path& file, std::string& out) {
    // Not blocking: what was a file when looked at may be a pipe by now.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno;
    out.clear();
    struct stat st {};
    const int statErr = ::fstat(fd, &st) != 0 ? errno : S_ISREG(st.st_mode) ? 0 : EINVAL;
    if (statErr != 0) {
        ::close(fd);
        return statErr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    if (st.st_size > 0)
        out.reserve(static_cast<std::size_t>(
            std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), LocalStore::kMaxFileBytes)));
    // Read until the end rather than trusting the size: the file may grow while it is read.
    char buf[1 << 16];
    int err = 0;
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        if (n == 0) break;
        if (out.size() + static_cast<std::size_t>(n) > LocalStore::kMaxFileBytes) {
            err = EFBIG;
            break;
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return err;
}

std::string errorText(int err) { return std::generic_category().message(err); }

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Makes a rename in `dir` durable.
bool syncFolder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    // Some file systems cannot sync a folder; the rename is then as durable as they allow.
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ::close(fd);
    return ok;
}

/// 0 when the whole text reached the disk, else the error.
int writeTemp(const fs::path& tmp, const std::string& text) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return errno;
    int err = 0;
    if (!writeAll(fd, text) || ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    return err;
}

}  // namespace

LocalStore::LocalStore(std::string name, fs::path dir) : name_(std::move(name)), dir_(std::move(dir)) { read(); }

bool LocalStore::hasFile() const { return !dir_.empty() && isPlainName(name_); }

fs::path LocalStore::file() const { return hasFile() ? dir_ / (name_ + ".json") : fs::path(); }

bool LocalStore::has(const std::string& key) const { return values_.count(key) != 0; }

const Value* LocalStore::get(const std::string& key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

void LocalStore::set(const std::string& key, Value v) {
    auto [it, added] = values_.insert_or_assign(key, std::move(v));
    if (added) order_.push_back(it->first);
}

void LocalStore::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    std::erase(order_, key);
}

void LocalStore::clear() {
    values_.clear();
    order_.clear();
}

std::string LocalStore::toJson() const {
    std::string out = "{";
    for (std::size_t i = 0; i < order_.size(); ++i) {
        // One key a line: small enough to read by eye, compact enough to write often.
        out += i == 0 ? "\n  " : ",\n  ";
        out += dumpCompact(Json(order_[i]));
        out += ": ";
        if (!appendValue(out, values_.at(order_[i]), 0)) return {};
    }
    out += order_.empty() ? "}\n" : "\n}\n";
    return out;
}

bool LocalStore::fromJson(const std::string& written) {
    if (written.size() > kMaxFileBytes) return false;
    // One odd byte in a text must not cost the whole store: it is read as the writer writes it.
    const std::optional<std::string> mended = withGoodText(written);
    const std::string& text = mended ? *mended : written;
    auto parse = [](const std::string& t, StoreReader& reader) {
        try {
            return Json::sax_parse(t, &reader, Json::input_format_t::json, true, false);
        } catch (const std::exception&) {
            return false;
        }
    };
    StoreReader reader;
    if (!parse(text, reader)) {
        // The parser refuses a number too big for a double outright: read again without them.
        const std::string patched = reader.hugeNumber ? withoutHugeNumbers(text) : std::string();
        reader = StoreReader();
        reader.lossy = true;
        if (patched.empty() || !parse(patched, reader)) return false;
    }
    values_ = std::move(reader.values);
    order_ = std::move(reader.order);
    lossy_ = reader.lossy || mended.has_value();
    return true;
}

void LocalStore::read() {
    clear();
    if (!hasFile()) return;
    removeStaleTemps();
    const fs::path path = file();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return;
    if (ec) {
        readError_ = "cannot look at " + path.string() + ": " + ec.message();
        return;
    }
    if (st.type() == fs::file_type::regular) {
        std::string text;
        const int err = readCapped(path, text);
        if (err == 0 && fromJson(text)) {
            onDisk_ = std::move(text);
            return;
        }
        // Only what was read and is not a store is moved aside; a file that cannot be read may
        // be a good save the player cannot reach just now, so it is left as it is.
        if (err != 0 && err != EFBIG) {
            readError_ = "cannot read " + path.string() + ": " + errorText(err);
            clear();
            return;
        }
    }
    clear();
    quarantinePending_ = !quarantine();
}

void LocalStore::removeStaleTemps() const {
    // A process killed between writing its temporary file and renaming it leaves NAME.json.tmp-PID.
    const std::string prefix = name_ + ".json.tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string n = it->path().filename().string();
        if (n.size() <= prefix.size() || n.compare(0, prefix.size(), prefix) != 0) continue;
        pid_t pid = 0;
        const char* last = n.data() + n.size();
        auto [p, e] = std::from_chars(n.data() + prefix.size(), last, pid);
        if (e != std::errc{} || p != last || pid <= 0 || pid == ::getpid()) continue;
        // Only a process that is gone: a live one may be about to rename its file.
        if (::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlink(it->path().c_str());
    }
}

bool LocalStore::fail(std::string why) {
    // Once per run of failures: a save is tried very often, and a full disk stays full a while.
    if (writeError_.empty())
        std::cerr << "burrow: cannot save \"" << name_ << "\" in " << dir_.string() << ": " << why
                  << "; the last save is kept and the next save tries again\n";
    writeError_ = std::move(why);
    return false;
}

bool LocalStore::quarantine(bool keepFile) {
    const fs::path path = file();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    const std::string base = name_ + ".json.corrupt-" + std::to_string(ms);
    for (int n = 0; n < 1000; ++n) {
        const fs::path target = dir_ / (n == 0 ? base : base + "-" + std::to_string(n));
        // A hard link never replaces an existing name, so an earlier copy cannot be lost.
        if (::link(path.c_str(), target.c_str()) == 0) {
            if (!keepFile) ::unlink(path.c_str());
            quarantined_ = target;
            return true;
        }
        if (errno == EEXIST) continue;
        if (keepFile) {
            // No hard links here: a copy, which also never replaces an existing name.
            if (fs::copy_file(path, target, fs::copy_options::none, ec)) {
                quarantined_ = target;
                return true;
            }
            if (fs::exists(fs::symlink_status(target, ec))) continue;
            return false;
        }
        // No hard links here (or the entry is a folder): rename, after checking the name is free.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (::rename(path.c_str(), target.c_str()) == 0) {
            quarantined_ = target;
            return true;
        }
        return false;
    }
    return false;
}

bool LocalStore::flush() { return write(toJson()); }

bool LocalStore::write(const std::string& text) {
    if (!hasFile()) return false;
    if (!readError_.empty()) return fail("its file could not be read, so it is left as it is (" + readError_ + ")");
    if (quarantinePending_) {
        if (!quarantine()) return fail("the unreadable file could not be moved aside");
        quarantinePending_ = false;
    }
    // The file read had values no store holds: keep it as it was before it is replaced.
    if (lossy_) {
        if (!quarantine(true)) return fail("the file with unreadable values could not be kept aside");
        lossy_ = false;
    }
    if (text.empty()) return fail("lists nested more than " + std::to_string(kMaxListDepth) + " deep");

    std::error_code ec;
    const bool created = fs::create_directories(dir_, ec);
    if (ec) return fail("cannot create the folder: " + ec.message());
    // A new folder is only durable once its parent is synced; best effort, the file is what counts.
    if (created && dir_.has_parent_path()) syncFolder(dir_.parent_path());

    const fs::path target = file();
    const fs::path tmp = dir_ / (name_ + ".json.tmp-" + std::to_string(::getpid()));
    onDisk_.reset();  // from here on the file may hold either text
    if (const int err = writeTemp(tmp, text); err != 0) {
        ::unlink(tmp.c_str());
        return fail("cannot write " + tmp.filename().string() + ": " + errorText(err));
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return fail("cannot replace " + target.filename().string() + ": " + errorText(err));
    }
    ++writes_;
    if (!syncFolder(dir_)) return fail("cannot sync the folder: " + errorText(errno));
    writeError_.clear();
    onDisk_ = text;
    return true;
}

bool LocalStore::flushIfRequested() {
    if (!flushRequested_) return true;
    flushRequested_ = false;
    const std::string text = toJson();
    if (hasFile() && readError_.empty() && !quarantinePending_ && !lossy_ && onDisk_ && *onDisk_ == text) return true;
    return write(text);
}

Stores::Stores(fs::path dir) : dir_(std::move(dir)) {}

void Stores::setDirectory(fs::path dir) { dir_ = std::move(dir); }

void Stores::place(const std::string& name, fs::path dir) {
    if (dir.empty()) placed_.erase(name);
    else placed_[name] = std::move(dir);
    const auto it = stores_.find(name);
    if (it == stores_.end()) return;
    const fs::path file = it->second->file();
    if (!file.empty() && file.parent_path() == directoryOf(name)) return;
    (void)it->second->flushIfRequested();
    stores_.erase(it);
}

const fs::path& Stores::directoryOf(const std::string& name) const {
    const auto it = placed_.find(name);
    return it == placed_.end() ? dir_ : it->second;
}

LocalStore& Stores::get(const std::string& name) {
    std::unique_ptr<LocalStore>& slot = stores_[name];
    if (!slot) slot = std::make_unique<LocalStore>(name, directoryOf(name));
    return *slot;
}

void Stores::flushPending() {
    for (auto& [name, store] : stores_) (void)store->flushIfRequested();
}

void Stores::retryFailed() {
    for (auto& [name, store] : stores_)
        if (!store->writeError().empty() && store->readError().empty()) (void)store->flush();
}

bool Stores::failing() const {
    for (const auto& [name, store] : stores_)
        if (!store->writeError().empty()) return true;
    return false;
}

std::string Stores::unsaved() const {
    std::string out;
    for (const auto& [name, store] : stores_)
        if (!store->writeError().empty()) out += name + ": " + store->writeError() + "\n";
    return out;
}

std::string copyStoreFile(const std::string& name, const fs::path& from, const fs::path& to) {
    if (!isPlainName(name)) return "\"" + name + "\" is no store name";
    const fs::path source = from / (name + ".json");
    const fs::path target = to / (name + ".json");
    std::error_code ec;
    if (!fs::exists(source, ec)) return {};  // nothing to carry over; what `to` holds stays
    std::string text;
    try {
        text = readTextFile(source, LocalStore::kMaxFileBytes);
    } catch (const FileError& e) {
        return e.what();
    }
    const bool created = fs::create_directories(to, ec);
    if (ec) return "cannot create " + to.string() + ": " + ec.message();
    if (created && to.has_parent_path()) syncFolder(to.parent_path());
    const fs::path tmp = to / (name + ".json.tmp-" + std::to_string(::getpid()));
    if (const int err = writeTemp(tmp, text); err != 0) {
        ::unlink(tmp.c_str());
        return "cannot write " + tmp.string() + ": " + errorText(err);
    }
    if (::rename(tmp.c_str(), target.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmp.c_str());
        return "cannot write " + target.string() + ": " + errorText(err);
    }
    if (!syncFolder(to)) return "cannot sync " + to.string() + ": " + errorText(errno);
    try {
        if (readTextFile(target, LocalStore::kMaxFileBytes) != text)
            return target.string() + " does not read back as written";
    } catch (const FileError& e) {
        return e.what();
    }
    return {};
}

std::string checkDataDirectory(const fs::path& dir) {
    const std::string where = "the data folder " + dir.string();
    std::error_code ec;
    const fs::file_status st = fs::status(dir, ec);
    if (st.type() == fs::file_type::not_found) {
        fs::create_directories(dir, ec);
        if (ec) return "cannot create " + where + ": " + ec.message();
    } else if (ec) {
        return "cannot use " + where + ": " + ec.message();
    } else if (st.type() != fs::file_type::directory) {
        return where + " is not a folder";
    }

    // Only a real write tells: permissions, a read-only mount and access rules all show here.
    // A new file of a name never used before (mkstemp creates it, never opens what is there), so
    // nothing left in the folder (a pipe, a folder, a link) can hold or refuse the start.
    std::string probeName = (dir / ".write-check-XXXXXX").string();
    const int fd = ::mkostemp(probeName.data(), O_CLOEXEC);
    if (fd < 0) return "cannot write in " + where + ": " + errorText(errno);
    const fs::path probe = probeName;
    int err = writeAll(fd, "ok\n") && ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    ::unlink(probe.c_str());
    if (err != 0) return "cannot write in " + where + ": " + errorText(err);

    // The stores in its folders too (a game may keep some of them one or two folders down).
    for (fs::recursive_directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it.depth() >= 2) it.disable_recursion_pending();
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        const int rfd = ::open(it->path().c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (rfd < 0) return "cannot read the saved game " + it->path().string() + ": " + errorText(errno);
        ::close(rfd);
    }
    if (ec) return "cannot list " + where + ": " + ec.message();
    return {};
}

fs::path defaultDataDirectory() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "burrow";
    const char* home = std::getenv("HOME");
    if (home != nullptr && fs::path(home).is_absolute()) return fs::path(home) / ".local" / "share" / "burrow";
    // No usable HOME (unset, or relative to wherever the game was started): the user's own home
    // folder from the password database, so the save does not depend on the folder.
    std::vector<char> buf(16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && fs::path(found->pw_dir).is_absolute())
        return fs::path(found->pw_dir) / ".local" / "share" / "burrow";
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path("burrow-data") : here / "burrow-data";
}

}  // namespace eng
