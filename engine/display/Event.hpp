#pragma once
// Events that travel through the display tree: from the target up through its parents to the stage.
#include <string>

#include "engine/core/Geometry.hpp"

namespace eng {

class DisplayObject;

enum class EventType {
    Press,           ///< pointer went down on the target
    Move,            ///< pointer moved over the target (or anywhere, at the stage)
    Release,         ///< pointer went up over the target; always reaches the stage
    ReleaseOutside,  ///< pointer went up away from the object it was pressed on
    Tap,             ///< press and release on one object
    DoubleTap,       ///< second tap on one object within DOUBLE_TAP_MS
    Signal,          ///< a clip's frame sent a named signal
    Key,             ///< a key press, sent to the key target (Input::keyTarget) and up
};

struct Event {
    EventType type = EventType::Tap;
    DisplayObject* target = nullptr;         ///< where the event started
    DisplayObject* currentTarget = nullptr;  ///< whose listener runs now
    Vec2 stagePos;                           ///< pointer position on the stage
    std::string name;                        ///< signal name, or key name ("back", "space", "a"...)
    bool propagationStopped = false;
    bool defaultPrevented = false;

    /// Stops the event climbing to further parents.
    void stopPropagation() { propagationStopped = true; }
    /// For the back key: keeps the platform from leaving the app.
    void preventDefault() { defaultPrevented = true; }
};

/// Two taps on one object closer than this (game time) make a double tap.
inline constexpr double DOUBLE_TAP_MS = 400;

}  // namespace eng
