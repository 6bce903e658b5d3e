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
