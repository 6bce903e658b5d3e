// The kernel's course manager.
#include "engine/CourseRender.h"
#include "engine/CourseManager.h"

#include "engine/Course.h"
#include "libs/coursestore/CourseFile.h"

// Keeps the list of installed courses and owns the one course that is open. The folder is scanned
// at the first request for a count, and looking up a course goes through that count. LoadCourse
// finds the file by its identifier and opens it; the pointer it returns is valid until the next
// successful load or unload.
CCourseManager::CCourseManager() = default;
CCourseManager::~CCourseManager() = default;

int CCourseManager::FindCourses(const char* folder) {
    courses = coursestore::FindInstalledCourses(folder);
    scannedFolder = folder ? folder : "";
    scanned = true;
    return static_cast<int>(courses.size());
}

int CCourseManager::FindAllCourses(bool) {
    // A copy, because FindCourses assigns scannedFolder while still using the pointer it was
    // given.
    std::string folder = scannedFolder;
    return FindCourses(folder.empty() ? nullptr : folder.c_str());
}

int CCourseManager::GetNumCourses() {
    if (!scanned) FindCourses();
    return static_cast<int>(courses.size());
}

CourseInfoC* CCourseManager::GetCourseInfo(int index) {
    if (index < 0 || index >= GetNumCourses()) return nullptr;
    return &courses[static_cast<size_t>(index)];
}

CourseInfoC* CCourseManager::FindCourse(const GUID& guid) {
    for (int i = 0; i < GetNumCourses(); ++i)
        if (courses[static_cast<size_t>(i)].guid == guid) return &courses[static_cast<size_t>(i)];
    return nullptr;
}

CCourse* CCourseManager::LoadCourse(const GUID& guid, CGameSettings* settings, std::string* error) {
    CourseInfoC* info = FindCourse(guid);
    if (!info) {
        if (error) *error = "course not installed";
        return nullptr;
    }
    // Opened beside the current course, which is replaced only once this has succeeded.
    auto next = std::make_unique<CCourse>();
    if (!next->Open(info->GetFileName(), settings, error)) return nullptr;
    course = std::move(next);
    // The renderer takes its options afresh with each course.
    if (CourseRender* render = GetCourseRender()) render->UpdateFromIni();
    return course.get();
}

void CCourseManager::UnloadCourse() { course.reset(); }
