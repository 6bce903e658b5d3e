/*
 * Builds the main menu, drifts its background and turns a pressed button's code into the dialog's
 * result. The constructor loads the golfer and sets the drift positions; Start creates the
 * pictures, status line and buttons and can run again. Each Update steps the background on a
 * hardware display, then looks for a menu code in the dialog state and passes its table entry to
 * Choose. The entry table, the button records and the buttons share one index, so they must stay
 * in step.
 */
#include "frontend/MainMenuShell.h"

#include "controls/Buttons.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/AnimatedText.h"
#include "engine/BaseUtil.h"
#include "engine/BodyUpdate.h"
#include "engine/ButtonInfo.h"
#include "engine/DebugLog.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/GolferBody.h"
#include "engine/GolferTextures.h"
#include "engine/ImageRes.h"
#include "engine/MachineSettings.h"
#include "engine/Render3D.h"
#include "engine/ScriptCommand.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/cursor.h"
#include "platform/files.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "players/GolferFigure.h"
#include "shell/AppStates.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSortOrder = 11;
constexpr int kStatusSortOrder = 12;
// Behind the buttons and any box over the menu, before the backgrounds.
constexpr int kGolferSortOrder = 12;
constexpr int kTextureLevel = 2;
constexpr unsigned short kHardwareBackground = 1017;
constexpr unsigned short kSoftwareBackground = 1006;
constexpr unsigned short kFirstTile = 1436;
constexpr unsigned short kBanner = 1022;
constexpr unsigned short kFirstStrip = 1023;
constexpr unsigned short kForeground[2] = {1007, 1008};
constexpr int kFrontEndMusic = 9;

// The run's first choice of game setup randomises the defaults.
bool defaultsPending = true;

// A null or empty path and a directory all count as missing.
bool FileExists(const char* path) {
    if (!path || !*path) return false;
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

using golfer_figure::Models;

CGolferData* GolferData() { return golfer_figure::Data(); }

void SetMenuViewer() { golfer_figure::SetViewer(GetGlobalRenderer()); }

}  // namespace

// Order matters: OnOK takes the entry at index 1, Game Setup, as the default. Each highlighted
// picture is the normal one's id plus one, so 1417 lights up as 1418. Quit alone has a code that
// differs from its bitmap, the dialog's cancel command.
const CMainMenuShell::Entry CMainMenuShell::kEntries[kButtons] = {
    {kCareer, 1415, 173, 169, 207, 30, 20000, APPSHELL_CAREER_MODE},
    {kGameSetup, 1417, 144, 214, 151, 39, 20001, APPSHELL_GAME_SETUP},
    {kOnlinePlay, 1432, 126, 259, 306, 39, 20008, APPSHELL_ONLINE_PLAY},
    {kRecordBook, 1421, 123, 306, 204, 39, 20003, APPSHELL_RECORD_BOOK},
    {kOptions, 1423, 127, 351, 124, 39, 20004, APPSHELL_OPTIONS},
    {kSignIn, 1434, 156, 396, 218, 39, 20060, APPSHELL_SIGN_IN},
    {kPromotions, 1425, 188, 441, 293, 39, 20005, APPSHELL_PROMO_HUB},
    {kQuit, 1429, 12, 561, 58, 25, 20006, APPSHELL_QUIT},
};

bool CMainMenuShell::DefaultsPending() { return defaultsPending; }
void CMainMenuShell::SetDefaultsPending(bool pending) { defaultsPending = pending; }

CMainMenuShell::CMainMenuShell(CGolfShell* ownerShell) : CDialogScreen(ownerShell, RECT{0, 0, 800, 600}) {
    clock.Stamp(0);
    for (int i = 0; i < kStrips; ++i) {
        // Neighbours start 256 pixels apart: the upper row at 800, 544, 288 and so on to -736, the
        // lower row from 1536 down to 0.
        upperStrips[i] = 800.0 - 256.0 * i;
        lowerStrips[i] = 1536.0 - 256.0 * i;
    }
    LoadGolfer();
}

