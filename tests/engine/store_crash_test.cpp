// A store survives being killed mid-flush: after any kill the file is exactly one of the two
// versions being written, never a torn mix, and leftover temporary files do no harm.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/store/LocalStore.hpp"
#include "support/TempDir.hpp"

namespace fs = std::filesystem;
using eng::LocalStore;
using eng::Value;
using testing_support::readFile;
using List = Value::List;

namespace {

// A save the size of the game's main store: 24 keys, most of them lists of about a hundred
// entries of whole numbers, reals and flags. `variant` changes every value.
void fillSave(LocalStore& store, int variant) {
    store.clear();
    for (int k = 0; k < 24; ++k) {
        const std::string key = "key" + std::to_string(k);
        if (k < 4) {
            store.set(key, variant * 1000 + k);
            continue;
        }
        List entries;
        for (int i = 0; i < 100; ++i) {
            entries.push_back(
                List{variant * 100000 + k * 100 + i, (variant + 1) * 0.1 * i + k / 7.0, (i + variant) % 3 == 0});
        }
        store.set(key, std::move(entries));
    }
}

class StoreCrash : public ::testing::Test {
protected:
    testing_support::TempDir scratch_;
    const fs::path dir = scratch_.path();
};

TEST_F(StoreCrash, KilledFlushLeavesOneWholeVersion) {
    LocalStore a("pomvela", dir);
    LocalStore b("pomvela", dir);
    fillSave(a, 1);
    fillSave(b, 2);
    const std::string textA = a.toJson();
    const std::string textB = b.toJson();
    ASSERT_NE(textA, textB);

    // Kill within a few flushes of the child's start, so most kills land inside a write.
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(a.flush());
    const auto flushUs =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0).count() / 5;
    const int maxDelayUs = static_cast<int>(std::clamp<long long>(4 * flushUs + 1000, 2000, 20000));

    RecordProperty("flush_us", static_cast<int>(flushUs));
    RecordProperty("max_kill_delay_us", maxDelayUs);
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delay(0, maxDelayUs);
    int seenA = 0, seenB = 0, tornTemps = 0;
    constexpr int kRounds = 200;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::alarm(30);  // never outlive a parent that failed to kill us
            // One byte after each whole write, so the parent kills a child that is under way
            // however slowly it runs (a sanitizer build, a busy machine).
            const char one = 1;
            for (;;) {
                b.flush();
                [[maybe_unused]] auto n1 = ::write(ready[1], &one, 1);
                a.flush();
                [[maybe_unused]] auto n2 = ::write(ready[1], &one, 1);
            }
        }
        ::close(ready[1]);
        // After one whole write the file holds B, after two A; the kill then lands in the next.
        const int writesFirst = 1 + static_cast<int>(rng() % 2);
        for (int w = 0; w < writesFirst; ++w) {
            char got = 0;
            ASSERT_EQ(::read(ready[0], &got, 1), 1);
        }
        ::usleep(static_cast<useconds_t>(delay(rng)));
        ::kill(pid, SIGKILL);
        ::close(ready[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        const std::string text = readFile(a.file());
        const bool isA = text == textA, isB = text == textB;
        ASSERT_TRUE(isA || isB) << "torn store of " << text.size() << " bytes";
        seenA += isA;
        seenB += isB;
        tornTemps += fs::exists(dir / ("pomvela.json.tmp-" + std::to_string(pid)));

        const LocalStore back("pomvela", dir);
        ASSERT_FALSE(back.quarantined());
        ASSERT_EQ(back.toJson(), text);
    }
    RecordProperty("kills_showing_a", seenA);
    RecordProperty("kills_showing_b", seenB);
    RecordProperty("kills_leaving_a_temp_file", tornTemps);
    // Both versions must have been seen, or the child never got to write and this proved nothing.
    EXPECT_GT(seenA, 0);
    EXPECT_GT(seenB, 0);

    // Whatever temporary files the kills left behind, the store still reads and writes.
    LocalStore after("pomvela", dir);
    EXPECT_FALSE(after.quarantined());
    fillSave(after, 3);
    ASSERT_TRUE(after.flush());
    EXPECT_EQ(LocalStore("pomvela", dir).toJson(), after.toJson());
    for (const auto& e : fs::directory_iterator(dir)) {
        EXPECT_EQ(e.path().filename().string().find(".corrupt-"), std::string::npos) << e.path();
    }
}

}  // namespace
