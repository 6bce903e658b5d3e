// Error and message boxes of the engine, file and registry checks.
#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "engine/BaseUtil.h"
#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/DebugLog.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/MessageManager.h"
#include "engine/Player.h"
#include "engine/TextRes.h"
#include "platform/files.h"

namespace {

// The engine's caption and texts.
constexpr unsigned long kCaption = 24000;
constexpr UINT kTextLoadError = 24810;
constexpr UINT kTextSaveError = 24811;
constexpr UINT kTextReinstallItem = 24812;
constexpr UINT kTextReinstall = 24813;
constexpr UINT kTextSelectCourse = 24814;
constexpr UINT kTextSelectCourseUnnamed = 24815;
constexpr UINT kTextInsertMedia = 24816;
constexpr UINT kTextBadFileName = 24817;
constexpr UINT kTextFileMissing = 24818;
constexpr unsigned long kTextReallyQuit = 24819;
constexpr UINT kTextResumeError = 24820;
constexpr UINT kTextDamagedSetAside = 32180;
constexpr UINT kTextDamagedKept = 32181;

CMessageManager* Messages(CGolfKernel* kernel) { return kernel ? kernel->GetMessageManager() : nullptr; }

UINT U(unsigned long v) { return static_cast<UINT>(v); }

const char* Safe(const char* s) { return s ? s : ""; }

// The text behind an id, its %s filled in turn through the checked
// formatter: a text whose conversions do not match comes back unfilled.
CString Text(UINT id) { return FormatString(id, {}); }
CString Text(UINT id, const char* first) { return FormatString(id, {Safe(first)}); }
CString Text(UINT id, const char* first, const char* second) { return FormatString(id, {Safe(first), Safe(second)}); }

// The reinstall line, naming the item when there is one.
CString ReinstallText(const char* item) {
    return item && *item ? Text(kTextReinstallItem, item) : Text(kTextReinstall);
}

bool IsFile(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The file a program path names: an absolute path as it stands, a relative
// one under the install folder. False for a path that could leave its
// folder or names a drive: empty, a ".." part, a drive letter.
bool ResolveFile(const char* path, std::string& file) {
    std::string p = Safe(path);
    if (p.empty() || p.find(':') != std::string::npos) return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find_first_of("\\/", start);
        if (end == std::string::npos) end = p.size();
        if (p.compare(start, end - start, "..") == 0 && end - start == 2) return false;
        start = end + 1;
    }
    if (p[0] == '\\' || p[0] == '/') {
        file = p;
        return true;
    }
    std::string folder = GetInstallDir();
    if (folder.empty()) return false;
    file = folder + p;
    return true;
}

// Damaged files told about this run (by their path on disk), and whether
// their boxes are held back.
std::set<std::string>& ToldDamaged() {
    static std::set<std::string> told;
    return told;
}
CErrorCommand::DamagedFileBoxes damagedBoxes = CErrorCommand::kDamagedBoxScreen;
// The texts of the boxes held back, in the order the files were found.
std::vector<CString>& HeldBoxes() {
    static std::vector<CString> held;
    return held;
}

// A file's path as the player knows it: below the install folder when it
// is there, with the separators of the files on disk; elsewhere (the registry's
// stores) as the system names it.
std::string ShownPath(const std::string& posix, bool outsideAsIs = false) {
    std::string shown = posix;
    const std::string folder = GetInstallDir();
    if (!folder.empty() && shown.compare(0, folder.size(), folder) == 0) {
        shown.erase(0, folder.size());
    } else if (outsideAsIs) {
        return shown;
    }
    return shown;
}

// The log line and (unless held) the box of a damaged file, told once a run.
void TellDamaged(const std::string& shown, const std::string& shownAside, const char* reason, bool setAside,
                 const char* how, unsigned long outcomeId, CErrorCommand& command) {
    const char* why = reason && *reason ? reason : "unknown";
    if (setAside) {
        TypedDebugStrings::GetInstance()->Log(DEBUG_ASSERTS, "Damaged file %s (%s); %s as %s\n", shown.c_str(), why,
                                              how, shownAside.c_str());
    } else {
        TypedDebugStrings::GetInstance()->Log(DEBUG_ASSERTS, "Damaged file %s (%s); it could not be set aside\n",
                                              shown.c_str(), why);
    }
    CString text = setAside ? FormatString(kTextDamagedSetAside, {shown.c_str(), why, shownAside.c_str()})
                            : FormatString(kTextDamagedKept, {shown.c_str(), why});
    if (outcomeId && HasString(U(outcomeId))) {
        text += "\n\n";
        text += GetString(U(outcomeId));
    }
    if (damagedBoxes == CErrorCommand::kDamagedBoxHeld) {
        HeldBoxes().push_back(text);
        return;
    }
    if (damagedBoxes == CErrorCommand::kDamagedBoxPlatform) {
        MB(static_cast<const char*>(text), U(kCaption), MB_OK);
    } else {
        command.Show(static_cast<const char*>(text), kCaption, MB_OK);
    }
}

}  // namespace

