#include "setup/AdvancedTabs.h"

#include "controls/Buttons.h"
#include "controls/ComboBox.h"
#include "controls/TextControls.h"
#include "engine/Animate.h"
#include "engine/ComboBoxInfo.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/TextRes.h"
#include "setup/TabWidgets.h"
#include "shell/DialogScreen.h"

namespace {

using namespace setupui;

constexpr unsigned short kBoxUp = 1033;
constexpr unsigned short kBoxDown = 1032;
constexpr unsigned short kDropUp = 1499;
constexpr unsigned short kDropDown = 1498;
constexpr unsigned short kComboFrameBitmap = 1261;
constexpr DWORD kGold = 0x60E0FF;
constexpr unsigned short kPursePicture = 1501;
constexpr unsigned short kSkillsPicture = 1502;
// Light panels behind the pages' black labels and lines and the purse's
// dark-blue amount (the page frame under them is dark green).
constexpr unsigned short kStandardPanel = 1504;
constexpr unsigned short kSkinsPanel = 1505;
constexpr unsigned short kSkillsPanel = 1506;

constexpr int kStatusHandicap = 20018;
constexpr int kStatusPin = 20054;
constexpr int kStatusPurse = 20037;
constexpr int kStatusSplit = 20036;

constexpr UINT kPinEntries[] = {30076, 30077, 30078, 30079};
constexpr UINT kSplitEntries[] = {30065, 30066, 30067};

CString Money(int amount) {
    CString text;
    PrintAmericanMoney(text, static_cast<unsigned>(amount));
    return text;
}

// A fraction of the purse, cut toward zero.
int Share(int purse, long double fraction) { return static_cast<int>(static_cast<long double>(purse) * fraction); }

CString PurseText(CEditTextShell* field) {
    CString text;
    if (field) field->GetText(text);
    return text;
}

}  // namespace

// ---- shared ---------------------------------------------------------------------------

CRulesTabBase::CRulesTabBase(CGolfShell* owner, CGameSettings* s, const RECT& bounds)
    : TabShell(dynamic_cast<CDialogScreen*>(owner), bounds), ownerScreen(owner), settings(s) {}

CRulesTabBase::~CRulesTabBase() {
    for (CAnimatedControlShell* c : controls) RemoveControl(c);
    for (CAnimatedControlShell* c : controls) delete c;
    for (AnimatedText* l : labels) delete l;
    for (ShowAnimate* p : pictures) delete p;
}

bool CRulesTabBase::Activate() {
    if (!TabShell::Activate()) return false;
    CAnimationCommand anims;
    anims.Pause();
    for (ShowAnimate* p : pictures) ShowAnimation(p);
    for (AnimatedText* l : labels) ShowAnimation(l);
    for (CAnimatedControlShell* c : controls) AddControl(c);
    if (handicapBox && settings) handicapBox->SetState(settings->UseHandicap() ? BUTTONSTATE_DOWN : BUTTONSTATE_UP);
    anims.Play();
    return true;
}

bool CRulesTabBase::Deactivate() {
    if (!TabShell::Deactivate()) return false;
    CAnimationCommand anims;
    anims.Pause();
    for (ShowAnimate* p : pictures) HideAnimation(p);
    for (AnimatedText* l : labels) HideAnimation(l);
    for (CAnimatedControlShell* c : controls) HideControl(c);
    anims.Play();
    return true;
}

AnimatedText* CRulesTabBase::AddLabel(TextInfo* info) {
    records.emplace_back(info);
    AnimatedText* label = Label(info);
    labels.push_back(label);
    return label;
}

ShowAnimate* CRulesTabBase::AddPicture(unsigned short bitmapId, int x, int y) {
    ShowAnimate* p = Picture(bitmapId, x, y);
    pictures.push_back(p);
    return p;
}

ComboBoxShell* CRulesTabBase::AddCombo(ComboBoxInfo* record, int code) {
    // The game setup's drop lists' look: white lines on dark blue, the chosen
    // one gold on dark red, on the dark drop faces.
    record->SetTextColorOn(kGold, kSelected);
    record->SetTextColorOff(kWhite, kUnlit);
    records.emplace_back(record);
    auto* combo = new ComboBoxShell(ownerScreen ? dynamic_cast<CAnimatedDisplayShell*>(ownerScreen) : nullptr, record,
                                    code, kDropDown, kDropUp, kComboFrameBitmap, nullptr, 1.0f);
    controls.push_back(combo);
    return combo;
}

void CRulesTabBase::CreateHandicapBox(const CRect& rect) {
    TextInfo* label = Text(static_cast<UINT>(RULES_HANDICAP), rect, 14, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack);
    records.emplace_back(label);
    CRect r = rect;
    handicapBox = new CheckBoxShell(dynamic_cast<CAnimatedDisplayShell*>(ownerScreen), RULES_HANDICAP, &r,
                                    settings && settings->UseHandicap() ? BUTTONSTATE_DOWN : BUTTONSTATE_UP, nullptr,
                                    label, kBoxDown, kBoxUp, 1.0f);
    handicapBox->SetStatusTextId(kStatusHandicap);
    controls.push_back(handicapBox);
}

