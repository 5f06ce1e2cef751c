// Feeds arbitrary bytes to the more-games panel as its list: fetched from a file through the real
// fetcher with the list's size limit, then read into the games the panel shows, once as a list
// from the network and once as the bundled list. Whatever the bytes, a list past the limit is
// refused whole, nothing is expanded from a document type, and every game the panel keeps has a
// picture address the fetcher may ask for (never a file of this device for a list from the
// network, never a name climbing out of the list's folder) and a link that may be opened outside.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "engine/runtime/Runtime.hpp"
#include "engine/net/Fetcher.hpp"
#include "engine/platform/Links.hpp"
#include "game/promo/Mobile.hpp"
#include "support/TempDir.hpp"

namespace {

using game::Mobile;

const std::string kNetworkList = "https://promo.invalid/lists/mobileGameAd2.xml";

bool startsWithNoCase(std::string_view s, std::string_view p) {
    if (s.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
    return true;
}

/// What the panel promises of the games it takes from `xml`, read as the list at `listAddress`.
void checkPanel(std::string_view xml, const std::string& listAddress) {
    const bool network = !startsWithNoCase(listAddress, "file://");
    const std::string folder = listAddress.substr(0, listAddress.rfind('/') + 1);

    const auto listed = game::readPromotionList(xml, Mobile::TOTAL_GAMES);
    // Nothing is expanded: all the text taken is at most twice as long as the list itself (a byte
    // of Latin-1 is two of UTF-8, two bytes of UTF-16 at most three; an expanded entity is more).
    std::size_t taken = 0;
    for (const auto& g : listed) taken += g.image.size() + g.link.size();
    if (taken > 2 * xml.size()) std::abort();

    const auto games = game::panelGames(xml, listAddress, Mobile::TOTAL_GAMES);
    if (games.size() != listed.size() || games.size() > static_cast<std::size_t>(Mobile::TOTAL_GAMES)) std::abort();
    for (std::size_t i = 0; i < games.size(); ++i) {
        const auto& g = games[i];
        if (g.image.empty() != g.link.empty()) std::abort();  // a slot is kept whole or left empty
        if (g.image.empty()) continue;
        if (g.link != listed[i].link) std::abort();
        if (!eng::isFetchableAddress(g.image) || !eng::isOpenableLink(g.link)) std::abort();
        if (network && !startsWithNoCase(g.image, "http://") && !startsWithNoCase(g.image, "https://")) std::abort();
        // A bare name is a picture of the list's own folder, and stays in it.
        const std::string& name = listed[i].image;
        if (g.image != name && (g.image != folder + name || name.find("..") != std::string::npos || name[0] == '/'))
            std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static eng::Runtime rt;  // no data folder: nothing is stored
    static const testing_support::TempDir dir;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string file = dir.write("mobileGameAd2.xml", std::string(bytes)).string();
    const std::string localList = "file://" + file;

    std::optional<eng::FetchResult> got;
    eng::Lifetime owner;
    rt.net().fetch(
        localList, {Mobile::MAX_LIST_BYTES, Mobile::timeout()}, [&got](eng::FetchResult r) { got = std::move(r); },
        owner.watch());
    for (int i = 0; i < 100 && !got; ++i) {
        rt.net().waitIdle(Mobile::timeout());
        rt.tick();  // the answer comes on the game thread, at a tick
    }
    if (!got) std::abort();

    if (size > Mobile::MAX_LIST_BYTES) {
        // Refused whole: the panel never reads a part of it.
        if (got->status != eng::FetchStatus::TooBig || !got->body.empty()) std::abort();
        return 0;
    }
    if (got->status != eng::FetchStatus::Ok || got->body != bytes) std::abort();
    checkPanel(got->body, kNetworkList);
    checkPanel(got->body, localList);
    return 0;
}
