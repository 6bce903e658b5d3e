// Base of the HUD panels: a movable control with an id, a saved position and
// closed flag in the registry, its own game and player selection and the
// scales of the 1024 x 768 layout. Concrete panels keep their drawing as a
// list of parts (animations at fixed offsets from the panel's position).
#pragma once

#include <string>
#include <vector>

#include "engine/GameCommand.h"
#include "engine/PlayerCommand.h"
#include "hud/MovablePanel.h"

class Animate;
class AnimatedText;
class TextInfo;

enum IndicatorId : int {
    INDICATOR_DISTANCE = 1,
    INDICATOR_LIE = 2,
    INDICATOR_WIND = 3,
    INDICATOR_NAME = 4,
    INDICATOR_SHOT_SETUP = 5,
    INDICATOR_MENU = 6,
    INDICATOR_CLUB = 7,
    INDICATOR_CLICK_METER = 8,
    INDICATOR_OVERHEAD_VIEW = 9,
    INDICATOR_OVERHEAD_INFO = 10,
    INDICATOR_SWING_FEEDBACK = 11,
    INDICATOR_MINI_SCORE = 12,
    INDICATOR_SWING_TOGGLE = 13,
};

// Registry values of the interface layout.
namespace hudreg {
constexpr const char* kInterfaceKey = "Software\\Quorline\\Brakmoor Demo\\Interface";
// Reads a binary value of exactly size bytes; false when absent or of another size.
bool Read(const char* name, void* buffer, unsigned long size);
bool Write(const char* name, const void* data, unsigned long size);
// The name of an indexed value ("IndicatorPos" and 3 give "IndicatorPos3").
std::string Indexed(const char* name, int index);
}  // namespace hudreg

// True on the hardware display path (no display counts as software).
bool IsHardwareDisplay();
// The display's full-screen size (1024 x 768 without a display).
SIZE FullScreenSize();

class IndicatorShell : public CMoveShell {
public:
    IndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint, int id);
    ~IndicatorShell() override;

    void Start() override { CAnimatedControlShell::Start(); }
    bool Update() override { return CShell::Update(); }
    bool OnSetCursor(const MouseInput* input) override;
    bool OnMouse(const MouseInput* input) override { return CMoveShell::OnMouse(input); }
    // size null: the panel's own size.
    void Move(const POINT* topLeft, const SIZE* size) override;
    void EndDrag() override;
    bool IsMovable() override;
    unsigned GetLayer() override { return 5; }
    int GetHelpId(const POINT*, int) override { return 53; }

    virtual bool Open();
    virtual bool Close();
    virtual bool IsOpen() { return open; }
    virtual void LoadPosition();
    virtual void SetGame(int game);
    virtual void SetPlayer(int player);

    // Fading of every part; panels with more rules override.
    virtual void FadeIn(int ms);
    virtual void FadeOut(int ms);

    static bool ReadOpenSetting(int id);
    void SetClosedByUser(bool closed);
    bool IsClosedByUser() const { return closedByUser; }

    int GetId() const { return id; }
    POINT GetPosition() const { return position; }
    int GetPanelWidth() const { return panelWidth; }
    int GetPanelHeight() const { return panelHeight; }
    float GetWidthScale() const { return widthScale; }
    float GetHeightScale() const { return heightScale; }
    int GetScreenWidth() const { return screenWidth; }
    int GetScreenHeight() const { return screenHeight; }
    // The engine player of the panel's selection (null when there is none).
    CPlayer* GetSelectedPlayer();
    int GetGame() const { return game; }
    int GetPlayerIndex() const { return playerIndex; }

    // Layout helpers: 1024 x 768 units to pixels, truncated toward zero.
    int ScaleX(double v) const { return static_cast<int>(v * widthScale); }
    int ScaleY(double v) const { return static_cast<int>(v * heightScale); }
    // The snap of a drop: the point moved onto the bottom grid.
    static POINT SnapPoint(POINT at, int screenHeight, float widthScale);

    struct Part {
        Animate* anim;
        int dx;
        int dy;
        TextInfo* text;  // owned; null for pictures
    };
    const std::vector<Part>& GetParts() const { return parts; }

protected:
    // True while a replay runs or the viewed golfer's ball flies: the panel
    // then leaves input to the base panel.
    bool IsInputHeldByPlay();
    // Sets the panel size in pixels; a loaded position is then kept on screen.
    void SetPanelSize(int width, int height);
    // Parts: a bitmap at an offset, or a text in a rectangle at an offset.
    Animate* AddBitmapPart(unsigned short bitmapId, int dx, int dy, float scale, int sortOrder = 12);
    // A small picture (an icon with letters or a thin frame) painted at the
    // size it is shown: shrunk pixel by pixel it would lose whole rows and
    // columns (its frame's right and bottom edges, strokes of its letters).
    // Its other frames (SwapAnim) are painted at that scale too.
    Animate* AddPaintedBitmapPart(unsigned short bitmapId, int dx, int dy, float scale, int sortOrder = 12);
    AnimatedText* AddTextPart(const char* text, int dx, int dy, int width, int height, int fontSize, bool bold,
                              unsigned long colour, unsigned format);
    // Gives a text part the largest font size, from largest down to
    // smallest, at which its text fits its rectangle's width on one line
    // (tabs counted as spaces); the text is drawn again when the size changes.
    static void FitText(AnimatedText* text, int largest, int smallest);
    // The width of a text drawn in a text's font at a size, tabs included.
    static int DrawnWidth(const TextInfo* info, const std::string& shown, int size);
    // Adds (restarts) or removes every part on the owner's display.
    void ShowParts();
    void HideParts();
    void MoveParts();
    // Drops a part's animation from the display and deletes it.
    void DeletePart(Animate* anim);

    POINT position;
    CGolfShell* ownerShell;
    bool open = false;
    bool closedByUser = false;
    int id;
    CGameCommand gameCommand;
    PlayerCommand playerCommand;
    int game = 0;
    int playerIndex = -1;
    int panelHeight = 0;
    int panelWidth = 0;
    int screenWidth;
    int screenHeight;
    float widthScale;
    float heightScale;
    bool positionLoaded = false;
    std::vector<Part> parts;
};
