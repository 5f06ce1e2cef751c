// Fetches against a real HTTP server on loopback: what arrives, what is refused, the limits, and
// that answers come on the game thread between ticks; and the web view's reading of a page.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "engine/runtime/Runtime.hpp"
#include "engine/net/Fetcher.hpp"
#include "engine/web/WebView.hpp"
#include "support/HttpServer.hpp"
#include "support/TempDir.hpp"

using namespace std::chrono_literals;
using eng::FetchStatus;
using testing_support::HttpServer;

namespace {

/// Ticks the runtime until `done`; between ticks it waits for the fetcher to post what it has (its
/// own signal), so no answer depends on how fast this machine is. `max` only ends a run that hangs.
template <typename F>
std::uint64_t tickUntil(eng::Runtime& rt, F done, std::chrono::milliseconds max = 60s) {
    const auto end = std::chrono::steady_clock::now() + max;
    std::uint64_t ticks = 0;
    while (!done() && std::chrono::steady_clock::now() < end) {
        rt.net().waitIdle(10ms);
        rt.tick();
        ++ticks;
    }
    return ticks;
}

struct Fetched {
    std::optional<eng::FetchResult> result;
    std::thread::id thread;
};

Fetched fetch(eng::Runtime& rt, const std::string& address, eng::FetchLimits limits = {}) {
    Fetched f;
    eng::Lifetime owner;
    rt.net().fetch(
        address, limits,
        [&](eng::FetchResult r) {
            f.result = std::move(r);
            f.thread = std::this_thread::get_id();
        },
        owner.watch());
    tickUntil(rt, [&] { return f.result.has_value(); });
    return f;
}

}  // namespace

TEST(Fetcher, AnswersByKindOfAddress) {
    HttpServer server;
    server.route("/list.xml", {200, "<games/>"});
    server.route("/big", {200, std::string(5000, 'x')});
    server.route("/gone", {404, "no"});
    server.route("/moved", {302, "", server.url("/list.xml")});
    server.route("/to_file", {302, "", "file:///etc/passwd"});
    testing_support::TempDir dir;
    const auto file = dir.write("page.html", "<p>hello</p>");
    struct Case {
        std::string address;
        FetchStatus status;
        std::string body;
    } cases[] = {
        {server.url("/list.xml"), FetchStatus::Ok, "<games/>"},
        {server.url("/moved"), FetchStatus::Ok, "<games/>"},  // a redirect on the web is followed
        {server.url("/to_file"), FetchStatus::Failed, ""},    // but never onto a file of this device
        {server.url("/gone"), FetchStatus::Failed, ""},       // an error answer is no answer
        {server.url("/big"), FetchStatus::TooBig, ""},        // 5000 bytes against a limit of 1000
        {HttpServer::refusedUrl(), FetchStatus::Failed, ""},  // nothing listens there
        {"file://" + file.string(), FetchStatus::Ok, "<p>hello</p>"},
        {"ftp://127.0.0.1/x", FetchStatus::Refused, ""},
        {"javascript:alert(1)", FetchStatus::Refused, ""},
        {"http://127.0.0.1/a b", FetchStatus::Refused, ""},  // no spaces
        {"", FetchStatus::Refused, ""},
    };
    eng::Runtime rt;
    for (const Case& c : cases) {
        eng::FetchLimits limits;
        limits.maxBytes = 1000;
        limits.timeout = 3000ms;
        const Fetched f = fetch(rt, c.address, limits);
        ASSERT_TRUE(f.result) << c.address;
        EXPECT_EQ(f.result->status, c.status) << c.address << ": " << f.result->error;
        EXPECT_EQ(f.result->body, c.body) << c.address;
        EXPECT_EQ(f.thread, std::this_thread::get_id()) << "answered off the game thread: " << c.address;
    }
}

TEST(Fetcher, AnAnswerThatNeverComesTimesOutWhileTheTicksGoOn) {
    HttpServer server;
    server.route("/slow", {.never = true});
    eng::Runtime rt;
    std::optional<eng::FetchResult> result;
    eng::Lifetime owner;
    rt.net().fetch(
        server.url("/slow"), {1000, 2000ms}, [&](eng::FetchResult r) { result = std::move(r); }, owner.watch());
    // Once the server holds the request, the game goes on ticking while it waits.
    ASSERT_TRUE(server.waitForRequests(1));
    for (int i = 0; i < 20; ++i) rt.tick();
    EXPECT_FALSE(result) << "answered before its time limit";
    tickUntil(rt, [&] { return result.has_value(); });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, FetchStatus::TimedOut);
}

TEST(Fetcher, AStalledFetchDoesNotHoldTheOthers) {
    HttpServer server;
    server.route("/slow", {.never = true});
    server.route("/a", {200, "a"});
    eng::Runtime rt;
    std::optional<eng::FetchResult> slow;
    eng::Lifetime owner;
    for (int i = 0; i < 2; ++i)  // two stalled ones, taking a worker each
        rt.net().fetch(
            server.url("/slow"), {1000, 60000ms}, [&](eng::FetchResult r) { slow = std::move(r); }, owner.watch());
    const Fetched a = fetch(rt, server.url("/a"));
    ASSERT_TRUE(a.result);
    EXPECT_EQ(a.result->status, FetchStatus::Ok);
    EXPECT_EQ(a.result->body, "a");
    EXPECT_FALSE(slow) << "the stalled ones are still out";
    EXPECT_EQ(rt.net().pending(), 2u);
}

