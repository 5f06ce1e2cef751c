#pragma once
// The root of every game object on the display: the control-name tags, and `init`,
// which runs once when the object is first placed on the display.
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Clip.hpp"
#include "game/base/NeededNames.hpp"
#include "game/base/SoundAsset.hpp"

namespace game {

class Shell;

class GeneralProperties : public eng::Clip {
public:
    // Control-name tags and fixed names.
    static constexpr const char* GO_TO_SCREEN = "goto";
    static constexpr const char* NEED_TAG = "need";
    static constexpr const char* DELIM_TAG = "_";
    static constexpr const char* HINT_TAG = "hint";
    static constexpr const char* CLOSE_TAG = "close";
    static constexpr const char* MORE_GAMES = "moreGamesButton";
    static constexpr const char* FACEBOOK = "facebookButton";
    static constexpr const char* GLOBAL_MONEY = "global_money";
    static constexpr const char* GLOBAL_DIAMONDS = "global_diamonds";
    static constexpr const char* CHAR_LEVEL = "char_level";
    static constexpr const char* SETTINGS_TAG = "settings";
    static constexpr const char* SETTINGS_BUTTON = "settings_button";
    static constexpr const char* MUSIC_HANDLER = "music_handler";
    static constexpr const char* NEXT_TAG = "next";
    static constexpr const char* COUNTER_TAG = "counter";
    static constexpr const char* ANIM_TAG = "animation";
    static constexpr const char* TWEEN_TAG = "tween";
    static constexpr const char* BUTTON_TAG = "button";
    static constexpr const char* DRAG_SIMPLE_TAG = "drag";
    static constexpr const char* DRAG_ANIM_TAG = "dragAnim";
    static constexpr const char* REMOVE_TAG = "remove";
    static constexpr const char* ITEM_TAG = "item";
    static constexpr const char* ZONE_TAG = "zone";
    static constexpr const char* HIT_BOX = "hit_box";
    static constexpr const char* EXTRA_TAG = "extra";
    static constexpr const char* PANEL_TAG = "panel";
    static constexpr const char* FRAME_TAG = "frame";
    static constexpr const char* CATEGORY_TAG = "category";
    static constexpr const char* OVER_CATEGORY_TAG = "over";
    static constexpr const char* UNDER_CATEGORY_TAG = "under";
    static constexpr const char* LOCKED_TAG = "locked";
    static constexpr const char* PRICE_TAG = "price";
    static constexpr const char* LEFT_TAG = "left";
    static constexpr const char* RIGHT_TAG = "right";
    static constexpr const char* BOOSTER_TAG = "booster";

    /// Built with the art symbol of that name from the runtime's library (empty if none).
    explicit GeneralProperties(std::string_view symbol, std::string name = {});

    /// Runs once, when the object is first placed on the display. Overrides call the base first.
    virtual void init() {}

    /// The instance names this class looks up in its art; overrides add theirs to the base's.
    [[nodiscard]] virtual NeededNames neededNames() const { return {}; }

    /// The "_"-separated fields of a control name.
    [[nodiscard]] static std::vector<std::string> fields(std::string_view name);
    /// Field `i` of a control name, or empty.
    [[nodiscard]] static std::string field(std::string_view name, std::size_t i);
    /// A tag is recognised wherever the name contains it.
    [[nodiscard]] static bool hasTag(std::string_view name, std::string_view tag) {
        return name.find(tag) != std::string_view::npos;
    }

    /// The application root as seen from here, or null before it exists.
    [[nodiscard]] static Shell* root();

    /// Plays a sound effect through the game's effect player (silent until one is installed).
    static void playSound(SoundAsset asset);
    using SoundPlayer = void (*)(SoundAsset asset);
    /// The effect player; the game installs the sound service's here.
    [[nodiscard]] static SoundPlayer& soundPlayer();

protected:
    void onStart() final { init(); }
};

}  // namespace game
