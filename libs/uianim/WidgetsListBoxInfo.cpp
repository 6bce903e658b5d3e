// List and drop-down records: lines, selection, scrolling and row drawing.
#include <algorithm>
#include <cmath>
#include <string>
#include <typeinfo>

#include "engine/AnimFrame.h"
#include "engine/ComboBoxInfo.h"
#include "engine/ListBoxInfo.h"
#include "engine/Render3D.h"
#include "platform/win_messages.h"

namespace {

void SplitLines(const char* text, std::vector<CString>& out) {
    if (!text) return;
    const char* start = text;
    for (const char* p = text;; ++p) {
        if (*p == '\n' || *p == '\0') {
            int n = static_cast<int>(p - start);
            if (n > 0 && start[n - 1] == '\r') --n;
            out.emplace_back(start, n);
            if (*p == '\0') break;
            start = p + 1;
        }
    }
}

}  // namespace

// ---- ListBoxInfo ----------------------------------------------------------------------

ListBoxInfo::ListBoxInfo(const char* t, CRect r, int fontHeight, UINT fmt, DWORD c, DWORD shadow)
    : TextInfo(t, r, fontHeight, fmt, c, shadow), drawLine(-1), lineOffset(0) {
    ListBoxInfo::SetText(t);
}

void ListBoxInfo::SetText(const char* t) {
    lines.clear();
    selected.RemoveAll();
    topLine = 0;
    highlightLine = -1;
    anchorLine = -1;
    text = t;
    if (t && *t) SplitLines(t, lines);
}

void ListBoxInfo::AddString(const char* line) {
    if (!line) line = "";
    std::vector<CString> added;
    SplitLines(line, added);
    for (CString& l : added) {
        if (!lines.empty()) text += '\n';
        text += l;
        lines.push_back(std::move(l));
    }
}

void ListBoxInfo::MultiSelect(bool v) {
    multiSelect = v;
    if (!v && selected.GetSize() > 1) {
        UINT keep = selected[0];
        selected.RemoveAll();
        selected.Add(keep);
    }
}

void ListBoxInfo::SetLineOffset(int offset) { lineOffset = offset; }

int ListBoxInfo::LineHeight() const { return lineOffset > 0 ? lineOffset : TextInfo::LineHeight(); }

int ListBoxInfo::VisibleLines() const { return std::max(1, rect.Height() / std::max(1, LineHeight())); }

int ListBoxInfo::MaxTopLine() const { return std::max(0, LineCount() - VisibleLines()); }

int ListBoxInfo::GetLastLine() const { return std::min(LineCount(), topLine + VisibleLines()); }

bool ListBoxInfo::IsSelected(int line) const {
    if (line < 0) return false;
    for (UINT s : selected)
        if (static_cast<int>(s) == line) return true;
    return false;
}

int ListBoxInfo::GetSelectedLine(unsigned index) const {
    if (index >= static_cast<unsigned>(selected.GetSize())) return -1;
    return static_cast<int>(selected[static_cast<int>(index)]);
}

const char* ListBoxInfo::GetSelectedText(CString& out, unsigned index) {
    int line = GetSelectedLine(index);
    out = (line >= 0 && line < LineCount()) ? Line(line) : CString();
    return out;
}

void ListBoxInfo::Highlight(int line) { highlightLine = (line >= 0 && line < LineCount()) ? line : -1; }

int ListBoxInfo::TopLine(int line) {
    topLine = std::clamp(line, 0, MaxTopLine());
    return topLine;
}

int ListBoxInfo::LastLine(int line) { return TopLine(line - VisibleLines() + 1); }

float ListBoxInfo::ScrollPos() {
    int maxTop = MaxTopLine();
    if (maxTop <= 0) return -1.0f;
    return static_cast<float>(std::clamp(topLine, 0, maxTop)) / static_cast<float>(maxTop);
}

void ListBoxInfo::SetScrollPos(float position) {
    if (!std::isfinite(position)) return;
    float p = std::clamp(position, 0.0f, 1.0f);
    TopLine(static_cast<int>(std::lround(p * static_cast<float>(MaxTopLine()))));
}

