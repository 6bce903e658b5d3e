// Input records that travel through the shell tree; the network command
// reports its messages in the same record.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

// An internal message: {0, id, 0, param} for the program's own messages. It
// lives only in memory: the handle and the parameters are pointer-sized here
// (64-bit build), in their natural layout.
struct MessageInput {
    uintptr_t hwnd;
    int32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

#pragma pack(push, 1)

// A point inside a packed record: byte-aligned, so it is read and written by
// value (convert to POINT to pass it on by pointer).
struct PackedPoint {
    int32_t x;
    int32_t y;
    operator POINT() const { return POINT{x, y}; }
    PackedPoint& operator=(const POINT& p) {
        x = p.x;
        y = p.y;
        return *this;
    }
};

// A mouse message with its key flags, wheel delta and point.
struct MouseInput {
    uint32_t message;
    uint32_t flags;
    int16_t wheelDelta;
    PackedPoint point;
};
static_assert(sizeof(MouseInput) == 18, "MouseInput is 18 bytes");

// A key message: key down/up/character, the high word of lParam and the key.
struct KeyInput {
    uint32_t message;
    uint32_t flags;
    uint32_t key;
};
static_assert(sizeof(KeyInput) == 12, "KeyInput is 12 bytes");

#pragma pack(pop)

inline MessageInput MakeMessageInput(int message, intptr_t lParam = 0, uintptr_t wParam = 0) {
    return MessageInput{0, message, wParam, lParam};
}
