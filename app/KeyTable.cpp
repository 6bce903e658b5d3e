#include "app/KeyTable.h"

KeyRoute ClassifyKeyMessage(UINT message, WPARAM key, LPARAM lParam, bool modalOpen) {
    switch (message) {
        case WM_KEYDOWN:
            return key == VK_F10 || key == VK_F12 ? KeyRoute::Drop : KeyRoute::Shells;
        case WM_KEYUP:
        case WM_CHAR:
            return KeyRoute::ShellsOrDefault;
        case WM_SYSKEYDOWN: {
            if (key == VK_F10) return KeyRoute::Drop;
            // The first press of Alt alone; holding it repeats with a count of 2 and more.
            WORD repeat = LOWORD(static_cast<uintptr_t>(lParam));
            if (modalOpen || (key == VK_MENU && repeat < 2)) return KeyRoute::Shells;
            return KeyRoute::DefaultOnly;
        }
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return modalOpen ? KeyRoute::Shells : KeyRoute::DefaultOnly;
        default:
            return KeyRoute::DefaultOnly;
    }
}

bool IsRoutedKeyMessage(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_CHAR:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_SYSCHAR:
            return true;
        default:
            return false;
    }
}

KeyInput MakeKeyInput(UINT message, WPARAM key, LPARAM lParam) {
    uint32_t record = WM_CHAR;
    if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN) record = WM_KEYDOWN;
    if (message == WM_KEYUP || message == WM_SYSKEYUP) record = WM_KEYUP;
    return KeyInput{record, HIWORD(static_cast<uintptr_t>(lParam)), static_cast<uint32_t>(key)};
}

namespace {

constexpr WORD Ctrl(char c) { return static_cast<WORD>(c); }

// Keys of the window commands. Letters only with Control or Alt, so that
// typing into a screen's fields never runs a command.
const AccelEntry kAccelerators[] = {
    {ACCEL_CONTROL, Ctrl('Q'), 7105},         // quit the game
    {ACCEL_ALT, Ctrl('X'), 7107},             // exit
    {ACCEL_ALT, VK_F4, 7107},                 // exit
    {ACCEL_CONTROL, Ctrl('L'), 7108},         // leaderboard
    {0, VK_F10, 7061},                        // the game menu
    {ACCEL_CONTROL, Ctrl('T'), 7142},         // tooltips
    {ACCEL_CONTROL, Ctrl('P'), 7144},         // toolbar auto-collapse (pin); Ctrl+K is the round's scorecard
    {ACCEL_CONTROL, Ctrl('W'), 7140},         // views on top
    {ACCEL_CONTROL, Ctrl('S'), 7141},         // window position saving
    {ACCEL_CONTROL, Ctrl('R'), 735},          // trancer
    {ACCEL_CONTROL, Ctrl('H'), 7060},         // high-latency network
    {ACCEL_CONTROL, Ctrl('M'), 7052},         // remote messages
    {ACCEL_CONTROL, Ctrl('F'), 432},          // turn to the flag
    // Round commands that have no button on the toolbar: the command itself,
    // which the golfer's turn takes when the rules allow it.
    {ACCEL_CONTROL, Ctrl('U'), 28207},        // mulligan: the last shot again
    {ACCEL_CONTROL, Ctrl('G'), 28208},        // take the gimme
    {ACCEL_CONTROL, VK_PRIOR, 533},           // club change
    {ACCEL_CONTROL, VK_NEXT, 653},            // bunker club change
    {ACCEL_CONTROL, Ctrl('1'), 7160},         // shot types
    {ACCEL_CONTROL, Ctrl('2'), 7161},
    {ACCEL_CONTROL, Ctrl('3'), 7162},
    {ACCEL_CONTROL, Ctrl('4'), 7163},
    {ACCEL_CONTROL, Ctrl('5'), 7164},
    {ACCEL_CONTROL, Ctrl('6'), 7165},
    {ACCEL_CONTROL, Ctrl('7'), 7166},
    {ACCEL_CONTROL, Ctrl('8'), 7167},
    // Go to holes 1..12 and 13..18.
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 0, 7079},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 1, 7080},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 2, 7081},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 3, 7082},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 4, 7083},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 5, 7084},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 6, 7085},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 7, 7086},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 8, 7087},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 9, 7088},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 10, 7089},
    {ACCEL_CONTROL | ACCEL_ALT, VK_F1 + 11, 7090},
    {ACCEL_CONTROL | ACCEL_ALT | ACCEL_SHIFT, VK_F1 + 0, 7091},
    {ACCEL_CONTROL | ACCEL_ALT | ACCEL_SHIFT, VK_F1 + 1, 7092},
    {ACCEL_CONTROL | ACCEL_ALT | ACCEL_SHIFT, VK_F1 + 2, 7093},
    {ACCEL_CONTROL | ACCEL_ALT | ACCEL_SHIFT, VK_F1 + 3, 7094},
    {ACCEL_CONTROL | ACCEL_ALT | ACCEL_SHIFT, VK_F1 + 4, 7095},
    {ACCEL_CONTROL | ACCEL_ALT | ACCEL_SHIFT, VK_F1 + 5, 7096},
};

}  // namespace

const AccelEntry* AcceleratorTable(int* count) {
    if (count) *count = static_cast<int>(sizeof(kAccelerators) / sizeof(kAccelerators[0]));
    return kAccelerators;
}

int FindAccelerator(UINT message, WPARAM key, unsigned char modifiers) {
    if (message != WM_KEYDOWN && message != WM_SYSKEYDOWN) return 0;
    for (const AccelEntry& e : kAccelerators) {
        if (e.key == key && e.modifiers == modifiers) return e.command;
    }
    return 0;
}