void CRulesTabBase::CreatePinPlacement(const CRect& label, const CRect& closed, const CRect& open) {
    AddLabel(Text(static_cast<UINT>(RULES_PIN_PLACEMENT), label, 12, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kBlack));
    pinList = AddCombo(ComboRecord(Lines(kPinEntries, 4), closed, open), RULES_PIN_PLACEMENT);
    pinList->SetStatusTextId(kStatusPin);
    pinList->SetSelection(settings ? settings->GetPinPlacementDifficulty() : 0, false);
}

CEditTextShell* CRulesTabBase::CreatePurseField(int amount) {
    // Two rows taller above and below than 14: the amount's size-16 glyphs
    // ("$") need 15; centred as before, inside the purse picture (366-390).
    TextInfo* info = Text(static_cast<const char*>(Money(amount)), CRect(525, 369, 630, 387), 16,
                          DT_LEFT | DT_VCENTER | DT_SINGLELINE, kWhite);
    info->SetTextColorOff(kUnlit, TextInfo::kNoColor);
    info->SetMaxLength(9);
    info->NumbersOnly(true);
    records.emplace_back(info);
    auto* field = new CEditTextShell(dynamic_cast<CAnimatedDisplayShell*>(ownerScreen), info, RULES_PURSE);
    field->SetStatusTextId(kStatusPurse);
    controls.push_back(field);
    return field;
}

void CRulesTabBase::HandleShared(int state) {
    if (!settings) return;
    if (state == RULES_HANDICAP && handicapBox) {
        settings->UseHandicap(handicapBox->IsChecked());
    } else if (state == RULES_PIN_PLACEMENT && pinList) {
        int sel = pinList->GetSelection(0);
        if (sel >= 0 && sel <= 3) settings->SetPinPlacementDifficulty(static_cast<unsigned char>(sel));
    }
}

// ---- standard --------------------------------------------------------------------------

CStandardAdvancedTab::CStandardAdvancedTab(CGolfShell* owner, CGameSettings* s, const RECT& bounds)
    : CRulesTabBase(owner, s, bounds) {}

void CStandardAdvancedTab::Start() {
    TabShell::Start();
    // Over the screen's page frame, under the labels and controls.
    AddPicture(kStandardPanel, 364, 334)->SetSortOrder(12);
    CreateHandicapBox(CRect(463, 340, 680, 359));
    CreatePinPlacement(CRect(370, 370, 519, 397), CRect(525, 370, 635, 397), CRect(530, 374, 627, 499));
}

bool CStandardAdvancedTab::Update() {
    HandleShared(GetState());
    return CGolfShell::Update();
}

void CStandardAdvancedTab::EnablePinPlacement(bool on) {
    if (!pinList) return;
    if (on) {
        pinList->Enable();
    } else {
        pinList->Disable();
    }
}

// ---- skins -----------------------------------------------------------------------------

CSkinsAdvancedTab::CSkinsAdvancedTab(CGolfShell* owner, CGameSettings* s, const RECT& bounds)
    : CRulesTabBase(owner, s, bounds) {}

void CSkinsAdvancedTab::Start() {
    TabShell::Start();
    // Over the screen's page frame, under the labels and controls.
    AddPicture(kSkinsPanel, 364, 264)->SetSortOrder(12);
    CreateHandicapBox(CRect(450, 270, 630, 290));
    AddLabel(Text(static_cast<UINT>(RULES_PURSE), CRect(380, 370, 519, 388), 12,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kBlack));
    AddLabel(Text(static_cast<UINT>(RULES_SPLIT), CRect(380, 402, 519, 429), 12,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kBlack));
    CreatePinPlacement(CRect(370, 306, 519, 333), CRect(525, 306, 635, 333), CRect(530, 310, 627, 435));
    AddPicture(kPursePicture, 525, 366)->SetSortOrder(12);
    static const int kLineTops[4][2] = {{438, 455}, {461, 478}, {482, 499}, {504, 521}};
    for (int i = 0; i < 4; ++i)
        resultLines[i] = AddLabel(Text("", CRect(360, kLineTops[i][0], 708, kLineTops[i][1]), 12,
                                       DT_CENTER | DT_VCENTER | DT_SINGLELINE, kBlack));
    splitList = AddCombo(ComboRecord(Lines(kSplitEntries, 3), CRect(525, 402, 635, 429), CRect(530, 406, 627, 531)),
                         RULES_SPLIT);
    splitList->SetStatusTextId(kStatusSplit);
    splitList->SetSelection(0, false);
    purseField = CreatePurseField(settings ? settings->GetTotalSkinPurse() : 0);
    PostState(RULES_SPLIT);
}

bool CSkinsAdvancedTab::Update() {
    int state = GetState();
    if (state == RULES_PURSE || state == RULES_SPLIT) {
        Recalculate();
    } else {
        HandleShared(state);
    }
    return CGolfShell::Update();
}

