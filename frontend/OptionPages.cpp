#include "frontend/OptionPages.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <cstdio>
#include <span>

#include "controls/Buttons.h"
#include "controls/ComboBox.h"
#include "controls/ScrollBar.h"
#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/CameraCommand.h"
#include "engine/ComboBoxInfo.h"
#include "engine/CourseEffects.h"
#include "engine/CourseRender.h"
#include "engine/GolfKernel.h"
#include "engine/GolferTextures.h"
#include "engine/MachineSettings.h"
#include "engine/RenderSettings.h"
#include "engine/ScriptCommand.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "frontend/RenderSettingsShell.h"
#include "frontend/SpeedTestSteps.h"
#include "setup/TabWidgets.h"
#include "shell/AppShell.h"
#include "shell/ShellManager.h"
#include "shell/ShellMessages.h"

namespace {

constexpr unsigned short kBoxDown = 1032;
constexpr unsigned short kBoxUp = 1033;
constexpr unsigned short kModeDown = 1030;
constexpr unsigned short kModeUp = 1031;
constexpr unsigned short kTrack = 2130;
constexpr unsigned kLeft = DT_LEFT | DT_VCENTER | DT_SINGLELINE;
constexpr unsigned kRight = DT_RIGHT | DT_VCENTER | DT_SINGLELINE;

CAnimatedDisplayShell* Screen(OptionShell* owner) { return owner; }

// A box's label, in the colour of the page's other labels.
TextInfo* BoxLabel(UINT textId, const CRect& box) {
    return setupui::Text(textId, box, OptionShell::FontSize(12), kLeft, OptionShell::LabelColour());
}

ButtonState Down(bool on) { return on ? BUTTONSTATE_DOWN : BUTTONSTATE_UP; }

void SendToTree(int message) {
    MessageInput m{0, message, 0, 0};
    if (CAppShell* app = CShellManager().GetAppShell()) app->OnMessage(&m);
}

// A drop-down list at (x, y) with `rows` entries.
ComboBoxInfo* ListRecord(const CString& lines, int x, int y, int width, int rows) {
    ComboBoxInfo* info =
        setupui::ComboRecord(lines, OptionShell::Place(CRect(x, y, x + width, y + 24)),
                             OptionShell::Place(CRect(x + 5, y + 26, x + width - 5, y + 30 + 15 * std::max(rows, 1))));
    const int size = OptionShell::FontSize(12);
    info->SetFont(size, "Arial", false, false, -1);
    info->SetLineOffset(static_cast<int>(15 * OptionShell::Scale()));
    return info;
}

ComboBoxShell* MakeList(OptionShell* owner, ComboBoxInfo* record, int code, unsigned short firstBitmap) {
    // firstBitmap: the up picture; +1 down, +2 the open list's frame.
    return new ComboBoxShell(Screen(owner), record, code, static_cast<unsigned short>(firstBitmap + 1), firstBitmap,
                             static_cast<unsigned short>(firstBitmap + 2), nullptr, OptionShell::Scale());
}

// A page going away closes its open drop-down lists.
void CloseLists(std::span<ComboBoxShell* const> lists) {
    for (ComboBoxShell* l : lists)
        if (l) l->Expand(false);
}

void Refill(ComboBoxShell* list, const CString& lines) {
    if (!list) return;
    list->SetText(static_cast<const char*>(lines));
}

void SetEnabled(CAnimatedControlShell* c, bool on) {
    if (!c) return;
    if (on) {
        c->Enable();
    } else {
        c->Disable();
    }
}

void Grey(AnimatedText* t, bool grey) {
    if (t) t->Disable(grey);
}

int Clamp(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

// ---- course detail ---------------------------------------------------------------------

CourseOptions::CourseOptions(OptionShell* o, CMachineSettings* m, const RECT& bounds) : PropertyTab(o, m, bounds) {
    render = CSystemCommand().GetRenderSettings();
    const bool fe = OptionShell::AppInFrontEnd();

    CRect r = OptionShell::Place(CRect(130, 205, 330, 222));
    auto makeMode = [&](int code, int y, bool down, int status) {
        CRect box = OptionShell::Place(CRect(130, y, 330, y + 18));
        TextInfo* label = BoxLabel(static_cast<UINT>(code), box);
        records.emplace_back(label);
        auto* b = new CheckBoxShell(Screen(o), code, &box, Down(down), &modeGroup, label, kModeDown, kModeUp,
                                    OptionShell::Scale());
        if (fe) b->SetStatusTextId(status);
        KeepBox(code, b);
    };
    makeMode(29555, 205, true, 20375);
    makeMode(29556, 227, false, 20376);

    // Sliders: name, low end, track, high end.
    struct SliderRow {
        UINT name, low, high;
        int y;
        int status;
    };
    const SliderRow rows[4] = {{29557, 0, 29558, 262, 0},
                               {29501, 29485, 29486, 302, 20089},
                               {29502, 29485, 29486, 337, 20092},
                               {29503, 29535, 29486, 372, 20090}};
    for (int i = 0; i < 4; ++i) {
        const SliderRow& row = rows[i];
        sliderLabels[i][0] = AddLabel(row.name, CRect(120, row.y - 8, 268, row.y + 10), 12, kRight);
        if (row.low) sliderLabels[i][1] = AddLabel(row.low, CRect(272, row.y - 8, 318, row.y + 10), 11, kRight);
        sliderLabels[i][2] = AddLabel(row.high, CRect(470, row.y - 8, 536, row.y + 10), 11, kLeft);
        CRect track = OptionShell::Place(CRect(324, row.y - 3, 464, row.y + 3));
        auto* s = new CScrollBarShell(Screen(o), this, &track, 1, kTrack, sliders, 4, OptionShell::Scale());
        if (fe && row.status) s->SetStatusTextId(row.status);
        sliders[i] = Keep(s);
    }

    golferLabel = AddLabel(29525, CRect(120, 400, 268, 424), 12, kRight);
    golferRecord.reset(ListRecord(setupui::Lines(std::array<UINT, 2>{29492, 29486}.data(), 2), 280, 400, 150, 2));
    golferList = Keep(MakeList(o, golferRecord.get(), 29525, 2140));
    if (fe) golferList->SetStatusTextId(20111);

    const struct {
        int code;
        int status;
    } kBoxes[7] = {{29499, 20099}, {29505, 20098}, {29508, 20097}, {29526, 20112},
                   {29509, 20100}, {29562, 20377}, {29561, 20378}};
    for (int i = 0; i < 7; ++i) {
        CRect box = OptionShell::Place(CRect(540, 205 + 24 * i, 690, 223 + 24 * i));
        TextInfo* label = BoxLabel(static_cast<UINT>(kBoxes[i].code), box);
        records.emplace_back(label);
        auto* b = new CheckBoxShell(Screen(o), kBoxes[i].code, &box, BUTTONSTATE_UP, nullptr, label, kBoxDown, kBoxUp,
                                    OptionShell::Scale());
        if (fe) b->SetStatusTextId(kBoxes[i].status);
        KeepBox(kBoxes[i].code, b);
    }
    (void)r;
    ReadValues();
    // Read back as a user's choice on one of the first updates.
    PostState(29525);
}

CourseOptions::~CourseOptions() { ReleaseControls(); }

void CourseOptions::Start() {
    PropertyTab::Start();
    CDisplay* display = GetDisplay();
    if ((!display || !display->IsHardware()) && GetBox(29505)) GetBox(29505)->DisableWithState(BUTTONSTATE_UP);
}

void CourseOptions::ReadValues() {
    if (!render) return;
    treeTransition = static_cast<int>(render->TreeLODTransition2());
    holeLoad = static_cast<int>(render->HoleLoadSize()) - 1800;
    animatedTrees = render->NumberAnimatedTrees();
    treeDetail = static_cast<int>(render->TreeLOD());
    gallery = render->AnimatedGallery();
    reflections = render->ShowReflections();
    fog = render->AllowFog();
    rain = render->AllowRain();
    clouds = render->AllowClouds() && !render->SoftwareMode();
    automatic = render->UseAutoSettings() && !render->SoftwareMode() && !render->UseStaticMode();
    frameRate = static_cast<int>(render->TargetFrameRate());
    golferDetail = static_cast<int>(render->GolferDetail());
    golferShadow = machine && machine->GolferShadow();
}

void CourseOptions::ReadSettings() {
    ReadValues();
    UpdateControls();
}

bool CourseOptions::ShadowAllowed() const {
    CDisplay* display = GetDisplay();
    if (!display || !display->IsHardware() || (render && render->UseStaticMode())) return false;
    VideoOptions* video = OptionShell::CurrentVideoPage();
    return !video || video->IsDynamicRenderer();
}

int CourseOptions::BoxState(int code) {
    bool on = false;
    switch (code) {
        case 29555: on = automatic; break;
        case 29556: on = !automatic; break;
        case 29505: on = gallery; break;
        case 29508: on = reflections; break;
        case 29509: on = fog; break;
        case 29562: on = rain; break;
        case 29561: on = clouds; break;
        case 29526:
            if (!ShadowAllowed()) golferShadow = false;
            on = golferShadow;
            break;
        default: return BUTTONSTATE_UP;
    }
    return on ? BUTTONSTATE_DOWN : BUTTONSTATE_UP;
}

void CourseOptions::UpdateControls() {
    if (golferList && render) golferList->SetSelection(Clamp(static_cast<int>(render->GolferDetail()) - 1, 0, 1), false);
    for (const Box& b : boxes) {
        if (b.code == 29499) {
            b.box->SetState(Down(treeDetail == 2));
        } else {
            b.box->SetState(static_cast<ButtonState>(BoxState(b.code)));
        }
    }
    if (sliders[0]) sliders[0]->PlaceThumb(std::clamp((frameRate - 18) / 17.0f, 0.0f, 1.0f));
    if (sliders[1]) sliders[1]->PlaceThumb(std::clamp(treeTransition / 3600.0f, 0.0f, 1.0f));
    if (sliders[2]) sliders[2]->PlaceThumb(std::clamp(holeLoad / 16200.0f, 0.0f, 1.0f));
    if (sliders[3]) sliders[3]->PlaceThumb(std::clamp(animatedTrees / 16.0f, 0.0f, 1.0f));
    UpdateEnabling();
}

void CourseOptions::SetSliderLabels(int slider, bool normal) {
    for (AnimatedText* t : sliderLabels[slider]) Grey(t, !normal);
}

void CourseOptions::UpdateEnabling() {
    if (!render) return;
    const bool restricted = render->SoftwareMode() || render->UseStaticMode();
    CheckBoxShell* autoBox = GetBox(29555);
    const bool shown = autoBox && autoBox->IsChecked() && !restricted;
    SetEnabled(autoBox, !restricted);
    if (shown) {
        SetEnabled(sliders[0], true);
        SetSliderLabels(0, true);
        for (int i = 1; i < 4; ++i) {
            SetEnabled(sliders[i], false);
            SetSliderLabels(i, false);
        }
        SetEnabled(golferList, false);
        Grey(golferLabel, true);
        for (const Box& b : boxes)
            if (b.code != 29555 && b.code != 29556) SetEnabled(b.box, false);
        return;
    }
    SetEnabled(sliders[0], false);
    SetSliderLabels(0, false);
    for (int i = 1; i < 3; ++i) {
        SetEnabled(sliders[i], true);
        SetSliderLabels(i, true);
    }
    Grey(sliderLabels[3][0], false);
    Grey(golferLabel, false);
    SetEnabled(GetBox(29499), true);
    if (restricted) {
        for (int code : {29505, 29509, 29561}) {
            if (CheckBoxShell* b = GetBox(code)) {
                b->SetState(BUTTONSTATE_UP);
                b->Disable();
            }
        }
        SetEnabled(GetBox(29562), false);
    } else {
        CDisplay* display = GetDisplay();
        for (int code : {29505, 29509, 29562, 29561})
            SetEnabled(GetBox(code), code != 29505 || (display && display->IsHardware()));
    }
    SetEnabled(GetBox(29508), true);
    SetEnabled(GetBox(29526), ShadowAllowed());
    SetEnabled(golferList, true);
    CheckBoxShell* treeBox = GetBox(29499);
    const bool trees = treeBox && treeBox->IsChecked() && !restricted;
    SetEnabled(sliders[3], trees);
    SetSliderLabels(3, trees);
}

bool CourseOptions::ShowPage(ShowAnimate* header) {
    if (!PropertyTab::ShowPage(header)) return false;
    SetHeader(header, 2101);
    UpdateControls();
    ShowAll();
    UpdateEnabling();
    return true;
}

void CourseOptions::ApplyPage() {
    WriteSettings();
    if (machine) machine->CourseOptionChanges(!defaultsMark);
}

void CourseOptions::WriteSettings() {
    if (!render) return;
    const bool restricted = render->SoftwareMode() || render->UseStaticMode();
    if (!restricted) render->SetUseAutoSettings(automatic);
    if (automatic) render->SetTargetFrameRate(static_cast<unsigned>(frameRate));
    render->TreeLOD(static_cast<unsigned>(treeDetail));
    render->TreeLODTransition2(static_cast<unsigned>(treeTransition));
    render->HoleLoadSize(static_cast<unsigned>(holeLoad + 1800));
    render->NumberAnimatedTrees(animatedTrees);
    render->AnimatedGallery(gallery);
    render->ShowReflections(reflections);
    render->GolferDetail(static_cast<unsigned char>(golferDetail));
    render->AllowFog(fog);
    render->AllowRain(rain);
    render->AllowClouds(clouds);
    if (machine && machine->GolferShadow() != golferShadow) {
        machine->GolferShadow(golferShadow);
        if (!InFrontEnd()) {
            CGolfKernel* kernel = CGolfKernel::GetKernel();
            if (CGolferData* data = kernel ? kernel->GolferData() : nullptr) {
                GolferShadowMap* map = data->GetGolferShadowMap();
                if (golferShadow) {
                    if (map->current < 1 && map->saved > 0) map->current = map->saved;
                } else if (map->current > 0) {
                    map->saved = map->current;
                    map->current = 0;
                }
            }
            if (CourseRender* cr = GetCourseRender()) cr->UpdateFromIni();
        }
    }
}

void CourseOptions::ApplyRenderStep(int step) {
    SpeedTestSteps steps;
    CSystemCommand system;
    steps.ApplyStep(step, system.GetRenderSettings(), system.GetMachineSettings());
    ReadSettings();
}

void CourseOptions::LoadDefaults() {
    if (!active || !render) return;
    if (!render->UseStaticMode() && render->HWSpeedTestSetStatic()) {
        ApplyRenderStep(1);
    } else if (render->UseStaticMode() && !render->SoftwareMode()) {
        ApplyRenderStep(0);
    } else {
        if (machine) machine->SuggestCourse();
        const bool dynamic = render->DynamicCameras();
        render->RestoreDefaults();
        if (!InFrontEnd()) render->DynamicCameras(dynamic);
        ReadSettings();
    }
    PropertyTab::LoadDefaults();
}

bool CourseOptions::OnMessage(const MessageInput* input) {
    if (input && input->message == SHELLMSG_DETAIL_CHANGED && render && !render->SoftwareMode()) {
        if (!render->UseStaticMode() && render->HWSpeedTestSetStatic()) {
            ApplyRenderStep(1);
        } else if (render->UseStaticMode()) {
            ApplyRenderStep(0);
            automatic = false;
        }
        for (int code : {29555, 29556})
            if (CheckBoxShell* b = GetBox(code)) b->SetState(static_cast<ButtonState>(BoxState(code)));
    }
    return PropertyTab::OnMessage(input);
}

void CourseOptions::ChooseAutomatic() {
    CheckBoxShell* autoBox = GetBox(29555);
    const bool ticked = autoBox && autoBox->IsChecked();
    if (!automatic && !ticked) return;
    automatic = ticked;
    if (!automatic && !CErrorCommand().ReallyDo(29559ul, 29560ul)) {
        automatic = true;
        for (int code : {29555, 29556})
            if (CheckBoxShell* b = GetBox(code)) b->SetState(static_cast<ButtonState>(BoxState(code)));
    }
    UpdateEnabling();
}

bool CourseOptions::Update() {
    const int state = GetState();
    if (active) {
        auto ticked = [this](int code) {
            CheckBoxShell* b = GetBox(code);
            return b && b->IsChecked();
        };
        switch (state) {
            case 29499:
                treeDetail = ticked(29499) ? 2 : 1;
                UpdateEnabling();
                ClearDefaultsMark();
                break;
            case 29505:
                gallery = ticked(29505);
                ClearDefaultsMark();
                break;
            case 29508: reflections = ticked(29508); break;
            case 29509:
                fog = ticked(29509);
                ClearDefaultsMark();
                break;
            case 29561: clouds = ticked(29561); break;
            case 29562: rain = ticked(29562); break;
            case 29525:
                if (golferList) golferDetail = Clamp(golferList->GetSelection(0), 0, 1) + 1;
                if (owner) owner->SetGolferChangeMark();
                ClearDefaultsMark();
                break;
            case 29526:
                golferShadow = ticked(29526);
                if (owner) owner->SetGolferChangeMark();
                ClearDefaultsMark();
                break;
            case 29555:
            case 29556:
                ChooseAutomatic();
                break;
            case CTRL_SCROLL_TRACK: {
                auto pos = [this](int i) {
                    float p = sliders[i] ? sliders[i]->GetPosition() : 0.0f;
                    return std::clamp(p, 0.0f, 1.0f);
                };
                frameRate = static_cast<int>(17.0f * pos(0) + 18.0f);
                treeTransition = static_cast<int>(3600.0f * pos(1));
                holeLoad = static_cast<int>(16200.0f * pos(2));
                animatedTrees = static_cast<int>(16.0f * pos(3));
                ClearDefaultsMark();
                break;
            }
            default:
                break;
        }
    }
    return CGolfShell::Update();
}

int CourseOptions::GetHelpId(const POINT* pt, int) { return CGolfShell::GetHelpId(pt, 44); }

// ---- game options ----------------------------------------------------------------------

namespace {
constexpr UINT kGridEntries[4] = {24095, 29518, 29517, 24094};
constexpr UINT kCameraEntries[4] = {29470, 29471, 29472, 29473};
}  // namespace

GameOptions::GameOptions(OptionShell* o, CMachineSettings* m, const RECT& bounds) : PropertyTab(o, m, bounds) {
    render = CSystemCommand().GetRenderSettings();
    const bool fe = OptionShell::AppInFrontEnd();
    const struct {
        int code;
        int rows;
        int status;
    } kLists[3] = {{29512, 4, 20101}, {29513, 12, 20103}, {29514, 4, 20104}};
    // An open list comes to the front by itself (ComboBoxShell::Expand);
    // closed, the lists stay under the boxes shown over the page.
    for (int i = 0; i < 3; ++i) {
        const int y = 210 + 35 * i;
        AddLabel(static_cast<UINT>(kLists[i].code), CRect(120, y, 268, y + 24), 12, kRight);
        listRecords[i].reset(ListRecord("", 280, y, 190, std::min(kLists[i].rows, 6)));
        lists[i] = Keep(MakeList(o, listRecords[i].get(), kLists[i].code, 2120));
        if (fe) lists[i]->SetStatusTextId(kLists[i].status);
    }
    for (int i = 0; i < 3; ++i) lists[i]->SetSortOrder(12);
    if (render) cameraType = Clamp(static_cast<int>(render->CameraScriptType()), 0, 3);
    FillLists();
    const struct {
        int code;
        int status;
    } kBoxes[6] = {{29515, 20108}, {29516, 20109}, {29519, 20110}, {29510, 20116}, {29527, 20113}, {29528, 20114}};
    for (int i = 0; i < 6; ++i) {
        CRect box = OptionShell::Place(CRect(500, 210 + 24 * i, 690, 228 + 24 * i));
        TextInfo* label = BoxLabel(static_cast<UINT>(kBoxes[i].code), box);
        records.emplace_back(label);
        auto* b = new CheckBoxShell(Screen(o), kBoxes[i].code, &box, BUTTONSTATE_UP, nullptr, label, kBoxDown, kBoxUp,
                                    OptionShell::Scale());
        if (fe) b->SetStatusTextId(kBoxes[i].status);
        KeepBox(kBoxes[i].code, b);
    }
}

GameOptions::~GameOptions() { ReleaseControls(); }

ComboBoxShell* GameOptions::GetList(int code) const {
    const int i = code - 29512;
    return i >= 0 && i < 3 ? lists[i] : nullptr;
}

bool GameOptions::Restricted() const { return render && (render->SoftwareMode() || render->UseStaticMode()); }

int GameOptions::GridEntry(unsigned grid) { return grid > 3 ? 3 : static_cast<int>(grid); }

int GameOptions::ChippingEntry(unsigned distance) { return Clamp(static_cast<int>(distance / 180) - 1, 0, 11); }

int GameOptions::CameraEntry(int type, bool restricted) {
    return restricted ? Clamp(type - 2, 0, 1) : Clamp(type, 0, 3);
}

CString GameOptions::ChippingText(int entry) {
    const int number = entry < 3 ? 15 * (entry + 1) : 20 + 5 * (entry - 3);
    const UINT unit = entry < 3 ? 23005 : 23004;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    CString lead = GetString(29484), unitText = GetString(unit);
    CString text = lead;
    text += " ";
    text += digits;
    text += " ";
    text += unitText;
    text += ".";
    return text;
}

void GameOptions::FillLists() {
    Refill(lists[0], setupui::Lines(kGridEntries, 4));
    if (lists[0]) lists[0]->SetSelection(1, false);
    CString chip;
    for (int i = 0; i < 12; ++i) {
        if (i) chip += "\n";
        chip += ChippingText(i);
    }
    Refill(lists[1], chip);
    FillCameraList();
}

void GameOptions::FillCameraList() {
    if (!lists[2]) return;
    const bool restricted = Restricted();
    if (restricted) {
        Refill(lists[2], setupui::Lines(kCameraEntries + 2, 2));
    } else {
        Refill(lists[2], setupui::Lines(kCameraEntries, 4));
    }
    lists[2]->SetSelection(CameraEntry(cameraType, restricted), false);
}

int GameOptions::BoxState(int code) {
    if (!machine) return BUTTONSTATE_UP;
    bool on = false;
    switch (code) {
        case 29515: on = machine->ShowSwingFeedback(); break;
        case 29516: on = machine->ShowOverhead(); break;
        case 29519: on = machine->ShowMiniScore(); break;
        case 29510: on = machine->ShowAutoReplay(); break;
        case 29527: on = machine->GetMotionFrequency(8, true) != 0; break;
        case 29528: on = machine->GetMotionFrequency(2, true) != 0; break;
        default: return BUTTONSTATE_UP;
    }
    return on ? BUTTONSTATE_DOWN : BUTTONSTATE_UP;
}

void GameOptions::UpdateControls() {
    if (machine) {
        if (lists[0]) lists[0]->SetSelection(GridEntry(machine->ShowGrid()), false);
        if (lists[1]) lists[1]->SetSelection(ChippingEntry(machine->ChippingDistance()), false);
    }
    if (lists[2]) lists[2]->SetSelection(CameraEntry(cameraType, Restricted()), false);
    for (const Box& b : boxes) b.box->SetState(static_cast<ButtonState>(BoxState(b.code)));
}

bool GameOptions::ShowPage(ShowAnimate* header) {
    if (!PropertyTab::ShowPage(header)) return false;
    SetHeader(header, 2103);
    ShowAll();
    UpdateControls();
    return true;
}

bool GameOptions::Deactivate() {
    CloseLists(lists);
    return PropertyTab::Deactivate();
}

void GameOptions::ApplyPage() {
    if (render) render->CameraScriptType(static_cast<CAMERASCRIPTTYPE>(cameraType));
    if (machine) machine->GeneralOptionChanges(!defaultsMark);
}

void GameOptions::ChooseCamera() {
    int type = lists[2] ? lists[2]->GetSelection(0) : 0;
    if (Restricted()) type += 2;
    if (type != 1 && type != 2 && type != 3) type = 0;
    cameraType = type;
    ClearDefaultsMark();
}

void GameOptions::LoadDefaults() {
    if (!active || !machine) return;
    machine->SuggestGame();
    machine->SuggestGolfer();
    UpdateControls();
    if (lists[2]) lists[2]->SetSelection(0, false);
    ChooseCamera();
    PropertyTab::LoadDefaults();
}

bool GameOptions::OnMessage(const MessageInput* input) {
    if (input && input->message == SHELLMSG_DETAIL_CHANGED) {
        if (Restricted() && cameraType != 2 && cameraType != 3) cameraType = 2;
        FillCameraList();
    }
    return PropertyTab::OnMessage(input);
}

bool GameOptions::Update() {
    const int state = GetState();
    if (active && machine) {
        auto ticked = [this](int code) {
            CheckBoxShell* b = GetBox(code);
            return b && b->IsChecked();
        };
        switch (state) {
            case 29512: {
                const int entry = lists[0] ? Clamp(lists[0]->GetSelection(0), 0, 3) : 0;
                machine->ShowGrid(static_cast<GridShowE>(entry));
                if (entry == 0 || entry == 3) CAnimationCommand().SetGridVisible(entry == 3);
                ClearDefaultsMark();
                break;
            }
            case 29513: {
                const int entry = lists[1] ? Clamp(lists[1]->GetSelection(0), 0, 11) : 0;
                machine->ChippingDistance(180 * (entry + 1));
                ClearDefaultsMark();
                break;
            }
            case 29514: ChooseCamera(); break;
            case 29515: machine->ShowSwingFeedback(ticked(29515)); break;
            case 29516: machine->ShowOverhead(ticked(29516)); break;
            case 29519: machine->ShowMiniScore(ticked(29519)); break;
            case 29510: machine->ShowAutoReplay(ticked(29510)); break;
            case 29527:
                machine->SetMotionFrequency(8, ticked(29527) ? 3 : 0);
                ClearDefaultsMark();
                break;
            case 29528:
                machine->SetMotionFrequency(2, ticked(29528) ? 3 : 0);
                ClearDefaultsMark();
                break;
            default: break;
        }
    }
    return CGolfShell::Update();
}

int GameOptions::GetHelpId(const POINT* pt, int) { return CGolfShell::GetHelpId(pt, 42); }

// ---- sound -----------------------------------------------------------------------------

SoundOptions::SoundOptions(OptionShell* o, CMachineSettings* m, const RECT& bounds) : PropertyTab(o, m, bounds) {
    const bool fe = OptionShell::AppInFrontEnd();
    const int status[4] = {20120, 20123, 20124, 20125};
    for (int row = 0; row < 4; ++row) {
        const int y = 230 + 35 * row;
        AddLabel(static_cast<UINT>(29531 + row), CRect(120, y - 9, 288, y + 9), 12, kRight);
        AddLabel(29535u, CRect(292, y - 9, 340, y + 9), 11, kRight);
        AddLabel(29486u, CRect(494, y - 9, 560, y + 9), 11, kLeft);
        CRect track = OptionShell::Place(CRect(346, y - 3, 486, y + 3));
        auto* s = new CScrollBarShell(Screen(o), this, &track, 1, kTrack, sliders, 4, OptionShell::Scale());
        if (fe) s->SetStatusTextId(status[row]);
        sliders[row] = Keep(s);
    }
}

SoundOptions::~SoundOptions() { ReleaseControls(); }

int SoundOptions::VolumeFromPosition(float p) {
    if (std::isnan(p)) p = 0.0f;
    return static_cast<int>(std::trunc(100.0f * std::clamp(p, 0.0f, 1.0f) + 0.5f));
}

int SoundOptions::Snap(int v) {
    if (v <= 5) return 0;
    if (v > 98) return 100;
    return v;
}

void SoundOptions::ReadVolumes() {
    if (!machine) return;
    const int stored[4] = {machine->AmbientVolume(), machine->MusicVolume(), machine->TVAnnounceVolume(),
                           machine->CrowdVolume()};
    for (int i = 0; i < 4; ++i) {
        volumes[i] = Clamp(stored[i], 0, 100);
        if (sliders[i]) sliders[i]->PlaceThumb(volumes[i] / 100.0f);
    }
}

void SoundOptions::StoreVolumes() {
    if (!machine) return;
    for (int& v : volumes) v = Snap(v);
    machine->AmbientVolume(volumes[0]);
    machine->MusicVolume(volumes[1]);
    machine->TVAnnounceVolume(volumes[2]);
    machine->CrowdVolume(volumes[3]);
}

bool SoundOptions::ShowPage(ShowAnimate* header) {
    if (!PropertyTab::ShowPage(header)) return false;
    SetHeader(header, 2104);
    ShowAll();
    ReadVolumes();
    return true;
}

void SoundOptions::ApplyPage() {
    const int music = VolumeFromPosition(sliders[1] ? sliders[1]->GetPosition() : 0.0f);
    CSoundCommand sound;
    if (music <= 5) {
        sound.StopMusic();
    } else if (musicPending && InFrontEnd()) {
        sound.StopMusic();
        sound.TurnOn();
        sound.StartMusic(static_cast<MusicState>(9));
    }
}

void SoundOptions::AfterApply() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    CCameraManager* cameras = kernel ? kernel->CameraManager() : nullptr;
    if (!cameras || cameras->GetNumCameras() <= 0) return;
    CCameraCommand camera;
    if (camera.Select(0)) ScriptCommand().CameraChange(camera.GetPosition());
}

void SoundOptions::LoadDefaults() {
    if (!active || !machine) return;
    machine->SuggestSound();
    ReadVolumes();
    PropertyTab::LoadDefaults();
}

bool SoundOptions::Update() {
    const int state = GetState();
    if (active && machine) {
        if (state == CTRL_SCROLL_RELEASE && musicPending) {
            ApplyPage();
            musicPending = false;
        } else if (state == CTRL_SCROLL_TRACK || state == CTRL_SCROLL_RELEASE) {
            const int music = Snap(VolumeFromPosition(sliders[1] ? sliders[1]->GetPosition() : 0.0f));
            if (music == machine->MusicVolume()) {
                for (int i = 0; i < 4; ++i) volumes[i] = VolumeFromPosition(sliders[i] ? sliders[i]->GetPosition() : 0);
                StoreVolumes();
                ClearDefaultsMark();
            } else {
                machine->MusicVolume(music);
                musicPending = true;
            }
        }
    }
    return CGolfShell::Update();
}

int SoundOptions::GetHelpId(const POINT* pt, int) { return CGolfShell::GetHelpId(pt, 43); }

// ---- video -----------------------------------------------------------------------------

namespace {
constexpr UINT kRendererEntries[3] = {29541, 29542, 29552};
constexpr unsigned kHardwareTnL = 65536;
// Mode texts follow the mode numbers: 29543 + mode (800 x 600 is 29544).
constexpr UINT kFirstModeText = 29543;
}  // namespace

VideoOptions::VideoOptions(OptionShell* o, CMachineSettings* m, const RECT& bounds) : PropertyTab(o, m, bounds) {
    render = system.GetRenderSettings();
    if (render) {
        savedMode = render->VideoMode();
        savedDepth = render->BitDepth();
        savedSoftware = render->SoftwareMode();
        savedStatic = render->UseStaticMode();
        announced = render->SoftwareMode() ? 0 : render->UseStaticMode() ? 2 : render->DynamicCameras() ? 1 : 2;
    }
    accepted[0] = announced;
    const bool fe = OptionShell::AppInFrontEnd();
    const struct {
        int code;
        unsigned short bitmap;
        int status;
    } kRows[3] = {{29536, 2120, 20080}, {29537, 2140, 20081}, {29538, 2140, 20082}};
    for (int i = 0; i < 3; ++i) {
        const int y = 220 + 35 * i;
        AddLabel(static_cast<UINT>(kRows[i].code), CRect(120, y, 288, y + 24), 12, kRight);
        listRecords[i].reset(ListRecord("", 300, y, 190, 3));
        lists[i] = Keep(MakeList(o, listRecords[i].get(), kRows[i].code, kRows[i].bitmap));
        lists[i]->SetSortOrder(12);
        if (fe) lists[i]->SetStatusTextId(kRows[i].status);
    }
    FillLists();
}

VideoOptions::~VideoOptions() { ReleaseControls(); }

bool VideoOptions::RecordAllows(const HardwareInfo* record, ScreenModeE mode, BitDepthE depth, bool software) {
    const int m = static_cast<int>(mode);
    if (!record) return m <= 3 && static_cast<int>(depth) != 1;
    if (software) return m < 6;
    const uint32_t vram = record->videoMemory;
    const int highest = vram >= 67108864u ? 6 : vram >= 33554432u ? 5 : vram >= 16777216u ? 3 : 1;
    return m <= highest;
}

bool VideoOptions::IsModeAllowed(ScreenModeE mode, BitDepthE depth, bool software) {
    CDisplay* display = GetDisplay();
    if (!display || !display->IsModeAvailable(mode, depth, software)) return false;
    HardwareInfo info;
    const bool present = info.ReadFromRegistry();
    return RecordAllows(present ? &info : nullptr, mode, depth, software);
}

void VideoOptions::FillLists() {
    CDisplay* display = GetDisplay();
    auto available = [display](int mode, int depth, bool software) {
        return display &&
               display->IsModeAvailable(static_cast<ScreenModeE>(mode), static_cast<BitDepthE>(depth), software);
    };
    hardwareAvailable = available(1, 0, false);
    const bool highDepth = available(1, 1, true);
    const int modeValues[3] = {1, 3, 5};
    modeCount = 0;
    allModes = hardwareAvailable || highDepth;
    for (int i = 0; i < 3; ++i) {
        if (!allModes && !available(modeValues[i], 0, true)) continue;
        modes[modeCount++] = static_cast<ScreenModeE>(modeValues[i]);
    }
    // The mode being played is always offered, so the box is never empty
    // (a fresh install plays 640 x 480, which the three entries leave out).
    if (render) {
        const ScreenModeE current = render->VideoMode();
        const bool listed = std::find(modes, modes + modeCount, current) != modes + modeCount;
        if (!listed && available(static_cast<int>(current), 0, render->SoftwareMode())) {
            ScreenModeE* at = std::lower_bound(modes, modes + modeCount, current);
            std::move_backward(at, modes + modeCount, modes + modeCount + 1);
            *at = current;
            ++modeCount;
        }
    }
    CString modeLines;
    for (int i = 0; i < modeCount; ++i) {
        if (i) modeLines += "\n";
        modeLines += GetString(kFirstModeText + static_cast<UINT>(modes[i]));
    }
    Refill(lists[1], modeLines);

    rendererCount = 0;
    rendererKinds[rendererCount++] = 0;
    if (hardwareAvailable) {
        rendererKinds[rendererCount++] = 1;
        const bool tnl = display && (display->GetCaps()->DevCaps & kHardwareTnL) != 0;
        if (!tnl) rendererKinds[rendererCount++] = 2;
    }
    CString rendererLines;
    for (int i = 0; i < rendererCount; ++i) {
        if (i) rendererLines += "\n";
        rendererLines += GetString(kRendererEntries[rendererKinds[i]]);
    }
    Refill(lists[0], rendererLines);

    CString depthLines = GetString(29550);
    if (highDepth) {
        depthLines += "\n";
        depthLines += GetString(29551);
    }
    Refill(lists[2], depthLines);
    SelectCurrent();
}

void VideoOptions::SelectEntries(ScreenModeE mode, BitDepthE depth, bool software, bool isStatic) {
    if (lists[2]) lists[2]->SetSelection(static_cast<int>(depth) == 1 ? 1 : 0, false);
    for (int i = 0; i < modeCount; ++i) {
        if (modes[i] == mode) {
            if (lists[1]) lists[1]->SetSelection(i, false);
            break;
        }
    }
    if (lists[0]) lists[0]->SetSelection(software ? 0 : isStatic ? 2 : 1, false);
}

void VideoOptions::SelectCurrent() {
    if (!render) return;
    SelectEntries(render->VideoMode(), render->BitDepth(), render->SoftwareMode(),
                  !render->SoftwareMode() && render->UseStaticMode());
}

bool VideoOptions::CheckSelection(int modeEntry, int depthEntry, int rendererEntry) {
    if (!allModes) return true;
    if (modeEntry < 0 || modeEntry >= modeCount) return true;
    return IsModeAllowed(modes[modeEntry], static_cast<BitDepthE>(depthEntry != 0 ? 1 : 0), rendererEntry == 0);
}

void VideoOptions::ApplySelection() {
    if (!render) return;
    const int renderer = lists[0] ? lists[0]->GetSelection(0) : 0;
    const int mode = lists[1] ? lists[1]->GetSelection(0) : -1;
    const int depth = lists[2] ? lists[2]->GetSelection(0) : 0;
    if (!CheckSelection(mode, depth, renderer)) {
        // The box must not open under a list that is still open.
        CloseLists(lists);
        CErrorCommand().Show(25292ul, 24000ul, 0ul);
        if (lists[0]) lists[0]->SetSelection(accepted[0], false);
        if (lists[1]) lists[1]->SetSelection(accepted[1], false);
        if (lists[2]) lists[2]->SetSelection(accepted[2], false);
        return;
    }
    accepted[0] = renderer;
    accepted[1] = mode;
    accepted[2] = depth;
    const bool software = renderer == 0;
    render->SetSoftware(software);
    render->UseStaticMode(renderer != 1);
    render->DynamicCameras(renderer == 1);
    if (mode >= 0 && mode < modeCount) {
        render->SetVideoMode(modes[mode]);
        render->SetBitDepth(static_cast<BitDepthE>(depth != 0 ? 1 : 0));
    } else {
        render->SetVideoMode(static_cast<ScreenModeE>(1));
        render->SetBitDepth(static_cast<BitDepthE>(0));
        render->SetSoftware(false);
    }
    if (renderer != announced) {
        SendToTree(SHELLMSG_DETAIL_CHANGED);
        announced = renderer;
    }
}

bool VideoOptions::ShowPage(ShowAnimate* header) {
    if (PropertyTab::ShowPage(header)) {
        SetHeader(header, 2102);
        ShowAll();
    }
    for (int i = 0; i < 3; ++i) accepted[i] = lists[i] ? lists[i]->GetSelection(0) : 0;
    ApplySelection();
    return false;
}

bool VideoOptions::Deactivate() {
    CloseLists(lists);
    return PropertyTab::Deactivate();
}

void VideoOptions::LoadDefaults() {
    // The hardware shell chooses the display mode again on this message.
    SendToTree(SHELLMSG_VIDEO_OPTIONS_CHANGED);
    SelectCurrent();
}

// The remembered video settings go back; the options screen restores the
// rest and saves nothing on Cancel.
void VideoOptions::CancelPage() {
    if (!render) return;
    render->SetBitDepth(savedDepth);
    render->SetSoftware(savedSoftware);
    render->SetVideoMode(savedMode);
    render->UseStaticMode(savedStatic);
}

bool VideoOptions::Update() {
    const int state = GetState();
    if (active && render) {
        switch (state) {
            case 29536:
                if (render->HWSpeedTestSetStatic() && lists[0] && lists[0]->GetSelection(0) == 1) {
                    CloseLists(lists);
                    if (!CErrorCommand().ReallyDo(29553ul, 29560ul)) lists[0]->SetSelection(2, false);
                }
                ApplySelection();
                break;
            case 29537:
            case 29538:
                ApplySelection();
                break;
            default: break;
        }
    }
    return CGolfShell::Update();
}

int VideoOptions::GetHelpId(const POINT* pt, int) { return CGolfShell::GetHelpId(pt, 45); }
