/*
 * Picks the spoken language at start, changes it during play and mirrors panels for right-to-left
 * scripts. Both ways of choosing go through eng::Translations::choose, which returns a reason when
 * it fails: at start that leads to English, in play the stored choice and the texts stay
 * untouched.
 */
#include "game/shell/Language.hpp"

#include <iostream>

#include "engine/display/TextField.hpp"
#include "engine/i18n/Translations.hpp"
#include "engine/store/LocalStore.hpp"

namespace game {

std::string Language::chooseAtStart(const eng::LocalStore& sound, const nlohmann::json& settings,
                                    const std::function<const char*(const char*)>& getenv) {
    std::vector<std::string> wanted;
    if (commandLine) wanted.push_back(*commandLine);
    // A stored value that is not a string is passed over, and the next source decides.
    if (const eng::Value* v = sound.get(KEY); v && v->isString()) wanted.push_back(v->asString());
    if (auto s = settings.find(KEY); s != settings.end() && s->is_string()) wanted.push_back(s->get<std::string>());
    for (auto& e : eng::languagesFromEnvironment(getenv)) wanted.push_back(std::move(e));
    std::string best = eng::bestLanguage(wanted, eng::Translations::available());
    if (auto why = eng::Translations::choose(best)) {
        // A damaged catalogue must not stop a child's game: English it is, and the log says why.
        std::cerr << "burrow: " << *why << "; speaking English\n";
        best = "en";
        (void)eng::Translations::choose(best);
    }
    return best;
}

// Each child moves by twice its centre: one spanning -200 to -160 shifts by 360 and then spans 160
// to 200. A second call would move it back.
void Language::mirrorForRightToLeft(eng::DisplayObject& panel, std::initializer_list<std::string_view> names) {
    if (!eng::writtenRightToLeft(eng::Translations::language())) return;
    for (std::string_view n : names) {
        eng::DisplayObject* c = panel.find(n);
        if (!c) continue;
        const eng::Rect b = c->bounds(&panel);
        if (b.empty) continue;
        // Only the place: pango already starts a right-to-left line at the box's right.
        c->setX(c->x() - (b.x + b.right()));
    }
}

void Language::choose(const std::string& language, eng::LocalStore& sound, eng::DisplayObject& root) {
    if (auto why = eng::Translations::choose(language)) {
        std::cerr << "burrow: " << *why << '\n';
        return;
    }
    // Stored only after the switch succeeded, so a language that fails to load is not kept for the
    // next start.
    sound.set(KEY, language);
    sound.requestFlush();
    eng::retranslateTree(root);
}

}  // namespace game