void CSkinsAdvancedTab::Recalculate() {
    int purse = ConvertMoneyToInt(PurseText(purseField));
    if (purseField) purseField->SetText(static_cast<const char*>(Money(purse)));
    switch (splitList ? splitList->GetSelection(0) : -1) {
        case 0:
            SplitRising(purse);
            break;
        case 1:
            SplitEven(purse);
            break;
        case 2:
            SplitThirds(purse);
            break;
        default:
            break;
    }
}

void CSkinsAdvancedTab::SetLines(const char* const* texts) {
    for (int i = 0; i < 4; ++i)
        if (resultLines[i]) resultLines[i]->SetText(texts[i]);
}

void CSkinsAdvancedTab::SplitRising(int purse) {
    for (int h = 1; h <= kHoles; ++h) {
        long double f = h <= 6 ? 0.025 : h <= 12 ? 0.05 : h <= 17 ? 0.07 : 0.2;
        holeValues[h - 1] = Share(purse, f);
    }
    CString l1 = FormatOne(30069, Money(holeValues[0])), l2 = FormatOne(30070, Money(holeValues[6]));
    CString l3 = FormatOne(30071, Money(holeValues[12])), l4 = FormatOne(30072, Money(holeValues[17]));
    const char* lines[4] = {l1, l2, l3, l4};
    SetLines(lines);
}

void CSkinsAdvancedTab::SplitEven(int purse) {
    for (int h = 0; h < kHoles; ++h) holeValues[h] = purse / kHoles;
    CString l1 = FormatOne(30073, Money(holeValues[0]));
    const char* lines[4] = {l1, "", "", ""};
    SetLines(lines);
}

void CSkinsAdvancedTab::SplitThirds(int purse) {
    const long double sixth = 0.16666667f, third = 0.33333334f, half = 0.5, divisor = 6.0f;
    for (int h = 1; h <= kHoles; ++h) {
        long double f = h <= 6 ? sixth : h <= 12 ? third : half;
        holeValues[h - 1] = static_cast<int>(static_cast<long double>(purse) * f / divisor);
    }
    CString l1 = FormatOne(30069, Money(holeValues[0])), l2 = FormatOne(30070, Money(holeValues[6]));
    CString l3 = FormatOne(30074, Money(holeValues[12]));
    const char* lines[4] = {l1, l2, l3, ""};
    SetLines(lines);
}

void CSkinsAdvancedTab::Commit() {
    Recalculate();
    if (!settings) return;
    settings->SetTotalSkinPurse(ConvertMoneyToInt(PurseText(purseField)));
    for (int h = 1; h <= kHoles; ++h) settings->SkinValue(h, holeValues[h - 1]);
}

// ---- skills ----------------------------------------------------------------------------

CSkillsAdvancedTab::CSkillsAdvancedTab(CGolfShell* owner, CGameSettings* s, const RECT& bounds)
    : CRulesTabBase(owner, s, bounds) {}

void CSkillsAdvancedTab::Start() {
    TabShell::Start();
    // Over the screen's page frame, under the labels and controls.
    AddPicture(kSkillsPanel, 364, 300)->SetSortOrder(12);
    AddLabel(Text(static_cast<UINT>(RULES_PURSE), CRect(380, 370, 519, 388), 12,
                  DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kBlack));
    CreatePinPlacement(CRect(370, 306, 519, 333), CRect(525, 306, 635, 333), CRect(530, 310, 627, 435));
    AddPicture(kPursePicture, 525, 366)->SetSortOrder(12);
    resultLines[0] = AddLabel(Text("", CRect(360, 408, 708, 423), 12, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kBlack));
    resultLines[1] = AddLabel(Text("", CRect(360, 431, 708, 446), 12, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kBlack));
    AddPicture(kSkillsPicture, 370, 350);
    purseField = CreatePurseField(settings ? settings->GetTotalSkillsPurse() : 0);
    PostState(RULES_PURSE);
}

bool CSkillsAdvancedTab::Update() {
    int state = GetState();
    if (state == RULES_PURSE) {
        Recalculate();
    } else if (state == RULES_PIN_PLACEMENT) {
        // The list shows the choice, so the choice is kept, as on the other pages.
        HandleShared(state);
    }
    return CGolfShell::Update();
}

void CSkillsAdvancedTab::Recalculate() {
    int purse = ConvertMoneyToInt(PurseText(purseField));
    if (purseField) purseField->SetText(static_cast<const char*>(Money(purse)));
    ShowPrizeLines(purse);
}

void CSkillsAdvancedTab::ShowPrizeLines(int purse) {
    CString money = Money(purse / 10);
    if (resultLines[0]) resultLines[0]->SetText(static_cast<const char*>(FormatOne(30082, money)));
    if (resultLines[1]) resultLines[1]->SetText(static_cast<const char*>(FormatOne(30075, money)));
}

void CSkillsAdvancedTab::Commit() {
    Recalculate();
    if (settings) settings->SetTotalSkillsPurse(ConvertMoneyToInt(PurseText(purseField)));
}
