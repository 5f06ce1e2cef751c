// Local stores: value accessors, the file format, what survives a round trip, and what happens
// to files that are not valid stores.
#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "engine/store/LocalStore.hpp"
#include "support/TempDir.hpp"
#include "support/Unprivileged.hpp"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using eng::copyStoreFile;
using eng::LocalStore;
using eng::Stores;
using eng::Value;
using testing_support::readFile;
using List = Value::List;

namespace {

// Opens in binary and truncating mode, so the file ends up holding exactly `bytes`, NULs and
// broken UTF-8 included, whatever stood there before. The parent folder must already exist, since
// an output stream makes none; the tests create it first.
void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Every entry under `dir`, relative, so a test can see exactly what was created or left behind.
std::set<std::string> listing(const fs::path& dir) {
    std::set<std::string> names;
    // Folders are listed as entries too, and nested ones with their path: a folder `s.json`
    // holding `blocker` gives {"s.json", "s.json/blocker"}. Expected sets and counts have to
    // include them.
    for (const auto& e : fs::recursive_directory_iterator(dir)) names.insert(fs::relative(e.path(), dir).string());
    return names;
}

// Equality that also tells -0.0 from 0.0 and a whole number from an equal real.
bool sameBits(const Value& a, const Value& b) {
    // The kind is settled before the value, so 1 and 1.0 differ here. Flags, text and null pass
    // this line and are told apart by the final ==.
    if (a.isReal() != b.isReal() || a.isInt() != b.isInt() || a.isList() != b.isList()) return false;
    // Comparing bit patterns tells -0.0 from 0.0, which == on doubles calls equal, and lets a NaN
    // match a NaN of the same pattern, which == would not.
    if (a.isReal()) return std::bit_cast<std::uint64_t>(a.asNumber()) == std::bit_cast<std::uint64_t>(b.asNumber());
    if (a.isList()) {
        if (a.asList().size() != b.asList().size()) return false;
        // Recursing instead of comparing the lists with == carries the strict rule down, so a -0.0
        // that came back as 0.0 three lists deep is still noticed. The sizes are equal by now, so
        // one index serves both lists.
        for (std::size_t i = 0; i < a.asList().size(); ++i) {
            if (!sameBits(a.asList()[i], b.asList()[i])) return false;
        }
        return true;
    }
    return a == b;
}

/// `v` inside `depth` lists.
Value around(Value v, std::size_t depth) {
    // Each pass wraps the result of the last one, so the value ends up innermost: depth 0 returns
    // `v` itself, and depth 2 around null gives [[null]].
    for (std::size_t i = 0; i < depth; ++i) v = Value(List{std::move(v)});
    return v;
}

// The innermost list holds the whole number 1, so nested(3) is [[[1]]]: the depth counts lists,
// not the number inside them.
Value nested(std::size_t depth) { return around(1, depth); }

// Gives each test a scratch folder of its own, because GoogleTest builds a new fixture object for
// each test. Stores of the same name in different tests therefore do not meet.
class StoreDir : public ::testing::Test {
protected:
    // Must stay declared before `dir`: members are initialised in declaration order, and `dir`
    // takes its value from this one.
    testing_support::TempDir scratch_;
    const fs::path dir = scratch_.path();
};

}  // namespace

// --- Values -------------------------------------------------------------------------------------

TEST(StoreValue, AccessorsConvertNumbersAndFallBackOnOtherTypes) {
    const Value whole = 7, real = 2.75, negReal = -2.75, flag = true, text = "hop", none;
    EXPECT_TRUE(Value("text").isString());  // not taken for a flag
    EXPECT_TRUE(whole.isInt() && whole.isNumber());
    EXPECT_TRUE(real.isReal() && real.isNumber());

    EXPECT_EQ(whole.asNumber(), 7.0);
    // A real is cut towards zero, not rounded and not floored: 2.75 gives 2, and -2.75 gives -2
    // where flooring would give -3.
    EXPECT_EQ(real.asInt(), 2);
    EXPECT_EQ(negReal.asInt(), -2);
    // The argument is the answer for a value of the wrong kind. Text is not parsed as a number and
    // a flag does not count as 0 or 1, so both give back the -1.
    EXPECT_EQ(text.asNumber(-1), -1);
    EXPECT_EQ(flag.asInt(-1), -1);
    EXPECT_EQ(none.asNumber(5), 5);
    EXPECT_EQ(whole.asBool(true), true);  // a number is not a flag
    EXPECT_EQ(flag.asBool(false), true);
    // Called with no fallback on the wrong kind, the text accessor gives an empty string and the
    // list accessor an empty list, so callers need no check of the kind first.
    EXPECT_EQ(whole.asString(), "");
    EXPECT_TRUE(text.asList().empty());
}

TEST(StoreValue, AsIntRefusesRealsItCannotHold) {
    EXPECT_EQ(Value(1e300).asInt(-1), -1);
    EXPECT_EQ(Value(-1e300).asInt(-1), -1);
    EXPECT_EQ(Value(std::nan("")).asInt(-1), -1);
    EXPECT_EQ(Value(std::numeric_limits<double>::infinity()).asInt(-1), -1);
    // The two ends of the range differ. The largest int64 is 2^63 - 1, so 2^63 is one too many,
    // while -2^63 is exactly the smallest int64 and is accepted. A bound check in doubles needs
    // care here, because 2^63 - 1 itself rounds up to 2^63 as a double.
    EXPECT_EQ(Value(9223372036854775808.0).asInt(-1), -1);  // 2^63
    EXPECT_EQ(Value(-9223372036854775808.0).asInt(-1), std::numeric_limits<std::int64_t>::min());
}

