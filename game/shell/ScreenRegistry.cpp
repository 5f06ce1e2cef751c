#include "game/shell/ScreenRegistry.hpp"

#include <stdexcept>

#include "engine/runtime/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "engine/scene/Library.hpp"
#include "game/base/MainScreen.hpp"

namespace game {

namespace {

/// Stand-in art for a screen still to come: its name, the pet and a way home. The pet's holder is
/// moved so that the label's placement shows the whole pet in the middle of the stage.
class PlaceholderScreen : public MainScreen {
public:
    explicit PlaceholderScreen(const std::string& label) : MainScreen("PlaceholderScreen") {
        if (auto* t = dynamic_cast<eng::TextField*>(find("screen_name"))) t->setText(label);
    }
    void initScreen() override {
        setBabyProperties();
        if (auto* holder = find("baby_container")) {
            // The pet's art is about 780 wide and stands on y = 945 of its own space.
            holder->setPosition(400 - babyX - 390 * babyScale, 1100 - babyY - 945 * babyScale);
        }
        MainScreen::initScreen();
    }
};

/// The screen base on the art symbol of its label; until that art exists, the stand-in.
std::unique_ptr<MainScreen> plainScreen(const std::string& label) {
    if (eng::Runtime::get().library().has(label)) return std::make_unique<MainScreen>(label);
    return std::make_unique<PlaceholderScreen>(label);
}

}  // namespace

void ScreenRegistry::add(ScreenRow row) {
    if (row.label.empty()) throw std::logic_error("a screen row needs a label");
    const std::string label = row.label;
    if (!rows_.emplace(label, std::move(row)).second)
        throw std::logic_error("the screen \"" + label + "\" is registered twice");
}

const ScreenRow* ScreenRegistry::find(std::string_view label) const {
    auto it = rows_.find(label);
    return it == rows_.end() ? nullptr : &it->second;
}

ScreenRow* ScreenRegistry::find(std::string_view label) {
    auto it = rows_.find(label);
    return it == rows_.end() ? nullptr : &it->second;
}

PetPlace ScreenRegistry::petPlace(std::string_view label) const {
    const ScreenRow* row = find(label);
    return row ? row->pet : PetPlace{};
}

std::unique_ptr<MainScreen> ScreenRegistry::build(std::string_view label) const {
    const ScreenRow* row = find(label);
    if (!row) return nullptr;
    return row->make ? row->make() : plainScreen(row->label);
}

std::vector<std::string> ScreenRegistry::labels() const {
    std::vector<std::string> out;
    out.reserve(rows_.size());
    for (const auto& [label, row] : rows_) out.push_back(label);
    return out;
}

}  // namespace game