// ---- CErrorCommand ----

CErrorCommand::CErrorCommand() : CGolfCommand(CGolfKernel::GetKernel()) {}

int CErrorCommand::Show(unsigned long textId, unsigned long captionId, unsigned long type) {
    if (CMessageManager* m = Messages(kernel)) return m->Show(textId, captionId, type);
    return MB(U(textId), U(captionId), U(type));
}

int CErrorCommand::Show(const char* text, unsigned long captionId, unsigned long type) {
    if (CMessageManager* m = Messages(kernel)) return m->Show(text, captionId, type);
    return MB(text, U(captionId), U(type));
}

int CErrorCommand::Show(unsigned long textId, const char* caption, unsigned long type) {
    if (CMessageManager* m = Messages(kernel)) return m->Show(textId, caption, type);
    return MB(GetString(U(textId)), caption, U(type));
}

int CErrorCommand::Show(const char* text, const char* caption, unsigned long type) {
    if (CMessageManager* m = Messages(kernel)) return m->Show(text, caption, type);
    return MB(text, caption, U(type));
}

int CErrorCommand::ShowBlocked(unsigned long textId, unsigned long captionId, unsigned long type) {
    if (CMessageManager* m = Messages(kernel)) return m->ShowBlocked(textId, captionId, type);
    return MB(U(textId), U(captionId), U(type));
}

int CErrorCommand::ShowBlocked(const char* text, unsigned long captionId, unsigned long type) {
    if (CMessageManager* m = Messages(kernel)) return m->ShowBlocked(text, captionId, type);
    return MB(text, U(captionId), U(type));
}

bool CErrorCommand::ReallyDo(unsigned long textId, unsigned long captionId) {
    return Show(textId, captionId, MB_YESNO) == IDYES;
}

bool CErrorCommand::ReallyDo(unsigned long textId, const char* caption) {
    return Show(textId, caption, MB_YESNO) == IDYES;
}

void CErrorCommand::ShowError(unsigned long textId, unsigned long captionId) { Show(textId, captionId, MB_OK); }

// The engine's own quit question, through the program's message service.
bool CErrorCommand::ReallyQuit(bool, bool, bool) {
    return Show(kTextReallyQuit, kCaption, MB_YESNO) == IDYES;
}

CString CErrorCommand::ShownFileName(const char* file) {
    CString shown(file ? file : "");
    shown.Replace('\\', '/');
    return shown;
}

void CErrorCommand::LoadError(const char* file) {
    Show(static_cast<const char*>(Text(kTextLoadError, ShownFileName(file))), kCaption, MB_OK);
}

void CErrorCommand::ResumeError(const char* file, const char* golfer) {
    Show(static_cast<const char*>(Text(kTextResumeError, ShownFileName(file), golfer)), kCaption, MB_OK);
}

void CErrorCommand::SaveError(const char* file) {
    Show(static_cast<const char*>(Text(kTextSaveError, ShownFileName(file))), kCaption, MB_OK);
}

void CErrorCommand::GolferSaveError(CPlayer* golfer) {
    if (!golfer) return;
    CString name;
    golfer->MakeFileName(name);
    SaveError(name.IsEmpty() ? golfer->GetName() : static_cast<const char*>(name));
}

// The text behind the id (when there is one), then the reinstall line.
void CErrorCommand::ReInstall(int textId, const char* name) {
    CString text;
    if (textId > 0 && HasString(static_cast<UINT>(textId))) {
        text = GetString(static_cast<UINT>(textId));
        text += "\n\n";
    }
    text += ReinstallText(name);
    Show(static_cast<const char*>(text), kCaption, MB_OK);
}

