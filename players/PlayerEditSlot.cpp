#include "players/PlayerEditSlot.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/Player.h"
#include "engine/PlayerReference.h"
#include "engine/TBFile.h"
#include "engine/TextRes.h"
#include "platform/atomic_file.h"
#include "platform/files.h"
#include "players/ControlSwitch.h"

namespace {

constexpr const char* kTemplateFile = "Players\\Defaults";
constexpr unsigned kCaption = 24000;
constexpr unsigned kSaveFailedText = 24811;  // "The file "%s" could not be saved..."
constexpr unsigned kAbilityNotMovedText = 32151;

struct Slot {
    bool isNew = false;
    bool saved = false;  // the last Commit wrote the golfer
    CString fileName;
    CString oldName;  // the golfer's name when opened (a group's files go by it)
    PlayerReference* player = nullptr;
    int32_t returnState = 0;
};

Slot slots[PlayerEditSlot::kSlots];
bool openFlags[PlayerEditSlot::kSlots] = {};

Slot* SlotAt(int i) { return i >= 0 && i < PlayerEditSlot::kSlots ? &slots[i] : nullptr; }

std::string InstallFile(const char* rel) { return std::string(GetInstallDir()) + rel; }

unsigned long RandomBallMark() {
    unsigned long red = static_cast<unsigned long>(random(256)) & 0xFF;
    unsigned long green = static_cast<unsigned long>(random(256)) & 0xFF;
    unsigned long blue = static_cast<unsigned long>(random(256)) & 0xFF;
    return red | (green << 8) | (blue << 16);
}

bool SameFile(const CString& a, const CString& b) { return a.CompareNoCase(b) == 0; }

constexpr long kAbilityFileMax = 1 << 16;  // far above either ability file's size

// Writes a golfer's ability files ("Data\Ability\<name>.aia", ".hal") under
// another name, in the caller's file group. A file already under the new
// name belongs to no golfer (the name is free) and gives way. False when a
// file cannot be read or something that is not a file stands in the way.
bool CopyAbilityFiles(const char* from, const char* to) {
    for (const char* extension : {".aia", ".hal"}) {
        const std::string fromPath = abilityfiles::PathFor(from, extension);
        const std::string toPath = abilityfiles::PathFor(to, extension);
        if (fromPath.empty() || toPath.empty()) return false;
        const std::string source = platform::ToPosixPath(InstallFile(fromPath.c_str()));
        const std::string target = platform::ToPosixPath(InstallFile(toPath.c_str()));
        struct stat st;
        if (lstat(source.c_str(), &st) != 0) continue;
        if (!S_ISREG(st.st_mode) || st.st_size > kAbilityFileMax) return false;
        if (lstat(target.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return false;
        std::ifstream in(source, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        if (!in.good() && !in.eof()) return false;
        if (!platform::ReplaceFile(target, bytes)) return false;
    }
    return true;
}

void DeleteAbilityFiles(const char* name) {
    for (const char* extension : {".aia", ".hal"}) {
        const std::string path = abilityfiles::PathFor(name, extension);
        if (!path.empty()) DeleteFileA(InstallFile(path.c_str()).c_str());
    }
}

}  // namespace

PlayerEditSlot& PlayerEditSlot::Open(PlayerReference* golfer, int number, bool careerGolfer) {
    slot = number;
    Slot* s = SlotAt(number);
    if (!s) return *this;
    openFlags[number] = true;
    s->isNew = golfer == nullptr;
    if (golfer) {
        s->fileName = "";
        s->oldName = "";
        if (CPlayer* p = golfer->GetPlayer()) {
            p->MakeFileName(s->fileName);
            s->oldName = p->GetName();
        }
        s->player = golfer;
        return *this;
    }
    s->fileName = "";
    s->oldName = "";
    auto* ref = new PlayerReference;
    s->player = ref;
    if (number == 1) {
        ref->CreatePlayer(PLAYERTYPE_12);
    } else if (careerGolfer) {
        ref->CreatePlayer(PLAYERTYPE_CAREER);
    } else {
        TBFile file;
        const std::string path = InstallFile(kTemplateFile);
        const bool opened = file.Open(path.c_str(), "rb");
        bool loaded = opened && ref->Load(file);
        const bool readFailed = file.Failed();
        file.Close();
        // The template is a person's golfer; anything else is refused. A
        // damaged one is named and set aside before this golfer's save
        // writes a new one.
        if (!loaded || !ref->GetPlayer() || ref->GetPlayer()->GetPlayerType() != PLAYERTYPE_HUMAN) {
            if (opened && !readFailed)
                CErrorCommand().DamagedFile(path.c_str(),
                                            loaded ? "it is not a person's golfer" : "its golfer record is damaged");
            ref->CreatePlayer(PLAYERTYPE_HUMAN);
        }
    }
    if (CPlayer* p = ref->GetPlayer()) {
        p->SetName("");
        p->SetBallMarkColor(RandomBallMark());
    }
    return *this;
}

PlayerEditSlot& PlayerEditSlot::SetSlot(int number) {
    slot = number;
    return *this;
}

PlayerReference* PlayerEditSlot::GetPlayer() const {
    Slot* s = SlotAt(slot);
    return s ? s->player : nullptr;
}

bool PlayerEditSlot::IsNew() const {
    Slot* s = SlotAt(slot);
    return s && s->isNew;
}

bool PlayerEditSlot::Saved() const {
    Slot* s = SlotAt(slot);
    return s && s->saved;
}

bool PlayerEditSlot::IsSlotOpen(int number) { return number >= 0 && number < kSlots && openFlags[number]; }

int PlayerEditSlot::SetReturnState(int state) {
    Slot* s = SlotAt(slot);
    if (!s) return 0;
    if (state != 0) s->returnState = state;
    return s->returnState;
}

int PlayerEditSlot::Commit() {
    Slot* s = SlotAt(slot);
    if (!s) return 0;
    openFlags[slot] = false;
    s->saved = false;
    PlayerReference* ref = s->player;
    CPlayer* p = ref ? ref->GetPlayer() : nullptr;
    if (!p) return s->returnState;

    // A renamed golfer's ability files go to the new name in one save with
    // the golfer's new file: a kill leaves the golfer whole under one name or
    // the other. When they cannot, the golfer keeps its name (and its files).
    const bool renamed = !s->isNew && !p->IsAIGroup() && !s->oldName.IsEmpty() &&
                         s->oldName.CompareNoCase(p->GetName()) != 0;
    bool abilityMoved = false;
    s->saved = false;
    if (renamed) {
        platform::FileGroup group(PlayerReference::RenameJournal());
        abilityMoved = CopyAbilityFiles(s->oldName, p->GetName());
        if (abilityMoved) s->saved = ref->SaveFile() && group.Commit();
    }
    if (renamed && !abilityMoved) {
        const CString text = FormatString(kAbilityNotMovedText, {static_cast<const char*>(s->oldName), p->GetName()});
        CErrorCommand().Show(text, kCaption, 0);
        p->SetName(s->oldName);
    }
    // Save first: the golfer's old files go only once the new ones are written.
    if (!abilityMoved) s->saved = ref->SaveFile();
    if (!s->saved) {
        CString name;
        p->MakeFileName(name);
        CString shown = name.IsEmpty() ? CString(p->GetName()) : CErrorCommand::ShownFileName(name);
        CErrorCommand().Show(FormatString(kSaveFailedText, {static_cast<const char*>(shown)}), kCaption, 0);
        // A new golfer that could not be written stays out of the lists; it
        // is dropped, as on cancel.
        if (s->isNew) {
            delete ref;
            s->player = nullptr;
        }
        return s->returnState;
    }
    if (abilityMoved) DeleteAbilityFiles(s->oldName);

    if (s->isNew) {
        if (slot == 0 && !p->IsCareerPlayer()) {
            CGameSettings* settings = CSystemCommand().GetGameSettings();
            if (settings) settings->GetAvailablePlayers()->Add(ref);
            // The next new golfer starts from this one; a failed write keeps the old template.
            platform::ReplaceFile(platform::ToPosixPath(InstallFile(kTemplateFile)), [&](const std::string& scratch) {
                TBFile file;
                if (!file.Open(scratch.c_str(), "wb")) return false;
                bool ok = ref->Save(file);
                return file.Close() == 1 && ok;
            });
        }
        return s->returnState;
    }

    CString now;
    p->MakeFileName(now);
    if (!s->fileName.IsEmpty() && !SameFile(s->fileName, now)) {
        if (p->IsAIGroup())
            PlayerReference::DeleteGroupFiles(s->oldName);
        else
            DeleteFileA(InstallFile(s->fileName).c_str());
    }
    return s->returnState;
}

int PlayerEditSlot::Cancel() {
    Slot* s = SlotAt(slot);
    if (!s) return 0;
    openFlags[slot] = false;
    if (s->isNew) {
        delete s->player;
        s->player = nullptr;
    } else if (s->player && !s->fileName.IsEmpty()) {
        s->player->LoadFile(s->fileName);
    }
    return s->returnState;
}

void PlayerEditSlot::ResetAll() {
    for (int i = 0; i < kSlots; ++i) {
        if (openFlags[i] && slots[i].isNew) delete slots[i].player;
        slots[i] = Slot();
        openFlags[i] = false;
    }
}