CMainMenuShell::~CMainMenuShell() {
    for (auto*& a : tiles) delete a;
    for (auto*& a : banners) delete a;
    for (auto*& a : upperStripAnims) delete a;
    for (auto*& a : lowerStripAnims) delete a;
    for (auto*& a : foreground) delete a;
    // The status line is the menu's own: the dialog must not delete it.
    if (statusText == menuStatus) statusText = nullptr;
    // The text goes before the record it was built from.
    delete menuStatus;
    delete menuStatusInfo;
    ReleaseGolfer();
    // The buttons go before the records they draw.
    buttons.RemoveAll();
    highlightGroup = nullptr;
    RemoveAllChildren();
    for (ButtonInfo* info : infos) delete info;
}

// Leaves golfer null when memory is 119 MB or less, when the data or model manager is absent, or
// when the name or body cannot be loaded. The menu works without it, so other code must test the
// pointer.
void CMainMenuShell::LoadGolfer() {
    CSystemCommand system;
    CMachineSettings* machine = system.GetMachineSettings();
    CGolferData* data = GolferData();
    CModelManager* models = Models();
    if (!machine || machine->AvailableRAM() <= kMinGolferRam || !data || !models) return;
    ScriptCommand script;
    script.Unload();
    script.LoadGolferScript(kStarGolfer);
    const int id = data->GetGolferId(kStarGolfer);
    if (id < 0) {
        // Each exit after the script is loaded releases the golfer data here or below; on success
        // that is left to ReleaseGolfer.
        data->Release();
        return;
    }
    golfer = models->CreateGolfer();
    golfer->SetTextureLevel(kTextureLevel);
    tagGolferBody body;
    body.golferId = id;
    data->UpdateTextures(body, kTextureLevel);
    if (!golfer->GetMesh()->LoadBody(body, false)) {
        models->DeleteBody(golfer);
        golfer = nullptr;
        data->Release();
        return;
    }
    golfer->SetSortOrder(kGolferSortOrder);
    golfer->GetSkeleton()->OffsetGlobal(0.0f, -46.8f, 219.6f);
    golfer->Rotate(kPi);
    SetMenuViewer();
    StartAnimation(golfer);
    // The motion's name is a fixed prefix and a text of ours.
    CString name = CString("(null)\\") + GetString(kMotionText);
    motion = data->FindMotionNumber(name, id);
    // Without a matching motion the golfer is still shown, only with no motion attached.
    if (motion >= 0) golfer->SetUpdatable(new BodyMotion(golfer, motion, true));
}

// The early return makes a second call harmless and keeps the data from being released for a
// golfer that never loaded. The body leaves the screen before it is deleted.
void CMainMenuShell::ReleaseGolfer() {
    if (!golfer) return;
    RemoveAnimation(golfer);
    if (CModelManager* models = Models()) {
        models->DeleteBody(golfer);
    } else {
        delete golfer;
    }
    golfer = nullptr;
    if (CGolferData* data = GolferData()) data->Release();
}

void CMainMenuShell::ReloadGolferTextures() {
    if (golfer) golfer->GetMesh()->ReloadTextures();
}

// Takes a position relative to the dialog's corner and puts the picture on the screen at once.
// Auto-delete is off, so the caller must store the pointer and delete it.
ShowAnimate* CMainMenuShell::MakeImage(int bitmapId, int x, int y) {
    auto* frame = new SurfaceFrame(static_cast<unsigned short>(bitmapId), CPoint(bounds.left + x, bounds.top + y), 1.0f,
                                   GetBmpInstance(), nullptr);
    auto* anim = new ShowAnimate(frame, kSortOrder, 1, 0);
    anim->AutoDelete(false);
    AddAnimation(anim);
    return anim;
}

