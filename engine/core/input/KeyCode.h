#pragma once

namespace eng {

// Keys the platform reports. Android's back button arrives as KEY_BACK.
enum class KeyCode {
    KEY_NONE,
    KEY_BACK,
    KEY_ESCAPE,
    KEY_MENU,
    KEY_ENTER,
    KEY_SPACE,
    KEY_BACKSPACE,
    KEY_HOME,
    KEY_SEARCH,
    KEY_VOLUME_UP,
    KEY_VOLUME_DOWN,
    KEY_UP_ARROW,
    KEY_DOWN_ARROW,
    KEY_LEFT_ARROW,
    KEY_RIGHT_ARROW,
    KEY_DPAD_CENTER,
};

}  // namespace eng
