// Layout shared by the result screens (leaderboard, scorecard, skills card):
// the screen's scale, rectangles placed from a panel's origin, the panel's
// bitmap, its labelled push buttons, its tabbed list and the arrow keys and
// closing delay they all handle alike.
#pragma once

#include <memory>
#include <span>

#include "platform/mfc_geometry.h"

class CAnimatedDisplayShell;
class CDialogScreen;
class ButtonInfo;
class CListBoxShell;
class CPushButtonShell;
class ListBoxInfo;
class ShowAnimate;
class StampClock;
class TextInfo;

namespace results {

// The screen's (else the program window's) width; 800 when neither is known.
float ScreenWidth();
// The screen's width over 800.
float ScreenScale();
// 800x600 at the screen's scale.
RECT ScreenRect();

// A rectangle given from a panel's origin, at the screen's scale.
CRect Scaled(CPoint origin, float scale, int l, int t, int r, int b);

// The panel's bitmap at its origin, started on the screen. The caller
// removes and deletes it.
ShowAnimate* ShowPanel(CAnimatedDisplayShell& screen, unsigned short bitmap, CPoint origin, float scale, int sortOrder);

// A push button with a centred label, added to the screen; the records it
// draws from are put in label and info, which must outlive it.
CPushButtonShell* AddLabelledButton(CDialogScreen& screen, CRect r, unsigned labelText, int code, float scale,
                                    int sortOrder, std::unique_ptr<TextInfo>& label, std::unique_ptr<ButtonInfo>& info);

// The record of a multi-select tabbed list: black lines, dark red when
// selected, kLineSpacing apart.
constexpr int kLineSpacing = 22;
std::unique_ptr<ListBoxInfo> MakeListInfo(CRect r, float scale, std::span<const int> tabStops);

// The arrow keys move the list's selection (left and up back, right and
// down on); true when the key was one of them.
bool StepSelection(CListBoxShell* list, unsigned key);

// A screen that closes by itself (ms above 0) has shown longer than ms.
bool AutoCloseDue(int ms, const StampClock& clock);

}  // namespace results