// Deletes each old picture before making its replacement, so Start can run again; on the first run
// the pointers are null and the deletes do nothing. Banners and strips are placed from the stored
// offsets, so a rebuild carries on where the drift had got to.
void CMainMenuShell::BuildBackground() {
    // A 1024 x 768 picture in pieces of 512 and 256.
    static const POINT kTilePlaces[kTiles] = {{0, 0}, {512, 0}, {768, 0}, {0, 512}, {512, 512}, {768, 512}};
    for (int i = 0; i < kTiles; ++i) {
        delete tiles[i];
        tiles[i] = MakeImage(kFirstTile + i, kTilePlaces[i].x, kTilePlaces[i].y);
    }
    delete banners[0];
    delete banners[1];
    banners[0] = MakeImage(kBanner, static_cast<int>(upperBanner), 30);
    banners[1] = MakeImage(kBanner, static_cast<int>(lowerBanner), 544);
    for (int i = 0; i < kStrips; ++i) {
        delete upperStripAnims[i];
        delete lowerStripAnims[i];
        upperStripAnims[i] = MakeImage(kFirstStrip + i, static_cast<int>(upperStrips[i]), -9);
        lowerStripAnims[i] = MakeImage(kFirstStrip + i, static_cast<int>(lowerStrips[i]), 508);
    }
    // The menu's panel and the name band.
    delete foreground[0];
    delete foreground[1];
    foreground[0] = MakeImage(kForeground[0], 96, 150);
    foreground[1] = MakeImage(kForeground[1], 0, 60);
}

void CMainMenuShell::Start() {
    CDisplay* display = GetDisplay();
    const bool hardware = display && display->IsHardware();
    Show(hardware ? kHardwareBackground : kSoftwareBackground, true);
    clock.Stamp(0);
    BuildBackground();

    // The menu's own status line in place of the dialog's.
    if (statusText && statusText != menuStatus) {
        RemoveAnimation(statusText);
        delete statusText;
        statusText = nullptr;
    }
    // Created once and kept for later starts; the destructor deletes it.
    if (!menuStatus) {
        menuStatusInfo = new TextInfo(kStatusPlaceholder, CRect(370, 580, 800, 600), 10, DT_CENTER | DT_VCENTER,
                                      0xFFFFFF, TextInfo::kNoColor);
        menuStatusInfo->SetTextColorOn(0, TextInfo::kNoColor);
        menuStatusInfo->SetFont(12, "Arial", false, true, -1);
        menuStatus = new AnimatedText(menuStatusInfo);
        menuStatus->AutoDelete(false);
        menuStatus->SetSortOrder(kStatusSortOrder);
    }
    statusText = menuStatus;

    POINT pointer{bounds.left + 420, bounds.top + 300};
    if (parent) parent->PointToScreen(&pointer);
    SetCursorPos(pointer.x, pointer.y);
    // ShowCursor returns a counter and the pointer is visible only at zero or above. Screens that
    // hide it may have lowered the counter several times, so it is raised until it reaches zero.
    while (ShowCursor(TRUE) < 0) {
    }
    randomize();

    const DWORD started = GetAccurateTickCount();
    for (int i = 0; i < kButtons; ++i) {
        const Entry& e = kEntries[i];
        // Buttons from an earlier Start are kept; making them again would lose the records the old
        // ones draw from.
        if (menuButtons[i]) continue;
        infos[i] = new ButtonInfo(GetBmpInstance(), e.code, CPoint(bounds.left + e.x, bounds.top + e.y),
                                  CRect(0, 0, e.width, e.height), static_cast<unsigned short>(e.bitmap + 1), e.bitmap, 0,
                                  e.code == kGameSetup ? BUTTONSTATE_DOWN : BUTTONSTATE_UP);
        auto* button = new CHighlightBtnShell(this, infos[i], nullptr, nullptr, 1.0f);
        button->SetStatusTextId(e.statusText);
        AddButton(button);
        menuButtons[i] = button;
    }
    TypedDebugStrings::GetInstance()->Log(0, "Controls Load Elapsed Time: %d\n",
                                          static_cast<int>(GetAccurateTickCount() - started));
    PlayAnimations();
    SetMenuViewer();
}

// Gives null for an unknown code, and for every code before Start has made the buttons.
CButtonShell* CMainMenuShell::GetMenuButton(int code) const {
    for (int i = 0; i < kButtons; ++i)
        if (kEntries[i].code == code) return menuButtons[i];
    return nullptr;
}

