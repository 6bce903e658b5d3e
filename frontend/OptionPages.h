// The four pages of the options screen: course detail, game options, sound
// and video.
#pragma once

#include "engine/Display.h"
#include "engine/GolfCommand.h"
#include "frontend/OptionShell.h"

class CheckBoxShell;
class ComboBoxShell;
class ComboBoxInfo;
class CRenderSettings;
class CScrollBarShell;
struct HardwareInfo;

class CourseOptions : public PropertyTab {
public:
    CourseOptions(OptionShell* owner, CMachineSettings* machine, const RECT& bounds);
    ~CourseOptions() override;

    void Start() override;
    bool ShowPage(ShowAnimate* header) override;
    void ApplyPage() override;
    void LoadDefaults() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    int GetHelpId(const POINT* pt, int defaultId) override;

    int BoxState(int code);
    void ReadSettings();
    void ApplyRenderStep(int step);
    void WriteSettings();
    void UpdateControls();
    void UpdateEnabling();

    // Working values.
    int treeTransition = 0;
    int holeLoad = 0;
    int animatedTrees = 0;
    int treeDetail = 1;
    bool gallery = false;
    bool reflections = false;
    bool fog = false;
    bool rain = false;
    bool clouds = false;
    bool automatic = false;
    int frameRate = 18;
    int golferDetail = 1;
    bool golferShadow = false;

    CScrollBarShell* GetSlider(int i) const { return sliders[i]; }  // rate, transition, load, trees
    ComboBoxShell* GetGolferList() const { return golferList; }

private:
    void ReadValues();
    void ChooseAutomatic();
    bool ShadowAllowed() const;
    CheckBoxShell* MakeBox(int code, int x, int y, unsigned short down, unsigned short up, CButtonShell** group,
                           int status);
    void SetSliderLabels(int slider, bool normal);

    CRenderSettings* render = nullptr;
    CScrollBarShell* sliders[4] = {};
    AnimatedText* sliderLabels[4][3] = {};
    AnimatedText* golferLabel = nullptr;
    ComboBoxShell* golferList = nullptr;
    std::unique_ptr<ComboBoxInfo> golferRecord;
    CButtonShell* modeGroup = nullptr;
};

class GameOptions : public PropertyTab {
public:
    GameOptions(OptionShell* owner, CMachineSettings* machine, const RECT& bounds);
    ~GameOptions() override;

    bool ShowPage(ShowAnimate* header) override;
    bool Deactivate() override;
    void ApplyPage() override;
    void LoadDefaults() override;
    bool Update() override;
    bool OnMessage(const MessageInput* input) override;
    int GetHelpId(const POINT* pt, int defaultId) override;

    int BoxState(int code);
    void FillLists();
    void FillCameraList();
    void UpdateControls();
    bool Restricted() const;

    // List entries of stored values; out-of-table values select a valid entry.
    static int GridEntry(unsigned grid);
    static int ChippingEntry(unsigned distance);
    static int CameraEntry(int cameraType, bool restricted);
    static CString ChippingText(int entry);

    int cameraType = 0;
    ComboBoxShell* GetList(int code) const;

private:
    void ChooseCamera();

    CRenderSettings* render = nullptr;
    ComboBoxShell* lists[3] = {};  // grid, chipping, camera
    std::unique_ptr<ComboBoxInfo> listRecords[3];
};

class SoundOptions : public PropertyTab {
public:
    SoundOptions(OptionShell* owner, CMachineSettings* machine, const RECT& bounds);
    ~SoundOptions() override;

    bool ShowPage(ShowAnimate* header) override;
    void ApplyPage() override;
    void AfterApply() override;
    void LoadDefaults() override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultId) override;

    // trunc(100 p + 0.5), and the snap: 5 or less is 0, above 98 is 100.
    static int VolumeFromPosition(float p);
    static int Snap(int volume);

    void ReadVolumes();
    void StoreVolumes();
    CScrollBarShell* GetSlider(int row) const { return sliders[row]; }
    bool IsMusicPending() const { return musicPending; }

    int volumes[4] = {};

private:
    CScrollBarShell* sliders[4] = {};
    bool musicPending = false;
};

class VideoOptions : public PropertyTab {
public:
    VideoOptions(OptionShell* owner, CMachineSettings* machine, const RECT& bounds);
    ~VideoOptions() override;

    bool ShowPage(ShowAnimate* header) override;
    bool Deactivate() override;
    void LoadDefaults() override;
    void CancelPage() override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultId) override;

    bool IsDynamicRenderer() const { return announced == 1; }
    bool IsModeAllowed(ScreenModeE mode, BitDepthE depth, bool software);
    // The record's rule alone (null: no record read).
    static bool RecordAllows(const HardwareInfo* record, ScreenModeE mode, BitDepthE depth, bool software);
    void FillLists();
    void SelectEntries(ScreenModeE mode, BitDepthE depth, bool software, bool isStatic);
    void SelectCurrent();
    bool CheckSelection(int modeEntry, int depthEntry, int rendererEntry);
    void ApplySelection();

    ComboBoxShell* GetList(int i) const { return lists[i]; }  // renderer, mode, depth
    int GetAnnounced() const { return announced; }
    int ModeCount() const { return modeCount; }
    ScreenModeE ModeOf(int entry) const { return modes[entry]; }
    bool AllModesListed() const { return allModes; }

private:
    CRenderSettings* render = nullptr;
    ComboBoxShell* lists[3] = {};
    std::unique_ptr<ComboBoxInfo> listRecords[3];
    // Renderer entries offered, in list order (0 software, 1 dynamic, 2 static).
    int rendererKinds[3] = {0, 1, 2};
    int rendererCount = 0;
    ScreenModeE modes[4] = {};  // the three sizes and the mode being played
    int modeCount = 0;
    bool hardwareAvailable = false;
    bool allModes = false;
    int accepted[3] = {};
    int announced = 0;
    ScreenModeE savedMode{};
    BitDepthE savedDepth{};
    bool savedSoftware = false;
    bool savedStatic = false;
    CSystemCommand system;
};
