// The player editor's attributes page for a career golfer: the five
// attributes with a value and a bar each, bought with the career purse and
// sold back (only points bought on this visit) at the price and up to the
// ceiling of the golfer's career level; and the shot-shaping switch.
#pragma once

#include <memory>
#include <vector>

#include <string>

#include "engine/EffectAnimations.h"
#include "platform/mfc_geometry.h"
#include "shell/TabShell.h"

class AnimatedText;
class ButtonInfo;
class CachableTextureC;
class CareerPlayer;
class CheckBoxShell;
class CHighlightBtnShell;
class CPlayerSettingsShell;
class PlayerEditSlot;
class TextInfo;

class CAttributesTab : public TabShell {
public:
    static constexpr int kAttributes = 5;
    static constexpr int kShotShapingCode = 29409;
    static constexpr int kBarMax = 125;

    CAttributesTab(CPlayerSettingsShell* screen, PlayerEditSlot* slot, const RECT& bounds = RECT{0, 0, 800, 600});
    ~CAttributesTab() override;

    void Start() override {}
    bool Update() override;
    int GetHelpId(const POINT*, int) override { return 0; }
    bool Activate() override;
    bool Deactivate() override;

    // Buys (delta +1) or sells (delta -1) one point of an attribute.
    void ChangeAttribute(int index, int delta);
    void ShowPrice();

    // Price per point and ceiling of a career level (0 and 0 for another level).
    static int PriceOf(int level);
    static int CeilingOf(int level);
    int GetPrice() const { return price; }
    int GetCeiling() const { return ceiling; }
    int GetAttribute(int index) const;
    AnimatedText* GetValueText(int index) const { return values[index]; }
    AnimatedText* GetMaximumMark(int index) const { return maxMarks[index]; }
    AnimatedText* GetPriceText() const { return priceText; }
    AnimatedText* GetLevelText() const { return levelText; }
    AttributeBar* GetBar(int index, bool red) const { return red ? redBars[index] : blueBars[index]; }
    CheckBoxShell* GetShotShapingBox() const { return shotShaping; }
    // The bars' picture paths under an install folder.
    static std::string BarPath(const char* installDir, bool red);

private:
    void SetAttribute(int index, int value);
    AnimatedText* MakeText(const char* text, const CRect& rect, int size, unsigned format);
    std::vector<CAnimatedControlShell*> Controls() const;

    int price = 0;
    int ceiling = 0;
    PlayerEditSlot* slot;
    int starting[kAttributes] = {};
    CPlayerSettingsShell* editor;
    AnimatedText* priceText = nullptr;
    AnimatedText* labels[kAttributes] = {};
    AnimatedText* values[kAttributes] = {};
    AnimatedText* maxMarks[kAttributes] = {};
    AnimatedText* levelText = nullptr;
    CHighlightBtnShell* arrows[kAttributes * 2] = {};
    CachableTextureC* blueTexture = nullptr;
    CachableTextureC* redTexture = nullptr;
    AttributeBar* blueBars[kAttributes] = {};
    AttributeBar* redBars[kAttributes] = {};
    CheckBoxShell* shotShaping = nullptr;
    CareerPlayer* career = nullptr;

    std::vector<AnimatedText*> texts;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
};
