// The load progress box: the engine reports its long loads through the
// LoadStatus part; the box draws the full-screen load picture with a
// progress bar and a status line at each step, and the player can abandon
// the load from the top-right corner.
#pragma once

#include "engine/LoadStatus.h"
#include "engine/Texture.h"
#include "platform/mfc_string.h"
#include "shell/MessageBox.h"

class TextInfo;

class LoadStatusShell : public LoadStatus, public CDisplayBox {
public:
    static constexpr unsigned short kBarBitmap = 11134;
    static constexpr unsigned short kOpenBitmap = 11144;
    static constexpr int kBarLeft = 364;
    static constexpr int kBarTop = 367;
    // A full bar is drawn this part of the bar rectangle's width.
    static constexpr float kBarShare = 0.78f;
    // The cancel corner at the top right.
    static constexpr int kCornerSize = 22;

    // text: the status line (or null); every creator passes bitmap 11135 and true.
    LoadStatusShell(const char* text, short backgroundBitmap, bool clearScreen);
    ~LoadStatusShell() override;

    bool SetProgress(float fraction) override;
    void SetRange(float start, float end) override;
    bool IsCancelled() override { return cancelled; }

    // Opens the box (first time) with a new status line and handles the
    // waiting window messages; false once the player confirmed quitting.
    bool ShowText(UINT textId);
    void SetText(const char* newText);

    void Redraw() override;
    bool OnMouse(const MouseInput* input) override;
    bool OnKey(const KeyInput* input) override { return false; }

    float GetProgress() const { return progress; }
    float GetRangeStart() const { return rangeStart; }
    float GetRangeEnd() const { return rangeEnd; }
    bool IsOpened() const { return opened; }
    const CString& GetStatusText() const { return statusText; }
    TextInfo* GetStatusTextInfo() const { return statusTextInfo; }
    const RECT& GetBarRect() const { return barRect; }
    CachableTextureC& GetBarTexture() { return barTexture; }

    // Set by a creator that wants no box: SetProgress then does nothing.
    bool silent = false;

private:
    void Open();
    // Handles every waiting window message.
    void PumpAll();

    TextInfo* statusTextInfo = nullptr;
    CachableTextureC barTexture;
    RECT barRect{0, 0, 0, 0};
    float progress = -0.1f;
    float rangeStart = 0.0f;
    float rangeEnd = 1.0f;
    bool opened = false;
    bool cancelled = false;
    CString statusText;
    short backgroundBitmap;
    bool clearScreen;
};