// How a value of a near type reads: 0/1 as a flag, a real with no fraction as a whole number.
TEST(StoreValue, NearTypesReadAsFlagsWholeNumbersAndReals) {
    using std::nullopt;
    // One row gives a value and what each conversion must make of it; nullopt means that the
    // conversion refuses the value. The columns are independent: 2 is no flag but is a whole
    // number and a real.
    struct Case {
        const char* label;
        Value v;
        std::optional<bool> flag;
        std::optional<std::int64_t> whole;
        std::optional<int> whole32;
        std::optional<double> real;
    };
    // As a double this rounds to 2^63. The row "int64 max" therefore expects a real of
    // 9223372036854775807.0, a literal that rounds in the same way, while the whole-number column
    // still expects the exact integer.
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"true", true, true, nullopt, nullopt, nullopt},
        {"false", false, false, nullopt, nullopt, nullopt},
        {"0", 0, false, 0, 0, 0.0},
        {"1", 1, true, 1, 1, 1.0},
        {"2", 2, nullopt, 2, 2, 2.0},
        {"-1", -1, nullopt, -1, -1, -1.0},
        {"1.0", 1.0, true, 1, 1, 1.0},
        {"-0.0", -0.0, false, 0, 0, -0.0},
        {"2.7", 2.7, nullopt, nullopt, nullopt, 2.7},
        {"-2.5", -2.5, nullopt, nullopt, nullopt, -2.5},
        {"3e9", 3e9, nullopt, 3000000000, nullopt, 3e9},
        {"int64 max", kMax, nullopt, kMax, nullopt, 9223372036854775807.0},
        {"2^63 as a real", 9223372036854775808.0, nullopt, nullopt, nullopt, 9223372036854775808.0},
        {"-2^63 as a real", -9223372036854775808.0, nullopt, std::numeric_limits<std::int64_t>::min(), nullopt,
         -9223372036854775808.0},
        {"infinity", inf, nullopt, nullopt, nullopt, nullopt},
        {"not a number", std::nan(""), nullopt, nullopt, nullopt, nullopt},
        {"text", "1", nullopt, nullopt, nullopt, nullopt},
        {"null", Value(), nullopt, nullopt, nullopt, nullopt},
        {"list", List{1}, nullopt, nullopt, nullopt, nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.v.toFlag(), c.flag);
        // Stricter than asInt, which cuts a fraction off: 2.7 has no whole reading at all, while
        // 1.0 reads as 1 and -0.0 as 0.
        EXPECT_EQ(c.v.toWhole(), c.whole);
        // The same conversion with a narrower target also refuses what that type cannot hold: 3e9
        // is a whole number in 64 bits but lies above 2147483647, the largest 32-bit int.
        EXPECT_EQ(c.v.toWhole<int>(), c.whole32);
        // Infinity and NaN are reals by type but give no reading here, so a caller that gets a
        // number from toReal has a finite one.
        EXPECT_EQ(c.v.toReal(), c.real);
    }
}

TEST(StoreValue, ListMakesAListAndKeepsAnExistingOne) {
    Value v = 3;
    // Asking for the list of a value that is not one replaces it: the 3 is dropped and the 1 goes
    // into a new, empty list. The second call finds a list and adds to it, hence two entries and
    // not one.
    v.list().emplace_back(1);
    ASSERT_TRUE(v.isList());
    v.list().emplace_back("b");
    ASSERT_EQ(v.asList().size(), 2u);
    EXPECT_EQ(v.asList()[0], Value(1));
    EXPECT_EQ(v.asList()[1], Value("b"));
}

// --- Round trips --------------------------------------------------------------------------------

struct RoundTripCase {
    // Also used as the key under which the value is stored, so labels must differ: two alike would
    // merge into one key and the count of keys would no longer match the count of cases.
    const char* label;
    Value value;
};

TEST_F(StoreDir, ValuesRoundTripThroughTheFileExactly) {
    // The values sit where a format tends to lose something. 2^53 + 1, for example, would come
    // back as 9007199254740992 if it passed through a double, and 700.0 would turn into a whole
    // number if its point were dropped.
    const std::vector<RoundTripCase> cases = {
        {"zero", 0},
        {"whole", 42},
        {"negative whole", -17},
        {"int64 max", std::numeric_limits<std::int64_t>::max()},
        {"int64 min", std::numeric_limits<std::int64_t>::min()},
        {"2^53 + 1 (no real holds it)", std::int64_t{9007199254740993}},
        {"real just below one", 0.9999999999999961},
        {"real with a whole value", 700.0},
        {"negative zero", -0.0},
        {"tenth", 0.1},
        {"huge real", 1.7976931348623157e308},
        {"smallest subnormal", 5e-324},
        {"tiny negative", -1.5e-300},
        {"real written with exponent", 1e21},
        {"large whole real", 123456789012345678.0},
        {"true", true},
        {"false", false},
        {"empty text", ""},
        {"plain text", "Bunny"},
        {"UTF-8 text", "h\xc3\xa9llo w\xc3\xb6rld \xf0\x9f\x90\xb0 \xe3\x82\xa6\xe3\x82\xb5\xe3\x82\xae"},
        {"text needing escapes", "quote \" backslash \\ newline \n tab \t ctrl \x01 end"},
        {"null", Value()},
        {"empty list", List{}},
        {"lists three deep", List{1, List{2.5, List{"x", true, Value(), List{}}}, List{}}},
        {"mixed list", List{0.9999999999999961, 700.0, -0.0, std::int64_t{-5}, "\xf0\x9f\xa5\x95", false}},
    };
    {
        // The block ends this store before the next one opens, so what `back` holds can have come
        // from the file alone.
        LocalStore store("trip", dir);
        for (const auto& c : cases) store.set(c.label, c.value);
        ASSERT_TRUE(store.flush());
    }
    const LocalStore back("trip", dir);
    EXPECT_FALSE(back.quarantined());
    ASSERT_EQ(back.keys().size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Value* got = back.get(c.label);
        ASSERT_NE(got, nullptr);
        // Plain equality on doubles would accept 0.0 for the stored -0.0; sameBits does not,
        // inside the mixed list as well.
        EXPECT_TRUE(sameBits(*got, c.value));
    }
}

TEST(StoreFormat, WholeNumbersHaveNoPointAndWholeRealsKeepOne) {
    // An empty folder makes a store that lives in memory. Setting, reading and converting to and
    // from JSON work without any file, which is all that the format tests need.
    LocalStore store("fmt", {});
    store.set("n", 7);
    store.set("r", 700.0);
    store.set("z", -0.0);
    store.set("l", List{1, 2.0, List{}});
    // Fixes the layout byte for byte: one key to a line, indented by two spaces and in the order
    // set, a list on a single line without spaces, and a newline after the closing brace.
    EXPECT_EQ(store.toJson(), "{\n  \"n\": 7,\n  \"r\": 700.0,\n  \"z\": -0.0,\n  \"l\": [1,2.0,[]]\n}\n");
    EXPECT_EQ(LocalStore("empty", {}).toJson(), "{}\n");
}

