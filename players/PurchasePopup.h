// The small modal dialog in which a career golfer buys clubs, shafts, club
// heads or balls with career money. Opened by the equipment page, which it
// tells of a purchase with the result code 140.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc_geometry.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ButtonInfo;
class CareerPlayer;
class CEquipmentEditorTab;
class ComboBoxInfo;
class ComboBoxShell;
class CPushButtonShell;
class ShowAnimate;
class TextInfo;

class CEquipmentEditorPopup : public CDialogScreen {
public:
    static constexpr int kMaxOffers = 32;
    static constexpr int kCloseCode = 29412;
    static constexpr int kBuyCode = 29413;
    static constexpr int kPurchaseResult = 140;

    // kind: 0 clubs, 1 shaft, 2 club head, 3 ball.
    CEquipmentEditorPopup(CEquipmentEditorTab* tab, int kind, CGolfShell* owner, CareerPlayer* career,
                          const RECT& bounds);
    ~CEquipmentEditorPopup() override;

    void Start() override;
    bool Update() override;
    bool OnCancel() override;

    // A line "<text>     $<price>"; a 33rd offer is ignored.
    void AddOffer(unsigned textId, int price);
    void BuySelectedItem();
    // The tab is going away: no more calls to it.
    void ForgetTab() { tab = nullptr; }

    // The list code and kind label of a kind (0 for an unknown kind).
    static int ListCode(int kind);
    // The owned flag an offer's text id sets (0 for none).
    static unsigned long OfferFlag(unsigned textId);
    // The description text of an offer (0: none).
    static unsigned OfferDescription(unsigned textId);

    int GetKind() const { return kind; }
    int GetOfferCount() const { return offerCount; }
    unsigned GetOfferText(int i) const { return i >= 0 && i < offerCount ? offerTexts[i] : 0; }
    int GetOfferPrice(int i) const { return i >= 0 && i < offerCount ? offerPrices[i] : 0; }
    int GetSelectedOffer() const { return selected; }
    ComboBoxShell* GetOfferList() const { return list; }
    AnimatedText* GetDescriptionLine() const { return description; }

private:
    void ShowDescription();
    AnimatedText* MakeText(unsigned textId, const CRect& rect, int size, unsigned format, DWORD colour);
    CPushButtonShell* MakePush(int code, const CRect& rect, unsigned short lit, unsigned short unlit);

    int kind;
    int offerCount = 0;
    unsigned offerTexts[kMaxOffers] = {};
    int offerPrices[kMaxOffers] = {};
    int selected = 0;
    CEquipmentEditorTab* tab;
    CareerPlayer* career;
    ShowAnimate* picture = nullptr;
    AnimatedText* title = nullptr;
    AnimatedText* kindLabel = nullptr;
    CPushButtonShell* closeButton = nullptr;
    CPushButtonShell* buyButton = nullptr;
    ComboBoxShell* list = nullptr;
    AnimatedText* description = nullptr;

    std::unique_ptr<ComboBoxInfo> listRecord;
    std::vector<std::unique_ptr<TextInfo>> records;
    std::vector<std::unique_ptr<ButtonInfo>> buttonRecords;
};
