// The bitmap library: pictures behind bitmap ids. The stand-in draws each
// picture itself: plain panels, backgrounds, bars and buttons with their
// label, at the size its table gives for the id (or the size asked).
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace platform {
class FrameBuffer;
}

// The module that holds the screens' bitmaps.
HINSTANCE GetBmpInstance();

namespace imageres {

enum class Look {
    Panel,       // a framed panel
    Background,  // a full-screen backdrop
    ButtonUp,    // a raised button with its label
    ButtonDown,  // a pressed (lit) button with its label
    Bar,         // a progress bar
    Icon,        // a small square sign
    Ring,        // a round outline on a clear ground
    Dot,         // a round marker with a dark rim
    Strip,       // a dark strip under light tab labels
    Form,        // a dark heading band over a light panel
    Tabs,        // a light tab strip with its open tab marked
    ButtonDark,  // a raised button under a white or gold label
    ButtonDarkLit,  // the lit (pointed at) face of a dark button: white or gold labels still read
    Headed,      // a light heading band over a dark panel
    ButtonWhite,  // a raised white button: a dark label, lit orange under the pointer, reads on it
    ButtonDeep,   // a pressed button dark enough for an orange label
};


struct BitmapLook {
    int width;
    int height;
    Look look;
    const char* label;  // drawn on buttons and panels; may be null
};

// The look of a bitmap id; false for id 0, which holds no picture.
// Ids the table does not name are 64 x 64 panels.
bool FindBitmap(unsigned short id, BitmapLook* look);
// True when the table gives the id its own picture (not the default panel).
bool IsNamed(unsigned short id);
// Adds or replaces a table entry (a copy of the label is kept).
void DefineBitmap(unsigned short id, const BitmapLook& look);
// True for the modules that hold bitmaps: the bitmap library, the text
// library's pictures, and null (meaning the bitmap library).
bool HoldsBitmaps(HINSTANCE module);
// Draws the bitmap into out, at width x height when both are above 0, else
// at the table's size. False when the module or id holds no picture.
bool LoadBitmap(HINSTANCE module, unsigned short id, platform::FrameBuffer* out, int width = 0, int height = 0);

}  // namespace imageres
