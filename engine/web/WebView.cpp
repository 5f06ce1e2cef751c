/*
 * Turns the HTML of a page into a flat run of text, heading and link blocks and shows as much of
 * it as fits in the view. A fetched page goes from load() to show(), which has readPage() make the
 * blocks; layout() then has cut() split them into pieces and builds one text field per visible
 * piece. Scrolling only moves first_, the index of the top piece, and lays out again, so the
 * fields are rebuilt on each change. A tapped link is resolved against address_, offered to the
 * listeners of navigating and then loaded in a posted task.
 */
#include "engine/web/WebView.hpp"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"

namespace eng {

namespace {

// Works byte by byte and keeps the length, which attribute() relies on: a position found in the
// lowered copy is the same position in the original. The cast to unsigned char is needed because
// std::tolower is undefined for negative values.
std::string lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Expects `i` to stand on an '&' and moves it forward in every case, which keeps the loop in
// readPage() going. The output is not decoded again, so "&amp;lt;" gives the text "&lt;" and not
// "<".
void decodeEntity(std::string_view html, std::size_t& i, std::string& out) {
    static const std::pair<const char*, const char*> names[] = {{"&amp;", "&"},   {"&lt;", "<"},  {"&gt;", ">"},
                                                                {"&quot;", "\""}, {"&#39;", "'"}, {"&apos;", "'"},
                                                                {"&nbsp;", " "}};
    for (auto [from, to] : names) {
        const std::string_view f(from);
        if (html.substr(i, f.size()) == f) {
            out += to;
            i += f.size();
            return;
        }
    }
    // Not one of the names above: the '&' itself is text, and what follows it is read as ordinary
    // characters.
    out += '&';
    ++i;
}

/// The value of attribute `name` inside a tag's text, or empty.
std::string attribute(std::string_view tag, std::string_view name) {
    // Names are compared in the lowered copy, while values are cut from `tag` itself, so an
    // address keeps its upper-case letters.
    const std::string t = lower(tag);
    std::size_t at = 0;
    while ((at = t.find(name, at)) != std::string::npos) {
        std::size_t p = at + name.size();
        // White space must come before the name, so "data-href" is not taken for "href". The '='
        // test below does the same at the other end and passes over "hreflang".
        const bool boundary = at > 0 && std::isspace(static_cast<unsigned char>(t[at - 1]));
        while (p < t.size() && t[p] == ' ') ++p;
        if (!boundary || p >= t.size() || t[p] != '=') {
            at += name.size();
            continue;
        }
        ++p;
        while (p < t.size() && t[p] == ' ') ++p;
        if (p >= t.size()) return {};
        const char q = t[p];
        if (q == '"' || q == '\'') {
            // Only the quote that opened the value closes it, so the other kind may stand inside.
            // Without a closing quote the value runs to the end of the tag.
            const std::size_t end = tag.find(q, p + 1);
            return std::string(tag.substr(p + 1, end == std::string_view::npos ? std::string_view::npos : end - p - 1));
        }
        std::size_t end = p;
        while (end < tag.size() && !std::isspace(static_cast<unsigned char>(tag[end])) && tag[end] != '>') ++end;
        return std::string(tag.substr(p, end - p));
    }
    return {};
}

std::string squeeze(const std::string& s) {
    std::string r;
    // Starting as if a space had just been written drops leading white space: " a \n b " becomes
    // "a b". Text of white space alone comes out empty, and readPage() then makes no block of it.
    bool space = true;
    for (char c : s) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            if (!space) r += ' ';
            space = true;
        } else {
            r += c;
            space = false;
        }
    }
    while (!r.empty() && r.back() == ' ') r.pop_back();
    return r;
}

