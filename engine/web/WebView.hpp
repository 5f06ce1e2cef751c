#pragma once
// A small in-game page view: loads an address (http, https or file), shows the page's text in a
// rectangle, and reports a touched link as a navigation that a handler may cancel. Pages are
// plain: headings, paragraphs, list items and links; scripts, styles and pictures are skipped.
// A page longer than the view scrolls by dragging, a piece at a time; a paragraph taller than
// the view is cut into pieces that fit, so every word can be reached.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Signal.hpp"
#include "engine/display/DisplayObject.hpp"
#include "engine/net/Fetcher.hpp"

namespace eng {

class TextField;

/// One block of a page as the view shows it.
struct PageBlock {
    enum class Kind { Heading, Text, Link } kind = Kind::Text;
    std::string text;
    std::string href;  ///< links only
};

/// The blocks of an HTML text (a forgiving reader: unknown tags are skipped, entities decoded).
[[nodiscard]] std::vector<PageBlock> readPage(std::string_view html);

/// A link of the page at `base` as an absolute address, the way a browser resolves it ("/a",
/// "a", "../a", "//host/a", "?q", "#f"; the white space around it dropped). An address with a
/// scheme is kept, and so is any link when `base` has no scheme and host.
[[nodiscard]] std::string resolveLink(std::string_view base, std::string_view link);

class WebView : public DisplayObject {
public:
    /// Pages larger than this are not shown.
    static constexpr std::size_t MAX_PAGE_BYTES = 256 * 1024;

    explicit WebView(std::string name = "web_view");
    ~WebView() override;

    /// Where the page shows, in the parent's space.
    void setViewRect(double x, double y, double width, double height);
    /// Loads an address; what was shown goes at once, the page shows when it has arrived. A page
    /// of the game's own (`ownTexts`) shows each text in the language spoken.
    void load(const std::string& address, bool ownTexts = false);
    /// The time limit of each load.
    void setTimeout(std::chrono::milliseconds t) { timeout_ = t; }
    /// Shows an HTML text directly.
    void show(std::string_view html, bool ownTexts = false);
    [[nodiscard]] const std::string& address() const { return address_; }
    [[nodiscard]] const std::vector<PageBlock>& blocks() const { return blocks_; }
    /// Whether the last load has finished (shown or failed).
    [[nodiscard]] bool settled() const { return settled_; }

    /// A drag of this far moves the page by one piece.
    static constexpr double SCROLL_STEP = 40;
    /// Moves the page by `pieces` (forward is up), as far as it goes.
    void scrollBy(int pieces);
    /// The first piece shown, and how many pieces the page is cut into.
    [[nodiscard]] std::size_t firstPiece() const { return first_; }
    [[nodiscard]] std::size_t pieceCount() const { return pieces_.size(); }

    /// A touched link: (its address, resolved against the page's, and cancel). A handler that
    /// sets cancel keeps the view where it is; otherwise the view loads the address itself.
    Signal<const std::string&, bool&> navigating;

    [[nodiscard]] Rect contentBounds() const override { return Rect::of(0, 0, w_, h_); }
    void paint(cairo_t* cr) const override;

private:
    /// What one text box of the view shows: a block, or a part of a long one.
    struct Piece {
        PageBlock::Kind kind;
        std::string text;
        std::string href;
        double height;
    };
    void cut();
    void layout();
    std::string address_;
    std::vector<PageBlock> blocks_;
    std::vector<Piece> pieces_;
    std::size_t first_ = 0;
    std::size_t shown_ = 0;           ///< pieces on view from first_
    std::optional<double> dragFrom_;  ///< the pointer's height where the page last moved
    bool dragged_ = false;            ///< this press moved the page: its release is no tap
    double w_ = 400, h_ = 400;
    bool settled_ = true;
    std::chrono::milliseconds timeout_{10000};
    std::unique_ptr<Lifetime> loadLife_;  ///< replaced on each load: a late answer of an older one is dropped
};

}  // namespace eng
