#pragma once

namespace ferro {

/// A key of the keyboard. One that types an ASCII character has that character's code, letters in lower case.
enum class KeyCode {
    None = 0,
    Backspace = 8,
    Tab = 9,
    Return = 13,
    Escape = 27,  ///< Also a phone's back key.
    Space = 32,
    A = 'a',
    C = 'c',
    V = 'v',
    X = 'x',
    Delete = 127,
    UpArrow = 128,
    DownArrow,
    RightArrow,
    LeftArrow,
    Home,
    End,
    PageUp,
    PageDown,
    Shift,
    Control,
    Alt,
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Alt) + 1;

}  // namespace ferro
