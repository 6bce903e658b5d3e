// The in-game popup menu: up to three levels of text buttons, each level a
// column standing on a common bottom line, the columns side by side. The
// buttons are controls of an owner screen; a click runs the button's command
// id as the state of the command target.
#pragma once

#include <algorithm>
#include <vector>

#include "controls/Buttons.h"
#include "shell/ToolbarIds.h"  // the ids the HUD turns into command packets

class GolfToolBar;

// One button of a toolbar: keeps its distance from the owner's bottom edge.
class ToolBarButton : public CHighlightBtnShell {
public:
    // The label becomes the button's; the picture record is made here.
    ToolBarButton(CAnimatedDisplayShell* owner, int commandId, const CRect& rect, CButtonShell** levelSelection,
                  TextInfo* label, unsigned short downBitmap, unsigned short upBitmap);
    ~ToolBarButton() override;

    void Start() override;
    int End() override;
    void OnParentMove(const POINT* topLeft, const SIZE* size) override;
    bool GetToolTip(const POINT*, CString&) override { return false; }

    void MoveTo(int x, int y);
    void HideButton() { Hide(); }

    int GetX() const { return x; }
    int GetDistanceFromBottom() const { return distanceFromBottom; }
    int GetCommandId() const { return commandId; }
    // The toolbar that lists the button (it forgets the button when deleted).
    void SetToolBar(GolfToolBar* bar) { toolBar = bar; }

private:
    int OwnerHeight() const;

    int32_t x;
    int32_t distanceFromBottom;
    int commandId;
    GolfToolBar* toolBar = nullptr;
};

class GolfToolBar {
public:
    static constexpr int kLevels = 3;

    GolfToolBar(CAnimatedDisplayShell* owner, CShell* commandTarget);
    // Detaches and deletes the buttons: none keeps pointing at this toolbar's
    // group slots.
    virtual ~GolfToolBar();

    // Adds one button at a position of a level (negative: the end); false
    // when the id is on the toolbar already or the level or position is out
    // of range.
    virtual bool AddButton(int commandId, int level, int position);
    // Removes the button with the id from the level, then clears the later
    // levels; an id of -1 (or one the level lacks) clears the level too.
    void RemoveButtons(int level, int commandId);
    ToolBarButton* FindButton(int commandId) const;
    int GetButtonCount(int level) const;
    void Expand();
    void Collapse();
    bool IsExpanded() const;
    bool HitTest(const POINT* pt) const;
    void SetOrigin(int x, int bottom);
    // Stores the mode unless it is 6; returns the stored mode.
    int SetMenuMode(int mode);
    CShell* SetCommandTarget(CShell* target);
    void AttachButtons();
    void DetachButtons();
    void LayoutLevel(int level, int lastIndex);

    ToolBarButton* GetButton(int level, int index) const;
    bool IsLevelOpen(int level) const { return ValidLevel(level) && levelOpen[level]; }
    CButtonShell** GetLevelSelection(int level) { return ValidLevel(level) ? &levelSelection[level] : nullptr; }
    int GetMenuMode() const { return menuMode; }
    int GetOriginX() const { return originX; }
    int GetBottom() const { return bottom; }
    int GetButtonWidth() const { return buttonWidth; }
    int GetButtonHeight() const { return buttonHeight; }
    float GetScale() const { return scale; }
    // No smaller than 8 px: at 640 x 480 the scaled size is hard to read.
    int GetFontSize() const { return std::max(8, static_cast<int>(10 * scale)); }

    // Called by a button that is deleted by someone else (its owner).
    void ForgetButton(ToolBarButton* button);

protected:
    static bool ValidLevel(int level) { return level >= 0 && level < kLevels; }
    // The button for an id, with this toolbar's pictures.
    bool AddButtonWithBitmaps(int commandId, int level, int position, unsigned short down, unsigned short up);
    void ClearFrom(int level);
    // Hides and disables the buttons of the levels that are not open.
    void HideClosedLevels();
    void DeleteButton(ToolBarButton* button);

    std::vector<ToolBarButton*> levels[kLevels];
    bool levelOpen[kLevels] = {false, false, false};
    CButtonShell* levelSelection[kLevels] = {nullptr, nullptr, nullptr};
    CAnimatedDisplayShell* owner;
    CShell* commandTarget;
    int32_t menuMode = 0;
    int32_t originX = 0;
    int32_t bottom = 0;
    int32_t buttonWidth = 0;
    int32_t buttonHeight = 0;
    float scale = 1.0f;
    // The pin keeps this toolbar open (not so a drop-down list).
    bool followsPin = true;
};

// The toolbar of the shot-setup panel: the same with other pictures.
class ShotSetupButtonBar : public GolfToolBar {
public:
    ShotSetupButtonBar(CAnimatedDisplayShell* owner, CShell* commandTarget);
    ~ShotSetupButtonBar() override = default;
    bool AddButton(int commandId, int level, int position) override;
};

// The in-game menu toolbar (null outside a round).
extern GolfToolBar* CurrentToolBar;
// While true the menu toolbar never collapses.
extern bool ToolBarPinned;
