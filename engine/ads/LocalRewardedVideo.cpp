/*
 * Plays a pretend rewarded video inside the game: a request marks it loaded at once, and showing
 * it uses up that load and puts a full-screen overlay on the stage. A per-tick handler drifts the
 * stars, counts down and announces the finish, while a tap on the cross closes the overlay. The
 * stage owns the overlay; this object keeps only a reference, and whether that reference is set
 * decides if a video is showing.
 */
#include <cmath>
#include <memory>

#include "engine/ads/RewardedVideo.hpp"
#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"

namespace eng {

namespace {

std::unique_ptr<TextField> caption(const std::string& name, const std::string& text, double y, double size) {
    auto t = std::make_unique<TextField>(name);
    TextStyle s;
    s.size = size;
    s.bold = true;
    s.color = Color::rgb(0xffffff);
    s.align = TextStyle::Align::Center;
    t->setStyle(s);
    // At x 50, a 700-wide box centres the text on x 400.
    t->setBox(700, size * 1.6);
    t->setPosition(50, y);
    t->setText(text);
    return t;
}

}  // namespace

// Removing the overlay hands back its ownership, and dropping that result destroys it, so no video
// outlives its service.
LocalRewardedVideo::~LocalRewardedVideo() {
    if (overlay_) overlay_->removeFromParent();
}

void LocalRewardedVideo::request(const std::string& unitId, const AdRequest& settings) {
    (void)unitId;
    last_ = settings;
    ++requests_;
    // Set even when the service is unavailable; ready() checks both flags.
    loaded_ = true;
}

void LocalRewardedVideo::show() {
    if (!ready() || showing()) return;
    // One request pays for one showing: another needs a new request.
    loaded_ = false;
    played_ = false;

    auto overlay = std::make_unique<DisplayObject>("ad_video");
    auto bg = std::make_unique<Shape>("video_background");
    Paint sky;
    sky.kind = Paint::Kind::Linear;
    sky.x0 = 0, sky.y0 = 0, sky.x1 = 0, sky.y1 = STAGE_HEIGHT;
    sky.stops = {{0, Color::rgb(0x6a5acd)}, {1, Color::rgb(0xff9ec7)}};
    bg->graphics().beginFill(sky);
    bg->graphics().drawRect(0, 0, STAGE_WIDTH, STAGE_HEIGHT);
    bg->graphics().endFill();
    overlay->addChild(std::move(bg));

    // A few soft stars drifting about: enough to read as "a video is playing".
    std::vector<Shape*> stars;
    for (int i = 0; i < 7; ++i) {
        auto star = std::make_unique<Shape>("video_star");
        auto& g = star->graphics();
        g.beginFill(Color::rgb(i % 2 ? 0xfff3a0 : 0xffffff, 0.9));
        std::vector<Vec2> pts;
        for (int k = 0; k < 10; ++k) {
            // Ten corners 36 degrees apart alternate between radius 40 and 18, giving five points;
            // corner 0 is at (0, -40), the top.
            double r = k % 2 ? 18 : 40, a = k * 3.14159265358979 / 5;
            pts.push_back({r * std::sin(a), -r * std::cos(a)});
        }
        g.drawPolygon(pts);
        g.endFill();
        star->setPosition(120 + i * 95, 500 + (i % 3) * 90);
        stars.push_back(overlay->add(std::move(star)));
    }
    overlay->addChild(caption("video_title", tr("A little break!"), 300, 64));
    auto* countdown = overlay->add(caption("video_countdown", "5", 880, 56));

    auto closeHolder = std::make_unique<DisplayObject>("video_close");
    auto disc = std::make_unique<Shape>("video_close_disc");
    disc->graphics().lineStyle(6, Color::rgb(0x6a5acd));
    disc->graphics().beginFill(Color::rgb(0xffffff));
    disc->graphics().drawCircle(0, 0, 44);
    disc->graphics().endFill();
    disc->graphics().lineStyle(10, Color::rgb(0x6a5acd));
    disc->graphics().moveTo(-16, -16);
    disc->graphics().lineTo(16, 16);
    disc->graphics().moveTo(16, -16);
    disc->graphics().lineTo(-16, 16);
    closeHolder->addChild(std::move(disc));
    closeHolder->setPosition(STAGE_WIDTH - 80, 80);
    closeHolder->setTouchChildren(false);
    DisplayObject* closeButton = overlay->addChild(std::move(closeHolder));

    overlay_ = stage_.addChild(std::move(overlay));
    // Ties the tap handler to this object's lifetime, since it captures this.
    const Watch self = life_.watch();
    closeButton->on(
        EventType::Tap, [this](Event&) { close(); }, self);

    // Counted in ticks on the runtime, not with tweens: a screen change cancels every tween.
    auto ticks = std::make_shared<int>(0);
    Runtime::get().onEnterFrame.connect(
        [this, ticks, stars, countdown] {
            ++*ticks;
            const double t = *ticks / static_cast<double>(TICKS_PER_SECOND);
            for (std::size_t i = 0; i < stars.size(); ++i) {
                stars[i]->setRotation(t * 40 * (i % 2 ? 1 : -1));
                // The base height repeats the row from the star's placement, so each star swings
                // 30 units either side of it.
                stars[i]->setY(500 + static_cast<double>(i % 3) * 90 + 30 * std::sin(t * 2 + static_cast<double>(i)));
            }
            if (!played_) {
                // Rounded up: at 4.2 s the remaining 0.8 shows as 1, and 0 is never shown.
                const int left = static_cast<int>(std::ceil(LENGTH_S - t));
                countdown->setText(left > 0 ? std::to_string(left) : "");
                if (t >= LENGTH_S) {
                    // Set before the signal so that later ticks skip this branch and the reward is
                    // announced once per showing.
                    played_ = true;
                    countdown->setText(tr("Thank you for watching!"));
                    finished.emit();
                }
            }
        },
        *overlay_.get());
    opened.emit();
}

void LocalRewardedVideo::close() {
    if (!showing()) return;
    auto gone = overlay_->removeFromParent();
    // Cleared before the signal below, so a listener already finds nothing showing and may show
    // again.
    overlay_ = nullptr;
    gone.reset();
    played_ = false;
    // Sent after an early close too; only finished means the reward was earned.
    closed.emit("rewarded");
}

}  // namespace eng