TEST(StoreFormat, ReadsNumbersAsWrittenByOtherTools) {
    LocalStore store("other", {});
    // The spelling decides the type, not the value: an exponent or a point makes a real, so 1e2 is
    // the real 100.0, while 5, -3 and 0 are whole numbers.
    ASSERT_TRUE(store.fromJson(R"({"a": 1e2, "b": 5, "c": -3, "d": 1.0E+2, "e": 0})"));
    EXPECT_TRUE(store.get("a")->isReal());
    EXPECT_EQ(store.get("a")->asNumber(), 100.0);
    EXPECT_TRUE(store.get("b")->isInt());
    EXPECT_TRUE(store.get("c")->isInt());
    EXPECT_TRUE(store.get("d")->isReal());
    EXPECT_TRUE(store.get("e")->isInt());
}

TEST(StoreFormat, NotFiniteRealsAndBadTextStillSave) {
    // Neither has a JSON form; losing the whole save over one of them would be worse.
    LocalStore store("odd", {});
    store.set("nan", std::nan(""));
    // The literal is split because a \x escape takes in all the hex digits that follow, and b is
    // one: written in one piece it would be read as \xffb.
    store.set("text",
              std::string("a\xff"
                          "b"));
    LocalStore back("back", {});
    // Reading the text back shows the substitutes that were written: null for the NaN, and U+FFFD,
    // the bytes EF BF BD, for the stray 0xFF. The letters on both sides of it are kept.
    ASSERT_TRUE(back.fromJson(store.toJson()));
    EXPECT_TRUE(back.get("nan")->isNull());
    EXPECT_EQ(back.get("text")->asString(),
              "a\xef\xbf\xbd"
              "b");
}

TEST(StoreFormat, ListDepthLimitHoldsBothWays) {
    LocalStore store("deep", {});
    // The deepest nesting allowed. It has to pass both the writer and the reader, so that the
    // limit is the same number on both sides.
    store.set("ok", nested(LocalStore::kMaxListDepth));
    const std::string text = store.toJson();
    ASSERT_FALSE(text.empty());
    LocalStore back("back", {});
    ASSERT_TRUE(back.fromJson(text));
    EXPECT_EQ(*back.get("ok"), nested(LocalStore::kMaxListDepth));

    // What could not be read back is never written.
    store.set("too deep", nested(LocalStore::kMaxListDepth + 1));
    // One value that is too deep makes the text of the whole store empty, though "ok" alone could
    // still be written. An empty string is thus the sign of failure; a store without keys gives
    // "{}\n" instead.
    EXPECT_EQ(store.toJson(), "");
    // A list nested deeper reads as null in its place; what lies above it is kept.
    const std::string open(LocalStore::kMaxListDepth + 1, '[');
    // One bracket more than the limit, with nothing between the two halves, so the list past the
    // limit is the innermost, empty one.
    const std::string close(LocalStore::kMaxListDepth + 1, ']');
    ASSERT_TRUE(back.fromJson("{\"k\":" + open + close + ", \"ok\": 2}"));
    EXPECT_TRUE(back.lossy());
    // Were the limit 3, the four lists [[[[]]]] would read as [[[null]]]: the fourth becomes null
    // and the three above it stay.
    EXPECT_EQ(*back.get("k"), around(Value(), LocalStore::kMaxListDepth));
    EXPECT_EQ(*back.get("ok"), Value(2));
    // What was read in this shortened form is within the limit again, so it can be written.
    EXPECT_FALSE(back.toJson().empty());
}

// --- Keys ---------------------------------------------------------------------------------------

TEST_F(StoreDir, KeysKeepFirstSetOrderThroughTheFile) {
    {
        LocalStore store("order", dir);
        // The keys are deliberately out of alphabetical order. A store that sorted them would give
        // apple first, so the order checked below can come from the order of setting alone.
        for (const char* k : {"zebra", "apple", "mango", "kiwi"}) store.set(k, 1);
        store.set("apple", 2);  // keeps its place
        store.remove("mango");
        store.set("mango", 3);  // set again: now last
        EXPECT_FALSE(store.has("nope"));
        EXPECT_EQ(store.get("nope"), nullptr);
        ASSERT_TRUE(store.flush());
    }
    const LocalStore back("order", dir);
    EXPECT_EQ(back.keys(), (std::vector<std::string>{"zebra", "apple", "kiwi", "mango"}));
    EXPECT_EQ(*back.get("apple"), Value(2));

    // A file not written by a store follows the same rule: its keys keep the order in which they
    // stand in the text.
    spit(dir / "hand.json", R"({"z": 1, "a": 2, "m": 3})");
    EXPECT_EQ(LocalStore("hand", dir).keys(), (std::vector<std::string>{"z", "a", "m"}));
}

