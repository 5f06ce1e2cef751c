#include "game/promo/Mobile.hpp"

#include <cctype>
#include <cmath>
#include <stdexcept>

#include <pugixml.hpp>

#include "engine/anim/Tweens.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "game/base/GrownUpsOptions.hpp"
#include "engine/display/RasterPicture.hpp"
#include "engine/net/Fetcher.hpp"
#include "engine/platform/Links.hpp"
#include "game/audio/Sounds.hpp"
#include "game/base/OutsideLinks.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/Panels.hpp"
#include "game/state/Current.hpp"

namespace game {

namespace {

constexpr const char* EMPTY = "empty";

bool startsWith(std::string_view s, std::string_view p) {
    if (s.size() < p.size()) return false;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != p[i]) return false;
    return true;
}

// Judges the characters before the first colon: "pics/a:b.png" has no scheme, because a slash is
// not allowed there.
bool hasScheme(std::string_view a) {
    const std::size_t colon = a.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(a[i])) && a[i] != '+' && a[i] != '-' && a[i] != '.') return false;
    return true;
}

/// A text without the white space around it (a pretty-printed list indents its texts).
std::string trimmed(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return std::string(s);
}

}  // namespace

std::vector<PromotedGame> readPromotionList(std::string_view xml, std::size_t limit) {
    pugi::xml_document doc;
    // The default parse reads no document type declaration: entities other than the five XML
    // ones are never expanded, and nothing outside the text is ever loaded.
    const pugi::xml_parse_result ok = doc.load_buffer(xml.data(), xml.size(), pugi::parse_default);
    std::vector<PromotedGame> games;
    if (!ok) return games;
    const pugi::xml_node root = doc.document_element();
    for (pugi::xml_node g = root.child("game"); g && games.size() < limit; g = g.next_sibling("game"))
        games.push_back({trimmed(g.child("image").text().get()), trimmed(g.child("link").text().get())});
    return games;
}

std::string resolveAddress(const std::string& listAddress, const std::string& address) {
    if (address.empty() || hasScheme(address)) return address;
    const std::size_t slash = listAddress.rfind('/');
    if (slash == std::string::npos) return address;
    // Only names in the list's own folder: a name climbing out of it is not a picture of the list.
    if (address.find("..") != std::string::npos || address[0] == '/') return {};
    return listAddress.substr(0, slash + 1) + address;
}

std::vector<PromotedGame> panelGames(std::string_view xml, const std::string& listAddress, std::size_t limit) {
    std::vector<PromotedGame> games = readPromotionList(xml, limit);
    const bool localList = startsWith(listAddress, "file://");
    // Refused games are blanked, not erased, since erasing one would move the later games into
    // other slots. The address is resolved first, so the checks see the one that will be fetched.
    for (PromotedGame& g : games) {
        g.image = resolveAddress(listAddress, g.image);
        // A list from the network names pictures on the network, never files of this device.
        const bool imageOk = eng::isFetchableAddress(g.image) && (localList || !startsWith(g.image, "file://"));
        // A game whose link may not be opened outside keeps its slot empty.
        if (!imageOk || !eng::isOpenableLink(g.link)) g = {};
    }
    return games;
}

MobileState& MobileState::current() { return StateOf<MobileState>::get(); }

std::string& Mobile::listAddress() { return MobileState::current().listAddress; }

std::chrono::milliseconds& Mobile::timeout() { return MobileState::current().timeout; }

Mobile& Mobile::getInstance(MainClass& root) {
    MobileState& s = MobileState::current();
    if (!s.mobile) {
        s.making = true;
        s.mobile = std::make_unique<Mobile>(root);
        s.making = false;
        s.mobile->init();
    }
    return *s.mobile;
}

Mobile* Mobile::instance() { return MobileState::current().mobile.get(); }

void Mobile::reset() { MobileState::current().mobile.reset(); }

Mobile::Mobile(MainClass& root) : rootMc(root), imagesArray(SLOTS, EMPTY), linksArray(SLOTS, EMPTY) {
    if (!MobileState::current().making) throw std::logic_error("Singleton... use getInstance()");
}

Mobile::~Mobile() = default;

void Mobile::init() {
    // The root hid the rating prompt at its own set-up; by now the start-up's level check may
    // have shown it (level 3 reached), and that is the player's to close.
    auto* panel = rootMc.childByName("ad_mc2");
    if (!panel) return;
    adMc2 = panel;
    panel->setVisible(false);
    if (auto* close = panel->find("close")) {
        close->setTouchChildren(false);
        close->on(
            eng::EventType::Tap,
            [this](eng::Event&) {
                Sounds::playCustomSound(snd::Tap);
                if (adMc2) adMc2->setVisible(false);
            },
            watch());
    }
    auto& rt = eng::Runtime::get();
    fetchList();
    rt.tweens().delayedCall(
        eng::Seconds{0.5},
        [this] {
            if (!adMc2) return;
            for (const char* n : {"left_arrow", "right_arrow"})
                if (auto* arrow = adMc2->find(n)) {
                    arrow->setTouchChildren(false);
                    const bool toSecond = std::string_view(n) == "left_arrow";
                    arrow->on(
                        eng::EventType::Tap, [this, toSecond](eng::Event&) { page(toSecond); }, watch());
                }
            if (auto* bg = adMc2->find("bg")) {
                bg->setTouchEnabled(false);
                bg->setTouchChildren(false);
            }
        },
        watch());
}

