// Lays out the demo install folder: Bin/VO2003.ini, the data folders and
// the generated demo data.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "tools/makedata/Players.h"

// A folder made, or already there (the data writers share it).
bool MakeDir(const std::string& p) { return mkdir(p.c_str(), 0755) == 0 || errno == EEXIST; }

namespace {

// Writes the text byte for byte, so the \r\n line ends stay as given. It prints nothing itself;
// the caller reports the failure.
bool WriteText(const std::string& path, const std::string& text) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

bool WriteDemoCourses(const std::string& root);
bool WriteDemoCourseNotes(const std::string& root);
bool WriteDemoPictures(const std::string& root);

bool WriteDemoSeasons(const std::string& root);
bool WriteDemoCareer(const std::string& root);
// Commentary, crowd, replay and golfer-motion scripts.
bool WriteDemoScripts(const std::string& root);
bool WriteDemoGolfers(const std::string& root);
// The movies the texts name and the touring pros' videos.
bool WriteDemoMovies(const std::string& root);

// Exits with 0 on success, 1 when a step fails and 2 on wrong usage. Nothing is rolled back, but
// existing folders are accepted, so a run can be repeated over a partial install.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vo_makedata INSTALL_FOLDER\n");
        return 2;
    }
    std::string root = argv[1];
    // Parents stand before their children because MakeDir makes one level only. The empty entry is
    // the install folder itself, whose own parent must already exist.
    const char* folders[] = {"", "/Bin", "/Save", "/Data", "/Players", "/Data/Career", "/Data/Ability",
                             "/Data/CaddieBook", "/Data/CaddieBook/Course Notes", "/Data/CaddieBook/Tips", "/Data/Seasons"};
    for (const char* f : folders) {
        if (!MakeDir(root + f)) {
            std::perror((root + f).c_str());
            return 1;
        }
    }
    if (!WriteText(root + "/Bin/VO2003.ini", "[VO2003]\r\nVersion=1.0.0 Demo\r\n"
                        "\r\n[Render]\r\nRainStreaks=900\r\nCloudCount=14\r\nReflection=55\r\n"
                        "ReflectedTreeYards=250\r\nShadowDarkness=45\r\nGalleryPerPlace=12\r\nTreeSway=30\r\n")) {
        std::perror("VO2003.ini");
        return 1;
    }
    // The writers run after the folder loop because they rely on its folders: the settings go to
    // Save, the season to Data/Seasons, and the scripts make their folder inside Data. The first
    // failure ends the run.
    if (!WriteDemoCourses(root)) return 1;
    if (!WriteDemoCourseNotes(root)) return 1;
    if (!WriteDemoPlayers(root)) return 1;
    if (!WriteDemoSettings(root)) return 1;
    if (!WriteDemoPictures(root)) return 1;
    if (!WriteDemoSeasons(root)) return 1;
    if (!WriteDemoCareer(root)) return 1;
    if (!WriteDemoScripts(root)) return 1;
    if (!WriteDemoGolfers(root)) return 1;
    if (!WriteDemoMovies(root)) return 1;
    return 0;
}
