// A button's look record of the widget library: its bitmaps, rectangle,
// position, initial state and the command code it reports.
#pragma once

#include <cstdint>

#include "platform/mfc_geometry.h"
#include "platform/win_types.h"

enum ButtonState : int32_t {
    BUTTONSTATE_DOWN = 0,  // pressed or selected; also the lit frame of hover buttons
    BUTTONSTATE_UP = 1,
    BUTTONSTATE_DISABLED_UP = 2,
    BUTTONSTATE_DISABLED_DOWN = 3,
};

class BaseButtonInfo {
public:
    BaseButtonInfo() = default;
    BaseButtonInfo(const BaseButtonInfo&) = default;
    BaseButtonInfo& operator=(const BaseButtonInfo&) = default;

    ButtonState state = BUTTONSTATE_UP;  // initial state; 0 makes it its radio group's current member
    uint16_t downBitmap = 0;
    uint16_t upBitmap = 0;
    uint16_t disabledBitmap = 0;  // 0 in every record; the sliding button reads it as an interval
    CRect rect;                   // relative to position: (0, 0, width, height)
    CPoint position;              // top-left screen position
};

class ButtonInfo : public BaseButtonInfo {
public:
    // Bitmap ids in the order down, up, disabled.
    ButtonInfo(HINSTANCE module, int id, CPoint position, CRect rect, uint16_t downBitmap, uint16_t upBitmap,
               uint16_t disabledBitmap, ButtonState state);
    ButtonInfo(const ButtonInfo& o)
        : BaseButtonInfo(o), id(o.id), instance(o.instance), pictureSize(o.pictureSize) {}
    ButtonInfo& operator=(const ButtonInfo& o) {
        BaseButtonInfo::operator=(o);
        id = o.id;
        instance = o.instance;
        pictureSize = o.pictureSize;
        return *this;
    }
    virtual ~ButtonInfo() {}

    // The button's rectangle on screen: rect moved by position.
    CRect ScreenRect() const {
        CRect r = rect;
        r.OffsetRect(position.x, position.y);
        return r;
    }

    uint32_t id;         // command code notified on a click
    HINSTANCE instance;  // module holding the bitmaps
    // A picture smaller than the button (a check box's box): drawn at the
    // left, centred up and down, the rest clear. Empty: the whole rect.
    CSize pictureSize{0, 0};
};