TEST(StoreKeys, RepeatedKeyKeepsFirstPlaceAndLastValue) {
    LocalStore store("dup", {});
    // The second "a" changes the value to 3 but not the place, so "a" still comes before "b". This
    // matches what calling set twice with the same key does.
    ASSERT_TRUE(store.fromJson(R"({"a": 1, "b": 2, "a": 3})"));
    EXPECT_EQ(store.keys(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(*store.get("a"), Value(3));
}

TEST(StoreKeys, ClearAndFromJsonReplaceEverything) {
    LocalStore store("s", {});
    store.set("old", 1);
    // Reading new text does not merge with what is held: "old" is gone afterwards, not left beside
    // "new".
    ASSERT_TRUE(store.fromJson(R"({"new": 2})"));
    EXPECT_EQ(store.keys(), std::vector<std::string>{"new"});
    EXPECT_FALSE(store.has("old"));
    store.clear();
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.has("new"));
}

// --- Unreadable files ---------------------------------------------------------------------------

struct CorruptCase {
    std::string label;
    std::string bytes;
};

// Builds the broken files from two sources: texts that are not a single JSON object, and a real
// store's own text cut off at several points. Taking that text from toJson keeps the cuts in step
// with the format if it changes.
std::vector<CorruptCase> corruptCases() {
    LocalStore good("good", {});
    good.set("money", 1250);
    good.set("rooms", List{List{1, 2.5, "sofa"}, List{true, Value()}});
    good.set("name", "Hop");
    const std::string valid = good.toJson();

    // The case with a NUL gives its length, 9, explicitly. Without it the string would end before
    // the NUL and hold just the 7 bytes {"a": 1, which is a cut file and not one with a NUL
    // inside.
    std::vector<CorruptCase> cases = {
        {"not JSON", "hello, bunny"},
        {"empty file", ""},
        {"array at the top", "[1, 2, 3]"},
        {"number at the top", "42"},
        {"text at the top", "\"pomvela\""},
        {"null at the top", "null"},
        {"trailing bytes", R"({"a": 1} {"b": 2})"},
        {"comment", R"({"a": 1 /* note */})"},
        {"NUL inside", std::string("{\"a\": 1\0}", 9)},
    };
    // The last cut takes two bytes because the text ends in a brace and a newline. Taking one
    // would remove the newline alone and leave a complete object, which is no broken file.
    for (std::size_t cut :
         {std::size_t{1}, valid.size() / 4, valid.size() / 2, 3 * valid.size() / 4, valid.size() - 2}) {
        cases.push_back(
            {"truncated to " + std::to_string(cut) + " of " + std::to_string(valid.size()), valid.substr(0, cut)});
    }
    return cases;
}

TEST_F(StoreDir, UnreadableFilesReadEmptyAndAreKeptAsideIntact) {
    const auto cases = corruptCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CorruptCase& c = cases[i];
        SCOPED_TRACE(c.label);
        // A folder for each case keeps the copies apart, so the count of entries at the end speaks
        // for this case alone.
        const fs::path folder = dir / ("case" + std::to_string(i));
        fs::create_directories(folder);
        spit(folder / "pomvela.json", c.bytes);

        LocalStore store("pomvela", folder);
        EXPECT_TRUE(store.keys().empty());
        // A fatal check, because the lines below dereference the optional and must not run when it
        // is empty.
        ASSERT_TRUE(store.quarantined());
        EXPECT_EQ(store.quarantined()->parent_path(), folder);
        // rfind with position 0 can match at the very start and nowhere else, so the result 0
        // means "begins with this prefix". What follows the prefix is left open.
        EXPECT_EQ(store.quarantined()->filename().string().rfind("pomvela.json.corrupt-", 0), 0u);
        EXPECT_EQ(readFile(*store.quarantined()), c.bytes);
        // Reading never writes: nothing stands at the store's name until the game saves.
        EXPECT_FALSE(fs::exists(folder / "pomvela.json"));

        // Being quarantined does not stop the store from saving: the flush makes a new file under
        // the usual name and leaves the copy as it was.
        store.set("fresh", 1);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(*LocalStore("pomvela", folder).get("fresh"), Value(1));
        EXPECT_EQ(readFile(*store.quarantined()), c.bytes);
        // The new store file and the one copy: no temporary file stays, and the flush made no
        // second copy.
        EXPECT_EQ(listing(folder).size(), 2u);
    }
}

// A value no store can hold (an object, a number past what 64 bits hold, a real too big for
// a double, lists nested too deep) reads as null in its place, text that is no UTF-8 reads
// mended, and either costs nothing else. The file is
// left as it was until the next flush, which first keeps it aside byte for byte.
TEST_F(StoreDir, AValueAStoreCannotHoldReadsAsNullAndTheFileIsKeptAsideOnFlush) {
    struct Case {
        const char* label;
        // Raw JSON text, not a value. It is spliced into the file twice, once as the value of a
        // key and once inside a list.
        std::string odd;
        Value read;  ///< what the odd value reads as, alone and inside a list
    };
    // One list past the limit, used below both as a case and to recognise that case again.
    const std::string open(LocalStore::kMaxListDepth + 1, '[');
    const std::string close(LocalStore::kMaxListDepth + 1, ']');
    // The expected value is what the odd text becomes inside a list. For the lists too deep that
    // is one level less than the limit, as the surrounding list already takes one: were the limit
    // 3, [[[[]]]] alone would read as [[[null]]], but as [1, [[null]]] within a list.
    const Case cases[] = {
        {"empty object", "{}", Value()},
        {"object with members", R"({"c": [2, {"d": 3}], "e": {}})", Value()},
        {"whole number past int64", "9223372036854775808", Value()},
        {"whole number past uint64", "18446744073709551616", Value()},
        {"whole number below int64", "-9223372036854775809", Value()},
        {"real too big", "1e400", Value()},
        {"negative real too big", "-1.5E+999", Value()},
        {"real too big with many digits", "1" + std::string(400, '0') + ".5", Value()},
        {"lists too deep", open + close, around(Value(), LocalStore::kMaxListDepth - 1)},
        // Text the writer would have mended: as it would have written it.
        {"text that is not UTF-8", "\"\xff\xfe\"", Value("\xEF\xBF\xBD\xEF\xBF\xBD")},
        {"half of an escaped pair", R"("\udbff!")", Value("\xEF\xBF\xBD!")},
        {"a raw control byte", "\"\x1b[0m\"", Value("\x1b[0m")},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.label);
        const fs::path folder = dir / ("case" + std::to_string(i));
        fs::create_directories(folder);
        // Ordinary values stand before, between and after the odd ones to show that these cost
        // nothing else. The quoted "1e400" is text and must stay text, although the bare number of
        // the same spelling is one of the cases.
        const std::string text = R"({"before": 1, "odd": )" + c.odd + R"(, "list": [1, )" + c.odd +
            R"(, "1e400"], "after": "kept", "tiny": 1e-400})";
        spit(folder / "pomvela.json", text);

        LocalStore store("pomvela", folder);
        // A lossy read differs from an unreadable file: the keys are all there, and quarantined()
        // stays empty until a flush is about to replace the original.
        EXPECT_TRUE(store.lossy());
        EXPECT_EQ(store.keys(), (std::vector<std::string>{"before", "odd", "list", "after", "tiny"}));
        EXPECT_EQ(*store.get("before"), Value(1));
        // Alone, the lists too deep keep one list more above the null than inside a list.
        const Value alone = c.odd == open + close ? around(Value(), LocalStore::kMaxListDepth) : c.read;
        EXPECT_TRUE(sameBits(*store.get("odd"), alone));
        EXPECT_TRUE(sameBits(*store.get("list"), Value(List{1, c.read, "1e400"})));
        EXPECT_EQ(*store.get("after"), Value("kept"));
        EXPECT_EQ(*store.get("tiny"), Value(0.0));  // too small for a double: zero, as near as it gets
        EXPECT_FALSE(store.quarantined());
        EXPECT_EQ(readFile(folder / "pomvela.json"), text);  // reading never writes

        store.set("before", 2);
        ASSERT_TRUE(store.flush());
        // The flush has set the original aside by now, and the copy is compared with the text as
        // first written, not with the values that were read from it.
        ASSERT_TRUE(store.quarantined());
        EXPECT_EQ(store.quarantined()->filename().string().rfind("pomvela.json.corrupt-", 0), 0u);
        EXPECT_EQ(readFile(*store.quarantined()), text);
        // The replacement holds nulls and mended text where the odd values stood. Those are
        // ordinary values, so reading it again loses nothing more.
        const LocalStore back("pomvela", folder);
        EXPECT_FALSE(back.lossy());
        EXPECT_EQ(*back.get("before"), Value(2));
        EXPECT_EQ(*back.get("after"), Value("kept"));
        // One copy is enough: later flushes replace only the store.
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(listing(folder).size(), 2u);
    }
}

