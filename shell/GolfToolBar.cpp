#include "shell/GolfToolBar.h"

#include <algorithm>

#include "engine/Display.h"
#include "engine/ImageRes.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "shell/DisplayableShell.h"

GolfToolBar* CurrentToolBar = nullptr;
bool ToolBarPinned = false;

namespace {

// Bitmaps of the menu buttons (down is the lit frame) and the shot-type buttons.
constexpr unsigned short kMenuDown = 12027;
constexpr unsigned short kMenuUp = 12026;
constexpr unsigned short kShotDown = 12025;
constexpr unsigned short kShotUp = 12024;
// Label look.
constexpr DWORD kLabelColor = 0x4E2400;
constexpr UINT kLabelFormat = 1 | 4 | 0x20;  // centred, vertically centred, one line
// Gap between the columns and above the bottom line.
constexpr int kColumnGap = 5;
constexpr int kBottomGap = 2;

ButtonInfo* MakePicture(int id, const CRect& rect, unsigned short down, unsigned short up) {
    return new ButtonInfo(GetBmpInstance(), id, CPoint(0, 0), rect, down, up, 0, BUTTONSTATE_UP);
}

float ScreenScale() {
    CDisplay* display = GetDisplay();
    if (!display) return 1.0f;
    return static_cast<float>(display->FullScreenRect().Width() / 1024.0);
}

}  // namespace

// ---- ToolBarButton ------------------------------------------------------------------

ToolBarButton::ToolBarButton(CAnimatedDisplayShell* o, int id, const CRect& rect, CButtonShell** levelSelection,
                             TextInfo* label, unsigned short downBitmap, unsigned short upBitmap)
    : CHighlightBtnShell(o, MakePicture(id, rect, downBitmap, upBitmap), levelSelection, label, 1.0f),
      x(rect.left),
      distanceFromBottom(0),
      commandId(id) {
    distanceFromBottom = OwnerHeight() - rect.top;
    AnimatedButton::AutoDelete(false);
    if (label) {
        label->SetFormat(kLabelFormat);
        label->SetTextColorOn(kLabelColor, TextInfo::kNoColor);
        label->SetTextColorOff(kLabelColor, TextInfo::kNoColor);
    }
}

ToolBarButton::~ToolBarButton() {
    if (toolBar) toolBar->ForgetButton(this);
    delete buttonInfo;
    buttonInfo = nullptr;
    delete textInfo;
    textInfo = nullptr;
}

int ToolBarButton::OwnerHeight() const {
    if (!owner) return 0;
    RECT* r = owner->GetRect();
    return r->bottom - r->top;
}

void ToolBarButton::Start() {
    CAnimatedControlShell::Start();
    if (!owner) return;
    RECT* r = owner->GetRect();
    POINT topLeft{r->left, r->top};
    SIZE size{r->right - r->left, r->bottom - r->top};
    OnParentMove(&topLeft, &size);
}

int ToolBarButton::End() { return CAnimatedControlShell::End(); }

void ToolBarButton::OnParentMove(const POINT*, const SIZE* size) { MoveTo(x, size->cy - distanceFromBottom); }

void ToolBarButton::MoveTo(int newX, int y) {
    x = newX;
    distanceFromBottom = OwnerHeight() - y;
    CButtonShell::MoveTo(newX, y);
    MoveAnim(newX, y, 0);
}

// ---- GolfToolBar ----------------------------------------------------------------------

GolfToolBar::GolfToolBar(CAnimatedDisplayShell* o, CShell* target) : owner(o), commandTarget(target) {
    if (owner) {
        RECT* r = owner->GetRect();
        bottom = r->bottom - r->top;
    }
    scale = ScreenScale();
    buttonWidth = static_cast<int>(130 * scale);
    buttonHeight = static_cast<int>(26 * scale);
}

GolfToolBar::~GolfToolBar() {
    if (CurrentToolBar == this) CurrentToolBar = nullptr;
    // The buttons hold this toolbar's group slots: they go with it.
    for (int level = 0; level < kLevels; ++level) {
        std::vector<ToolBarButton*> buttons;
        buttons.swap(levels[level]);
        for (ToolBarButton* button : buttons) DeleteButton(button);
        levelSelection[level] = nullptr;
    }
}

void GolfToolBar::DeleteButton(ToolBarButton* button) {
    button->SetToolBar(nullptr);
    if (owner) owner->DetachControl(button, false);
    delete button;
}

void GolfToolBar::ForgetButton(ToolBarButton* button) {
    for (auto& level : levels) level.erase(std::remove(level.begin(), level.end(), button), level.end());
}

bool GolfToolBar::AddButton(int commandId, int level, int position) {
    return AddButtonWithBitmaps(commandId, level, position, kMenuDown, kMenuUp);
}

bool GolfToolBar::AddButtonWithBitmaps(int commandId, int level, int position, unsigned short down,
                                       unsigned short up) {
    if (!ValidLevel(level)) return false;
    int count = static_cast<int>(levels[level].size());
    if (position < 0) position = count;
    if (position > count) return false;
    if (FindButton(commandId)) return false;
    DetachButtons();

    CString text = GetString(static_cast<UINT>(commandId));
    int fontSize = GetFontSize();
    CRect rect(0, 0, buttonWidth, buttonHeight);
    auto* label = new TextInfo(static_cast<const char*>(text), rect, fontSize, 32, 0xFFFFFF, TextInfo::kNoColor);
    label->SetFont(fontSize, "Arial", false, true, -1);

    auto* button = new ToolBarButton(owner, commandId, rect, &levelSelection[level], label, down, up);
    button->SetToolBar(this);
    button->SetNotifyTarget(commandTarget);
    button->ScaleAnim(scale);
    levels[level].insert(levels[level].begin() + position, button);
    LayoutLevel(level, position);
    AttachButtons();
    return true;
}

