// The credits roll: 19 timed pages of credit lines in two columns over the
// drifting strips, then three closing texts and a closing picture; any key
// press or left click ends it. It leads back to the promotional hub.
#pragma once

#include <memory>
#include <vector>

#include "engine/StampClock.h"
#include "frontend/DriftingStrips.h"
#include "shell/DialogScreen.h"

class AnimatedText;
class ShowAnimate;
class TextInfo;

class CCreditShell : public CDialogScreen {
public:
    static constexpr int kRows = 19;
    static constexpr int kBackground = 1017;
    static constexpr int kFirstPage = 101;
    static constexpr int kLastPage = 119;
    enum : int { kClosingFirst = 120, kClosingSecond = 121, kClosingThird = 122, kClosingPicture = 127, kClosingEnd = 128 };
    static constexpr unsigned long kPageMs = 5000;
    static constexpr unsigned long kPictureMs = 10000;
    static constexpr int kBlankText = 30299;
    static constexpr DWORD kHeadingColour = 9908992;
    static constexpr DWORD kNameColour = 0;
    static constexpr DWORD kBlankColour = 0xFFFFFF;
    static constexpr DWORD kSubHeadingColour = 160;
    static constexpr const char* kTrademark = "Brakmoor Demo is a trademark of Quorline.";

    // One row of a page: a heading, name, sub-heading, blank, literal or literal heading.
    struct Row {
        char kind;
        int id;
        const char* text;
    };
    struct Page {
        int state;
        int title;  // section title text, 0 when the page opens none
        std::vector<Row> left, right;
    };
    static const std::vector<Page>& Pages();

    explicit CCreditShell(CGolfShell* owner);
    ~CCreditShell() override;

    void Start() override;
    bool Update() override;
    bool OnKey(const KeyInput* input) override;
    bool OnMouse(const MouseInput* input) override;
    bool OnBack() override;
    int GetHelpId(const POINT*, int) override { return 5; }

    void BuildGraphics();
    void AddLine(int textId, DWORD colour, int row, int column, int mode);
    void AddLiteralLine(const char* text, DWORD colour, int row, int column, int mode);
    void ClearLines();
    void StartLines();
    void ScrollStrips() { strips.Animate(); }

    // The text of a line slot (column 1 left, else right), null when empty.
    AnimatedText* GetLine(int row, int column) const;
    AnimatedText* GetSectionTitle() const { return sectionTitle; }
    AnimatedText* GetClosingText() const { return closingText; }
    ShowAnimate* GetClosingPicture() const { return closingPicture; }
    DriftingStrips& GetStrips() { return strips; }
    StampClock& GetPageClock() { return pageClock; }

private:
    struct Slot {
        std::unique_ptr<TextInfo> info;
        AnimatedText* text = nullptr;
    };
    Slot& SlotAt(int row, int column);
    void DropSlot(Slot& slot);
    void BuildPage(const Page& page);
    void SetSectionTitle(const char* text);
    void SetClosingText(int textId);
    void DeleteBackground();
    // True (and the clock stamped) once more than limit ms passed on the page clock.
    bool PageOver(unsigned long limit);

    StampClock pageClock;
    Slot left[kRows];
    Slot right[kRows];
    std::unique_ptr<TextInfo> sectionInfo, closingInfo, headerInfo;
    AnimatedText* sectionTitle = nullptr;
    AnimatedText* closingText = nullptr;
    AnimatedText* headerText = nullptr;
    ShowAnimate* closingPicture = nullptr;
    ShowAnimate* titlePictures[3] = {};
    ShowAnimate* sheet = nullptr;
    DriftingStrips strips;
};
