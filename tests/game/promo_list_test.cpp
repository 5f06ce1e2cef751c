// Reading the promotion list: what is taken from it, and that no entity of a document type is
// ever expanded or loaded; picture names made absolute against the list's own address.
#include <gtest/gtest.h>

#include "game/promo/Mobile.hpp"

using game::readPromotionList;
using game::resolveAddress;

TEST(PromotionList, TakesTheFirstImageAndLinkOfEachGameInOrder) {
    const auto games = readPromotionList(
        "<any a='1'><intro/><game><image>a.png</image><image>x.png</image><link>market://details?id=a</link></game>"
        "<other><game><image>nested.png</image></game></other>"
        "<game><link>https://b.invalid/</link></game><game><image> c.png </image><link/></game></any>",
        11);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0].image, "a.png");
    EXPECT_EQ(games[0].link, "market://details?id=a");
    EXPECT_EQ(games[1].image, "");
    EXPECT_EQ(games[1].link, "https://b.invalid/");
    EXPECT_EQ(games[2].image, "c.png");
    EXPECT_EQ(readPromotionList("<l><game/><game/><game/></l>", 2).size(), 2u);
}

TEST(PromotionList, APrettyPrintedListGivesTheSameGames) {
    // The line breaks and indents around a text are the layout's, not the text's; a space inside
    // it stays (and the fetcher refuses it).
    const auto games = readPromotionList(
        "<games>\n  <game>\n    <image>\n      a.png\n    </image>\n    <link>\r\n\thttps://a.invalid/x \n    </link>\n"
        "  </game>\n  <game>\n    <image> b c.png </image>\n    <link>market://details?id=b</link>\n  </game>\n</games>\n",
        11);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0].image, "a.png");
    EXPECT_EQ(games[0].link, "https://a.invalid/x");
    EXPECT_EQ(games[1].image, "b c.png");
    EXPECT_EQ(
        game::panelGames("<games><game><image>\n a.png \n</image><link>\n https://a.invalid/ \n</link></game></games>",
                         "https://lists.invalid/promo/list.xml", 11)[0]
            .link,
        "https://a.invalid/");
}

TEST(PromotionList, NoEntityIsExpandedOrLoaded) {
    const char* attacks[] = {
        // an entity from a file of this device
        "<!DOCTYPE l [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><l><game><image>&x;</image><link>a</link></game></l>",
        // entities that double at every level
        "<!DOCTYPE l [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><l><game><image>&c;</image><link>a</link></game></l>",
    };
    for (const char* xml : attacks) {
        const auto games = readPromotionList(xml, 11);
        for (const auto& g : games) {
            EXPECT_EQ(g.image.find("root:"), std::string::npos) << xml;
            EXPECT_LT(g.image.size(), 20u) << xml;
        }
    }
    EXPECT_TRUE(readPromotionList("<l><game>", 11).empty());
    EXPECT_TRUE(readPromotionList("", 11).empty());
}

TEST(PromotionList, PictureNamesAreResolvedInsideTheListsFolderOnly) {
    const std::pair<const char*, const char*> cases[] = {
        {"game_1.png", "file:///games/promo/game_1.png"},
        {"https://a.invalid/p.png", "https://a.invalid/p.png"},
        {"../../etc/passwd", ""},
        {"/etc/passwd", ""},
        {"", ""},
    };
    for (auto [in, out] : cases) EXPECT_EQ(resolveAddress("file:///games/promo/list.xml", in), out) << in;
}