void GolfToolBar::RemoveButtons(int level, int commandId) {
    if (!ValidLevel(level)) return;
    DetachButtons();
    int clearFrom = level;
    if (commandId >= 0) {
        auto& buttons = levels[level];
        for (int j = static_cast<int>(buttons.size()) - 1; j >= 0; --j) {
            ToolBarButton* button = buttons[j];
            if (button->GetCommandId() != commandId) continue;
            button->HideButton();
            buttons.erase(buttons.begin() + j);
            DeleteButton(button);
            if (!buttons.empty()) {
                if (j > 0) LayoutLevel(level, j - 1);
                clearFrom = level + 1;
            }
            break;
        }
    }
    ClearFrom(clearFrom);
    AttachButtons();
}

void GolfToolBar::ClearFrom(int level) {
    if (level >= kLevels) return;
    if (level == 0) menuMode = 0;
    for (int k = level; k < kLevels; ++k) {
        levelOpen[k] = false;
        std::vector<ToolBarButton*> buttons;
        buttons.swap(levels[k]);
        for (ToolBarButton* button : buttons) DeleteButton(button);
        levelSelection[k] = nullptr;
    }
}

ToolBarButton* GolfToolBar::FindButton(int commandId) const {
    for (const auto& level : levels) {
        for (auto it = level.rbegin(); it != level.rend(); ++it) {
            if ((*it)->GetCommandId() == commandId) return *it;
        }
    }
    return nullptr;
}

int GolfToolBar::GetButtonCount(int level) const {
    return ValidLevel(level) ? static_cast<int>(levels[level].size()) : 0;
}

ToolBarButton* GolfToolBar::GetButton(int level, int index) const {
    if (!ValidLevel(level) || index < 0 || index >= static_cast<int>(levels[level].size())) return nullptr;
    return levels[level][index];
}

void GolfToolBar::Expand() {
    for (int level = kLevels - 1; level >= 0; --level) {
        if (levelOpen[level] || levels[level].empty()) continue;
        levelOpen[level] = true;
        for (ToolBarButton* button : levels[level]) {
            button->Show();
            button->EnableWithState(BUTTONSTATE_UP);
        }
    }
}

void GolfToolBar::Collapse() {
    if (ToolBarPinned && followsPin) return;
    for (bool& open : levelOpen) open = false;
    HideClosedLevels();
}

bool GolfToolBar::IsExpanded() const { return levelOpen[0] || levelOpen[1] || levelOpen[2]; }

bool GolfToolBar::HitTest(const POINT* pt) const {
    if (!IsExpanded()) return false;
    for (int level = kLevels - 1; level >= 0; --level) {
        for (auto it = levels[level].rbegin(); it != levels[level].rend(); ++it) {
            if ((*it)->HitTest(pt)) return true;
        }
    }
    return false;
}

void GolfToolBar::SetOrigin(int x, int newBottom) {
    originX = x;
    bottom = newBottom;
    for (int level = 0; level < kLevels; ++level) LayoutLevel(level, GetButtonCount(level));
}

int GolfToolBar::SetMenuMode(int mode) {
    if (mode != 6) menuMode = mode;
    return menuMode;
}

CShell* GolfToolBar::SetCommandTarget(CShell* target) {
    CShell* previous = commandTarget;
    commandTarget = target;
    return previous;
}

void GolfToolBar::AttachButtons() {
    if (owner) {
        for (int level = kLevels - 1; level >= 0; --level) {
            for (auto it = levels[level].rbegin(); it != levels[level].rend(); ++it) owner->AttachControl(*it, true);
        }
    }
    // Pinned, the open levels stay open, but the buttons of a closed level
    // never show (they would stand there, closed to Esc and to clicks).
    if (ToolBarPinned && followsPin) {
        HideClosedLevels();
    } else {
        Collapse();
    }
}

void GolfToolBar::HideClosedLevels() {
    for (int level = kLevels - 1; level >= 0; --level) {
        if (levelOpen[level]) continue;
        for (ToolBarButton* button : levels[level]) {
            button->DisableWithState(BUTTONSTATE_UP);
            button->HideButton();
        }
    }
}

void GolfToolBar::DetachButtons() {
    if (!owner) return;
    for (auto& level : levels) {
        for (ToolBarButton* button : level) owner->DetachControl(button, false);
    }
}

void GolfToolBar::LayoutLevel(int level, int lastIndex) {
    if (!ValidLevel(level)) return;
    int n = static_cast<int>(levels[level].size());
    lastIndex = std::min(lastIndex, n - 1);
    int columnX = originX + level * (buttonWidth + kColumnGap);
    for (int i = lastIndex; i >= 0; --i) {
        levels[level][i]->MoveTo(columnX, bottom - kBottomGap - (n - i) * buttonHeight);
    }
}

// ---- ShotSetupButtonBar ----------------------------------------------------------------

ShotSetupButtonBar::ShotSetupButtonBar(CAnimatedDisplayShell* o, CShell* target) : GolfToolBar(o, target) {
    // A drop-down list of its own: the pin holds the menu toolbar only.
    followsPin = false;
    buttonWidth = static_cast<int>(130 * scale);
    buttonHeight = static_cast<int>(26 * scale);
}

bool ShotSetupButtonBar::AddButton(int commandId, int level, int position) {
    return AddButtonWithBitmaps(commandId, level, position, kShotDown, kShotUp);
}