/// The path with its "." and ".." segments worked out; a ".." never climbs above the root.
std::string removeDotSegments(std::string in) {
    // Segments move from the front of `in` to the end of `out`. For "/a/b/../c", `out` grows to
    // "/a/b", the ".." takes "/b" off again, and "/c" makes it "/a/c".
    std::string out;
    auto dropLast = [&out] {
        const std::size_t slash = out.rfind('/');
        // The slash goes together with its segment. On an empty `out` this does nothing, so
        // "/../a" ends as "/a".
        out.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!in.empty()) {
        if (in.starts_with("../")) in.erase(0, 3);
        else if (in.starts_with("./")) in.erase(0, 2);
        else if (in.starts_with("/./")) in.replace(0, 3, "/");
        else if (in == "/.") in = "/";
        else if (in.starts_with("/../")) {
            // One slash stays in `in`, so that what follows still starts as a segment of its own.
            in.replace(0, 4, "/");
            dropLast();
        } else if (in == "/..") {
            in = "/";
            dropLast();
        } else if (in == "." || in == "..") in.clear();
        else {
            // A segment carries its leading slash and stops before the next one. Starting the
            // search behind that slash makes each pass take at least one character, so the loop
            // ends.
            const std::size_t end = in.find('/', in[0] == '/' ? 1 : 0);
            out += in.substr(0, end);
            in.erase(0, end == std::string::npos ? in.size() : end);
        }
    }
    return out;
}

/// The scheme of an address ("http" of "http://a"), or empty when it has none.
std::string_view schemeOf(std::string_view a) {
    // A colon alone is not enough: in "page?x=a:b" the '?' stands before it and is no scheme
    // character, so the address counts as relative. The result is a view into `a` and lives no
    // longer than that text.
    const std::size_t colon = a.find(':');
    if (colon == std::string_view::npos || colon == 0 || !std::isalpha(static_cast<unsigned char>(a[0]))) return {};
    for (std::size_t i = 0; i < colon; ++i)
        if (!std::isalnum(static_cast<unsigned char>(a[i])) && a[i] != '+' && a[i] != '-' && a[i] != '.') return {};
    return a.substr(0, colon);
}

}  // namespace

std::string resolveLink(std::string_view base, std::string_view link) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; };
    while (!link.empty() && space(link.front())) link.remove_prefix(1);
    while (!link.empty() && space(link.back())) link.remove_suffix(1);
    const std::string_view scheme = schemeOf(base);
    // Only a page with a scheme and a host ("http://host/...") is a base to resolve against.
    if (scheme.empty() || base.substr(scheme.size(), 3) != "://") return std::string(link);
    if (const std::string_view own = schemeOf(link); !own.empty()) {
        const std::size_t afterScheme = own.size() + 1;
        if (link.substr(afterScheme, 2) != "//") return std::string(link);  // market:, mailto: and the like
        const std::size_t pathAt = link.find_first_of("/?#", afterScheme + 2);
        if (pathAt == std::string_view::npos || link[pathAt] != '/') return std::string(link);
        const std::size_t tail = link.find_first_of("?#", pathAt);
        const std::string path(link.substr(pathAt, tail == std::string_view::npos ? tail : tail - pathAt));
        const std::string rest(tail == std::string_view::npos ? std::string_view() : link.substr(tail));
        return std::string(link.substr(0, pathAt)) + removeDotSegments(path) + rest;
    }
    // The base's parts: scheme://authority, path, query (its fragment never carries over).
    const std::string_view noFragment = base.substr(0, base.find('#'));
    const std::size_t authorityEnd = noFragment.find_first_of("/?", scheme.size() + 3);
    const std::string_view origin = noFragment.substr(0, authorityEnd);
    const std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view() : noFragment.substr(authorityEnd);
    const std::size_t queryAt = pathAndQuery.find('?');
    const std::string_view path = pathAndQuery.substr(0, queryAt);
    // Must be tested before the single-slash case below, which would take the host name for a part
    // of the path.
    if (link.starts_with("//")) return std::string(scheme) + ":" + std::string(link);
    if (link.empty()) return std::string(noFragment);
    if (link[0] == '#') return std::string(noFragment) + std::string(link);
    if (link[0] == '?') return std::string(origin) + std::string(path.empty() ? "/" : path) + std::string(link);
    const std::size_t tail = link.find_first_of("?#");
    const std::string_view linkPath = link.substr(0, tail);
    const std::string rest = tail == std::string_view::npos ? std::string() : std::string(link.substr(tail));
    std::string merged;
    if (linkPath.starts_with("/")) merged = std::string(linkPath);
    else {
        const std::size_t slash = path.rfind('/');
        merged = (slash == std::string_view::npos ? std::string("/") : std::string(path.substr(0, slash + 1)));
        merged += linkPath;
    }
    return std::string(origin) + removeDotSegments(merged) + rest;
}