TEST_F(StoreDir, TooLargeFileIsKeptAsideButTheGamesOwnLargeStoreIsWritten) {
    // The text value alone is as long as the cap, and the key, quotes and braces add 9 bytes, so
    // the file is just over the limit while being valid JSON. Its size is the one reason to refuse
    // it.
    const std::string big = "{\"a\": \"" + std::string(LocalStore::kMaxFileBytes, 'x') + "\"}";
    spit(dir / "big.json", big);
    LocalStore store("big", dir);
    EXPECT_TRUE(store.keys().empty());
    ASSERT_TRUE(store.quarantined());
    EXPECT_EQ(fs::file_size(*store.quarantined()), big.size());
    // The size counts as unreadable content, which is kept aside, and not as a failure to read,
    // which would leave the file in place and set this message.
    EXPECT_TRUE(store.readError().empty());

    // The cap guards reading only: a store that grew past it is still saved.
    store.set("small", 1);
    ASSERT_TRUE(store.flush());
    store.set("huge", std::string(LocalStore::kMaxFileBytes, 'y'));
    ASSERT_TRUE(store.flush());
    EXPECT_GT(fs::file_size(store.file()), LocalStore::kMaxFileBytes);
    // ...and on the next start it is too large to read, so it is kept aside whole, like a torn one.
    const LocalStore next("big", dir);
    EXPECT_TRUE(next.keys().empty());
    ASSERT_TRUE(next.quarantined());
    EXPECT_GT(fs::file_size(*next.quarantined()), LocalStore::kMaxFileBytes);
}

TEST_F(StoreDir, FileThatCannotBeOpenedIsLeftUntouchedAndNeverWrittenOver) {
    const std::string save = "{\"money\": 1234}\n";
    spit(dir / "pomvela.json", save);
    // Clears all permission bits. That alone does not stop root, which may open the file
    // regardless, so the checks below run after giving up privileges.
    fs::permissions(dir / "pomvela.json", fs::perms::none);
    testing_support::handToUnprivileged(dir);  // the folder is the player's, the file is not
    // The check runs in a child process, so the parent keeps its own privileges. Exit code 3 means
    // they could not be dropped, 1 that a check failed and 0 that all held. The last argument is a
    // pattern looked for in what the child wrote to stderr, so the refused flush must also have
    // told the user.
    EXPECT_EXIT(
        {
            if (!testing_support::becomeUnprivileged()) ::_exit(3);
            LocalStore store("pomvela", dir);
            bool ok = store.keys().empty() && !store.quarantined() &&
                store.readError().find("Permission denied") != std::string::npos;
            store.set("money", 700);
            ok = ok && !store.flush();
            ::_exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "cannot save \"pomvela\"");
    // The parent may itself be an ordinary user, so it has to give itself the right to read the
    // file before it can compare the contents.
    fs::permissions(dir / "pomvela.json", fs::perms::owner_read);
    EXPECT_EQ(readFile(dir / "pomvela.json"), save);
    // The single entry shows that the child neither moved the file aside nor left a temporary one,
    // though it was allowed to write in the folder.
    EXPECT_EQ(listing(dir), std::set<std::string>{"pomvela.json"});
}

TEST_F(StoreDir, FailedSaveIsToldOnceAndTriedAgainAtTheNextSave) {
    LocalStore store("s", dir);
    store.set("k", "v1");
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(store.file());

    // The temporary name is made of the store's file name and the process id, so the test can
    // block the very path that the next flush will use. It has to follow any change to that
    // naming.
    const fs::path tmp = dir / ("s.json.tmp-" + std::to_string(::getpid()));
    fs::create_directories(tmp / "blocker");  // the temporary file cannot be made, as on a full disk
    store.set("k", "v2");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(store.flush());
    EXPECT_FALSE(store.flush());
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("cannot save \"s\" in " + dir.string()), std::string::npos) << told;
    // The first and the last occurrence are at the same place, so there is just one, although two
    // flushes failed. The check before it rules out that there is none, where both searches would
    // give npos and also be equal.
    EXPECT_EQ(told.find("cannot save"), told.rfind("cannot save")) << "told more than once: " << told;
    EXPECT_FALSE(store.writeError().empty());
    EXPECT_EQ(readFile(store.file()), before);

    fs::remove_all(tmp);
    ::testing::internal::CaptureStderr();
    // No new set is needed: the store still holds "v2" from before the failures. Success also
    // clears the error, which is what lets a later failure be reported again.
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.writeError().empty());
    EXPECT_EQ(LocalStore("s", dir).get("k")->asString(), "v2");
    // A later failure is a new one, and is told again.
    fs::create_directories(tmp / "blocker");
    EXPECT_FALSE(store.flush());
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("cannot save"), std::string::npos);
}

TEST_F(StoreDir, OpeningRemovesTempFilesOfProcessesThatAreGone) {
    // A child that ends at once supplies a process id that was real and is now free. It has to be
    // waited for as well, since an ended child keeps its id as a zombie until then and would still
    // look alive.
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = "s.json.tmp-" + std::to_string(gone);
    // The parent of the test process is running, so its id stands for another program that may be
    // in the middle of a save.
    const std::string alive = "s.json.tmp-" + std::to_string(::getppid());
    const std::string mine = "s.json.tmp-" + std::to_string(::getpid());
    // Beside the three ids there are near misses: the same dead id under another store's name, a
    // suffix that is no number, and an empty suffix. Opening "s" must leave these alone, so `dead`
    // is the one entry missing afterwards.
    for (const std::string& n : {dead, alive, mine, std::string("other.json.tmp-") + std::to_string(gone),
                                 std::string("s.json.tmp-x1"), std::string("s.json.tmp-")})
        spit(dir / n, "{\"k\": \"torn");
    const LocalStore store("s", dir);
    EXPECT_EQ(listing(dir),
              (std::set<std::string>{alive, mine, "other.json.tmp-" + std::to_string(gone), "s.json.tmp-x1",
                                     "s.json.tmp-"}));
}

