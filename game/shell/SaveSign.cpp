#include "game/shell/SaveSign.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/TextField.hpp"

namespace game {

namespace {

// Along the bottom edge, clear of the counters at the top; small, but a grown-up reads it.
constexpr double X = 24, Y = 1150, W = 752, H = 106;

}  // namespace

void SaveSign::place(eng::Runtime& rt) {
    auto* sign = rt.stage().add(std::make_unique<eng::Shape>(NAME));
    sign->setPosition(X, Y);
    sign->graphics().lineStyle(3, eng::Color::rgb(0x8a2a1f));
    sign->graphics().beginFill(eng::Color::rgb(0xfff4e0, 0.95));
    sign->graphics().drawRoundRect(0, 0, W, H, 18);
    sign->graphics().endFill();
    auto* text = sign->add(std::make_unique<eng::TextField>("save_sign_text"));
    eng::TextStyle style;
    style.size = 26;
    style.color = eng::Color::rgb(0x8a2a1f);
    style.align = eng::TextStyle::Align::Center;
    text->setStyle(style);
    text->setBox(W - 32, H - 16);
    text->setPosition(16, 10);
    text->setText(TEXT);
    // The child plays on under it: touches go through.
    sign->setTouchEnabled(false);
    sign->setTouchChildren(false);
    sign->setVisible(false);
    rt.onEnterFrame.connect(
        [&rt, sign] {
            const bool failing = rt.stores().failing();
            if (failing == sign->visible()) return;
            sign->setVisible(failing);
            if (failing) rt.stage().bringToFront(sign);
        },
        sign->watch());
}

}  // namespace game
