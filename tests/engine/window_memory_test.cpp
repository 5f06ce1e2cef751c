// What the player made of the window, kept across runs.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/backend/WindowMemory.hpp"
#include "engine/store/LocalStore.hpp"
#include "support/Run.hpp"

using namespace eng;

TEST(WindowMemory, AFreshFolderRecallsNothing) {
    testing_support::TempDir dir;
    Stores stores(dir.path());
    const WindowPlacement p = WindowMemory(stores).recalled();
    EXPECT_FALSE(p.size);
    EXPECT_FALSE(p.fullscreen);
    EXPECT_FALSE(p.maximised);
}

TEST(WindowMemory, ASizeIsWrittenOnceItHasHeldAndReadBackNextRun) {
    testing_support::TempDir dir;
    {
        Stores stores(dir.path());
        WindowMemory memory(stores);
        // The player drags the window's edge over a few ticks: one write, once it stands still.
        for (std::uint64_t t = 0; t < 10; ++t) {
            memory.sized({500 + static_cast<int>(t) * 10, 800}, 100 + t);
            memory.tick(100 + t);
            // Flushed on each tick, so a write made too early would already show in the store's
            // count.
            stores.flushPending();
        }
        LocalStore& store = stores.get(WindowMemory::STORE);
        EXPECT_EQ(store.writes(), 0u);
        // One tick short of the settling time; the write has to come on the next one exactly.
        memory.tick(109 + WindowMemory::SETTLE_TICKS - 1);
        stores.flushPending();
        EXPECT_EQ(store.writes(), 0u);
        memory.tick(109 + WindowMemory::SETTLE_TICKS);
        stores.flushPending();
        EXPECT_EQ(store.writes(), 1u);
        memory.sized({590, 800}, 200);  // the same size again: nothing new to write
        memory.tick(300);
        stores.flushPending();
        EXPECT_EQ(store.writes(), 1u);
    }
    // The first Stores is gone by now, so this one can only know what reached the folder.
    Stores again(dir.path());
    const WindowPlacement p = WindowMemory(again).recalled();
    ASSERT_TRUE(p.size);
    EXPECT_EQ(p.size->w, 590);
    EXPECT_EQ(p.size->h, 800);
}

TEST(WindowMemory, FullScreenAndMaximisedAreWrittenAtOnceAndASizeNotYetWrittenGoesOnClose) {
    testing_support::TempDir dir;
    {
        Stores stores(dir.path());
        WindowMemory memory(stores);
        memory.setFullscreen(true);
        stores.flushPending();
        EXPECT_EQ(stores.get(WindowMemory::STORE).writes(), 1u);
        memory.setMaximised(true);
        memory.sized({640, 900}, 5);
        // The size was never given a tick to settle, so closing has to write it without waiting.
        memory.close();
        stores.flushPending();
    }
    Stores again(dir.path());
    WindowMemory memory(again);
    WindowPlacement p = memory.recalled();
    EXPECT_TRUE(p.fullscreen);
    EXPECT_TRUE(p.maximised);
    ASSERT_TRUE(p.size);
    EXPECT_EQ(p.size->w, 640);
    memory.setFullscreen(false);
    // A change shows in what the same object recalls at once, before any flush.
    EXPECT_FALSE(memory.recalled().fullscreen);
}

TEST(WindowMemory, ValuesThatAreNoWindowsAreNotRecalled) {
    struct Case {
        const char* json;
        bool size, fullscreen;
    };
    // A size needs both numbers, whole and within limits: one bad side, such as a width of 60,
    // discards the good height too. Flags must be real booleans, so 1 does not count as true. The
    // size and the flags are judged separately.
    const Case cases[] = {
        {R"({"width": 600, "height": 900, "fullscreen": true})", true, true},
        {R"({"width": "600", "height": 900, "fullscreen": 1})", false, false},
        {R"({"width": 60, "height": 900})", false, false},
        {R"({"width": 600, "height": 99999})", false, false},
        {R"({"width": 600.5, "height": 900})", false, false},
        {R"({"height": 900, "maximised": null})", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        testing_support::TempDir dir;
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the stores open the folder.
        std::ofstream(dir.path() / "BurrowWindow.json") << c.json;
        Stores stores(dir.path());
        const WindowPlacement p = WindowMemory(stores).recalled();
        EXPECT_EQ(p.size.has_value(), c.size);
        EXPECT_EQ(p.fullscreen, c.fullscreen);
        EXPECT_FALSE(p.maximised);
    }
    // Sizes no screen has are not kept either.
    testing_support::TempDir dir;
    Stores stores(dir.path());
    WindowMemory memory(stores);
    // Closing writes a waiting size, so if this one had been accepted it would be recalled below.
    memory.sized({0, 0}, 1);
    memory.close();
    EXPECT_FALSE(memory.recalled().size);
}