TEST_F(StoreDir, SecondUnreadableFileDoesNotReplaceTheFirstCopy) {
    spit(dir / "s.json", "first broken");
    const LocalStore first("s", dir);
    // The name is free again because opening `first` moved the broken file away, so this makes a
    // new file and does not touch the copy.
    spit(dir / "s.json", "second broken");
    const LocalStore second("s", dir);
    ASSERT_TRUE(first.quarantined() && second.quarantined());
    // Both copies come from the same name in the same folder, possibly within a moment of each
    // other, so the name of a copy must avoid those already there.
    EXPECT_NE(*first.quarantined(), *second.quarantined());
    EXPECT_EQ(readFile(*first.quarantined()), "first broken");
    EXPECT_EQ(readFile(*second.quarantined()), "second broken");
}

TEST_F(StoreDir, FolderAtTheStoreNameIsMovedAside) {
    // A folder can neither be read as a store nor be replaced by renaming a file onto it. It has
    // to be moved away, contents and all, before a flush can succeed.
    fs::create_directories(dir / "s.json" / "inner");
    LocalStore store("s", dir);
    ASSERT_TRUE(store.quarantined());
    EXPECT_TRUE(fs::is_directory(*store.quarantined() / "inner"));
    store.set("k", 1);
    EXPECT_TRUE(store.flush());
}

TEST_F(StoreDir, LeftoverTempFilesDoNotChangeWhatIsRead) {
    {
        LocalStore store("s", dir);
        store.set("k", "kept");
        ASSERT_TRUE(store.flush());
    }
    spit(dir / "s.json.tmp-1", "{\"k\": \"torn");
    // Complete and valid JSON, unlike the one before, yet it must not be taken for the store: the
    // value comes from the file under the final name.
    spit(dir / "s.json.tmp-999999", "{\"k\": \"other\"}");
    LocalStore store("s", dir);
    EXPECT_FALSE(store.quarantined());
    EXPECT_EQ(store.get("k")->asString(), "kept");
}

// --- Flushing -----------------------------------------------------------------------------------

TEST_F(StoreDir, MissingFileIsAnEmptyStore) {
    const LocalStore store("absent", dir);
    EXPECT_TRUE(store.keys().empty());
    EXPECT_FALSE(store.quarantined());
    // Opening a store creates nothing, not even an empty file; that waits for a flush.
    EXPECT_TRUE(listing(dir).empty());
}

TEST_F(StoreDir, FlushCreatesMissingFolders) {
    const fs::path deep = dir / "a" / "b" / "c";
    LocalStore store("s", deep);
    store.set("k", 1);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(store.file(), deep / "s.json");
    EXPECT_EQ(*LocalStore("s", deep).get("k"), Value(1));
    EXPECT_EQ(listing(deep), std::set<std::string>{"s.json"});  // no temp file left
}

