/*
 * Builds one scene on the stage and ties its tap, key and dump handlers to a single lifetime
 * watch, so that they end with the object. A tap goes through onTap, which raises the count, then
 * shows it and restarts the hop.
 */
#include "game/demo/Demo.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/display/Clip.hpp"
#include "engine/display/TextField.hpp"

namespace game {

Demo::Demo(eng::Runtime& rt) : rt_(rt) {
    auto root = std::make_unique<eng::Clip>(rt.library(), "Demo", "demo");
    // The stage takes ownership here; root_ is a borrowed pointer that the destructor uses to take
    // the clip off again.
    root_ = rt.stage().add(std::move(root));
    const eng::Watch self = life_.watch();
    if (auto* button = root_->find("tap_me")) {
        button->setTouchChildren(false);  // the button answers for its label too
        button->on(eng::EventType::Tap, [this](eng::Event&) { onTap(); }, self);
    }
    rt.stage().on(eng::EventType::Key,
                  [this](eng::Event& e) {
                      if (e.name != "back") return;
                      e.preventDefault();
                      rt_.close();
                  },
                  self);
    rt.sound().playMusic("MusicDemo", 0.5, -1);
    rt.addDumpSection("demo", [this] { return nlohmann::json{{"taps", taps_}}; }, self);
}

Demo::~Demo() {
    if (root_) root_->removeFromParent();
}

void Demo::onTap() {
    ++taps_;
    rt_.sound().play("Tap");
    // The label and the bunny are looked up on each tap, and a missing one is skipped.
    if (auto* counter = root_->findAs<eng::TextField>("counter")) counter->setText(std::to_string(taps_));
    if (auto* bunny = root_->findAs<eng::Clip>("bunny")) bunny->gotoAndPlay("hop");
}

}  // namespace game
