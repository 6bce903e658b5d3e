/*
 * Plays a timed sequence: Update acts on the current state and posts it again until its time is
 * up, then posts the next. Start shows the background and calls BuildGraphics, which posts the
 * first page; PageOver decides from pageClock when to move on. Pages refill the line slots, while
 * the closing states share one text and end on one picture. Input and the end of the sequence both
 * post DLGCMD_BACK, which Update turns into the result. Texts and pictures are raw pointers that
 * this class takes out of the animation and deletes itself.
 */
#include "frontend/CreditShell.h"

#include "engine/AnimatedText.h"
#include "engine/Animate.h"
#include "engine/BaseUtil.h"
#include "engine/DebugLog.h"
#include "engine/TextInfo.h"
#include "engine/TextRes.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"
#include "shell/AppStates.h"

namespace {

// Row tops are 207 + 18 x row: row 0 spans 207 to 225 and row 18, the last, 531 to 549.
constexpr int kTopRow = 207;
constexpr int kRowHeight = 18;
constexpr int kLineSort = 12;
constexpr int kForwardStrips = 1139;
constexpr int kBackStrips = 1144;
constexpr int kTitleBitmap = 1066;
constexpr int kHeaderTextId = 29396;
constexpr int kClosingPictureId = 2779;
// The light sheet the lines and the header are read on, from below the strips.
constexpr int kSheetBitmap = 2780;
constexpr int kSheetTop = 110;

// A kind without a case of its own gets the plain name colour.
DWORD ColourOf(char kind) {
    switch (kind) {
        case 'H':
        case 'M':
            return CCreditShell::kHeadingColour;
        case 'S':
            return CCreditShell::kSubHeadingColour;
        case 'B':
            return CCreditShell::kBlankColour;
        default:
            return CCreditShell::kNameColour;
    }
}

}  // namespace

CCreditShell::CCreditShell(CGolfShell* owner) : CDialogScreen(owner, RECT{0, 0, 800, 600}) {
    pageClock.Stamp(0);
    strips.GetClock().Stamp(0);
    // ShowCursor returns a display counter, and the pointer is hidden once that drops below 0. The
    // limit of 64 calls ends the loop if the counter never gets there.
    for (int i = 0; i < 64 && ShowCursor(FALSE) >= 0; ++i) {
    }
    // Both columns get a blank in each row, so GetLine finds a text in every slot before the first
    // page is built.
    for (int row = 0; row < kRows; ++row) {
        AddLine(kBlankText, kBlankColour, row, 1, 1);
        AddLine(kBlankText, kBlankColour, row, 2, 1);
    }
    sectionInfo = std::make_unique<TextInfo>(static_cast<UINT>(30300), CRect(100, 172, 700, 200), 18,
                                             DT_CENTER | DT_VCENTER | DT_SINGLELINE, kSubHeadingColour,
                                             TextInfo::kNoColor);
    sectionInfo->SetFont(18, "Arial", false, true, -1);
    sectionTitle = new AnimatedText(sectionInfo.get());
    sectionTitle->AutoDelete(false);
    sectionTitle->SetSortOrder(kLineSort);
}

// Each object leaves the animation before its delete, so no dead pointer stays registered. The
// TextInfo members are destroyed only after this body and so outlive the texts built on them.
CCreditShell::~CCreditShell() {
    ClearLines();
    if (sectionTitle) {
        RemoveAnimation(sectionTitle);
        delete sectionTitle;
    }
    if (closingPicture) {
        RemoveAnimation(closingPicture);
        delete closingPicture;
    }
    DeleteBackground();
    if (closingText) {
        RemoveAnimation(closingText);
        delete closingText;
    }
}

// Runs on each Update of kClosingPicture and again from the destructor, so every pointer is set to
// null after its delete and later calls pass over it.
void CCreditShell::DeleteBackground() {
    strips.Release();
    if (sheet) {
        RemoveAnimation(sheet);
        delete sheet;
        sheet = nullptr;
    }
    for (auto*& p : titlePictures) {
        if (!p) continue;
        RemoveAnimation(p);
        delete p;
        p = nullptr;
    }
    if (headerText) {
        RemoveAnimation(headerText);
        delete headerText;
        headerText = nullptr;
    }
}

void CCreditShell::Start() {
    platform::ReportScriptMark("screen Credits");
    Show(kBackground, true);
    BuildGraphics();
    StartAnimation(sectionTitle);
    POINT pt{520, 180};
    PointToScreen(&pt);
    SetCursorPos(pt.x, pt.y);
    // Reverses the constructor's hiding, once the pointer has been moved: the counter has to climb
    // back to 0 before it shows.
    for (int i = 0; i < 64 && ShowCursor(TRUE) < 0; ++i) {
    }
    randomize();
}

