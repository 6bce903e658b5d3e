// The kernel's course manager: the installed courses and the course being played.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/CourseData.h"

class CCourse;
class CGameSettings;

class CCourseManager {
public:
    CCourseManager();
    ~CCourseManager();
    CCourseManager(const CCourseManager&) = delete;
    CCourseManager& operator=(const CCourseManager&) = delete;

    // Scans a course folder (program path; null: the install folder's) for
    // readable courses; returns how many were found.
    int FindCourses(const char* folder = nullptr);
    // The installed courses, scanned on first use.
    int GetNumCourses();
    CourseInfoC* GetCourseInfo(int index);
    CourseInfoC* FindCourse(const GUID& guid);
    CourseInfoC* GetCourseInfo(const GUID& guid) { return FindCourse(guid); }
    // Scans the folder of the last scan again (the install folder's at
    // first); the flag (practice games) changes nothing here.
    int FindAllCourses(bool practice);
    // The installed courses in scan order; the list object stays the same
    // across scans, its entries do not.
    const std::vector<CourseInfoC>& GetCourseInfoList() {
        GetNumCourses();
        return courses;
    }

    // Opens the installed course with this id under the settings (may be
    // null) as the course being played; null, the old course kept, on failure.
    CCourse* LoadCourse(const GUID& guid, CGameSettings* settings, std::string* error = nullptr);
    CCourse* GetCourse() const { return course.get(); }
    void UnloadCourse();

private:
    std::vector<CourseInfoC> courses;
    bool scanned = false;
    std::string scannedFolder;
    std::unique_ptr<CCourse> course;
};
