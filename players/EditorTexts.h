// Texts and push buttons of the player editor's pages and popups, drawn from
// Arial records their page keeps.
#pragma once

#include <memory>
#include <vector>

#include "platform/mfc_geometry.h"

class AnimatedText;
class ButtonInfo;
class CAnimatedDisplayShell;
class CPushButtonShell;
class TextInfo;

namespace editorui {

// An Arial record in one colour: the text of textId (empty for 0), or the text.
std::unique_ptr<TextInfo> Record(unsigned textId, const CRect& rect, int size, unsigned format, DWORD colour);
std::unique_ptr<TextInfo> Record(const char* text, const CRect& rect, int size, unsigned format, DWORD colour);

// A text over its record, which goes to records; the page deletes the text.
AnimatedText* KeepText(std::unique_ptr<TextInfo> info, int sortOrder, std::vector<std::unique_ptr<TextInfo>>& records);

// A push button labelled with the text of its code in bold Arial (orange
// lit, blue unlit); its label goes to records, its button record to buttons.
CPushButtonShell* Push(CAnimatedDisplayShell* owner, int code, const CRect& rect, unsigned short litBitmap,
                       unsigned short unlitBitmap, std::vector<std::unique_ptr<TextInfo>>& records,
                       std::vector<std::unique_ptr<ButtonInfo>>& buttons);

}  // namespace editorui