// The null tests let a repeated call make just the pieces that are absent, but the page clock
// restarts and the first page is posted every time.
void CCreditShell::BuildGraphics() {
    const DWORD started = GetAccurateTickCount();
    pageClock.Stamp(0);
    strips.Load(this, kForwardStrips, kBackStrips);
    // Three bitmaps, ids 1066 to 1068, are placed along the top at x 0, 512 and 768.
    static const int kTitleX[3] = {0, 512, 768};
    for (int i = 0; i < 3; ++i) {
        if (titlePictures[i]) continue;
        titlePictures[i] = MakePicture(kTitleBitmap + i, kTitleX[i], 0, 11);
        StartAnimation(titlePictures[i]);
    }
    if (!sheet) {
        sheet = MakePicture(kSheetBitmap, 0, kSheetTop, 11);
        StartAnimation(sheet);
    }
    if (!headerText) {
        headerInfo = std::make_unique<TextInfo>(static_cast<UINT>(kHeaderTextId), CRect(292, 115, 799, 135), 10,
                                                DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 0, TextInfo::kNoColor);
        headerInfo->SetFont(10, "Arial", false, false, -1);
        headerText = new AnimatedText(headerInfo.get());
        headerText->AutoDelete(false);
        headerText->SetSortOrder(kLineSort);
        StartAnimation(headerText);
    }
    // Made here but not started; kClosingPicture starts it after the background is deleted.
    if (!closingPicture) closingPicture = MakePicture(kClosingPictureId, 0, 0, 10);
    PostState(kFirstPage);
    TypedDebugStrings::GetInstance()->Log(0, "Graphics Load Elapsed Time: %d\n",
                                          static_cast<int>(GetAccurateTickCount() - started));
}

// Clamps the row to 0..18, where GetLine returns null instead; a column other than 1 means the
// right one.
CCreditShell::Slot& CCreditShell::SlotAt(int row, int column) {
    if (row < 0) row = 0;
    if (row >= kRows) row = kRows - 1;
    return column == 1 ? left[row] : right[row];
}

AnimatedText* CCreditShell::GetLine(int row, int column) const {
    if (row < 0 || row >= kRows) return nullptr;
    return column == 1 ? left[row].text : right[row].text;
}

// The text goes first because it was built on the slot's TextInfo.
void CCreditShell::DropSlot(Slot& slot) {
    if (slot.text) {
        RemoveAnimation(slot.text);
        delete slot.text;
        slot.text = nullptr;
    }
    slot.info.reset();
}

// Replaces whatever the slot held and ignores a row outside 0..18. The new text is not started
// here; BuildPage's caller does that through StartLines.
void CCreditShell::AddLiteralLine(const char* text, DWORD colour, int row, int column, int mode) {
    if (row < 0 || row >= kRows) return;
    Slot& slot = SlotAt(row, column);
    DropSlot(slot);
    // Row 2 gives top 207 + 18 x 2 = 243 and bottom 261. The column boxes overlap from x 300 to
    // 450, but centring puts the text around x 276 on the left and 511 on the right.
    const int top = kTopRow + kRowHeight * row;
    CRect rect = column == 1 ? CRect(103, top, 450, top + kRowHeight) : CRect(300, top, 723, top + kRowHeight);
    slot.info = std::make_unique<TextInfo>(text ? text : "", rect, 14, DT_CENTER | DT_VCENTER | DT_SINGLELINE, colour,
                                           TextInfo::kNoColor);
    slot.info->SetTextColorOn(colour, TextInfo::kNoColor);
    slot.info->SetFont(14, "Arial", false, false, -1);
    slot.text = new AnimatedText(slot.info.get());
    slot.text->AutoDelete(false);
    slot.text->SetSortOrder(kLineSort);
    if (mode == 2) slot.text->SetText(text ? text : "");
}

void CCreditShell::AddLine(int textId, DWORD colour, int row, int column, int mode) {
    CString text = GetString(static_cast<UINT>(textId));
    AddLiteralLine(static_cast<const char*>(text), colour, row, column, mode);
}

void CCreditShell::ClearLines() {
    for (int row = 0; row < kRows; ++row) {
        DropSlot(left[row]);
        DropSlot(right[row]);
    }
}

void CCreditShell::StartLines() {
    for (int row = 0; row < kRows; ++row) {
        if (left[row].text) StartAnimation(left[row].text);
        if (right[row].text) StartAnimation(right[row].text);
    }
}

