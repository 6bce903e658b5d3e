// The player editor: the screen on which a golfer of edit slot 0 is created
// or edited (appearance, equipment, computer ability or career attributes),
// with a live preview of the golfer.
#pragma once

#include <vector>

#include "engine/AIAbility.h"
#include "engine/ScriptCommand.h"
#include "platform/mfc_string.h"
#include "players/PlayerEditSlot.h"
#include "shell/FwdBkScreen.h"

class AnimatedText;
class BodyC;
class CAppearanceEditorTab;
class CEquipmentEditorTab;
class CGolfShell;
class CPlayer;
class CRadioButtonShell;
class CareerPlayer;
class ShowAnimate;
class TabShell;
class TextInfo;
class ButtonInfo;
struct tagGolferBody;

class CPlayerSettingsShell : public CFwdBkScreenAnim {
public:
    static constexpr int kAppearanceTab = 29321;
    static constexpr int kEquipmentTab = 29322;
    static constexpr int kComputerTab = 29323;
    static constexpr int kAttributesTab = 29400;
    static constexpr int kShirts = 48, kPants = 17, kCaps = 14, kShoes = 14;

    struct GolferModel {
        char name[16] = {};
        BodyC* body = nullptr;
        int16_t armTexture = 0;
        int16_t legTexture = 0;
    };

    explicit CPlayerSettingsShell(CGolfShell* owner);
    ~CPlayerSettingsShell() override;

    void Start() override;
    int End() override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultTopic) override;
    bool OnOK() override;
    bool OnBack() override { return OnCancel(); }
    bool OnCancel() override;
    CHighlightBtnShell* CreateForwardButton(unsigned short bitmapId) override;
    CHighlightBtnShell* CreateBackButton(unsigned short bitmapId) override;

    // Services of the tabs and the purchase popup.
    void SetComputerAbilityTabEnabled(bool enable);
    static bool IsComputerAbilityTabEnabled() { return computerTabEnabled; }
    void UpdatePurseText(unsigned int purse);
    bool IsClosing() const { return closing; }
    void SetClosing(bool on) { closing = on; }
    // The purse the purse line was last given.
    unsigned int GetShownPurse() const { return shownPurse; }
    CGolfShell* GetOwnerShell() const { return owner; }
    PlayerEditSlot* GetEditSlot() { return &editSlot; }
    AIAbilityCreator* GetAbilityCreator() { return &abilityCreator; }
    // The golfer being edited (null when slot 0 is not open).
    CPlayer* GetGolfer() const;

    // Preview (the golfer's body shown on the appearance tab).
    BodyC* LoadGolferModel();
    BodyC* ReloadGolferModel();
    void RefreshGolferTextures();
    void SetPreviewHandedness(bool leftHanded);
    void ApplyShirtTexture(unsigned short t);
    void ApplyPantsTexture(unsigned short t);
    void ApplyArmTexture(unsigned short t);
    void ApplyLegTexture(unsigned short t);
    void ApplyCapTexture(unsigned short t);
    void ApplyShoesTexture(unsigned short t);
    BodyC* NextGolferModel();
    BodyC* PreviousGolferModel();
    BodyC* NextBodyStyle();
    BodyC* PreviousBodyStyle();
    BodyC* NextHat();
    BodyC* PreviousHat();
    BodyC* NextFace();
    BodyC* PreviousFace();
    void NextFaceHair();
    void PreviousFaceHair();
    void NextHairColor();
    void PreviousHairColor();
    void NextGlove();
    void PreviousGlove();
    void NextShirtTexture();
    void PreviousShirtTexture();
    void NextPantsTexture();
    void PreviousPantsTexture();
    void NextCapTexture();
    void PreviousCapTexture();
    void NextShoesTexture();
    void PreviousShoesTexture();
    bool IsStockModel() const;
    CString GetCurrentModelName() const { return currentModelName; }

    // Read by tests and the tabs.
    BodyC* GetPreviewBody() const { return previewBody; }
    int GetCurrentTab() const { return currentTab; }
    TabShell* GetCurrentPage() const { return currentPage; }
    CAppearanceEditorTab* GetAppearancePage() const { return appearancePage; }
    TabShell* GetComputerPage() const { return computerPage; }
    TabShell* GetAttributesPage() const { return attributesPage; }
    CRadioButtonShell* GetTabButton(int i) const { return i >= 0 && i < 4 ? tabButtons[i] : nullptr; }
    ShowAnimate* GetPicture(int i) const { return i >= 0 && i < 4 ? pictures[i] : nullptr; }
    const std::vector<GolferModel*>& GetModels() const { return models; }
    int GetCurrentModelIndex() const { return currentModel; }
    bool IsCareer() const { return career; }
    int GetShirt() const { return shirt; }
    int GetPants() const { return pants; }
    int GetCap() const { return cap; }
    int GetShoes() const { return shoes; }
    // Makes "Data\Career\<name>\" with copies of the five level files.
    static bool CreateCareerDirectory(const char* name);
    // Takes back what CreateCareerDirectory made: the level files and the
    // folder (which stays when anything else is in it).
    static void RemoveCareerDirectory(const char* name);

private:
    void FillGolferModelList();
    int ModelIndexFor(CPlayer& golfer) const;
    void ReleasePages();
    void SelectTab(int index);
    void KeepMoving();
    tagGolferBody* BodyTable() const;
    GolferModel* Current() const;
    void ApplyScale(GolferModel* model);
    void SetViewer();
    BodyC* ChangeModel(int step);
    void GiveIntroMotion();

    bool closing = false;
    unsigned int shownPurse = 0;
    CGolfShell* owner;
    BodyC* previewBody = nullptr;
    std::vector<GolferModel*> models;
    int currentModel = -1;
    CString currentModelName;
    bool career = false;
    PlayerEditSlot editSlot;
    CareerPlayer* careerPlayer = nullptr;
    AIAbilityCreator abilityCreator;
    CRadioButtonShell* tabButtons[3] = {};  // appearance, equipment, third
    ShowAnimate* pictures[4] = {};
    CButtonShell* radioGroup = nullptr;
    AnimatedText* heading = nullptr;
    AnimatedText* purseLine = nullptr;
    TabShell* currentPage = nullptr;
    CEquipmentEditorTab* equipmentPage = nullptr;
    CAppearanceEditorTab* appearancePage = nullptr;
    TabShell* computerPage = nullptr;
    TabShell* attributesPage = nullptr;
    int currentTab = 1;
    int shirt = 0, pants = 0, arm = 0, cap = 0, shoes = 0, leg = 0;
    ScriptCommand script;
    bool accepted = false;
    unsigned int purseAtOpen = 0;
    unsigned char savedMotionFrequency = 0;
    TextInfo* headingInfo = nullptr;
    TextInfo* purseInfo = nullptr;
    TextInfo* tabLabels[3] = {};
    ButtonInfo* tabInfos[3] = {};

    static bool computerTabEnabled;
};