// One pass over the text: characters gather in `cur`, and certain tags close it and start the next
// block. "See <a href='x'>this</a> now" gives three blocks: "See", the link "this" and "now".
std::vector<PageBlock> readPage(std::string_view html) {
    std::vector<PageBlock> blocks;
    PageBlock cur;
    std::string skipUntil;  // inside <script> or <style>: their closing tag
    // Blocks without visible text are dropped, so neighbouring tags may each call this without
    // leaving gaps. Kind and href are reset as well, which is how a closing tag ends a link or
    // heading.
    auto flush = [&] {
        cur.text = squeeze(cur.text);
        if (!cur.text.empty()) blocks.push_back(cur);
        cur = {};
    };
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        if (c == '<') {
            if (html.substr(i, 4) == "<!--") {
                // Comments are handled before the search for '>', since they may contain one. A
                // comment that is never closed swallows the rest of the page.
                const std::size_t end = html.find("-->", i + 4);
                i = end == std::string_view::npos ? html.size() : end + 3;
                continue;
            }
            const std::size_t end = html.find('>', i);
            // An unfinished tag ends the reading; the text gathered before it is still kept by the
            // last flush.
            if (end == std::string_view::npos) break;
            const std::string_view tag = html.substr(i + 1, end - i - 1);
            i = end + 1;
            const bool closing = !tag.empty() && tag[0] == '/';
            std::string tname;
            for (std::size_t k = closing ? 1 : 0; k < tag.size() && std::isalnum(static_cast<unsigned char>(tag[k]));
                 ++k)
                tname += static_cast<char>(std::tolower(static_cast<unsigned char>(tag[k])));
            // Until the matching closing tag comes, other tags have no effect, and the text
            // between is passed over further down.
            if (!skipUntil.empty()) {
                if (closing && tname == skipUntil) skipUntil.clear();
                continue;
            }
            if (!closing && (tname == "script" || tname == "style" || tname == "title")) {
                skipUntil = tname;
                continue;
            }
            // Tags in none of these groups, such as <b> or <span>, vanish without a break:
            // "a<b>b</b>" reads as "ab".
            const bool block = tname == "p" || tname == "div" || tname == "li" || tname == "br" || tname == "ul" ||
                tname == "ol" || tname == "section" || tname == "body";
            const bool heading = tname.size() == 2 && tname[0] == 'h' && tname[1] >= '1' && tname[1] <= '6';
            if (tname == "a") {
                flush();
                if (!closing) {
                    cur.kind = PageBlock::Kind::Link;
                    cur.href = attribute(tag, "href");
                }
            } else if (heading) {
                flush();
                if (!closing) cur.kind = PageBlock::Kind::Heading;
            } else if (block) {
                // A block tag inside a link must not split it, or the second half would lose its
                // href. The space keeps words apart: "One<br>Two" reads "One Two".
                if (cur.kind != PageBlock::Kind::Link) flush();
                else cur.text += ' ';
            }
            continue;
        }
        if (!skipUntil.empty()) {
            ++i;
            continue;
        }
        if (c == '&') decodeEntity(html, i, cur.text);
        else {
            cur.text += c;
            ++i;
        }
    }
    // Text at the end of the page may have no closing tag to flush it.
    flush();
    return blocks;
}

namespace {

// The margin inside each edge of the view. cut() and layout() must take off the same amount, or
// the estimated lines would not match the width the text is given.
constexpr double PAD = 16;
constexpr double GAP = 10;

// Used both to estimate heights in cut() and to draw in layout(), so a size changed here stays the
// same for both.
TextStyle styleOf(PageBlock::Kind kind) {
    TextStyle st;
    st.size = kind == PageBlock::Kind::Heading ? 30 : 22;
    st.bold = kind != PageBlock::Kind::Text;
    st.color = kind == PageBlock::Kind::Link ? Color::rgb(0x3a6fd1) : Color::rgb(0x5b4a6b);
    return st;
}

}  // namespace

