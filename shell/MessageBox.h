// Boxes that float over the screens: the base CDisplayBox (centred on the
// application shell, modal while open) and the message box with a caption,
// a text and up to three push buttons.
#pragma once

#include "engine/Texture.h"
#include "platform/mfc_geometry.h"
#include "shell/DisplayableShell.h"

class AnimatedText;
class ButtonInfo;
class CPushButtonShell;
class ShowAnimate;
class TextInfo;

class CDisplayBox : public CAnimatedDisplayShell {
public:
    // The program's cursor over boxes.
    static constexpr int kCursorId = 11007;
    static constexpr unsigned kLayer = 10;

    explicit CDisplayBox(const RECT& bounds);
    ~CDisplayBox() override;

    bool OnSetCursor(const MouseInput* input) override;
    unsigned GetLayer() override { return kLayer; }

    // Puts the box on the modal stack and under the application shell, and
    // loads its background bitmap (0: none).
    void OpenModal(unsigned short bitmapId);
    // Takes the box off the modal stack and out of the tree (not deleted);
    // returns its result.
    int CloseModal();

    int GetCentreX() const { return centreX; }
    int GetCentreY() const { return centreY; }
    CachableTextureC& GetTexture() { return texture; }

    // One waiting window message through the application object (or
    // directly when there is none); false when the quit message was taken.
    static bool PumpWaitingMessage();
    static bool IsMessageWaiting();

protected:
    CachableTextureC texture;
    int32_t centreX;
    int32_t centreY;
};

class CMessageBox : public CDisplayBox {
public:
    static constexpr int kWidth = 380;
    static constexpr int kHeight = 180;
    static constexpr unsigned short kPictureBitmap = 11144;
    static constexpr unsigned short kButtonUpBitmap = 11145;
    static constexpr unsigned short kButtonDownBitmap = 11146;
    static constexpr unsigned short kBackgroundBitmap = 11147;
    static constexpr int kSortOrder = 13;
    // Button labels (text ids).
    static constexpr UINT kLabelOk = 29004;
    static constexpr UINT kLabelCancel = 29001;
    static constexpr UINT kLabelYes = 29007;
    static constexpr UINT kLabelNo = 29008;
    static constexpr UINT kLabelRetry = 29013;

    enum Place { kLeft = 0, kMiddle = 1, kRight = 2 };

    CMessageBox();
    ~CMessageBox() override;

    // The box being shown, or null.
    static CMessageBox* GetCurrent();

    // Result ids of the left, middle and right places for a box type (only
    // its low four bits count); 0 for an empty place.
    static void ButtonsForType(unsigned long type, int ids[3]);
    // The label text id of a result id; 0 for none.
    static UINT LabelForResult(int result);
    // The rectangle of a button place inside the box (without the centre offset).
    static CRect PlaceRect(int place);

    // Shows the box and waits for a button; returns the button's result id.
    int Show(const char* text, const char* caption, unsigned long type);
    int Show(unsigned long textId, unsigned long captionId, unsigned long type);
    int Show(unsigned long textId, const char* caption, unsigned long type);
    int Show(const char* text, unsigned long captionId, unsigned long type);
    // Without an application shell: the text library's box, answering only
    // with this box type's own buttons.
    int ShowPlatformBox(const char* text, const char* caption, unsigned long type);

    // Waits until the box has a result; the game keeps running meanwhile.
    virtual void RunModal();

    bool Update() override;
    void Redraw() override;
    bool OnMouse(const MouseInput* input) override;
    bool OnKey(const KeyInput* input) override;

    CPushButtonShell* GetButton(int place) const { return place >= 0 && place < 3 ? buttons[place] : nullptr; }
    AnimatedText* GetCaptionAnimation() const { return caption; }
    AnimatedText* GetTextAnimation() const { return text; }
    ShowAnimate* GetPicture() const { return frame; }
    int GetTouchCount() const { return touchCount; }
    // True while the box shows no button at all (types without buttons).
    bool HasNoButtons() const;
    // The result a key-down of key gives (Enter: the default button; Escape:
    // Cancel, No, or the only button), or 0 when the key does not answer.
    int KeyAnswer(unsigned long key) const;

protected:
    // The quit message was taken while waiting: it is put back for the
    // outer loop and the box closes as cancelled.
    void OnQuitWhileWaiting();

    CPushButtonShell* buttons[3] = {nullptr, nullptr, nullptr};
    AnimatedText* caption = nullptr;
    AnimatedText* text = nullptr;
    ShowAnimate* frame = nullptr;
    int32_t touchCount = 0;

private:
    void BuildButton(int place, int result);
    void DeleteParts();
    void DeleteRecords();

    // Records the widgets draw; the widgets do not own them.
    TextInfo* captionInfo = nullptr;
    TextInfo* textInfo = nullptr;
    ButtonInfo* buttonInfos[3] = {nullptr, nullptr, nullptr};
    TextInfo* labelInfos[3] = {nullptr, nullptr, nullptr};
    CMessageBox* previous = nullptr;
};

// A message box whose wait does not update the game: only the animations
// are drawn and window messages pumped.
class BlockingMessageBox : public CMessageBox {
public:
    void RunModal() override;
};