// Fills all 19 rows of both columns, so a page with 5 left entries gets 14 blanks below them.
// Entries past the 19th are not shown.
void CCreditShell::BuildPage(const Page& page) {
    for (int column = 1; column <= 2; ++column) {
        const std::vector<Row>& rows = column == 1 ? page.left : page.right;
        for (int row = 0; row < kRows; ++row) {
            if (row >= static_cast<int>(rows.size())) {
                AddLine(kBlankText, kBlankColour, row, column, 2);
                continue;
            }
            const Row& r = rows[row];
            // A literal text takes precedence; the id is looked up only when the pointer is null.
            if (r.text) AddLiteralLine(r.text, ColourOf(r.kind), row, column, 2);
            else AddLine(r.id, ColourOf(r.kind), row, column, 2);
        }
    }
}

void CCreditShell::SetSectionTitle(const char* text) {
    if (sectionTitle) sectionTitle->SetText(text);
}

// The first call builds and starts the text and later ones change just its words, so the closing
// states reuse one object, box and font.
void CCreditShell::SetClosingText(int textId) {
    if (!closingText) {
        closingInfo = std::make_unique<TextInfo>(static_cast<UINT>(textId), CRect(100, 200, 700, 600), 14,
                                                 DT_CENTER | DT_WORDBREAK, 0, TextInfo::kNoColor);
        closingInfo->SetTextColorOn(0, TextInfo::kNoColor);
        closingInfo->SetFont(14, "Arial", false, false, -1);
        closingText = new AnimatedText(closingInfo.get());
        closingText->AutoDelete(false);
        closingText->SetSortOrder(11);
        StartAnimation(closingText);
    }
    closingText->SetText(static_cast<UINT>(textId));
}

// At exactly the limit the answer is still false. A true answer restarts the clock for the next
// state, so ask once per Update.
bool CCreditShell::PageOver(unsigned long limit) {
    if (pageClock.LastStamp(0) <= limit) return false;
    pageClock.Stamp(0);
    return true;
}

bool CCreditShell::Update() {
    ScrollStrips();
    const int state = GetState();
    if (state >= kFirstPage && state <= kLastPage) {
        if (!PageOver(kPageMs)) {
            // State 101 maps to index 0 and 119 to 18, so Pages() must hold 19 entries in state
            // order; Page::state is not consulted here.
            const Page& page = Pages()[static_cast<size_t>(state - kFirstPage)];
            // A title of 0 leaves the previous section's title standing.
            if (page.title) sectionTitle->SetText(static_cast<UINT>(page.title));
            ClearLines();
            BuildPage(page);
            StartLines();
            PostState(state);
        } else {
            // 119 + 1 is kClosingFirst, so the same step leads out of the pages. The last lines
            // must go first, because the closing text's box covers their rows.
            if (state == kLastPage) ClearLines();
            PostState(state + 1);
        }
    } else {
        switch (state) {
            case kClosingFirst:
                SetSectionTitle(kTrademark);
                if (!closingText) SetClosingText(30892);
                if (PageOver(kPageMs)) PostState(kClosingSecond);
                else PostState(state);
                break;
            case kClosingSecond:
                SetClosingText(30893);
                if (PageOver(kPageMs)) PostState(kClosingThird);
                else PostState(state);
                break;
            case kClosingThird:
                SetClosingText(30899);
                // The next state is named, not counted up, since the numbers jump from 122 to 127.
                if (PageOver(kPageMs)) PostState(kClosingPicture);
                else PostState(state);
                break;
            case kClosingPicture:
                // Only the first pass finds a text here; the null keeps later passes and the
                // destructor from deleting it again.
                if (closingText) {
                    RemoveAnimation(closingText);
                    delete closingText;
                    closingText = nullptr;
                }
                DeleteBackground();
                if (closingPicture) StartAnimation(closingPicture);
                sectionTitle->SetText(static_cast<UINT>(kBlankText));
                if (PageOver(kPictureMs)) PostState(kClosingEnd);
                else PostState(state);
                break;
            case kClosingEnd:
                PostState(DLGCMD_BACK);
                break;
            // Shared exit for a key, a click and the finished roll; the result is set before OnOK.
            case DLGCMD_BACK:
                SetResult(APPSHELL_PROMO_HUB);
                OnOK();
                break;
            default:
                break;
        }
    }
    return CDialogScreen::Update();
}

bool CCreditShell::OnKey(const KeyInput* input) {
    if (input && input->message == WM_KEYDOWN) {
        PostState(DLGCMD_BACK);
        return true;
    }
    return CDialogScreen::OnKey(input);
}

bool CCreditShell::OnMouse(const MouseInput* input) {
    // The second press of a quick pair can arrive as WM_LBUTTONDBLCLK instead of WM_LBUTTONDOWN,
    // so both count.
    if (input && (input->message == WM_LBUTTONDOWN || input->message == WM_LBUTTONDBLCLK)) {
        PostState(DLGCMD_BACK);
        return true;
    }
    return CDialogScreen::OnMouse(input);
}

bool CCreditShell::OnBack() {
    SetResult(APPSHELL_PROMO_HUB);
    return CDialogScreen::OnBack();
}