TEST_F(StoreDir, FlushUnderARegularFileFailsAndCreatesNothing) {
    spit(dir / "plain", "not a folder");
    // The path leads through a regular file, so the folder cannot be created. The flush must
    // report that and must not remove the file in its way.
    LocalStore store("s", dir / "plain" / "sub");
    store.set("k", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(listing(dir), std::set<std::string>{"plain"});
    EXPECT_EQ(readFile(dir / "plain"), "not a folder");
}

TEST_F(StoreDir, FailedWriteKeepsThePreviousFile) {
    LocalStore store("s", dir);
    store.set("k", "v1");
    ASSERT_TRUE(store.flush());
    const std::string before = readFile(store.file());

    // The temporary file cannot be created.
    const fs::path tmp = dir / ("s.json.tmp-" + std::to_string(::getpid()));
    // The entry inside matters: a folder that is not empty withstands a plain remove, so the flush
    // cannot clear the way for its temporary file.
    fs::create_directories(tmp / "blocker");
    store.set("k", "v2");
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(readFile(store.file()), before);
    fs::remove_all(tmp);
    EXPECT_TRUE(store.flush());
    EXPECT_EQ(LocalStore("s", dir).get("k")->asString(), "v2");
}

TEST_F(StoreDir, FailedRenameRemovesItsTempFile) {
    LocalStore store("s", dir);
    // Here the temporary file can be written and the last step fails, because a file cannot be
    // renamed onto a folder. The store opened before the folder appeared, so it did not move it
    // aside, and the flush has to clean up after itself.
    fs::create_directories(dir / "s.json" / "blocker");  // appears after the store was read
    store.set("k", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(listing(dir), (std::set<std::string>{"s.json", "s.json/blocker"}));
}

TEST(StoreFlush, StoreWithoutAFolderNeverWrites) {
    LocalStore store("s", {});
    store.set("k", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(store.file().empty());
    EXPECT_EQ(*store.get("k"), Value(1));  // still usable in memory
}

TEST_F(StoreDir, NamesThatCouldLeaveTheFolderAreRefused) {
    const fs::path folder = dir / "data";
    fs::create_directories(folder / "a");
    // What each name would reach if it were used as a path.
    spit(dir / "escape.json", R"({"secret": 1})");
    // Each bait answers to one name with ".json" added: "a/b" leads to this file, "." to "..json",
    // ".." to "...json", the empty name to ".json" and "../escape" to the file above the folder. A
    // name that got through would show up as keys that were read.
    spit(folder / "a" / "b.json", R"({"secret": 2})");
    spit(folder / "..json", R"({"secret": 3})");
    spit(folder / "...json", R"({"secret": 4})");
    spit(folder / ".json", R"({"secret": 5})");
    const auto before = listing(dir);

    // The last name gives its length, 3, so that the NUL becomes part of the string; without it
    // the name would be a plain "a", which is allowed.
    for (const std::string& name :
         {std::string(""), std::string("."), std::string(".."), std::string("a/b"), std::string("../escape"),
          std::string("a\\b"), std::string("/etc/passwd"), std::string("a\0b", 3)}) {
        SCOPED_TRACE(name);
        LocalStore store(name, folder);
        EXPECT_TRUE(store.keys().empty());
        EXPECT_FALSE(store.quarantined());
        EXPECT_TRUE(store.file().empty());
        store.set("k", 1);
        EXPECT_FALSE(store.flush());
    }
    // The whole tree is as it was: no bait was moved aside, and the attempts to flush wrote
    // nothing, above the folder or in it.
    EXPECT_EQ(listing(dir), before);
}

// --- Stores -------------------------------------------------------------------------------------

TEST_F(StoreDir, StoresOpensEachNameOnceInItsFolderOfTheMoment) {
    Stores stores(dir / "one");
    LocalStore& a = stores.get("a");
    a.set("k", 1);
    // Comparing addresses shows that a repeated get returns the same object, so code that holds a
    // reference and code that asks again by name see the same values.
    EXPECT_EQ(&stores.get("a"), &a);

    stores.setDirectory(dir / "two");
    EXPECT_EQ(stores.directory(), dir / "two");
    EXPECT_EQ(&stores.get("a"), &a);  // already open: stays where it was
    EXPECT_EQ(stores.get("a").file(), dir / "one" / "a.json");
    EXPECT_EQ(stores.get("b").file(), dir / "two" / "b.json");

    // Written before closing so that the last check has something to find: the value goes to
    // "one", the folder in which this store was opened.
    ASSERT_TRUE(a.flush());
    stores.closeAll();
    EXPECT_FALSE(stores.get("a").has("k"));  // now opened in the new folder
    stores.setDirectory(dir / "one");
    // Changing the directory does not move a store that is already open, so "a" has to be closed
    // once more before the next get reads it from "one".
    stores.closeAll();
    EXPECT_EQ(*stores.get("a").get("k"), Value(1));
}

TEST_F(StoreDir, APlacedStoreLivesInItsOwnFolderAndMovesWithItsWritesDone) {
    Stores stores(dir);
    stores.place("child", dir / "p1");
    stores.get("child").set("money", 1);
    // Leaves the write pending instead of doing it at once, so the file that appears after the
    // next call to place must come from that call.
    stores.get("child").requestFlush();
    stores.get("device").set("volume", 2);
    ASSERT_TRUE(stores.get("device").flush());
    EXPECT_EQ(stores.get("child").file(), dir / "p1" / "child.json");
    // A name that was not placed reports the common folder, and placing "child" has no effect on
    // it.
    EXPECT_EQ(stores.directoryOf("device"), dir);

    // Placed elsewhere: the pending write lands in the old folder first, then the store is read
    // from the new one.
    stores.place("child", dir / "p2");
    EXPECT_TRUE(fs::exists(dir / "p1" / "child.json"));
    EXPECT_FALSE(stores.get("child").has("money"));
    EXPECT_EQ(stores.get("child").file(), dir / "p2" / "child.json");
    stores.place("child", dir / "p1");
    EXPECT_EQ(*stores.get("child").get("money"), Value(1));
    EXPECT_EQ(*stores.get("device").get("volume"), Value(2));  // never moved, never reread
    // An empty path takes the placement back, and the store returns to the common folder.
    stores.place("child", {});
    EXPECT_EQ(stores.get("child").file(), dir / "child.json");
}

TEST_F(StoreDir, ACopiedStoreFileIsWholeOrNotThere) {
    spit(dir / "s.json", "{\"k\": [1, 2.5, \"x\"]}");
    // The result is a message, empty when all went well. The target folders do not exist yet, so
    // the copy has to create them.
    EXPECT_EQ(copyStoreFile("s", dir, dir / "a" / "b"), "");
    EXPECT_EQ(readFile(dir / "a" / "b" / "s.json"), readFile(dir / "s.json"));
    EXPECT_EQ(listing(dir / "a" / "b"), std::set<std::string>{"s.json"});

    // Nothing to copy: what the target folder holds stays.
    EXPECT_EQ(copyStoreFile("gone", dir, dir / "a" / "b"), "");
    EXPECT_FALSE(fs::exists(dir / "a" / "b" / "gone.json"));
    spit(dir / "a" / "b" / "gone.json", "{}");
    // A missing source counts as success and not as an order to delete: the same call is made once
    // without and once with a file at the target, and neither state changes.
    EXPECT_EQ(copyStoreFile("gone", dir, dir / "a" / "b"), "");
    EXPECT_EQ(readFile(dir / "a" / "b" / "gone.json"), "{}");

    // A source that cannot be read is told, naming it, and leaves the old copy as it was.
    fs::create_directories(dir / "odd.json");
    spit(dir / "a" / "odd.json", "{\"old\": 1}");  // the folder "a" exists by now
    const std::string why = copyStoreFile("odd", dir, dir / "a");
    EXPECT_NE(why.find("odd.json"), std::string::npos) << why;
    EXPECT_EQ(readFile(dir / "a" / "odd.json"), "{\"old\": 1}");
    // Names are held to the same rule as for stores, so a path that climbs out of the folder gives
    // a message.
    EXPECT_NE(copyStoreFile("../s", dir, dir / "a"), "");
}

TEST(StoreStores, WithoutAFolderNothingIsWritten) {
    Stores stores;
    stores.get("a").set("k", 1);
    EXPECT_FALSE(stores.get("a").flush());
}

// Lets a test change HOME and XDG_DATA_HOME, which belong to the whole process. SetUp notes both
// and TearDown puts them back, also when an assertion ends the test early, so tests run later in
// the process see the original values.
class StoreDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        save("HOME", home_);
        save("XDG_DATA_HOME", xdg_);
    }
    void TearDown() override {
        restore("HOME", home_);
        restore("XDG_DATA_HOME", xdg_);
    }
    // A null value removes the variable, while an empty string sets it to empty. The cases need
    // both, and restore relies on the first for a variable that was unset before the test.
    static void set(const char* var, const char* value) {
        if (value) {
            ::setenv(var, value, 1);
        } else {
            ::unsetenv(var);
        }
    }

private:
    static void save(const char* var, std::optional<std::string>& slot) {
        // The text is copied, because the pointer from getenv may stop being valid once the
        // variable is set again. An unset variable leaves the slot empty, which restore turns back
        // into unset.
        if (const char* v = std::getenv(var)) slot = v;
    }
    static void restore(const char* var, const std::optional<std::string>& slot) {
        set(var, slot ? slot->c_str() : nullptr);
    }
    std::optional<std::string> home_, xdg_;
};

// Without a usable HOME the save stays with the user, wherever the game is started from: the
// password database names the home folder.
TEST_F(StoreDataDir, FollowsXdgThenHomeThenTheUsersHomeFolder) {
    struct Case {
        const char* xdg;
        const char* home;
        fs::path expected;
    };
    // Looked up by user id and not through HOME, so the expected folder does not depend on the
    // variables that the test changes.
    const struct passwd* pw = ::getpwuid(::getuid());
    ASSERT_NE(pw, nullptr);
    const fs::path own = fs::path(pw->pw_dir) / ".local" / "share" / "burrow";
    // A relative path is treated as if the variable were not set, so "relative/data" falls through
    // to HOME, and with "." there as well to the folder from the password database.
    const std::vector<Case> cases = {
        {"/xdg/data", "/home/kid", "/xdg/data/burrow"},
        {"", "/home/kid", "/home/kid/.local/share/burrow"},
        {"relative/data", "/home/kid", "/home/kid/.local/share/burrow"},  // invalid by the XDG rules
        {nullptr, "/home/kid", "/home/kid/.local/share/burrow"},
        {nullptr, "", own},
        {nullptr, nullptr, own},
        {nullptr, "relative/kid", own},
        {"relative/data", ".", own},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " / " + (c.home ? c.home : "(unset)"));
        set("XDG_DATA_HOME", c.xdg);
        set("HOME", c.home);
        EXPECT_EQ(eng::defaultDataDirectory(), c.expected);
    }
}

