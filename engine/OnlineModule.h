// The online-play module as the program sees it: an in-process COM class
// with one dual interface. Its own front end runs in a child window of the
// game window and drives the game through the automation object it is given.
#pragma once

#include "platform/com.h"

// {7C4A2E10-5D3B-4F61-8A2C-3E9B1D0F6A21}
inline constexpr CLSID CLSID_OnlineModule = {0x7C4A2E10, 0x5D3B, 0x4F61, {0x8A, 0x2C, 0x3E, 0x9B, 0x1D, 0x0F, 0x6A, 0x21}};
// {7C4A2E11-5D3B-4F61-8A2C-3E9B1D0F6A21}
inline constexpr IID IID_IOnlineModule = {0x7C4A2E11, 0x5D3B, 0x4F61, {0x8A, 0x2C, 0x3E, 0x9B, 0x1D, 0x0F, 0x6A, 0x21}};

struct IOnlineModule : IDispatch {
    virtual HRESULT AttachGame(IDispatch* game) = 0;
    virtual HRESULT Shutdown() = 0;
    virtual HRESULT OpenPage(BSTR instance, BSTR page, HWND window, LONG left, LONG top, LONG width, LONG height) = 0;
    virtual HRESULT ClosePage(BSTR instance) = 0;
};

namespace onlinemodule {
// Registers the module's class in this process's class registry.
void RegisterServer();
}  // namespace onlinemodule
