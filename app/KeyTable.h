// Which key messages of the main window reach the shells.
#pragma once

#include "platform/win_messages.h"
#include "engine/ShellInput.h"

enum class KeyRoute {
    Drop,           // neither routed nor given to default processing
    Shells,         // routed to the shells only
    ShellsOrDefault,  // routed; default processing when no shell took it
    DefaultOnly,    // left to the system
};

// Decides the road of a key message. modalOpen: a modal shell is on top.
KeyRoute ClassifyKeyMessage(UINT message, WPARAM key, LPARAM lParam, bool modalOpen);

// True for the six key messages the table knows.
bool IsRoutedKeyMessage(UINT message);

// The shell record of a key message: 256 down, 257 up, 258 character (system
// forms alike), the key flags of the high word of lParam, and the key code.
KeyInput MakeKeyInput(UINT message, WPARAM key, LPARAM lParam);

// Modifier bits of an accelerator entry.
enum : unsigned char {
    ACCEL_SHIFT = 0x04,
    ACCEL_CONTROL = 0x08,
    ACCEL_ALT = 0x10,
};

// One key of the main window's accelerator table (resource 129).
struct AccelEntry {
    unsigned char modifiers;  // ACCEL_ bits that must be down (and no others)
    WORD key;                 // virtual key
    WORD command;             // WM_COMMAND id
};

// The accelerator table of the main window.
const AccelEntry* AcceleratorTable(int* count);

// The command of a key-down (WM_KEYDOWN or WM_SYSKEYDOWN) with the given
// modifier bits, or 0 when the table has none.
int FindAccelerator(UINT message, WPARAM key, unsigned char modifiers);
