// Layout shared by the result screens (leaderboard, scorecard, skills card):
// the screen's scale, rectangles placed from a panel's origin, the panel's
// bitmap, its labelled push buttons, its tabbed list and the arrow keys and
// closing delay they all handle alike.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "platform/mfc_geometry.h"

class AnimatedText;
class CAnimatedDisplayShell;
class CDialogScreen;
class ButtonInfo;
class CListBoxShell;
class CPushButtonShell;
class ListBoxInfo;
class ShowAnimate;
class StampClock;
class TextInfo;
struct KeyInput;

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

// A button's label back to its colour at rest: a box opened over the card
// takes the pointer off it.
void Unlight(CPushButtonShell* button);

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

// The screen closes now: its Continue came (state is continueCode) or its
// time is up (AutoCloseDue).
bool CloseDue(int state, int continueCode, int autoCloseMs, const StampClock& clock);

// A key down on a result screen: the arrow keys step the list's selection
// and Tab, where tabState is not 0, posts tabState. True when it was taken.
bool OnListKey(CDialogScreen& screen, const KeyInput* input, CListBoxShell* list, int tabState);

// The layer of a result screen: over the game's views when they are on
// top, else the screen's own.
unsigned ResultLayer(unsigned own);

// Tells the shells of a round that a results screen covers the game (true)
// or has gone (false): the HUD hides its name and mini-score panels meanwhile.
void TellOverlay(bool opened);

// A result screen's panel: rectangles from its origin at the screen's
// scale, and the pictures and texts it shows at one sort order, taken off
// the screen and deleted with the panel.
class Panel {
public:
    Panel(CDialogScreen& screen, CPoint origin, int sortOrder);
    ~Panel();
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;

    float Scale() const { return scale; }
    CPoint Origin() const { return origin; }
    CRect Rect(int l, int t, int r, int b) const { return Scaled(origin, scale, l, t, r, b); }

    // The panel's bitmap at its origin.
    ShowAnimate* ShowBitmap(unsigned short bitmap);
    // Starts a picture kept by the panel; Remove takes it off the screen,
    // deletes it and clears the pointer (null is let be).
    ShowAnimate* Show(ShowAnimate* picture);
    void Remove(ShowAnimate*& picture);

    // Starts a text drawn from info, which the panel keeps.
    AnimatedText* AddText(std::unique_ptr<TextInfo> info);
    // A black text of the font height at the screen's scale; face null
    // keeps the record's own font.
    AnimatedText* AddText(const char* text, CRect r, int font, unsigned format, const char* face);
    const std::vector<AnimatedText*>& Texts() const { return texts; }

    // A list drawn from info (which must outlive it) added to the screen.
    CListBoxShell* AddList(ListBoxInfo* info, int code, unsigned short trackBitmap);
    // AddLabelledButton at the panel's scale and sort order.
    CPushButtonShell* AddButton(CRect r, unsigned labelText, int code, std::unique_ptr<TextInfo>& label,
                                std::unique_ptr<ButtonInfo>& info);

private:
    CDialogScreen& screen;
    CPoint origin;
    float scale;
    int sortOrder;
    std::vector<ShowAnimate*> pictures;
    std::vector<std::unique_ptr<TextInfo>> textInfos;
    std::vector<AnimatedText*> texts;
};

}  // namespace results