void Mobile::fetchList() {
    // Links off: the list and its pictures lead out of the game, so nothing is asked for.
    if (fetched_ || !GrownUpsOptions::links()) return;
    fetched_ = true;
    eng::FetchLimits limits{MAX_LIST_BYTES, timeout()};
    busy_ = true;
    eng::Runtime::get().net().fetch(
        listAddress(), limits, [this](const eng::FetchResult& r) { listArrived(r); }, watch());
}

void Mobile::listArrived(const eng::FetchResult& r) {
    busy_ = false;
    if (r.status != eng::FetchStatus::Ok) return;  // the panel stays without pictures
    const std::vector<PromotedGame> games = panelGames(r.body, listAddress(), TOTAL_GAMES);
    if (games.empty()) return;  // not a list: nothing to load
    for (std::size_t i = 0; i < games.size(); ++i) {
        if (games[i].image.empty()) continue;
        imagesArray[i] = games[i].image;
        linksArray[i] = games[i].link;
    }
    currentImage = 0;
    loadPicture();
}

void Mobile::loadPicture() {
    // Entries left empty (a short list, a refused address) are passed over.
    auto i = static_cast<std::size_t>(currentImage);
    while (i < TOTAL_GAMES && imagesArray[i] == EMPTY) ++i;
    currentImage = static_cast<double>(i);
    if (i >= TOTAL_GAMES) {
        adLoaded2 = true;
        return;
    }
    busy_ = true;
    eng::FetchLimits limits{MAX_PICTURE_BYTES, timeout()};
    // Decoded on the fetch worker: a large picture costs tens of milliseconds, a frame or two.
    auto work = [this, i](const eng::FetchResult& r) -> eng::Fetcher::Then {
        std::shared_ptr<eng::RasterPicture::Decoded> pixels;
        if (r.status == eng::FetchStatus::Ok) pixels = eng::RasterPicture::decodePixels(r.body);
        return [this, i, pixels] {
            pictureArrived(i, pixels ? eng::RasterPicture::of("picture", std::move(*pixels)) : nullptr);
        };
    };
    eng::Runtime::get().net().fetchThen(imagesArray[i], limits, std::move(work), watch());
}

void Mobile::pictureArrived(std::size_t index, std::unique_ptr<eng::RasterPicture> picture) {
    busy_ = false;
    // A picture that cannot be had stops the chain: the slots after it stay empty.
    if (!picture || !adMc2) return;
    auto* strip = adMc2->find("buttons_mc");
    auto* slot = strip ? strip->find("inside_" + std::to_string(index)) : nullptr;
    if (slot) {
        picture->setPosition(-picture->pixelWidth() / 2.0, -picture->pixelHeight() / 2.0);
        slot->addChild(std::move(picture));
        slot->setTouchChildren(false);
        slot->on(
            eng::EventType::Tap, [this, slot](eng::Event&) { openSlot(slot); }, watch());
    }
    currentImage += 1;
    if (currentImage < TOTAL_GAMES) loadPicture();
    else adLoaded2 = true;
}

void Mobile::openSlot(eng::DisplayObject* slot) {
    const std::string n = GeneralProperties::field(slot->name(), 1);
    std::size_t nr = 0;
    // stoul throws when the name holds no number or one too large; such a tap does nothing.
    try {
        nr = std::stoul(n);
    } catch (const std::exception&) {
        return;
    }
    if (nr >= SLOTS || linksArray[nr] == EMPTY) return;
    Sounds::playCustomSound(snd::Tap);
    OutsideLinks::open(linksArray[nr]);
}

void Mobile::page(bool toSecond) {
    if (!adMc2) return;
    auto* strip = adMc2->find("buttons_mc");
    if (!strip) return;
    auto& tweens = eng::Runtime::get().tweens();
    // A change of screen cancels every tween, the slide's end with it: the strip then rests on
    // the page it was heading for.
    if (!tweenEnded && !tweens.isTweening(*strip)) {
        tweenEnded = true;
        // The midpoint is -665, so a strip stopped at -900 is set to -1065 and one stopped at -400
        // to -265. Resting exactly on a page matters, because the position test below ignores a
        // tap otherwise.
        strip->setX(strip->x() < (FIRST_PAGE_X + SECOND_PAGE_X) / 2 ? SECOND_PAGE_X : FIRST_PAGE_X);
    }
    if (!tweenEnded) return;
    // Each arrow works from one page only: a tap towards the page already shown ends here, before
    // any sound.
    const double from = toSecond ? FIRST_PAGE_X : SECOND_PAGE_X;
    if (std::abs(strip->x() - from) > 1e-6) return;
    Sounds::playCustomSound(snd::Tap);
    // Blocks further taps until onComplete sets it again. If the tween is cancelled, onComplete
    // does not run, and the test at the top of the next call restores the flag.
    tweenEnded = false;
    eng::TweenVars v;
    v.to = {{"x", toSecond ? SECOND_PAGE_X : FIRST_PAGE_X}};
    v.onComplete = {watch(), [this] { tweenEnded = true; }};
    tweens.to(*strip, eng::Seconds{SLIDE_S}, v);
    // The dots change as the slide starts, not when it ends.
    if (auto* dots = dynamic_cast<eng::Clip*>(adMc2->find("dots"))) dots->gotoAndStop(toSecond ? 2 : 1);
}

void Mobile::showRate() { RatePanel::showRate(); }

}  // namespace game