// The store writes reals itself: each must read back bit for bit, and as a real (700.0, not 700),
// through any JSON reader.
TEST(StoreFormat, RealsAreWrittenSoAnyJsonReaderGetsThemBackExactly) {
    std::vector<double> cases = {0.0,
                                 -0.0,
                                 1.0,
                                 700.0,
                                 -12.5,
                                 0.1,
                                 0.9999999999999961,
                                 1e-4,
                                 1e-5,
                                 0.00012345,
                                 123456789012345.0,
                                 1e15,
                                 1e16,
                                 1.5e20,
                                 1e300,
                                 -2.5e-300,
                                 5e-324,
                                 std::numeric_limits<double>::max(),
                                 std::numeric_limits<double>::min()};
    // The seed is fixed, so a run repeats the same numbers and a failing value can be met again.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-30, 30);
    // Signs alternate, and the sizes run from 1e-30 to just under 1e31, so the numbers cover both
    // small and large exponents.
    for (int i = 0; i < 5000; ++i) cases.push_back((i % 2 ? -1 : 1) * mant(rng) * std::pow(10.0, expo(rng)));
    for (double d : cases) {
        LocalStore s("t", {});
        s.set("r", d);
        const auto back = nlohmann::json::parse(s.toJson());
        // The reader decides the type from the text: 700 without a point would come back as an
        // integer and fail here, although its value is equal.
        ASSERT_TRUE(back["r"].is_number_float()) << s.toJson();
        // Compared as bits, so the sign of -0.0 and the last digit of each real count.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back["r"].get<double>()), std::bit_cast<std::uint64_t>(d)) << s.toJson();
    }
}

// --- The data folder at start -------------------------------------------------------------------

TEST_F(StoreDir, DataFolderCheckNamesTheFolderAndWhy) {
    spit(dir / "plain", "a file");
    struct Case {
        fs::path folder;
        // A part of the message and not all of it; the folder's name is looked for separately.
        const char* says;  ///< empty: the folder is fine
    };
    const Case cases[] = {
        {dir / "new" / "deeper", ""},
        {dir, ""},
        {dir / "plain", "is not a folder"},
        {"/dev/null", "is not a folder"},
        {dir / "plain" / "sub", "cannot create the data folder"},
    };
    for (const Case& c : cases) {
        const std::string why = eng::checkDataDirectory(c.folder);
        if (*c.says == '\0') {
            EXPECT_EQ(why, "") << c.folder;
            // A folder that passes the check also exists afterwards: "new/deeper" was not there
            // before, so the check creates what is missing.
            EXPECT_TRUE(fs::is_directory(c.folder));
        } else {
            EXPECT_NE(why.find(c.says), std::string::npos) << c.folder << ": " << why;
            EXPECT_NE(why.find(c.folder.string()), std::string::npos) << why;
        }
    }
    // The two new folders are the ones from the first case. The failed cases added nothing, and
    // "plain" is still there.
    EXPECT_EQ(listing(dir), (std::set<std::string>{"plain", "new", "new/deeper"}));  // no probe left
}

TEST_F(StoreDir, DataFolderCheckFailsOnAFolderOrASaveTheUserCannotReach) {
    // Three ways to fail: this folder is not handed over, so it cannot be written in; the second
    // can be, but holds a save that cannot be read; the third has such a save further down, in a
    // profile's folder.
    const fs::path locked = dir / "locked";
    const fs::path mine = dir / "mine";
    fs::create_directories(locked);
    fs::create_directories(mine);
    const fs::path child = dir / "child";
    fs::create_directories(child / "profiles" / "2");
    spit(mine / "pomvela.json", "{}");
    spit(child / "profiles" / "2" / "pomvela.json", "{}");
    fs::permissions(mine / "pomvela.json", fs::perms::none);
    fs::permissions(child / "profiles" / "2" / "pomvela.json", fs::perms::none);
    testing_support::handToUnprivileged(mine);
    testing_support::handToUnprivileged(child);
    // Reaching a folder needs the execute bit on the folders above it. With this bit the
    // unprivileged user can pass through the scratch folder, so each check fails at its own
    // obstacle and not already here.
    fs::permissions(dir, fs::perms::others_exec, fs::perm_options::add);
    // Dropping privileges is confined to a child process, which prints the three answers to
    // stderr. The pattern then expects them in the order of the calls, with .* standing for the
    // scratch path, which differs from run to run.
    EXPECT_EXIT(
        {
            if (!testing_support::becomeUnprivileged()) ::_exit(3);
            std::cerr << eng::checkDataDirectory(locked) << '\n'
                      << eng::checkDataDirectory(mine) << '\n'
                      << eng::checkDataDirectory(child) << '\n';
            ::_exit(0);
        },
        ::testing::ExitedWithCode(0),
        "cannot write in the data folder .*locked: Permission denied\ncannot read the saved game .*mine/pomvela.json: "
        "Permission denied\ncannot read the saved game .*child/profiles/2/pomvela.json: Permission denied");
}