TEST(Fetcher, AnOwnerGoneBeforeTheAnswerHearsNothingAndTeardownDoesNotWait) {
    HttpServer server;
    server.route("/a", {200, "a"});
    server.route("/slow", {.never = true});
    bool called = false;
    {
        eng::Runtime rt;
        {
            eng::Lifetime owner;
            rt.net().fetch(
                server.url("/a"), {}, [&](const eng::FetchResult&) { called = true; }, owner.watch());
        }
        rt.net().waitIdle(3000ms);
        rt.tick();
        EXPECT_FALSE(called);
        // A fetch still out when the runtime ends is dropped, not waited for to its time limit.
        eng::Lifetime owner;
        rt.net().fetch(
            server.url("/slow"), {1000, 60000ms}, [&](const eng::FetchResult&) { called = true; }, owner.watch());
        ASSERT_TRUE(server.waitForRequests(2));  // under way, not merely queued
    }
    EXPECT_FALSE(called);
}

TEST(Fetcher, WorkOnTheAnswerRunsOnTheWorkerAndItsResultOnTheGameThread) {
    HttpServer server;
    server.route("/a", {200, "abc"});
    eng::Runtime rt;
    const std::thread::id game = std::this_thread::get_id();
    std::thread::id workedOn;
    std::optional<std::size_t> landed;
    std::thread::id landedOn;
    eng::Lifetime owner;
    rt.net().fetchThen(
        server.url("/a"), {},
        [&](const eng::FetchResult& r) -> eng::Fetcher::Then {
            workedOn = std::this_thread::get_id();
            const std::size_t made = r.body.size();  // what the worker made of it
            return [&, made] {
                landed = made;
                landedOn = std::this_thread::get_id();
            };
        },
        owner.watch());
    tickUntil(rt, [&] { return landed.has_value(); });
    ASSERT_TRUE(landed);
    EXPECT_EQ(*landed, 3u);
    EXPECT_NE(workedOn, game);
    EXPECT_EQ(landedOn, game);

    // An owner gone while the worker works never sees its result.
    bool ran = false;
    {
        eng::Lifetime gone;
        rt.net().fetchThen(
            server.url("/a"), {}, [&](const eng::FetchResult&) -> eng::Fetcher::Then { return [&] { ran = true; }; },
            gone.watch());
    }
    rt.net().waitIdle(3000ms);
    rt.tick();
    EXPECT_FALSE(ran);
}

TEST(WebView, ReadsHeadingsParagraphsAndLinksAndSkipsScripts) {
    const auto blocks = eng::readPage(
        "<html><head><title>T</title><style>p{}</style></head><body><h1>What we keep</h1>"
        "<p>Nothing &amp; nobody.</p><script>alert('x')</script><!-- hidden -->"
        "<p>More at <a href=\"https://a.invalid/more\">the page</a> today</p><ul><li>one</li><li>two</li></ul>");
    using K = eng::PageBlock::Kind;
    const std::vector<std::pair<K, std::string>> expected = {{K::Heading, "What we keep"},
                                                             {K::Text, "Nothing & nobody."},
                                                             {K::Text, "More at"},
                                                             {K::Link, "the page"},
                                                             {K::Text, "today"},
                                                             {K::Text, "one"},
                                                             {K::Text, "two"}};
    ASSERT_EQ(blocks.size(), expected.size());
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(blocks[i].kind, expected[i].first) << i;
        EXPECT_EQ(blocks[i].text, expected[i].second) << i;
    }
    EXPECT_EQ(blocks[3].href, "https://a.invalid/more");
}

TEST(WebView, ALinkIsResolvedAgainstThePagesAddress) {
    const std::string base = "http://127.0.0.1:8080/docs/privacy.html?lang=en#top";
    const std::pair<const char*, const char*> cases[] = {
        {"/contact.html", "http://127.0.0.1:8080/contact.html"},
        {"contact.html", "http://127.0.0.1:8080/docs/contact.html"},
        {"./a/b.html?x=1", "http://127.0.0.1:8080/docs/a/b.html?x=1"},
        {"../up.html", "http://127.0.0.1:8080/up.html"},
        {"../../../../past/the/root", "http://127.0.0.1:8080/past/the/root"},
        {"a/./b/../c#d", "http://127.0.0.1:8080/docs/a/c#d"},
        {"//other.invalid/x", "http://other.invalid/x"},
        {"?lang=de", "http://127.0.0.1:8080/docs/privacy.html?lang=de"},
        {"#more", "http://127.0.0.1:8080/docs/privacy.html?lang=en#more"},
        {"", "http://127.0.0.1:8080/docs/privacy.html?lang=en"},
        {"  /spaced.html\n", "http://127.0.0.1:8080/spaced.html"},  // the attribute's white space is no part of it
        {"https://a.invalid/more", "https://a.invalid/more"},
        {"HTTPS://A.invalid/x/../y", "HTTPS://A.invalid/y"},
        {"market://details?id=x", "market://details?id=x"},
        {"mailto:someone@a.invalid", "mailto:someone@a.invalid"},
    };
    for (const auto& [ref, expected] : cases) EXPECT_EQ(eng::resolveLink(base, ref), expected) << ref;
    // On a host without a path, and on a page shown without an address.
    EXPECT_EQ(eng::resolveLink("https://a.invalid", "x.html"), "https://a.invalid/x.html");
    EXPECT_EQ(eng::resolveLink("file:///pages/privacy.html", "/other.html"), "file:///other.html");
    EXPECT_EQ(eng::resolveLink("", "/contact.html"), "/contact.html");
}