// The reinstall line for the item, then the missing file when it is named.
void CErrorCommand::ReInstall(const char* item, const char* file) {
    CString text = ReinstallText(item);
    if (file && *file) {
        text += "\n\n";
        text += ShownFileName(file);
    }
    Show(static_cast<const char*>(text), kCaption, MB_OK);
}

void CErrorCommand::SelectAnotherCourse(const char* course) {
    CString text = course && *course ? Text(kTextSelectCourse, course) : Text(kTextSelectCourseUnnamed);
    Show(static_cast<const char*>(text), kCaption, MB_OK);
}

// True when the file exists (a relative path under the install folder).
// While it is missing the user is asked to make the media available: Retry
// looks again, any other answer gives up, and so does the last of
// kCheckFileAsks questions (a box that always answers Retry, as a headless
// one does, cannot hold the program). A path that could leave its folder
// is refused with its own box.
bool CErrorCommand::CheckFile(CString& path, const char* media) {
    std::string file;
    if (!ResolveFile(path, file)) {
        Show(static_cast<const char*>(Text(kTextBadFileName, path)), kCaption, MB_OK);
        return false;
    }
    // Told with one kind of separator, below the install folder when it is there.
    const CString shown(ShownPath(platform::ToPosixPath(file)).c_str());
    for (int asked = 0; !IsFile(file); ++asked) {
        if (asked == kCheckFileAsks) return false;
        CString text = media && *media ? Text(kTextInsertMedia, shown, media) : Text(kTextFileMissing, shown);
        if (Show(static_cast<const char*>(text), kCaption, MB_RETRYCANCEL) != IDRETRY) return false;
    }
    return true;
}

// Nothing in this program reads a file name through a registry entry (its
// registry values are read straight from the store), so no entry here ever
// names one: the buffer is emptied and the answer is "not available".
bool CErrorCommand::GetRegFile(RegEntry&, const char*, char* buffer, unsigned long size, const char*) {
    if (buffer && size > 0) buffer[0] = '\0';
    return false;
}

// A course is installed when this machine's course manager lists a course
// with the same id whose file is a readable course of that id. The course's
// own file name is not trusted (it may come from another machine); the
// registry key and value are not needed here.
bool CErrorCommand::IsCourseInfoValid(CourseInfoC* info, const char*, const char*) {
    CCourseManager* courses = GetKernel() ? GetKernel()->CourseManager() : nullptr;
    if (!info || !courses) return false;
    CourseInfoC* installed = courses->FindCourse(info->GetGuid());
    return installed && CCourseChecker().CourseExists(*installed);
}

void CErrorCommand::SetDamagedFileBoxes(DamagedFileBoxes how) { damagedBoxes = how; }

void CErrorCommand::ResetDamagedFiles() {
    ToldDamaged().clear();
    HeldBoxes().clear();
}

void CErrorCommand::ShowHeldDamagedFiles() {
    std::vector<CString> held;
    held.swap(HeldBoxes());
    for (const CString& text : held) CErrorCommand().Show(static_cast<const char*>(text), kCaption, MB_OK);
}

void CErrorCommand::ForgetHeldDamagedFiles() { HeldBoxes().clear(); }

bool CErrorCommand::HasHeldDamagedFiles() { return !HeldBoxes().empty(); }

bool CErrorCommand::DamagedFile(const char* file, const char* reason, unsigned long outcomeId, bool keep) {
    if (!file || !*file) return false;
    const std::string from = platform::ToPosixPath(file);
    const std::string aside = platform::ToPosixPath(std::string(file) + ".bad");
    const bool first = ToldDamaged().insert(from).second;
    bool setAside;
    if (keep) {
        // A kept file is read again and again (every golfer list): its copy
        // was made the first time in the run.
        if (!first) return true;
        setAside = CopyFileA(from.c_str(), aside.c_str(), FALSE) != FALSE;
    } else {
        setAside = std::rename(from.c_str(), aside.c_str()) == 0;
    }
    if (!first) return setAside;
    TellDamaged(ShownPath(from), ShownPath(aside), reason, setAside, keep ? "copied" : "set aside", outcomeId, *this);
    return setAside;
}

void CErrorCommand::TellDamagedFile(const char* file, const char* reason, const char* aside, bool setAside,
                                    unsigned long outcomeId) {
    if (!file || !*file) return;
    if (!ToldDamaged().insert(file).second) return;
    TellDamaged(ShownPath(file, true), ShownPath(aside ? aside : "", true), reason, setAside, "set aside",
                outcomeId, *this);
}
