/*
 * Builds a button for each available language in two columns and switches the language on a tap.
 * The buttons are made once in initScreen(); pick() hands the choice to Language::choose together
 * with the settings store and the top of the display tree.
 */
#include "game/shell/LanguagePanel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "engine/scene/Library.hpp"
#include "engine/store/LocalStore.hpp"
#include "game/audio/Sounds.hpp"
#include "game/shell/Language.hpp"
#include "game/shell/Settings.hpp"

namespace game {

namespace {
// The grid the buttons are placed on, in the panel's own space (centred on its origin).
constexpr double COLUMN_X[2] = {-150, 150};
// The rows span at most ROWS_HEIGHT, so the last one lies no lower than -290 + 650 = 360.
constexpr double FIRST_ROW_Y = -290, ROWS_HEIGHT = 650, ROW_STEP = 130;
}  // namespace

NeededNames LanguagePanel::neededNames() const { return addNames(RootPanel::neededNames(), {needs("close")}); }

void LanguagePanel::initScreen() {
    RootPanel::initScreen();
    setVisible(false);
    wire("close", [this] {
        Sounds::playCustomSound(snd::Tap);
        hide();
    });
    const auto languages = eng::Translations::available();
    const std::size_t rows = (languages.size() + 1) / 2;
    // Up to 6 rows keep the full step of 130; 11 rows get 650 / 10 = 65, and the buttons shrink to
    // half. A single row skips the division by zero.
    const double step = rows > 1 ? std::min(ROW_STEP, ROWS_HEIGHT / static_cast<double>(rows - 1)) : ROW_STEP;
    const double scale = std::min(1.0, step / ROW_STEP);
    auto& lib = eng::Runtime::get().library();
    for (std::size_t i = 0; i < languages.size(); ++i) {
        auto b = lib.create("LanguageButton");
        if (!b) break;
        const std::string& lang = languages[i];
        b->setName("lang_" + lang);
        // Two a row: i / 2 is the row.
        b->setPosition(COLUMN_X[i % 2],
                       FIRST_ROW_Y + static_cast<double>(i / 2) * step);  // NOLINT(bugprone-integer-division)
        b->setScale(scale);
        b->setTouchChildren(false);
        // The name is the language's own: it is never translated.
        if (auto* label = dynamic_cast<eng::TextField*>(b->find("label")))
            label->setText(eng::Translations::nameOf(lang));
        // The name is captured by copy, since the list it comes from ends with this method.
        b->on(
            eng::EventType::Tap, [this, lang](eng::Event&) { pick(lang); }, watch());
        addChild(std::move(b));
    }
    // The language buttons were added after it and would otherwise lie over it.
    if (auto* c = find("close"); c && c->parent()) c->parent()->bringToFront(c);
}

void LanguagePanel::open() {
    setVisible(true);
    if (parent()) parent()->bringToFront(this);
    Sounds::playCustomSound(snd::PopIn);
}

void LanguagePanel::pick(const std::string& language) {
    Sounds::playCustomSound(snd::Tap);
    // Climbs to the topmost parent, so texts outside this panel are translated again too.
    eng::DisplayObject* top = this;
    while (top->parent()) top = top->parent();
    Language::choose(language, eng::Runtime::get().stores().get(Settings::STORE), *top);
    hide();
}

}  // namespace game