WebView::WebView(std::string name) : DisplayObject(std::move(name)), loadLife_(std::make_unique<Lifetime>()) {
    // A drag that starts on the page moves it a piece per step, wherever the finger goes then.
    on(
        EventType::Press,
        [this](Event& e) {
            // The flag is cleared at the next press and not at the release, so a tap reported
            // after the finger lifts still finds that the page was moved.
            dragFrom_ = e.stagePos.y;
            dragged_ = false;
        },
        *this);
    Stage& stage = Runtime::get().stage();
    stage.on(
        EventType::Move,
        [this](Event& e) {
            if (!dragFrom_) return;
            // One move may cover several steps, and what is left over counts towards the next. If
            // SCROLL_STEP were 40, a finger going up by 100 would scroll two pieces forward and
            // leave 20.
            while (e.stagePos.y - *dragFrom_ <= -SCROLL_STEP || e.stagePos.y - *dragFrom_ >= SCROLL_STEP) {
                const int step = e.stagePos.y < *dragFrom_ ? 1 : -1;
                *dragFrom_ -= step * SCROLL_STEP;
                // Set even when scrollBy() has nowhere to go, so pulling at the end of the page
                // does not open a link either.
                dragged_ = true;
                scrollBy(step);
            }
        },
        *this);
    stage.on(
        EventType::Release, [this](Event&) { dragFrom_.reset(); }, *this);
}

WebView::~WebView() = default;

// Line lengths depend on the width, so the blocks are cut anew. The top piece keeps its index, not
// its text, and may therefore show another part of the page after a change of size.
void WebView::setViewRect(double x, double y, double width, double height) {
    setPosition(x, y);
    w_ = width;
    h_ = height;
    layout();
}

void WebView::load(const std::string& address, bool ownTexts) {
    address_ = address;
    blocks_.clear();
    // With no blocks left this empties the view and brings first_ back to 0 before the new page
    // arrives.
    layout();
    settled_ = false;
    // The answer is tied to this lifetime. Replacing it ends the one of an earlier load, so a slow
    // older page cannot overwrite the newer one.
    loadLife_ = std::make_unique<Lifetime>();
    FetchLimits limits;
    limits.maxBytes = MAX_PAGE_BYTES;
    limits.timeout = timeout_;
    Runtime::get().net().fetch(
        address, limits,
        [this, ownTexts](const FetchResult& r) {
            // Set on failure too: it tells that the fetch is over, not that there is a page.
            settled_ = true;
            // A page that cannot be fetched leaves the view empty.
            if (r.status == FetchStatus::Ok) show(r.body, ownTexts);
        },
        loadLife_->watch());
}

void WebView::show(std::string_view html, bool ownTexts) {
    blocks_ = readPage(html);
    // Only the game's own: a served page's "Privacy" is not the button's word to translate.
    if (ownTexts)
        for (PageBlock& b : blocks_) b.text = tr(b.text);
    first_ = 0;
    layout();
}

// Counts in pieces, not in distance. With 10 pieces, first_ at 6 and 4 shown, the end is in view
// and a step forward is refused.
void WebView::scrollBy(int pieces) {
    // Forward only while something below is still hidden; back to the first piece at most.
    const bool more = first_ + shown_ < pieces_.size();
    if (pieces > 0 && !more) return;
    // Signed, because a step back from piece 0 gives -1, which the clamp turns into 0; as an
    // unsigned number it would be huge.
    const auto target = static_cast<long long>(first_) + pieces;
    const auto last = static_cast<long long>(pieces_.empty() ? 0 : pieces_.size() - 1);
    const auto next = static_cast<std::size_t>(std::clamp(target, 0LL, last));
    if (next == first_) return;
    first_ = next;
    layout();
}

