#include "engine/store/LocalStore.hpp"

#include <charconv>
#include <cmath>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <utility>

#include <nlohmann/json.hpp>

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
// memory, nesting is bounded before anything is built, and key order is the file's.
class StoreReader final : public nlohmann::json_sax<Json> {
public:
    std::map<std::string, Value> values;
    std::vector<std::string> order;

    bool null() override { return put(Value()); }
    bool boolean(bool b) override { return put(Value(b)); }
    bool number_integer(std::int64_t i) override { return put(Value(i)); }
    bool number_unsigned(std::uint64_t u) override {
        // Positive numbers arrive here; past int64 they are not whole numbers a store can hold.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return false;
        return put(Value(static_cast<std::int64_t>(u)));
    }
    bool number_float(double d, const std::string&) override { return put(Value(d)); }
    bool string(std::string& s) override { return put(Value(std::move(s))); }
    bool binary(Json::binary_t&) override { return false; }

    bool start_object(std::size_t) override {
        // Only the store itself is an object; an object inside a value is not a store value.
        if (inRoot_ || !lists_.empty()) return false;
        inRoot_ = true;
        return true;
    }
    bool key(std::string& k) override {
        key_ = std::move(k);
        return true;
    }
    bool end_object() override { return true; }

    bool start_array(std::size_t) override {
        if (!inRoot_ || lists_.size() >= LocalStore::kMaxListDepth) return false;
        lists_.emplace_back();
        return true;
    }
    bool end_array() override {
        Value::List done = std::move(lists_.back());
        lists_.pop_back();
        return put(Value(std::move(done)));
    }

    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    bool put(Value v) {
        if (!inRoot_) return false;  // the top level must be an object
        if (!lists_.empty()) {
            lists_.back().push_back(std::move(v));
            return true;
        }
        // A repeated key keeps its first place and takes the last value, as a browser would.
        auto [it, added] = values.insert_or_assign(key_, std::move(v));
        if (added) order.push_back(it->first);
        return true;
    }

    bool inRoot_ = false;
    std::string key_;
    std::vector<Value::List> lists_;
};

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

bool readWhole(const fs::path& file, std::string& out) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(file, ec);
    if (ec || size > LocalStore::kMaxFileBytes) return false;
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.resize(static_cast<std::size_t>(size));
    in.read(out.data(), static_cast<std::streamsize>(size));
    if (static_cast<std::uintmax_t>(in.gcount()) != size) return false;
    // It may have grown since it was measured; anything beyond the limit is still too big.
    char extra = 0;
    if (size == LocalStore::kMaxFileBytes && in.read(&extra, 1)) return false;
    return true;
}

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

bool writeTemp(const fs::path& tmp, const std::string& text) {
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    return ok;
}

}  // namespace

LocalStore::LocalStore(std::string name, fs::path dir) : name_(std::move(name)), dir_(std::move(dir)) {
    read();
}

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

bool LocalStore::fromJson(const std::string& text) {
    if (text.size() > kMaxFileBytes) return false;
    StoreReader reader;
    try {
        if (!Json::sax_parse(text, &reader, Json::input_format_t::json, true, false)) return false;
    } catch (const std::exception&) {
        return false;
    }
    values_ = std::move(reader.values);
    order_ = std::move(reader.order);
    return true;
}

void LocalStore::read() {
    clear();
    if (!hasFile()) return;
    const fs::path path = file();
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (st.type() == fs::file_type::not_found) return;
    std::string text;
    if (st.type() == fs::file_type::regular && readWhole(path, text) && fromJson(text)) {
        onDisk_ = std::move(text);
        return;
    }
    clear();
    quarantinePending_ = !quarantine();
}

bool LocalStore::quarantine() {
    const fs::path path = file();
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(path, ec))) return true;
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    const std::string base = name_ + ".json.corrupt-" + std::to_string(ms);
    for (int n = 0; n < 1000; ++n) {
        const fs::path target = dir_ / (n == 0 ? base : base + "-" + std::to_string(n));
        // A hard link never replaces an existing name, so an earlier copy cannot be lost.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            quarantined_ = target;
            return true;
        }
        if (errno == EEXIST) continue;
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
    if (quarantinePending_) {
        if (!quarantine()) return false;
        quarantinePending_ = false;
    }
    if (text.empty() || text.size() > kMaxFileBytes) return false;

    std::error_code ec;
    const bool created = fs::create_directories(dir_, ec);
    if (ec) return false;
    // A new folder is only durable once its parent is synced; best effort, the file is what counts.
    if (created && dir_.has_parent_path()) syncFolder(dir_.parent_path());

    const fs::path target = file();
    const fs::path tmp = dir_ / (name_ + ".json.tmp-" + std::to_string(::getpid()));
    onDisk_.reset();  // from here on the file may hold either text
    if (!writeTemp(tmp, text) || ::rename(tmp.c_str(), target.c_str()) != 0) {
        ::unlink(tmp.c_str());
        return false;
    }
    ++writes_;
    if (!syncFolder(dir_)) return false;
    onDisk_ = text;
    return true;
}

bool LocalStore::flushIfRequested() {
    if (!flushRequested_) return true;
    // A failed write is not retried on its own: the next save asks again.
    flushRequested_ = false;
    const std::string text = toJson();
    if (hasFile() && !quarantinePending_ && onDisk_ && *onDisk_ == text) return true;
    return write(text);
}

Stores::Stores(fs::path dir) : dir_(std::move(dir)) {}

void Stores::setDirectory(fs::path dir) { dir_ = std::move(dir); }

LocalStore& Stores::get(const std::string& name) {
    std::unique_ptr<LocalStore>& slot = stores_[name];
    if (!slot) slot = std::make_unique<LocalStore>(name, dir_);
    return *slot;
}

void Stores::flushPending() {
    for (auto& [name, store] : stores_) (void)store->flushIfRequested();
}

fs::path defaultDataDirectory() {
    // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && *xdg != '\0' && fs::path(xdg).is_absolute()) return fs::path(xdg) / "burrow";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return fs::path(home) / ".local" / "share" / "burrow";
    std::error_code ec;
    fs::path here = fs::current_path(ec);
    return ec ? fs::path("burrow-data") : here / "burrow-data";
}

}  // namespace eng
