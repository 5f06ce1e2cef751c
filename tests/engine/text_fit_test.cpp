// A text that would overflow its box shrinks, then wraps; a script no font has shows its source.
#include <gtest/gtest.h>

#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"

#include <memory>

namespace {

// Style and box are set before the text, and the caller owns the field. The size is the one asked
// for; shownSize() tells what the fitting made of it.
std::unique_ptr<eng::TextField> field(const std::string& text, double size, double w, double h) {
    auto f = std::make_unique<eng::TextField>();
    eng::TextField& t = *f;
    eng::TextStyle s;
    s.size = size;
    s.bold = true;
    s.align = eng::TextStyle::Align::Center;
    t.setStyle(s);
    t.setBox(w, h);
    t.setText(text);
    return f;
}

TEST(TextFit, ATextThatFitsKeepsItsSize) {
    auto f = field("Play!", 40, 260, 60);
    EXPECT_TRUE(f->fits());
    EXPECT_DOUBLE_EQ(f->shownSize(), 40);
}

TEST(TextFit, ALabelTooWideShrinksOnItsOneLineBeforeItWraps) {
    // The bug game's clock: its box is one line high and a little narrow for "00:10" at 40.
    auto clock = field("00:10", 40, 100, 60);
    EXPECT_TRUE(clock->fits());
    EXPECT_LT(clock->shownSize(), 40);
    // SHRINK_FLOOR is a fraction of the styled size, not a size in itself, and bounds how far a
    // text may shrink on its one line.
    EXPECT_GE(clock->shownSize(), 40 * eng::TextField::SHRINK_FLOOR);
}

TEST(TextFit, ALongTextWrapsAndShrinksDownToTheFloorThenIsClipped) {
    auto message = field("Do you want to stop playing? Or put bunny to bed?", 36, 540, 150);
    EXPECT_TRUE(message->fits()) << "two lines fit the box at full size";
    EXPECT_DOUBLE_EQ(message->shownSize(), 36);

    auto longer =
        field("Do you want to stop playing now, little one? Or shall we put the bunny to bed for a nap?", 36, 400, 150);
    EXPECT_TRUE(longer->fits());
    EXPECT_LT(longer->shownSize(), 36) << "too long for the box's lines: wrapped, then smaller";
    // Wrapped text has its own bound, WRAP_FLOOR, again taken as a fraction of the styled size.
    EXPECT_GE(longer->shownSize(), 36 * eng::TextField::WRAP_FLOOR);

    // With 400 letters and no space the text cannot fit at any permitted size, so it ends exactly
    // on the floor and fits() reports false.
    auto hopeless = field(std::string(400, 'W'), 36, 100, 40);
    EXPECT_FALSE(hopeless->fits());
    EXPECT_DOUBLE_EQ(hopeless->shownSize(), 36 * eng::TextField::WRAP_FLOOR);
}

// Translations is static state shared by the whole process, so it is reset after each case to keep
// one from affecting the next.
class Translated : public ::testing::Test {
protected:
    void TearDown() override { eng::Translations::reset(); }
};

TEST_F(Translated, AFieldKeepsItsSourceUntilCodeSetsItsText) {
    auto f = field("", 40, 300, 60);
    f->setTranslated("Play!");
    EXPECT_EQ(f->text(), "Play!");
    EXPECT_EQ(f->source(), "Play!");
    f->setText("3");
    EXPECT_EQ(f->source(), "") << "a number set by code is not translated again";
    // With the source emptied by setText, retranslate has nothing to look up and must leave "3" in
    // place.
    f->retranslate();
    EXPECT_EQ(f->text(), "3");
}

}  // namespace
