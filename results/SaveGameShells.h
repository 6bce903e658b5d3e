// The save-game and save-replay dialogs over the running game; the replay
// dialog's save step also writes the automatic replays.
#pragma once

#include "results/SaveRestoreShell.h"

class SaveGameShell : public SaveRestoreShell {
public:
    explicit SaveGameShell(CGolfShell* owner) : SaveRestoreShell(owner) {}

    void Start() override;
    bool OnOK() override;
    void OnSelectFile() override;
    // Writes the engine settings to the path; shows the save error itself.
    virtual bool SaveToFile(const CString& path);

protected:
    // Trims the name field and writes the trimmed name back.
    CString TakeName();
    // Refuses an unusable name with a box; true when the name may be saved.
    bool CheckName(const CString& name);
    bool SaveAs(const CString& name, savedgames::FileKind kind);
};

class SaveShotShell : public SaveGameShell {
public:
    explicit SaveShotShell(CGolfShell* owner) : SaveGameShell(owner) {}

    void Start() override;
    bool OnOK() override;
    void FillFileList() override;
    void OnSelectFile() override;
    // Writes a replay; shows nothing. A season or career game is written as a
    // standard (or practice) game in normal user mode.
    bool SaveToFile(const CString& path) override;
    bool SaveToFile(CString* path) { return path && SaveToFile(*path); }
};
