// Course records, course information, file mapper, bitmap and course manager.
#include "engine/CourseData.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/BaseUtil.h"
#include "libs/coursestore/CourseFile.h"
#include "platform/files.h"

namespace {

// Adds delta to each non-zero offset; all or nothing.
bool AddToOffsets(uint32_t* const* fields, size_t count, int delta) {
    for (size_t i = 0; i < count; ++i) {
        if (*fields[i] == 0) continue;
        int64_t moved = static_cast<int64_t>(*fields[i]) + delta;
        if (moved <= 0 || moved > INT32_MAX) return false;
    }
    for (size_t i = 0; i < count; ++i)
        if (*fields[i] != 0) *fields[i] = static_cast<uint32_t>(static_cast<int64_t>(*fields[i]) + delta);
    return true;
}

std::string Leaf(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string WithoutExtension(const std::string& name) {
    size_t dot = name.find_last_of('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

}  // namespace

// ---- Records ----------------------------------------------------------------------------

bool tagCourse::Fixup(int delta) {
    uint32_t* fields[] = {&descTable, &lastDesc, &positionInfo, &patchTable};
    return AddToOffsets(fields, sizeof fields / sizeof fields[0], delta);
}

bool CourseInfoHeader2::Fixup(int delta) {
    uint32_t stored[kOffsets];
    std::memcpy(stored, offsets, sizeof stored);
    uint32_t* fields[kOffsets];
    for (int i = 0; i < kOffsets; ++i) fields[i] = &stored[i];
    if (!AddToOffsets(fields, kOffsets, delta)) return false;
    std::memcpy(offsets, stored, sizeof stored);
    return true;
}

void CourseData::GalleryInfo::Init(int sections) { numSections = sections; }

// ---- Course information --------------------------------------------------------------------

bool CourseInfoC::InitFromFile(const char* programPath) {
    coursestore::CourseDef def;
    if (!coursestore::LoadCourseFile(programPath, &def, nullptr)) return false;
    std::string base = WithoutExtension(Leaf(programPath));
    name = def.name.c_str();
    fileName = programPath;
    // The picture lies beside the course file, as PNG data.
    const std::string path = programPath;
    const size_t cut = path.find_last_of("\\/");
    pictureFile = (path.substr(0, cut == std::string::npos ? 0 : cut + 1) + base + ".png").c_str();
    flagFile = (base + "Flag.bmp").c_str();
    musicFile = (base + ".wav").c_str();
    aviFile = (base + ".avi").c_str();
    textFile = (base + ".txt").c_str();
    audioPath = (base + "\\").c_str();
    guid = def.guid;
    defaults = static_cast<uint32_t>(def.greenCond) | static_cast<uint32_t>(def.roughLength) << 8 |
               static_cast<uint32_t>(def.windSpeed) << 16 | static_cast<uint32_t>(def.skydome) << 24;
    flags = def.inHouse ? 1u : 0u;
    return true;
}

bool CourseInfoC::Init(GUID id) {
    for (const CourseInfoC& course : coursestore::FindInstalledCourses()) {
        if (course.guid == id) {
            *this = course;
            return true;
        }
    }
    return false;
}

bool CourseInfoC::Init(CourseRegEntry& entry, GUID id) {
    GUID fromEntry = entry.GetCourseGuid();
    return Init(fromEntry != GUID{} ? fromEntry : id);
}

int CourseInfoC::GetDefaultGreenCond() const { return static_cast<int>(defaults & 0xFF); }
int CourseInfoC::GetDefaultRoughLength() const { return static_cast<int>(defaults >> 8 & 0xFF); }
int CourseInfoC::GetDefaultWindSpeed() const { return static_cast<int>(defaults >> 16 & 0xFF); }
int CourseInfoC::GetDefaultSkydome() const { return static_cast<int>(defaults >> 24 & 0xFF); }
bool CourseInfoC::InHouseCourse() const { return (flags & 1) != 0; }

const char* CourseInfoC::GetGUIDFile(char* buffer, const char* extension) const {
    if (!buffer) return "";
    buffer[0] = '\0';
    std::string ext = extension ? extension : "";
    // The extension ends up in a file name: nothing that leaves the folder.
    if (ext.empty() || ext.size() > 16 || ext.find_first_of("\\/:.") != std::string::npos) return buffer;
    std::snprintf(buffer, MAX_PATH, "%s.%s", platform::GuidToString(guid).c_str(), ext.c_str());
    return buffer;
}

bool LibraryInfoC::Init(CourseRegEntry&, GUID) { return false; }
bool LibraryInfoC::Init(GUID) { return false; }

std::vector<CourseInfoC> coursestore::FindInstalledCourses(const char* folder) {
    std::string dir = folder ? folder : std::string(GetInstallDir()) + kCourseFolder;
    std::vector<CourseInfoC> found;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA((dir + "\\" + kCoursePattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return found;
    do {
        if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        CourseInfoC info;
        if (info.InitFromFile((dir + "\\" + data.cFileName).c_str())) found.push_back(info);
    } while (FindNextFileA(find, &data));
    FindClose(find);
    return found;
}

// ---- File mapper ---------------------------------------------------------------------------

FileMapperC::~FileMapperC() { Unmap(); }

bool FileMapperC::Map(const char* programPath) {
    Unmap();
    if (!programPath) return false;
    FILE* f = platform::OpenFile(programPath, "rb");
    if (!f) return false;
    long length = -1;
    if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
    // Only course files are mapped: one larger than a course can be is refused unread.
    if (length < 0 || static_cast<unsigned long>(length) > coursestore::kMaxCourseFileBytes ||
        std::fseek(f, 0, SEEK_SET) != 0) {
        std::fclose(f);
        return false;
    }
    auto* bytes = new uint8_t[static_cast<size_t>(length) + 1];
    if (std::fread(bytes, 1, static_cast<size_t>(length), f) != static_cast<size_t>(length)) {
        delete[] bytes;
        std::fclose(f);
        return false;
    }
    handle = f;
    view = bytes;
    size = static_cast<int32_t>(length);
    name = new char[std::strlen(programPath) + 1];
    std::strcpy(name, programPath);
    return true;
}

void FileMapperC::Unmap() {
    if (handle) std::fclose(static_cast<FILE*>(handle));
    handle = nullptr;
    delete[] view;
    view = nullptr;
    delete[] name;
    name = nullptr;
    size = 0;
}

long FileMapperC::Position() const { return handle ? std::ftell(static_cast<FILE*>(handle)) : -1; }

// ---- Bitmap -------------------------------------------------------------------------------

CDib::CDib() = default;

CDib::CDib(const CDib& o) { *this = o; }

CDib& CDib::operator=(const CDib& o) {
    if (this == &o) return *this;
    if (o.InfoHeader) {
        Create(o.InfoHeader->biWidth, o.InfoHeader->biHeight < 0 ? -o.InfoHeader->biHeight : o.InfoHeader->biHeight,
               o.HasAlpha);
        *InfoHeader = *o.InfoHeader;
        if (Bits && o.Bits) std::memcpy(Bits, o.Bits, InfoHeader->biSizeImage);
    } else {
        delete InfoHeader;
        delete[] Bits;
        InfoHeader = nullptr;
        Bits = nullptr;
    }
    HasAlpha = o.HasAlpha;
    return *this;
}

CDib::~CDib() {
    delete InfoHeader;
    delete[] Bits;
}

bool CDib::Create(int width, int height, bool alpha) {
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return false;
    delete InfoHeader;
    delete[] Bits;
    InfoHeader = new BITMAPINFOHEADER{};
    InfoHeader->biSize = sizeof(BITMAPINFOHEADER);
    InfoHeader->biWidth = width;
    InfoHeader->biHeight = height;
    InfoHeader->biPlanes = 1;
    InfoHeader->biBitCount = 32;
    InfoHeader->biSizeImage = static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 4;
    Bits = new uint8_t[InfoHeader->biSizeImage]();
    HasAlpha = alpha;
    return true;
}

// ---- Course manager ------------------------------------------------------------------------

CourseManager::CourseManager() = default;
CourseManager::~CourseManager() = default;

bool CourseManager::Load(const char* programPath, std::string* error) {
    FileMapperC mapper;
    if (!mapper.Map(programPath)) {
        if (error) *error = std::string("cannot read ") + (programPath ? programPath : "");
        return false;
    }
    if (!LoadFromMemory(mapper.GetMem(), static_cast<size_t>(mapper.Size()), error)) return false;
    ownInfo->fileName = programPath;
    return true;
}

bool CourseManager::LoadFromMemory(const uint8_t* data, size_t size, std::string* error) {
    auto parsed = std::make_unique<coursestore::CourseDef>();
    if (!coursestore::ParseCourse(data, size, parsed.get(), error)) return false;
    Unload();
    file.assign(data, data + size);
    def = std::move(parsed);
    course = reinterpret_cast<tagCourse*>(file.data());
    ownInfo = std::make_unique<CourseInfoC>();
    ownInfo->name = def->name.c_str();
    ownInfo->guid = def->guid;
    ownInfo->defaults = static_cast<uint32_t>(def->greenCond) | static_cast<uint32_t>(def->roughLength) << 8 |
                        static_cast<uint32_t>(def->windSpeed) << 16 | static_cast<uint32_t>(def->skydome) << 24;
    ownInfo->flags = def->inHouse ? 1u : 0u;
    info = ownInfo.get();
    for (const auto& hole : def->holes)
        if (static_cast<int>(hole.areas.size()) > maxObjectCount) maxObjectCount = static_cast<int>(hole.areas.size());
    return true;
}

void CourseManager::Unload() {
    course = nullptr;
    info = nullptr;
    patchCursor = 0;
    maxObjectCount = 0;
    maxPointsCount = 0;
    renderProps.clear();
    def.reset();
    ownInfo.reset();
    file.clear();
}

const uint8_t* CourseManager::Block(uint32_t offset, size_t size) const {
    if (!course || offset == 0) return nullptr;
    if (static_cast<uint64_t>(offset) + size > file.size()) return nullptr;
    return file.data() + offset;
}

const CourseInfoHeader2* CourseManager::GetPositionInfo() const {
    return reinterpret_cast<const CourseInfoHeader2*>(Block(course ? course->positionInfo : 0, sizeof(CourseInfoHeader2)));
}

const tagPatch* CourseManager::GetPatchTablePtr() const {
    if (!course || course->numPatches <= 0) return nullptr;
    return reinterpret_cast<const tagPatch*>(
        Block(course->patchTable, sizeof(tagPatch) * static_cast<size_t>(course->numPatches)));
}

int CourseManager::GetNumDescriptors() const {
    return course ? static_cast<int>((course->lastDesc - course->descTable) / sizeof(tagDescriptor)) + 1 : 0;
}

const tagDescriptor* CourseManager::GetDescriptor(int number) const {
    if (!course || number < 0 || number >= GetNumDescriptors()) return nullptr;
    return reinterpret_cast<const tagDescriptor*>(
        Block(course->descTable + static_cast<uint32_t>(number) * sizeof(tagDescriptor), sizeof(tagDescriptor)));
}

tagPolyObject* CourseManager::Get3DObjectBySize(int, ObjectSizeE) { return nullptr; }
