// Which screen object each label of the sequence builds.
#include "engine/core/Runtime.hpp"
#include "engine/display/TextField.hpp"
#include "game/shell/MainClass.hpp"
#include "game/shell/MainScreen.hpp"
#include "game/state/Data.hpp"

namespace game {

namespace {

/// The second step of the reload: 1 s after it shows, the mini-game is built afresh.
class ResetScreen : public MainScreen {
public:
    ResetScreen() : MainScreen("Reset") {}
    void initScreen() override {
        MainScreen::initScreen();
        eng::Runtime::get().tweens().delayedCall(
            eng::Seconds{1}, [this] { gotoScreenLabel(Data::currentMinigame); }, watch());
    }
};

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

template <typename T>
MainClass::ScreenFactory make() {
    return [] { return std::make_unique<T>(); };
}

/// A screen that is only the screen base on its art (the art symbol named by its label); until
/// a screen has art of its own it shows its name, the pet and a way home.
MainClass::ScreenFactory plain(const char* label) {
    return [label]() -> std::unique_ptr<MainScreen> {
        if (eng::Runtime::get().library().has(label)) return std::make_unique<MainScreen>(label);
        return std::make_unique<PlaceholderScreen>(label);
    };
}

}  // namespace

std::map<std::string, MainClass::ScreenFactory>& MainClass::screenFactories() {
    static std::map<std::string, ScreenFactory> table = [] {
        std::map<std::string, ScreenFactory> t;
        // Screens still waiting for their own classes stand on the screen base with plain art.
        for (const char* label :
             {TITLE_SCREEN, ROOM_SCREEN, FOOD_SCREEN, BUY_FOOD_SCREEN, BATH_MENU_SCREEN, BATH_SCREEN, TEETH_SCREEN,
              HAIR_SALON_SCREEN, SLEEP_SCREEN, GYM_SCREEN, DRESSUP_SCREEN, ROOM_DECORATION_SCREEN, MALL_SCREEN,
              MAP_SCREEN, LEVEL_SCREEN, HOSPITAL_SCREEN, MATCH3_GAME, FRUIT_NINJA, COIN_GUESS, BALLOON_GAME,
              SOUND_GAME, SAD_ONE_GAME, FLAPPY_GAME})
            t[label] = plain(label);
        t[RESET_GAME] = make<ResetScreen>();
        t[LOAD_GAME] = make<ResetScreen>();
        return t;
    }();
    return table;
}

}  // namespace game