// Offsets are kept without the dialog's corner, which is added only when a picture is moved, as
// MakeImage does. A banner covers 884 pixels at 0.125 a step, which is 7072 steps or at least 70
// seconds.
bool CMainMenuShell::StepBackground() {
    if (clock.LastStamp(0) < kStepInterval) return false;
    clock.Stamp(0);
    const int x = bounds.left, y = bounds.top;
    if (upperBanner > -84.0) upperBanner -= 0.125;
    else upperBanner = 800.0;
    if (lowerBanner < 800.0) lowerBanner += 0.125;
    else lowerBanner = -84.0;
    if (banners[0]) banners[0]->MoveAnim(x + static_cast<int>(upperBanner), y + 30, 0);
    if (banners[1]) banners[1]->MoveAnim(x + static_cast<int>(lowerBanner), y + 544, 0);
    for (int i = 0; i < kStrips; ++i) {
        // Upper strips travel from -1092 to 800, which is 1892 pixels, while seven strips take up
        // 1792. The row therefore has one gap of 100 pixels where its end meets its start. The
        // lower row, from 1636 to -256, has the same length and gap.
        if (upperStrips[i] < 800.0) upperStrips[i] += 0.25;
        else upperStrips[i] = -1092.0;
        if (lowerStrips[i] > -256.0) lowerStrips[i] -= 0.25;
        else lowerStrips[i] = 1636.0;
        if (upperStripAnims[i]) upperStripAnims[i]->MoveAnim(x + static_cast<int>(upperStrips[i]), y - 9, 0);
        if (lowerStripAnims[i]) lowerStripAnims[i]->MoveAnim(x + static_cast<int>(lowerStrips[i]), y + 508, 0);
    }
    return true;
}

// Does the work tied to an entry, then closes the dialog with that entry's result. The defaults
// are randomised only on the first choice of Game Setup; the flag lives outside the class, so a
// newly made menu does not do it again.
void CMainMenuShell::Choose(const Entry& e) {
    if (e.code == kCareer) {
        CSoundCommand sound;
        // Stops the music even when the career file turns out to be missing, in which case nothing
        // replaces it.
        sound.StopMusic();
        CString file = FormatString(kCareerMusicText, {GetInstallDir()});
        if (FileExists(file)) sound.StartMusic(static_cast<const char*>(file));
    } else if (e.code == kGameSetup && defaultsPending) {
        if (CGameSettings* gs = CSystemCommand().GetGameSettings()) gs->RandomizeTheDefaults();
        defaultsPending = false;
    }
    SetResult(e.result);
    // Calls the base directly, because this class's own OnOK calls Choose and would recurse
    // without end.
    CDialogScreen::OnOK();
}

bool CMainMenuShell::Update() {
    CDisplay* display = GetDisplay();
    if (display && display->IsHardware()) StepBackground();
    const int state = GetState();
    for (const Entry& e : kEntries) {
        // Quit is left to the base Update, since its code is the dialog's own cancel command.
        if (e.code == state && e.code != kQuit) {
            // Takes out further copies of the same code, so a button pressed twice is acted on
            // once.
            while (FindState(state, true) != -1) {
            }
            Choose(e);
            break;
        }
    }
    return CDialogScreen::Update();
}

// Confirming the dialog without a particular button means Game Setup.
bool CMainMenuShell::OnOK() {
    Choose(kEntries[1]);
    return true;
}

bool CMainMenuShell::OnCancel() {
    // Quit closes at once: nothing is at stake in the menu.
    SetResult(APPSHELL_QUIT);
    return CDialogScreen::OnCancel();
}

// The base sees the key first and only what it leaves is handled here. With no button group, Enter
// and Space go unhandled.
bool CMainMenuShell::OnKey(const KeyInput* input) {
    if (CDialogScreen::OnKey(input)) return true;
    if (!input || input->message != WM_KEYDOWN) return false;
    // Enter or space presses the lit button; Escape is Quit.
    if ((input->key == VK_RETURN || input->key == VK_SPACE) && highlightGroup) {
        highlightGroup->Click();
        return true;
    }
    if (input->key == VK_ESCAPE) {
        // Posted rather than called, so Escape takes the same route as the Quit button.
        PostState(DLGCMD_CANCEL);
        return true;
    }
    return false;
}
