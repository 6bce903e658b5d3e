// The club panel. Closed: the picture and name of the viewed player's club.
// A left click opens the rack, one icon per club in the bag, which slides up
// from the bottom edge and takes all input until a club is chosen (click,
// ',' '.' '/', wheel). The choice, with the shot type that goes with it,
// goes to the session as player-input packets.
#pragma once

#include "hud/IndicatorShell.h"

class CPlayer;
class ShowAnimate;

class ClubIndicatorShell : public IndicatorShell {
public:
    static constexpr int kBagSize = 14;
    static constexpr int kIcons = 21;  // clubs 0..20
    static constexpr int kOpenWidth = 307;
    static constexpr int kOpenHeight = 339;
    static constexpr int kOpenX = 80;

    ClubIndicatorShell(CAnimatedDisplayShell* owner, POINT defaultPoint);
    ~ClubIndicatorShell() override;

    void SetPlayerClubs(CPlayer* player, int game, int playerIndex);
    void SetClub(int club);
    bool SelectNextClub();
    bool SelectPreviousClub();
    int ClubIconAt(POINT p) const;
    int ClubAtPoint(POINT p) const;
    static int ClubIconWidth(int club);
    // The closed picture and the name text of a club index.
    static unsigned short ClosedPicture(int club);
    static unsigned NameTextId(int club);
    // 21..32 and 33..44 give the club they stand for.
    static int FoldClub(int club);
    bool OpenClubSelection();
    bool CloseClubSelection();
    void SlideSelection(int fromY, int toY);
    void ShowClub(CPlayer* player);

    void FadeIn(int ms) override;
    void FadeOut(int ms) override;
    void Fade(float level);

    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    void Move(const POINT* topLeft, const SIZE* size) override;
    int GetHelpId(const POINT*, int) override { return 41; }
    bool GetToolTip(const POINT* pt, CString& text) override;
    bool IsMovable() override;

    // State as shown (tests and diagnostics).
    int GetCurrentClub() const { return currentClub; }
    int GetShownClub() const { return shownClub; }
    int GetBagCount() const { return bagCount; }
    int GetBag(int i) const { return i >= 0 && i < bagCount && i < kBagSize ? bag[i] : -1; }
    bool IsChipping() const { return chipping; }
    int GetHighlightedClub() const;
    std::string GetNameText() const;
    const TextInfo* GetNameInfo() const { return nameInfo; }
    unsigned short GetPictureId() const { return pictureId; }
    POINT GetSlot(int i) const { return i >= 0 && i < kBagSize ? slots[i] : POINT{0, 0}; }
    Animate* GetIcon(int club) const { return club >= 0 && club < kIcons ? icons[club] : nullptr; }
    Animate* GetRackBackground() const;
    bool IsSliding() const { return slideDelta != 0; }
    int GetSlidePasses() const { return slidePasses; }

private:
    class RackAnimate;
    friend class RackAnimate;
    // One step of the slide (the rack background's frame step).
    bool SlideStep(float t);
    void Highlight(Animate* icon);
    CAnimatedDisplayShell* Display() const { return owner; }
    int OwnerHeight() const;
    void ShowRow(Animate* shelf, int first, int last);

    CPlayer* player = nullptr;
    AnimatedText* name = nullptr;
    TextInfo* nameInfo = nullptr;
    Animate* picture = nullptr;
    Animate* background = nullptr;
    RackAnimate* rack = nullptr;
    Animate* shelves[3] = {};  // 12901 front, 12902 middle, 12903 back
    Animate* icons[kIcons] = {};
    Animate* highlighted = nullptr;
    int bag[kBagSize] = {};
    POINT slots[kBagSize];
    RECT rackHit{41, 0, 285, 305};
    RECT closedRect{};
    int currentClub = 0;
    int shownClub = -1;
    int bagCount = 0;
    int slideStart = 0;
    int slideDelta = 0;
    int slidePasses = 0;
    int gameIndex = -1;
    int playerIndexForPackets = 0;
    bool chipping = false;
    unsigned short pictureId = 12012;
    POINT nameOffset;
    POINT pictureOffset;
};
