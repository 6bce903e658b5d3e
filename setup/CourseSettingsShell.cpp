#include "setup/CourseSettingsShell.h"

#include <cstdio>
#include <cstring>

#include "controls/Buttons.h"
#include "controls/CycleText.h"
#include "controls/ListBox.h"
#include "engine/AnimFrame.h"
#include "engine/Animate.h"
#include "engine/BaseUtil.h"
#include "engine/ButtonInfo.h"
#include "engine/Course.h"
#include "engine/CourseManager.h"
#include "engine/DebugLog.h"
#include "engine/Display.h"
#include "engine/GameSettings.h"
#include "engine/GolfCommand.h"
#include "engine/GolfKernel.h"
#include "engine/ImageRes.h"
#include "engine/ListBoxInfo.h"
#include "engine/TextRes.h"
#include "engine/Texture.h"
#include "platform/files.h"
#include "platform/win_api.h"
#include "setup/TabWidgets.h"
#include "shell/AppShell.h"
#include "shell/AppStates.h"
#include "shell/ShellMessages.h"

namespace {

using namespace setupui;

constexpr int kForwardStrips = 1119;
constexpr int kBackStrips = 1124;
constexpr int kTitleBitmap = 1066;
constexpr int kTitleText = 29134;
constexpr int kPracticeTitleText = 29133;
constexpr int kBackground = 1017;
constexpr unsigned short kOkBitmap = 1258;
constexpr unsigned short kTrackBitmap = 1522;
constexpr unsigned short kReadmeUp = 1523;
constexpr unsigned short kReadmeDown = 1524;
constexpr int kFrontEndMusic = 9;
constexpr UINT kReadmeMissing = 29763;
constexpr UINT kCareerMusic = 31438;
constexpr int kListStatus = 20260;
constexpr int kReadmeStatus = 20262;

struct WeatherRow {
    UINT label;
    int code;  // also the id and the icon
    int status;
};
constexpr WeatherRow kWeather[CourseSettingsShell::kWeatherButtons] = {
    {29724, COURSESET_WEATHER1, 20263}, {29725, COURSESET_WEATHER2, 20263}, {29726, COURSESET_WEATHER3, 20263},
    {29728, COURSESET_WEATHER4, 20263}, {29729, COURSESET_WEATHER5, 20263}, {29730, COURSESET_CUSTOM, 20264},
};

struct ConditionRow {
    UINT label;
    UINT entries[7];
    int count;
    int code;
};
constexpr ConditionRow kConditionRows[CourseSettingsShell::kConditions] = {
    {29734, {29735, 29736, 29737, 29738, 29739}, 5, COURSESET_GREEN},
    {29746, {29747, 29748, 29749}, 3, COURSESET_ROUGH},
    {29750, {29751, 29752, 29753, 29754, 29755}, 5, COURSESET_WIND},
    {29756, {29724, 29761, 29757, 29758, 29759, 29762, 29760}, 7, COURSESET_SKY},
};

int ConditionValue(const CGameSettings* s, int row) {
    switch (row) {
        case 0:
            return s->GreenCond();
        case 1:
            return s->RoughLength();
        case 2:
            return s->WindSpeed();
        default:
            return s->SkyType();
    }
}

void SetConditionValue(CGameSettings* s, int row, int value) {
    switch (row) {
        case 0:
            s->GreenCond(value);
            break;
        case 1:
            s->RoughLength(value);
            break;
        case 2:
            s->WindSpeed(value);
            break;
        default:
            s->SkyType(value);
            break;
    }
}

bool FileExists(const char* path) {
    if (!path || !*path) return false;
    DWORD a = GetFileAttributesA(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

CCourseManager* Courses() {
    CGolfKernel* kernel = CGolfKernel::GetKernel();
    return kernel ? kernel->CourseManager() : nullptr;
}

}  // namespace

CourseSettingsShell::CourseSettingsShell(CAppShell* owner)
    : CFwdBkScreenAnim(owner, kForwardStrips, kBackStrips, kTitleBitmap, kTitleText, RECT{0, 0, 800, 600}),
      app(owner),
      draw(random) {
    if (CCourseManager* m = Courses()) courseSource = &m->GetCourseInfoList();
    for (int i = 0; i < 64 && ShowCursor(FALSE) >= 0; ++i) {
    }
}

CourseSettingsShell::~CourseSettingsShell() {
    for (AnimatedText* l : labels) delete l;
    for (ShowAnimate* p : sidePictures) delete p;
    if (pictureAnim) {
        RemoveAnimation(pictureAnim);
        delete pictureAnim;
    }
    // The controls use the records: they go first.
    RemoveAllChildren();
}

TextInfo* CourseSettingsShell::Own(TextInfo* info) {
    records.emplace_back(info);
    return info;
}

ButtonInfo* CourseSettingsShell::Own(ButtonInfo* info) {
    buttonRecords.emplace_back(info);
    return info;
}

CHighlightBtnShell* CourseSettingsShell::CreateForwardButton(unsigned short bitmapId) {
    CGameSettings* gs = CSystemCommand().GetGameSettings();
    if (gs && gs->IsRemoteGame()) return CFwdBkScreenAnim::CreateForwardButton(bitmapId);
    CHighlightBtnShell* button = CreateStandardButton(3, kOkBitmap, 2);
    if (button) button->SetState(BUTTONSTATE_DOWN);
    return button;
}

void CourseSettingsShell::Start() {
    ShowStandard(kBackground);
    const DWORD started = GetAccurateTickCount();

    sidePictures[0] = Picture(1520, 92, 135);
    sidePictures[1] = Picture(1521, 604, 135);
    for (ShowAnimate* p : sidePictures) AddAnimation(p);

    settings = CSystemCommand().GetGameSettings();

    listRecord = std::make_unique<ListBoxInfo>("", CRect(128, 220, 298, 352), 14, DT_LEFT | DT_VCENTER | DT_SINGLELINE,
                                               kWhite, TextInfo::kNoColor);
    listRecord->SetFont(14, "Arial", false, false, -1);
    listRecord->SetTextColorOn(kSelected, TextInfo::kNoColor);
    listRecord->SetTextColorOff(kUnlit, TextInfo::kNoColor);
    courseList = new CListBoxShell(this, listRecord.get(), COURSESET_LIST, kTrackBitmap, nullptr, 1.0f);
    courseList->SetStatusTextId(kListStatus);
    AddControl(courseList);

    TextInfo* readmeLabel = Own(Text(static_cast<UINT>(COURSESET_README), CRect(612, 317, 690, 368), 12,
                                     DT_CENTER | DT_VCENTER | DT_SINGLELINE, kWhite));
    readmeLabel->SetTextColorOff(kUnlit, TextInfo::kNoColor);
    readmeLabel->SetTextColorOn(27090, TextInfo::kNoColor);
    ButtonInfo* readmeInfo = Own(new ButtonInfo(GetBmpInstance(), COURSESET_README, CPoint(612, 317), CRect(0, 0, 78, 51),
                                                kReadmeDown, kReadmeUp, 0, BUTTONSTATE_UP));
    readme = new CPushButtonShell(this, readmeInfo, nullptr, readmeLabel, false, 1.0f);
    readme->SetStatusTextId(kReadmeStatus);
    AddControl(readme);

    for (int i = 0; i < kWeatherButtons; ++i) {
        int column = i < 3 ? 0 : 1;
        int row = i % 3;
        CRect r(column == 0 ? 161 : 347, 424 + 33 * row, column == 0 ? 342 : 472, 424 + 33 * (row + 1));
        TextInfo* label = Own(Text(kWeather[i].label, r, 16, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack));
        weather[i] = new LeftIconBtnShell(this, kWeather[i].code, &r, static_cast<unsigned short>(kWeather[i].code), 24,
                                          24, BUTTONSTATE_UP, label, &weatherGroup, 1.0f);
        weather[i]->SetStatusTextId(kWeather[i].status);
        AddButton(weather[i]);
        // AddButton joins the dialog's highlight group (lit by the pointer);
        // the weather buttons keep their own radio group.
        weather[i]->SetGroup(&weatherGroup);
    }
    int chosen = settings ? settings->WeatherSelection() : 1;
    int button = chosen >= 2 && chosen <= 6 ? chosen - 1 : 0;
    weather[button]->SetState(BUTTONSTATE_DOWN);
    PostState(kWeather[button].code);

    labels[0] = Label(Own(Text(29731u, CRect(140, 139, 676, 165), 20, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kBlack)));
    labels[1] = Label(Own(Text(29732u, CRect(128, 186, 298, 202), 12, DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack)));
    labels[2] = Label(Own(Text(29733u, CRect(196, 390, 604, 408), 12, DT_CENTER | DT_VCENTER | DT_SINGLELINE, kBlack)));
    for (int i = 0; i < kConditions; ++i) {
        int top = 436 + 18 * i;
        CRect r(i == 0 ? 494 : 514, top, 577, top + 18);
        labels[3 + i] = Label(Own(Text(kConditionRows[i].label, r, 10, DT_RIGHT | DT_VCENTER | DT_SINGLELINE, kBlack)));
    }
    for (AnimatedText* l : labels) RestartAnimation(l, 0);

    for (int i = 0; i < kConditions; ++i) {
        int top = 436 + 18 * i;
        TextInfo* info = Own(Text(kConditionRows[i].entries[0], CRect(581, top, 701, top + 18), 10,
                                  DT_LEFT | DT_VCENTER | DT_SINGLELINE, kBlack));
        conditions[i] = new CycleTextShell(this, info, kConditionRows[i].code);
        for (int e = 1; e < kConditionRows[i].count; ++e)
            conditions[i]->AddStringId(static_cast<int>(kConditionRows[i].entries[e]));
    }

    current = settings ? settings->GetCourseInfo() : nullptr;
    FillCourseList();

    TypedDebugStrings::GetInstance()->Log(0, "Course specific stuff took: %d\n",
                                          static_cast<int>(GetAccurateTickCount() - started));
    for (int i = 0; i < 64 && ShowCursor(TRUE) < 0; ++i) {
    }
    for (CycleTextShell* c : conditions) AddControl(c);
    if (settings && settings->IsPracticeTypeGame() && titleText) titleText->SetText(static_cast<UINT>(kPracticeTitleText));
}

void CourseSettingsShell::FillCourseList() {
    GUID remembered = current ? current->GetGuid() : GUID{};
    CCourseManager* manager = Courses();
    if (manager) manager->FindAllCourses(settings && settings->IsPracticeTypeGame());
    current = nullptr;
    courseList->SetText("");
    if (!manager || !courseSource) return;
    const int width = GetDisplay() && GetDisplay()->IsHardware() ? 175 : 170;
    int index = 0;
    for (const CourseInfoC& course : *courseSource) {
        char name[256];
        std::snprintf(name, sizeof name, "%s", course.GetName());
        listRecord->ClampToPixWidth(name, width);
        courseList->AddString(name);
        if (remembered != GUID{} && course.GetGuid() == remembered) {
            current = manager->GetCourseInfo(index);
            courseList->SetSelection(index, false);
            PostState(COURSESET_LIST);
        }
        ++index;
    }
}

bool CourseSettingsShell::Update() {
    int state = GetState();
    switch (state) {
        case COURSESET_LIST: {
            CCourseManager* manager = Courses();
            int sel = courseList ? courseList->GetSelection(0) : -1;
            if (manager && sel >= 0) SelectCourse(manager->GetCourseInfo(sel));
            break;
        }
        case COURSESET_README:
            if (current && current->GetTextFile() && *current->GetTextFile()) ShowReadme();
            break;
        case COURSESET_GREEN:
        case COURSESET_ROUGH:
        case COURSESET_WIND:
        case COURSESET_SKY:
            weather[kWeatherButtons - 1]->SetState(BUTTONSTATE_DOWN);
            break;
        case COURSESET_WEATHER1:
        case COURSESET_WEATHER2:
        case COURSESET_WEATHER3:
        case COURSESET_WEATHER4:
            DrawWeatherPreset(settings, state == COURSESET_WEATHER4 ? 4 : state - COURSESET_WEATHER1 + 1, draw);
            ShowConditions();
            break;
        case COURSESET_WEATHER5: {
            int r = draw(4);
            DrawWeatherPreset(settings, r >= 0 && r <= 2 ? r + 1 : 4, draw);
            ShowConditions();
            break;
        }
        case COURSESET_CUSTOM:
            ApplyCustomFile();
            break;
        default:
            break;
    }
    return CFwdBkScreenAnim::Update();
}

void CourseSettingsShell::DrawWeatherPreset(CGameSettings* s, int preset, RandomSource r) {
    if (!s || !r) return;
    int green, rough, wind, sky;
    switch (preset) {
        case 1:
            green = r(2) == 0 ? 4 : 3;
            rough = r(3) + 1;
            wind = r(2) == 0 ? 2 : 1;
            sky = r(2) == 0 ? 3 : 1;
            break;
        case 2:
            green = 3;
            rough = r(3) + 1;
            wind = r(3) + 1;
            sky = r(2) == 0 ? 1 : 3;
            break;
        case 3:
            green = 2;
            rough = r(3) + 1;
            wind = r(2) == 0 ? 4 : 5;
            sky = r(2) == 0 ? 4 : 3;
            break;
        case 4:
            green = 1;
            rough = r(3) + 1;
            wind = r(2) == 1 ? 2 : 3;
            sky = r(2) == 0 ? 6 : 5;
            break;
        default:
            return;
    }
    s->GreenCond(green);
    s->RoughLength(rough);
    s->WindSpeed(wind);
    s->SkyType(sky);
}

void CourseSettingsShell::ApplyCustomFile() {
    if (!FileExists(kCustomFile)) return;
    CGameSettings custom;
    if (!custom.LoadFromFile(kCustomFile, true)) {
        // A damaged file is named and left alone; the controls keep their entries.
        CErrorCommand().LoadError(kCustomFile);
        return;
    }
    for (int i = 0; i < kConditions; ++i)
        if (conditions[i]) conditions[i]->SetIndex(ConditionValue(&custom, i) - 1);
}

void CourseSettingsShell::ShowConditions() {
    if (!settings) return;
    for (int i = 0; i < kConditions; ++i)
        if (conditions[i]) conditions[i]->SetIndex(ConditionValue(settings, i) - 1);
}

void CourseSettingsShell::SelectCourse(CourseInfoC* course) {
    if (!course) {
        current = nullptr;
        return;
    }
    current = course;
    if (settings) settings->CourseGuid(course->GetGuid());
    ShowCoursePicture(course->GetPictureFile());
    if (readme) {
        if (course->GetTextFile() && *course->GetTextFile()) {
            ShowControl(readme);
        } else {
            HideControl(readme);
        }
    }
    StartCourseMusic(true);
    if (settings) {
        settings->GreenCond(course->GetDefaultGreenCond());
        settings->RoughLength(course->GetDefaultRoughLength());
        settings->WindSpeed(course->GetDefaultWindSpeed());
        settings->SkyType(course->GetDefaultSkydome());
    }
    ShowConditions();
}

void CourseSettingsShell::ShowCoursePicture(const char* path) {
    shownPicture = FileExists(path) ? path : kBrandLogo;
    if (!texture) texture = std::make_unique<CachableTextureC>();
    texture->ReleaseImage();
    texture->Load(0, shownPicture.c_str());
    if (!pictureFrame) pictureFrame = new PassedSurfaceFrame(texture.get(), CPoint(351, 195), 1.0f, nullptr);
    if (!pictureAnim) {
        pictureAnim = new ShowAnimate(pictureFrame, 11, 1, 0);
        pictureAnim->AutoDelete(false);
        StartAnimation(pictureAnim);
    } else {
        pictureAnim->TouchAnim();
    }
}

void CourseSettingsShell::StartCourseMusic(bool fallback) {
    CSoundCommand sound;
    sound.StopMusic();
    CCourseManager* manager = Courses();
    CourseInfoC* course = manager && settings ? manager->GetCourseInfo(static_cast<GUID>(settings->CourseGuid())) : nullptr;
    if (course && course->GetMusicFile() && *course->GetMusicFile() && FileExists(course->GetMusicFile())) {
        sound.StartMusic(course->GetMusicFile());
        musicChanged = true;
    } else if (fallback) {
        sound.StartMusic(static_cast<MusicState>(kFrontEndMusic));
        musicChanged = true;
    }
}

std::string CourseSettingsShell::JoinReadme(const char* data, size_t size) {
    std::string text;
    for (size_t i = 0; i < size && text.size() < kMaxReadme; ++i) {
        char c = data[i];
        if (c == '\0' || c == '\r') continue;
        text += c;
    }
    return text;
}

bool CourseSettingsShell::ReadReadme(const char* path, std::string* text) {
    FILE* f = path ? platform::OpenFile(path, "r") : nullptr;
    if (!f) return false;
    // Read in pieces of at most 255 characters, joined.
    std::string raw;
    char piece[256];
    size_t n;
    while (raw.size() < kMaxReadme && (n = std::fread(piece, 1, 255, f)) > 0) raw.append(piece, n);
    std::fclose(f);
    if (text) *text = JoinReadme(raw.data(), raw.size());
    return true;
}

void CourseSettingsShell::ShowReadme() {
    if (!current) return;
    std::string text;
    if (!ReadReadme(current->GetTextFile(), &text)) {
        CErrorCommand().Show(kReadmeMissing, "", 0);
        return;
    }
    CErrorCommand().Show(text.c_str(), current->GetName(), 0);
}

int CourseSettingsShell::WeatherDown() const {
    for (int i = 0; i < kWeatherButtons; ++i)
        if (weather[i] && weather[i]->IsChecked()) return i + 1;
    return 0;
}

bool CourseSettingsShell::OnOK() {
    if (!settings) return false;
    CourseInfoC* course = settings->GetCourseInfo();
    if (!course || !CCourseChecker().CourseExists(*course)) {
        CErrorCommand().SelectAnotherCourse(course ? course->GetName() : "");
        return false;
    }
    for (int i = 0; i < kConditions; ++i)
        if (conditions[i]) SetConditionValue(settings, i, conditions[i]->GetIndex() + 1);
    int down = WeatherDown();
    settings->WeatherSelection(down == 0 ? 1 : down);
    settings->SaveDefaultSettings();
    if (down == kWeatherButtons && !settings->SaveToFile(kCustomFile, false)) CErrorCommand().SaveError(kCustomFile);
    if (app) {
        MessageInput chosen{0, SHELLMSG_COURSE_CHOSEN, 0, 0};
        app->OnMessage(&chosen);
    }
    return CFwdBkScreenAnim::OnOK();
}

bool CourseSettingsShell::OnBack() {
    bool careerPractice = settings && settings->UserMode() == USERMODE_CAREER_PRACTICE;
    if (careerPractice) {
        SetResult(APPSHELL_CAREER_MAIN);
    } else if (settings && settings->IsRemoteGame()) {
        SetResult(APPSHELL_GAME_SETUP);
    } else {
        SetResult(APPSHELL_WHOS_PLAYING);
    }
    if (musicChanged) {
        CSoundCommand sound;
        if (careerPractice) {
            sound.StopMusic();
            CString file = FormatOne(kCareerMusic, GetInstallDir());
            if (FileExists(file)) {
                sound.StartMusic(static_cast<const char*>(file));
            } else {
                sound.StartMusic(static_cast<MusicState>(kFrontEndMusic));
            }
        } else {
            sound.StartMusic(static_cast<MusicState>(kFrontEndMusic));
        }
    }
    return CFwdBkScreenAnim::OnBack();
}
