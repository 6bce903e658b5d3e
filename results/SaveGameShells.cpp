#include "results/SaveGameShells.h"

#include "controls/ListBox.h"
#include "controls/TextControls.h"
#include "engine/DebugLog.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/TBFile.h"
#include "platform/platform.h"
#include "platform/win_api.h"

namespace {

constexpr unsigned kNameNeeded = 29329;
constexpr unsigned kNameLeavesFolder = 32150;
constexpr unsigned kCaption = 24000;
constexpr unsigned kOverwrite = 29462;

}  // namespace

void SaveGameShell::Start() {
    BuildDialog(kTitleSaveGame);
    ShowFileInfo(engineSettings);
    CreateButtons();
    FocusName();
    platform::ReportScriptMark("screen Save Game");
}

void SaveShotShell::Start() {
    BuildDialog(kTitleSaveReplay);
    if (engineSettings) engineSettings->SetInSaveShot(true);
    ShowFileInfo(engineSettings);
    CreateButtons();
    FocusName();
    platform::ReportScriptMark("screen Save Replay");
}

void SaveShotShell::FillFileList() { FillFrom(savedgames::FileKind::Replay, true); }

void SaveGameShell::OnSelectFile() {
    CString name = SelectedName();
    if (!name.IsEmpty()) SetName(name);
}

void SaveShotShell::OnSelectFile() {
    SaveGameShell::OnSelectFile();
    LoadAndDescribe(savedgames::FileKind::Replay);
}

CString SaveGameShell::TakeName() {
    CString name = GetName();
    name.Trim();
    SetName(name);
    return name;
}

bool SaveGameShell::CheckName(const CString& name) {
    if (savedgames::IsSafeSaveName(name)) return true;
    // A name the field could hold but the folder could not: say why.
    const bool leaves = !name.IsEmpty() && !savedgames::IsSafeNamePart(name);
    CErrorCommand().Show(leaves ? kNameLeavesFolder : kNameNeeded, kCaption, MB_OK);
    return false;
}

bool SaveGameShell::SaveAs(const CString& name, savedgames::FileKind kind) {
    CString path = savedgames::SavePath(name, kind);
    if (TBFile::Exist(path) && !CErrorCommand().ReallyDo(kOverwrite, static_cast<const char*>(path))) return false;
    commandsLive = false;
    if (!SaveToFile(path)) {
        if (kind == savedgames::FileKind::Replay) CErrorCommand().SaveError(path);
        commandsLive = true;
        return false;
    }
    SaveRestoreShell::OnOK();
    return true;
}

bool SaveGameShell::OnOK() {
    CString name = TakeName();
    if (!CheckName(name)) return false;
    return SaveAs(name, savedgames::FileKind::Game);
}

bool SaveShotShell::OnOK() {
    CString name = TakeName();
    // The automatic best replays' names are reserved, in any case.
    bool reserved = savedgames::IsBestReplayName(name);
    if (reserved) name.Empty();
    if (!CheckName(name)) {
        // The flag goes with the dialog only: it stays open here.
        return false;
    }
    return SaveAs(name, savedgames::FileKind::Replay);
}

bool SaveGameShell::SaveToFile(const CString& path) {
    if (!engineSettings) return false;
    engineSettings->SaveFile(path);
    if (engineSettings->SaveToFile(nullptr, true)) return true;
    engineSettings->SaveFile("");
    CErrorCommand().SaveError(path);
    return false;
}

bool SaveShotShell::SaveToFile(const CString& path) {
    return engineSettings && !path.IsEmpty() && engineSettings->SaveReplayFile(path);
}
