// The course settings screen: the course of the next game and its playing
// conditions (five weather presets or a saved custom set). OK checks the
// course, stores the conditions and tells the application shell the course
// is chosen; Back returns to the screen the user came from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/FwdBkScreen.h"

class AnimatedText;
class CAppShell;
class CButtonShell;
class CGameSettings;
class CListBoxShell;
class CPushButtonShell;
class CachableTextureC;
class CourseInfoC;
class CycleTextShell;
class LeftIconBtnShell;
class ListBoxInfo;
class PassedSurfaceFrame;
class ShowAnimate;
class TextInfo;
class ButtonInfo;

// Codes of the screen's controls.
enum CourseSettingsCode {
    COURSESET_LIST = 29228,
    COURSESET_README = 29723,
    COURSESET_GREEN = 29735,
    COURSESET_ROUGH = 29747,
    COURSESET_WIND = 29751,
    COURSESET_SKY = 29724,
    COURSESET_WEATHER1 = 1512,
    COURSESET_WEATHER2 = 1513,
    COURSESET_WEATHER3 = 1514,
    COURSESET_WEATHER4 = 1516,
    COURSESET_WEATHER5 = 1517,
    COURSESET_CUSTOM = 1518,
};

class CourseSettingsShell : public CFwdBkScreenAnim {
public:
    static constexpr const char* kCustomFile = "Save\\Custom";
    static constexpr const char* kBrandLogo = "data\\images\\intro\\brandLogo.dds";
    static constexpr int kWeatherButtons = 6;
    static constexpr int kConditions = 4;
    // The readme shown in a box: at most this many bytes.
    static constexpr size_t kMaxReadme = 16 * 1024;

    // Draws 0..n-1 (the utility library's random by default).
    using RandomSource = int (*)(int);

    explicit CourseSettingsShell(CAppShell* owner);
    ~CourseSettingsShell() override;

    void Start() override;
    bool Update() override;
    bool OnOK() override;
    bool OnBack() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;

    void SelectCourse(CourseInfoC* course);
    void FillCourseList();
    void ShowConditions();
    void ShowReadme();
    void StartCourseMusic(bool fallback);
    void ShowCoursePicture(const char* path);

    // Preset 1..4 into the four condition fields, drawn green, rough, wind,
    // sky; another preset changes nothing.
    static void DrawWeatherPreset(CGameSettings* settings, int preset, RandomSource draw);
    // The text of a readme as its lines joined (NULs dropped, cut at kMaxReadme).
    static std::string JoinReadme(const char* data, size_t size);
    // A readme file read in pieces and joined; false when it cannot be opened.
    static bool ReadReadme(const char* path, std::string* text);

    void SetRandomSource(RandomSource source) { draw = source; }
    CourseInfoC* GetCurrentCourse() const { return current; }
    CListBoxShell* GetCourseList() const { return courseList; }
    LeftIconBtnShell* GetWeatherButton(int i) const { return i >= 0 && i < kWeatherButtons ? weather[i] : nullptr; }
    CycleTextShell* GetCondition(int i) const { return i >= 0 && i < kConditions ? conditions[i] : nullptr; }
    CPushButtonShell* GetReadmeButton() const { return readme; }
    ShowAnimate* GetPictureAnimation() const { return pictureAnim; }
    CachableTextureC* GetPictureTexture() const { return texture.get(); }
    const std::string& GetShownPicture() const { return shownPicture; }
    bool MusicChanged() const { return musicChanged; }

private:
    void ApplyCustomFile();
    // 1..6 of the weather button that is down, 0 when none is.
    int WeatherDown() const;
    TextInfo* Own(TextInfo* info);
    ButtonInfo* Own(ButtonInfo* info);

    CAppShell* app;
    const std::vector<CourseInfoC>* courseSource = nullptr;
    CourseInfoC* current = nullptr;
    std::unique_ptr<CachableTextureC> texture;
    CGameSettings* settings = nullptr;
    CListBoxShell* courseList = nullptr;
    ShowAnimate* sidePictures[2] = {};
    ShowAnimate* pictureAnim = nullptr;
    LeftIconBtnShell* weather[kWeatherButtons] = {};
    CPushButtonShell* readme = nullptr;
    CButtonShell* weatherGroup = nullptr;
    AnimatedText* labels[7] = {};
    CycleTextShell* conditions[kConditions] = {};
    PassedSurfaceFrame* pictureFrame = nullptr;
    bool musicChanged = false;

    RandomSource draw;
    std::string shownPicture;
    std::unique_ptr<ListBoxInfo> listRecord;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
};