bool ListBoxInfo::Scroll(int n) {
    int before = topLine;
    TopLine(topLine + n);
    return topLine != before;
}

bool ListBoxInfo::SetSelection(int line, bool show) {
    bool valid = line >= 0 && line < LineCount();
    bool changed;
    if (!valid) {
        changed = selected.GetSize() > 0;
        selected.RemoveAll();
        anchorLine = -1;
        return changed;
    }
    changed = !(selected.GetSize() == 1 && static_cast<int>(selected[0]) == line);
    selected.RemoveAll();
    selected.Add(static_cast<UINT>(line));
    anchorLine = line;
    if (show) {
        if (line < topLine) TopLine(line);
        else if (line >= GetLastLine()) LastLine(line);
    }
    return changed;
}

bool ListBoxInfo::Select(int y, unsigned keyFlags) {
    if (y < rect.top || y >= rect.bottom) return false;
    int line = topLine + (y - rect.top) / std::max(1, LineHeight());
    if (line < 0 || line >= LineCount()) return false;
    if (multiSelect && (keyFlags & MK_SHIFT) && anchorLine >= 0 && anchorLine < LineCount()) {
        int a = std::min(anchorLine, line), b = std::max(anchorLine, line);
        CUIntArray range;
        for (int i = a; i <= b; ++i) range.Add(static_cast<UINT>(i));
        bool same = range.GetSize() == selected.GetSize();
        for (int i = 0; same && i < range.GetSize(); ++i) same = range[i] == selected[i];
        if (same) return false;
        selected.Copy(range);
        return true;
    }
    if (multiSelect && (keyFlags & MK_CONTROL)) {
        anchorLine = line;
        for (int i = 0; i < selected.GetSize(); ++i)
            if (static_cast<int>(selected[i]) == line) {
                selected.RemoveAt(i);
                return true;
            }
        int at = 0;
        while (at < selected.GetSize() && static_cast<int>(selected[at]) < line) ++at;
        selected.InsertAt(at, static_cast<UINT>(line));
        return true;
    }
    return SetSelection(line, false);
}

void ListBoxInfo::DrawRows(int first, int end, int top, bool marks) {
    int lh = std::max(1, LineHeight());
    DWORD normalColor = offColor, normalShadow = offShadow;
    for (int i = first; i < end; ++i) {
        int y = top + (i - first) * lh;
        CRect row(rect.left, y, rect.right, y + lh);
        bool lit = marks && (IsSelected(i) || i == highlightLine);
        color = lit ? onColor : normalColor;
        shadowColor = lit ? onShadow : normalShadow;
        if (marks && IsSelected(i) && color != kNoColor) {
            platform::FrameBuffer* target = Target();
            RECT bar;
            if (target && IntersectRect(&bar, &row, &rect)) {
                // The bar sets the selected row off from what is behind and
                // from its own text: light under dark text, dark under light.
                const unsigned luma = (54u * GetRValue(color) + 183u * GetGValue(color) + 19u * GetBValue(color)) / 256u;
                const bool darkText = luma < 110;
                unsigned alpha = static_cast<unsigned>(std::lround((darkText ? 0xC8 : 0xC0) * DrawOpacity()));
                target->FillBlend(bar, (alpha << 24) | (darkText ? 0x00D8E4F4u : 0x00283C58u));
            }
        }
        drawLine = i;
        std::string line = lines[static_cast<size_t>(i)].str();
        DrawLine(line.data(), row);
    }
    drawLine = -1;
    color = on ? onColor : offColor;
    shadowColor = on ? onShadow : offShadow;
    textColor = color;
}

