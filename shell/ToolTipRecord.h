// The payload of SHELLMSG_TOOLTIP_TEXT: the tip text and the hover point
// (screen coordinates). Built on the sender's stack, valid during the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/win_types.h"

struct ToolTipRecord {
    char text[256];
    int32_t x;
    int32_t y;
};
static_assert(sizeof(ToolTipRecord) == 264, "ToolTipRecord is 264 bytes");
static_assert(offsetof(ToolTipRecord, x) == 256, "x follows the text");

// Fills the record with at most 255 characters of the text and the point.
inline void FillToolTipRecord(ToolTipRecord* record, const char* text, POINT at) {
    size_t n = text ? strnlen(text, sizeof record->text - 1) : 0;
    std::memcpy(record->text, text ? text : "", n);
    std::memset(record->text + n, 0, sizeof record->text - n);
    record->x = at.x;
    record->y = at.y;
}
