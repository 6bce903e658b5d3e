// The appearance page of the player editor: the golfer's name, model, body
// parts and clothes (stepped on the editor's preview), handedness, picture,
// and for golfers who are not career golfers the human / computer switch.
#pragma once

#include <string>
#include <vector>

#include "engine/Texture.h"
#include "platform/mfc_geometry.h"
#include "platform/mfc_string.h"
#include "shell/TabShell.h"

class AIAbilityCreator;
class AnimatedText;
class BodyC;
class ButtonInfo;
class CButtonShell;
class CEditTextShell;
class CHighlightBtnShell;
class CPlayer;
class CPlayerSettingsShell;
class CheckBoxShell;
class CycleTextShell;
class PlayerEditSlot;
class ShowAnimate;
class TextInfo;
struct tagGolferBody;

class CAppearanceEditorTab : public TabShell {
public:
    static constexpr int kNameCode = 1611;
    static constexpr int kPreviousPicture = 101;
    static constexpr int kNextPicture = 102;
    static constexpr int kHandedness = 29320;
    static constexpr int kHumanBox = 30107;
    static constexpr int kComputerBox = 30108;

    // Body-part rows, top to bottom.
    enum Row { kModel, kHat, kCap, kHairColor, kFace, kFaceHair, kBody, kShirt, kPants, kGlove, kShoes, kRows };
    struct RowInfo {
        int top, label, left, right, status;
    };
    static const RowInfo kRowTable[kRows];

    CAppearanceEditorTab(CPlayerSettingsShell* screen, PlayerEditSlot* slot, BodyC* body, AIAbilityCreator* creator);
    ~CAppearanceEditorTab() override;

    void Start() override;
    bool Update() override;
    int GetHelpId(const POINT* pt, int defaultTopic) override;
    bool Activate() override;
    bool Deactivate() override;

    CString GetNameText() const;
    void SetNameText(const CString& name);
    void EnableCapRow(bool on) { EnableRow(kCap, on); }
    void EnableShoesRow(bool on) { EnableRow(kShoes, on); }
    void EnableFaceHairRow(bool on) { EnableRow(kFaceHair, on); }
    void EnableBodyRow(bool on) { EnableRow(kBody, on); }
    void EnableCustomParts(bool on);
    void ShowModelRole();
    // Replaces the golfer by one of the other control type, whose ability
    // comes from its ability file.
    void SwitchControlType(bool computer);

    // Read by tests.
    CEditTextShell* GetNameField() const { return nameField; }
    CheckBoxShell* GetHumanBox() const { return humanBox; }
    CheckBoxShell* GetComputerBox() const { return computerBox; }
    CycleTextShell* GetHandedness() const { return handedness; }
    CHighlightBtnShell* GetArrow(int row, bool right) const {
        return row >= 0 && row < kRows ? arrows[row][right ? 1 : 0] : nullptr;
    }
    AnimatedText* GetRowLabel(int row) const { return row >= 0 && row < kRows ? rowLabels[row] : nullptr; }
    bool IsRowEnabled(int row) const;
    CString GetRoleText() const;
    const std::vector<std::string>& GetPictureNames() const { return pictureNames; }
    int GetCurrentPicture() const { return currentPicture; }
    ShowAnimate* GetPicture() const { return picture; }
    BodyC* GetPreviewBody() const { return previewBody; }

private:
    CPlayer* Golfer() const;
    void EnableRow(int row, bool on);
    void LoadPictureList();
    void NextPicture();
    void PreviousPicture();
    void ShowPicture(const char* path);
    void AfterBodyStep(BodyC* body);
    void SetHandednessOnPreview();
    AnimatedText* MakeText(TextInfo* info);
    CHighlightBtnShell* MakeButton(int code, const CRect& rect, int lit, int unlit, int status);

    AIAbilityCreator* creator;
    CPlayerSettingsShell* editor;
    CEditTextShell* nameField = nullptr;
    PlayerEditSlot* slot;
    AnimatedText* title = nullptr;
    AnimatedText* roleText = nullptr;
    CButtonShell* controlGroup = nullptr;
    CheckBoxShell* humanBox = nullptr;
    CheckBoxShell* computerBox = nullptr;
    tagGolferBody* bodyTable = nullptr;
    BodyC* previewBody;
    AnimatedText* rowLabels[kRows] = {};
    AnimatedText* pictureCaption = nullptr;
    CHighlightBtnShell* pictureButtons[2] = {};
    CHighlightBtnShell* arrows[kRows][2] = {};
    CycleTextShell* handedness = nullptr;
    ShowAnimate* picture = nullptr;
    CachableTextureC pictureTexture;
    std::vector<std::string> pictureNames;
    int currentPicture = -1;
    bool shipped = false;
    std::vector<TextInfo*> texts;
    std::vector<ButtonInfo*> infos;
};