uint64_t ListBoxInfo::ListDrawKey() const {
    uint64_t key = MixDrawKey(DrawKey(), static_cast<uint64_t>(lines.size()));
    for (const CString& line : lines) key = MixDrawKey(key, line);
    key = MixDrawKey(key, (static_cast<uint64_t>(static_cast<uint32_t>(topLine)) << 32) |
                              static_cast<uint32_t>(highlightLine));
    key = MixDrawKey(key, static_cast<uint64_t>(static_cast<uint32_t>(lineOffset)));
    for (int i = 0; i < selected.GetSize(); ++i) key = MixDrawKey(key, static_cast<uint64_t>(selected.GetAt(i)));
    return MixDrawKey(key, static_cast<uint64_t>(selected.GetSize()));
}

bool ListBoxInfo::KnownDrawKey(uint64_t* key) const {
    if (typeid(*this) != typeid(ListBoxInfo)) return false;
    *key = ListDrawKey();
    return true;
}

void ListBoxInfo::DrawTextA() {
    Render3D* r = GetGlobalRenderer();
    platform::FrameBuffer* target = r ? r->GetFrameBuffer() : nullptr;
    if (!target) return;
    TopLine(topLine);  // the rectangle or the lines may have changed
    dc = DCFromFrameBuffer(target);
    RECT saved = target->GetClip();
    RECT clip;
    if (IntersectRect(&clip, &saved, &rect)) {
        target->SetClip(&clip);
        DrawRows(topLine, GetLastLine(), rect.top, true);
    }
    target->SetClip(&saved);
    dc = nullptr;
    flags.SetFlag(kDrawn, true);
}

// ---- ComboBoxInfo -------------------------------------------------------------------------

ComboBoxInfo::ComboBoxInfo(const char* t, CRect r, CRect expanded, int fontHeight, UINT fmt, DWORD c,
                           DWORD shadow)
    : ListBoxInfo(t, r, fontHeight, fmt, c, shadow), expandedRect(expanded), collapsedRect(r), expanded(false) {}

void ComboBoxInfo::SetExpandedRect(const CRect* r) {
    if (!r) return;
    expandedRect = *r;
    if (expanded) rect = expandedRect;
}

void ComboBoxInfo::Expand(bool open) {
    if (open == expanded) return;
    if (open) {
        collapsedRect = rect;
        rect = expandedRect;
        int line = GetSelectedLine(0);
        if (line >= 0) TopLine(line < topLine || line >= GetLastLine() ? line : topLine);
    } else {
        // A move while open carries the closed rectangle along.
        int dx = rect.left - expandedRect.left, dy = rect.top - expandedRect.top;
        expandedRect = rect;
        collapsedRect.OffsetRect(dx, dy);
        rect = collapsedRect;
    }
    expanded = open;
    UpdateCursorRect();
}

float ComboBoxInfo::ScrollPos() { return expanded ? ListBoxInfo::ScrollPos() : -1.0f; }

void ComboBoxInfo::DrawTextA() {
    Render3D* r = GetGlobalRenderer();
    platform::FrameBuffer* target = r ? r->GetFrameBuffer() : nullptr;
    // Open, the box keeps showing the chosen line where the list leaves it clear.
    CRect shared;
    const bool boxClear = !expanded || !shared.IntersectRect(&collapsedRect, &expandedRect);
    if (target && boxClear) {
        dc = DCFromFrameBuffer(target);
        RECT saved = target->GetClip();
        RECT clip;
        const CRect box = expanded ? collapsedRect : CRect(rect);
        int line = GetSelectedLine(0);
        if (line >= 0 && line < LineCount() && IntersectRect(&clip, &saved, &box)) {
            target->SetClip(&clip);
            // The selection as a normal line, clear of the box's left border
            // and centred in its height.
            const CRect held = rect;
            rect = box;
            const int inset = std::max(3, box.Height() / 6);
            rect.left = std::min(box.right, box.left + inset);
            const int top = box.top + std::max(0, (box.Height() - std::max(1, LineHeight())) / 2);
            DrawRows(line, line + 1, top, false);
            rect = held;
        }
        target->SetClip(&saved);
        dc = nullptr;
    }
    if (expanded) {
        ListBoxInfo::DrawTextA();
        return;
    }
    flags.SetFlag(kDrawn, true);
}
