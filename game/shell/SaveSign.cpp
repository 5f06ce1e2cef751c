/*
 * Builds a hidden sign on the stage once, then lets a per-frame handler show or hide it as the
 * stores' failing state changes. The stage owns the sign, and the handler keeps only a plain
 * pointer to it.
 */
#include "game/shell/SaveSign.hpp"

#include <memory>

#include "engine/display/Stage.hpp"
#include "engine/runtime/Runtime.hpp"
#include "engine/display/Shape.hpp"
#include "engine/display/TextField.hpp"
#include "engine/store/LocalStore.hpp"

namespace game {

namespace {

// Under the row of indicators, clear of the settings button; small, but a grown-up reads it.
constexpr double X = 12, Y = 146, W = 636, H = 78;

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
    style.size = 22;
    style.color = eng::Color::rgb(0x8a2a1f);
    style.align = eng::TextStyle::Align::Center;
    text->setStyle(style);
    // Leaves a margin of 12 at each side and 6 above and below: the text box is 612 by 66 inside
    // 636 by 78.
    text->setBox(W - 24, H - 12);
    text->setPosition(12, 6);
    text->setTranslated(TEXT);
    // The child plays on under it: touches go through.
    sign->setTouchEnabled(false);
    sign->setTouchChildren(false);
    sign->setVisible(false);
    rt.onEnterFrame.connect(
        [&rt, sign] {
            const bool failing = rt.stores().failing();
            // The sign's own visibility serves as the last known state, so bringToFront runs once
            // per failure and not on every frame.
            if (failing == sign->visible()) return;
            sign->setVisible(failing);
            if (failing) rt.stage().bringToFront(sign);
        },
        sign->watch());
}

}  // namespace game
