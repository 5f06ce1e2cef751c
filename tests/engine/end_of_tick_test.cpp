// What the runtime leaves for the end of a tick: requested store writes (many saves make one
// write, an unchanged text none) and objects to destroy once nothing of theirs is running.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/store/LocalStore.hpp"
#include "support/TempDir.hpp"

namespace {

using testing_support::readFile;

class EndOfTick : public ::testing::Test {
protected:
    testing_support::TempDir dir;
    std::unique_ptr<eng::Runtime> rt = [this] {
        eng::RuntimeConfig cfg;
        cfg.dataDir = dir.path();
        return std::make_unique<eng::Runtime>(std::move(cfg));
    }();
    eng::LocalStore& store() { return rt->stores().get("save"); }
    std::string onDisk() { return readFile(dir.path() / "save.json"); }
    void save(int money) {
        store().set("money", money);
        store().requestFlush();
    }
};

TEST_F(EndOfTick, ManySavesInOneTickMakeOneWriteOfTheLast) {
    for (int m = 1; m <= 5; ++m) save(m);
    EXPECT_EQ(store().writes(), 0u);
    EXPECT_EQ(onDisk(), "");  // nothing until the tick ends
    rt->tick();
    EXPECT_EQ(store().writes(), 1u);
    EXPECT_NE(onDisk().find("\"money\": 5"), std::string::npos);
    rt->tick();  // no save asked: no write
    EXPECT_EQ(store().writes(), 1u);
}

TEST_F(EndOfTick, AnUnchangedTextIsNotWrittenAgain) {
    save(7);
    rt->tick();
    save(7);
    rt->tick();
    EXPECT_EQ(store().writes(), 1u);
    save(8);
    rt->tick();
    EXPECT_EQ(store().writes(), 2u);

    // A store read back from its file knows that text is already there.
    rt.reset();
    eng::RuntimeConfig cfg;
    cfg.dataDir = dir.path();
    rt = std::make_unique<eng::Runtime>(std::move(cfg));
    save(8);
    rt->tick();
    EXPECT_EQ(store().writes(), 0u);
    save(9);
    rt->tick();
    EXPECT_EQ(store().writes(), 1u);
}

TEST_F(EndOfTick, WhatCanEndTheProcessWritesAtOnce) {
    struct Case {
        const char* what;
        std::function<void(eng::Runtime&)> act;
    };
    const Case cases[] = {
        {"deactivation", [](eng::Runtime& r) { r.deactivate(); }},
        {"the window's close", [](eng::Runtime& r) { r.close(); }},
        {"the game's quit", [](eng::Runtime& r) { r.requestQuit(); }},
    };
    int money = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        save(++money);
        c.act(*rt);
        EXPECT_NE(onDisk().find("\"money\": " + std::to_string(money)), std::string::npos);
        rt->activate();
    }
    save(++money);
    rt.reset();  // the program ends right after
    EXPECT_NE(onDisk().find("\"money\": " + std::to_string(money)), std::string::npos);
}

TEST_F(EndOfTick, AnObjectLeftForLaterLivesUntilTheTickEnds) {
    auto holder = std::make_unique<eng::DisplayObject>("holder");
    const eng::Watch life = holder->watch();
    rt->destroyLater(std::move(holder));
    EXPECT_TRUE(life.alive());  // between ticks: kept until the next one ends
    rt->tick();
    EXPECT_FALSE(life.alive());

    // Left from inside a tick (a frame handler, as a move at the transition's middle is).
    auto other = std::make_unique<eng::DisplayObject>("other");
    const eng::Watch otherLife = other->watch();
    bool aliveAfterHandOver = false;
    rt->onEnterFrame.connect(
        [&] {
            if (!other) return;
            rt->destroyLater(std::move(other));
            aliveAfterHandOver = otherLife.alive();
        },
        eng::Unowned{});
    rt->tick();
    EXPECT_TRUE(aliveAfterHandOver);
    EXPECT_FALSE(otherLife.alive());
}

}  // namespace

TEST(RuntimeDeathTest, UsingTheRuntimeWhenThereIsNoneStopsWithAMessage) {
    ASSERT_FALSE(eng::Runtime::exists());
    EXPECT_DEATH((void)eng::Runtime::get(), "runtime was used before it was made or after it was gone");
}
