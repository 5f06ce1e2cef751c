#pragma once
// The cross-promotion service: fetches the promotion list once per run, fills the more-games
// panel ("ad_mc2") with the pictures it names one by one, pages the strip, opens a touched game's
// address (past the grown-ups' gate), and opens this game's store page for a rating.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Lifetime.hpp"

namespace eng {
class DisplayObject;
class RasterPicture;
struct FetchResult;
}  // namespace eng

namespace game {

class MainClass;

/// One game of the promotion list.
struct PromotedGame {
    std::string image;
    std::string link;
};

/// The games of a promotion list, at most `limit`, in document order: each `game` child of the
/// root element with the text of its first `image` and first `link`, without the white space
/// around it. Empty when the text is not well-formed XML. Document type declarations are not
/// read, so no entity is ever expanded.
[[nodiscard]] std::vector<PromotedGame> readPromotionList(std::string_view xml, std::size_t limit);

/// `address` made absolute against the list's own address (a bundled list names its pictures
/// by file name).
[[nodiscard]] std::string resolveAddress(const std::string& listAddress, const std::string& address);

/// The games a fetched list gives the panel, at most `limit`, in the list's order: each with its
/// picture's address made absolute, or left with both fields empty where the picture may not be
/// fetched (a list from the network never names a file of this device) or the link may not be
/// opened outside. Empty when the text is not a list.
[[nodiscard]] std::vector<PromotedGame> panelGames(std::string_view xml, const std::string& listAddress,
                                                   std::size_t limit);

class Mobile {
public:
    static constexpr int TOTAL_GAMES = 11;
    static constexpr std::size_t SLOTS = 13;
    static constexpr double FIRST_PAGE_X = -265;
    static constexpr double SECOND_PAGE_X = -1065;
    static constexpr double SLIDE_S = 0.5;
    static constexpr std::size_t MAX_LIST_BYTES = 64 * 1024;
    static constexpr std::size_t MAX_PICTURE_BYTES = 1024 * 1024;

    /// The single Mobile, made with `root` on the first call.
    static Mobile& getInstance(MainClass& root);
    /// The single Mobile, or null before it is made.
    [[nodiscard]] static Mobile* instance();
    /// Drops it (the game's end, a test's clean start).
    static void reset();

    /// Made by getInstance only: a second one throws "Singleton... use getInstance()".
    explicit Mobile(MainClass& root);
    ~Mobile();

    /// Fetches the promotion list once, unless links are off (then it asks for nothing; a later
    /// call, once they are on again, fetches it).
    void fetchList();
    /// Plays Tap, hides the rating prompt and opens this game's store page (past the gate).
    void showRate();

    // Settings, from the settings file.
    [[nodiscard]] static std::string& listAddress();
    [[nodiscard]] static std::chrono::milliseconds& timeout();

    MainClass& rootMc;
    eng::Ref<eng::DisplayObject> adMc2;
    std::vector<std::string> imagesArray;
    std::vector<std::string> linksArray;
    double currentImage = 0;
    bool adLoaded2 = false;
    bool tweenEnded = true;

    [[nodiscard]] eng::Watch watch() const { return life_.watch(); }
    /// Fetches in flight for the panel (0 once the list and the pictures are settled).
    [[nodiscard]] bool busy() const { return busy_; }

private:
    void init();
    void listArrived(const eng::FetchResult& r);
    void loadPicture();
    /// `picture` is null when it could not be fetched or decoded.
    void pictureArrived(std::size_t index, std::unique_ptr<eng::RasterPicture> picture);
    void openSlot(eng::DisplayObject* slot);
    void page(bool toSecond);
    eng::Lifetime life_;
    bool busy_ = false;
    bool fetched_ = false;
};

/// The promotion service's state, one per game (Game owns it): the one panel service, made by
/// Mobile::getInstance, and its settings.
struct MobileState {
    std::unique_ptr<Mobile> mobile;
    /// While getInstance makes it: a Mobile made any other way throws.
    bool making = false;
    std::string listAddress;
    std::chrono::milliseconds timeout{10000};

    /// The state in use: the running game's, else the spare.
    [[nodiscard]] static MobileState& current();
};

}  // namespace game