void WebView::cut() {
    pieces_.clear();
    // The lower bounds here and below keep widths and line counts positive while the view has no
    // size yet.
    const double w = std::max(40.0, w_ - 2 * PAD);
    const double room = std::max(1.0, h_ - 2 * PAD);
    for (const PageBlock& b : blocks_) {
        const TextStyle st = styleOf(b.kind);
        // A rough line count for the Andika font: a little over half an em a character.
        const double perLine = std::max(1.0, std::floor(w / (st.size * 0.56)));
        const double lineHeight = st.size * 1.62;
        // A block taller than half the view goes in pieces of half the view, cut between words
        // where it can: each fits, and the first starts right under what comes before it.
        const auto linesPerPiece = static_cast<std::size_t>(std::max(1.0, std::floor(room / lineHeight / 2)));
        const auto piece = static_cast<std::size_t>(perLine) * linesPerPiece;
        std::string_view rest = b.text;
        while (!rest.empty()) {
            std::size_t n = rest.size();
            if (n > piece) {
                n = piece;
                // The search includes the position right behind the piece, so a word that ends
                // exactly at the limit stays whole. A word longer than a piece has no space to cut
                // at and is split at the limit.
                const std::size_t space = rest.rfind(' ', piece);
                if (space != std::string_view::npos && space > 0) n = space;
            }
            std::string text(rest.substr(0, n));
            rest.remove_prefix(n);
            while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
            // With 24 to a line, 50 characters count as 3 lines. The height is then capped at the
            // room there is.
            const double lines = std::ceil(static_cast<double>(text.size()) / perLine);
            pieces_.push_back({b.kind, std::move(text), b.href, std::min(room, lines * lineHeight)});
        }
    }
}

// Rebuilds the children from first_ down, and must run after any change to the blocks, the size or
// the scroll position. It also sets shown_, which scrollBy() needs to know whether anything is
// still hidden.
void WebView::layout() {
    removeAllChildren();
    cut();
    // A new cut may give fewer pieces than before, so the top index is brought back into range
    // before it is used.
    if (first_ >= pieces_.size()) first_ = pieces_.empty() ? 0 : pieces_.size() - 1;
    shown_ = 0;
    double y = PAD;
    const double w = std::max(40.0, w_ - 2 * PAD);
    int links = 0;
    for (std::size_t i = first_; i < pieces_.size(); ++i) {
        const Piece& p = pieces_[i];
        // The first piece is placed even when it is too tall, so a page with text never shows as
        // blank in a very low view.
        if (shown_ > 0 && y + p.height > h_ - PAD) break;  // the rest shows when the page is dragged up
        // Links are numbered from the top of what is visible, so the same link can have another
        // name after scrolling.
        auto field = std::make_unique<TextField>(p.kind == PageBlock::Kind::Link ? "link_" + std::to_string(links++)
                                                                                 : std::string("text"));
        field->setStyle(styleOf(p.kind));
        field->setBox(w, p.height);
        field->setText(p.text);
        field->setPosition(PAD, y);
        if (p.kind == PageBlock::Kind::Link) {
            // Resolved now and copied into the handler, so the tap does not depend on pieces_,
            // which the next layout replaces.
            const std::string href = resolveLink(address_, p.href);
            field->on(
                EventType::Tap,
                [this, href](Event&) {
                    if (dragged_) return;  // the finger moved the page: no link was meant
                    bool cancel = false;
                    // A listener that sets `cancel` keeps the present page.
                    navigating.emitGuarded(watch(), href, cancel);
                    if (cancel) return;
                    // Not from inside the link's own handler: loading empties the view.
                    Runtime::get().post([w = watch(), this, href] {
                        if (w.alive()) load(href);
                    });
                },
                *this);
        } else {
            field->setTouchEnabled(false);
        }
        addChild(std::move(field));
        ++shown_;
        y += p.height + GAP;
    }
    invalidate();
}

// Only the white ground is drawn here; the text is in the child fields. Save and restore keep the
// white source from carrying over to later drawing.
void WebView::paint(cairo_t* cr) const {
    cairo_save(cr);
    cairo_rectangle(cr, 0, 0, w_, h_);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace eng
