#include "setup/SideGamesTab.h"

#include <cstdio>

#include "controls/Buttons.h"
#include "controls/TextControls.h"
#include "engine/Animate.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "setup/TabWidgets.h"
#include "shell/DialogScreen.h"

namespace {

using namespace setupui;

constexpr unsigned short kBoxUp = 1033;
constexpr unsigned short kBoxDown = 1032;
constexpr int kSecondBlockLabel = 30003;
// A light panel behind the first block's names.
constexpr unsigned short kNamesPanel = 1503;

struct Row {
    int name;  // text, box id and code
    unsigned long flag;
    int kind;  // BET_TYPES
    int amountStatus;
    int boxStatus;
};

// In slot order: rows 1 to 10, then 12, 11 and 13.
constexpr Row kRowsInSlots[CSideGamesTab::kRows] = {
    {30005, 0x1, 4, 20039, 20020},     {30009, 0x2, 8, 20040, 20021},    {30004, 0x4, 3, 20041, 20022},
    {30006, 0x8, 5, 20042, 20023},     {30008, 0x10, 7, 20043, 20024},   {30010, 0x20, 9, 20044, 20025},
    {30007, 0x40, 6, 20045, 20026},    {30011, 0x80, 10, 20046, 20027},  {30012, 0x100, 11, 20047, 20028},
    {30013, 0x200, 12, 20048, 20029},  {30014, 0x800, 1, 20050, 20031},  {30015, 0x400, 0, 20049, 20030},
    {30016, 0x1000, 2, 20051, 20032},
};

// The table's order (rows 1 to 13) as slots, for Commit.
constexpr int kTableOrder[CSideGamesTab::kRows] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 10, 12};

// Top of the row's name: first block from y 226, 23 apart; second block from 471.
int RowTop(int slot) { return slot < 10 ? 226 + 23 * slot : 471 + 23 * (slot - 10); }

}  // namespace

CSideGamesTab::CSideGamesTab(CGolfShell* owner, CGameSettings* s, const RECT& bounds)
    : TabShell(dynamic_cast<CDialogScreen*>(owner), bounds), ownerScreen(owner), settings(s) {}

CSideGamesTab::~CSideGamesTab() {
    for (int i = 0; i < kRows; ++i) {
        RemoveControl(amounts[i]);
        RemoveControl(boxes[i]);
    }
    for (int i = 0; i < kRows; ++i) {
        delete amounts[i];
        delete boxes[i];
    }
    for (AnimatedText* l : labels) delete l;
    for (ShowAnimate* p : pictures) delete p;
}

int CSideGamesTab::SlotOf(int nameText) {
    for (int i = 0; i < kRows; ++i)
        if (kRowsInSlots[i].name == nameText) return i;
    return -1;
}

void CSideGamesTab::Start() {
    TabShell::Start();
    auto* screen = dynamic_cast<CAnimatedDisplayShell*>(ownerScreen);
    pictures[0] = Picture(1490, 363, 458);
    pictures[1] = Picture(1489, 547, 225);
    pictures[2] = Picture(kNamesPanel, 363, 225);
    // Over the screen's page frame, under the names, fields and boxes.
    for (ShowAnimate* p : pictures) p->SetSortOrder(12);
    auto own = [this](TextInfo* t) {
        records.emplace_back(t);
        return t;
    };
    int label = 0;
    for (int slot = 0; slot < kRows; ++slot) {
        if (slot == 10)
            labels[label++] = Label(own(Text(static_cast<UINT>(kSecondBlockLabel), CRect(362, 464, 428, 478), 12,
                                             DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack)));
        int top = RowTop(slot);
        int bottom = slot < 10 ? top + 18 : top + 14;
        labels[label++] = Label(own(Text(static_cast<UINT>(kRowsInSlots[slot].name), CRect(360, top, 542, bottom), 12,
                                         DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kBlack)));
    }
    for (int slot = 0; slot < kRows; ++slot) {
        int top = RowTop(slot);
        CRect fieldRect = slot < 10 ? CRect(547, top + 2, 606, top + 16) : CRect(547, top, 606, top + 14);
        TextInfo* info = own(Text("0", fieldRect, 16, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kWhite));
        info->SetTextColorOn(kWhite, TextInfo::kNoColor);
        info->SetTextColorOff(kUnlit, TextInfo::kNoColor);
        info->SetMaxLength(3);
        info->NumbersOnly(true);
        amounts[slot] = new CEditTextShell(screen, info, kRowsInSlots[slot].name);
        amounts[slot]->SetStatusTextId(kRowsInSlots[slot].amountStatus);
    }
    for (int slot = 0; slot < kRows; ++slot) {
        const Row& row = kRowsInSlots[slot];
        int top = slot < 10 ? RowTop(slot) : 469;
        if (slot >= 10) top += 23 * (slot - 10);
        CRect boxRect(615, top, 635, top + 18);
        TextInfo* empty = own(Text("", boxRect, 14, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack));
        bool on = settings && settings->SideGameFlags().GetFlag(row.flag);
        boxes[slot] = new CheckBoxShell(screen, row.name, &boxRect, on ? BUTTONSTATE_DOWN : BUTTONSTATE_UP, nullptr,
                                        empty, kBoxDown, kBoxUp, 1.0f);
        boxes[slot]->SetStatusTextId(row.boxStatus);
    }
    ShowAmounts();
}

void CSideGamesTab::ShowAmounts() {
    for (int slot = 0; slot < kRows; ++slot) {
        if (!amounts[slot]) continue;
        char text[16];
        unsigned amount = settings ? settings->ActualBetAmount(static_cast<BET_TYPES>(kRowsInSlots[slot].kind)) : 0;
        std::snprintf(text, sizeof text, "%d", static_cast<int>(amount));
        amounts[slot]->SetText(text);
    }
}

bool CSideGamesTab::Update() { return CGolfShell::Update(); }

bool CSideGamesTab::Activate() {
    if (!TabShell::Activate()) return false;
    CAnimationCommand anims;
    anims.Pause();
    for (ShowAnimate* p : pictures) ShowAnimation(p);
    for (int i = 0; i < kRows; ++i) AddControl(amounts[i]);
    for (int i = 0; i < kRows; ++i) AddControl(boxes[i]);
    for (AnimatedText* l : labels) ShowAnimation(l);
    anims.Play();
    return true;
}

bool CSideGamesTab::Deactivate() {
    if (!TabShell::Deactivate()) return false;
    CAnimationCommand anims;
    anims.Pause();
    for (ShowAnimate* p : pictures) HideAnimation(p);
    for (int i = 0; i < kRows; ++i) HideControl(amounts[i]);
    for (int i = 0; i < kRows; ++i) HideControl(boxes[i]);
    for (AnimatedText* l : labels) HideAnimation(l);
    anims.Play();
    return true;
}

void CSideGamesTab::Commit() {
    if (!settings) return;
    for (int slot : kTableOrder) {
        CString text;
        if (amounts[slot]) amounts[slot]->GetText(text);
        // The leading decimal digits; an empty text counts as 0.
        int amount = 0;
        for (const char* p = text; *p >= '0' && *p <= '9' && amount < 100000; ++p) amount = amount * 10 + (*p - '0');
        settings->BetAmount(static_cast<BET_TYPES>(kRowsInSlots[slot].kind), amount);
    }
    for (int slot : kTableOrder)
        settings->SideGameFlags().SetFlag(kRowsInSlots[slot].flag, boxes[slot] && boxes[slot]->IsChecked());
}
