// Child windows painted over their parent's frame.
#include "platform/child_window.h"

#include <algorithm>
#include <vector>

#include "platform/internal.h"
#include "platform/platform.h"
#include "platform/win_api.h"
#include "platform/win_messages.h"

namespace platform {
namespace {

struct Child {
    int id;
    HWND parent;
    RECT rect;
    ChildWindowClient* client;
    bool takesInput;
};

std::vector<Child> g_children;
int g_nextId = 1;
// The parent's last frame as it presented it, before the children were painted.
struct Base {
    HWND parent = nullptr;
    std::vector<uint32_t> pixels;
    int width = 0, height = 0;
};
Base g_base;

Child* Find(int id) {
    for (auto& c : g_children)
        if (c.id == id) return &c;
    return nullptr;
}

}  // namespace

int CreateChildWindow(HWND parent, const RECT& rect, ChildWindowClient* client, bool takesInput) {
    if (!client || !IsWindow(parent) || rect.right <= rect.left || rect.bottom <= rect.top) return 0;
    const int id = g_nextId++;
    g_children.push_back(Child{id, parent, rect, client, takesInput});
    return id;
}

void DestroyChildWindow(int id) {
    g_children.erase(std::remove_if(g_children.begin(), g_children.end(), [id](const Child& c) { return c.id == id; }),
                     g_children.end());
}

bool IsChildWindow(int id) { return Find(id) != nullptr; }

bool GetChildWindowRect(int id, RECT* rect) {
    Child* c = Find(id);
    if (!c || !rect) return false;
    *rect = c->rect;
    return true;
}

void InvalidateChildWindow(int id) {
    Child* c = Find(id);
    if (!c || !IsWindow(c->parent)) return;
    HWND parent = c->parent;
    const size_t presented = static_cast<size_t>(std::max(0, parent->frameWidth)) * std::max(0, parent->frameHeight);
    if ((g_base.parent != parent || g_base.pixels.empty()) && presented > 0 && parent->lastFrame.size() >= presented) {
        // No child was over the last frame: it is the base as it stands.
        g_base.parent = parent;
        g_base.width = parent->frameWidth;
        g_base.height = parent->frameHeight;
        g_base.pixels.assign(parent->lastFrame.begin(), parent->lastFrame.begin() + static_cast<std::ptrdiff_t>(presented));
    }
    if (g_base.parent != parent || g_base.pixels.empty()) {
        // Nothing presented yet: the child over a black frame of the window's size.
        RECT r{0, 0, 0, 0};
        GetClientRect(parent, &r);
        if (parent->frameWidth > 0 && parent->frameHeight > 0) r = RECT{0, 0, parent->frameWidth, parent->frameHeight};
        if (r.right <= 0 || r.bottom <= 0) return;
        g_base.parent = parent;
        g_base.width = r.right;
        g_base.height = r.bottom;
        g_base.pixels.assign(static_cast<size_t>(r.right) * static_cast<size_t>(r.bottom), 0xFF000000u);
    }
    const std::vector<uint32_t> base = g_base.pixels;
    // The last picture again with the child over it: as current as it was.
    const bool stale = detail::FrameStale();
    PresentFrame(parent, base.data(), g_base.width, g_base.height, g_base.width);
    if (parent == detail::MainWindow()) detail::SetFrameStale(stale);
}

namespace detail {

bool PaintChildWindows(HWND parent, uint32_t* pixels, int width, int height, std::vector<RECT>* painted) {
    if (!pixels || width <= 0 || height <= 0) return false;
    // Without a child over this window the frame needs no keeping.
    if (std::none_of(g_children.begin(), g_children.end(), [parent](const Child& c) { return c.parent == parent; })) {
        if (g_base.parent == parent) g_base.pixels.clear();
        return false;
    }
    g_base.parent = parent;
    g_base.pixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    g_base.width = width;
    g_base.height = height;
    for (const Child& c : std::vector<Child>(g_children)) {
        if (c.parent != parent) continue;
        const int left = std::max<int>(0, c.rect.left), top = std::max<int>(0, c.rect.top);
        const int right = std::min<int>(width, c.rect.right), bottom = std::min<int>(height, c.rect.bottom);
        if (right <= left || bottom <= top) continue;
        const int w = c.rect.right - c.rect.left, h = c.rect.bottom - c.rect.top;
        FrameBuffer buffer;
        if (!buffer.Resize(w, h)) continue;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                buffer.SetPixel(x - c.rect.left, y - c.rect.top, pixels[static_cast<size_t>(y) * width + x]);
        c.client->Paint(buffer);
        if (!Find(c.id)) continue;  // the client closed itself while painting
        if (painted) painted->push_back(RECT{left, top, right, bottom});
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                pixels[static_cast<size_t>(y) * width + x] = buffer.GetPixel(x - c.rect.left, y - c.rect.top);
    }
    return true;
}

bool RouteToChildWindow(const MSG* msg) {
    if (!msg || g_children.empty()) return false;
    if (msg->message >= WM_MOUSEFIRST && msg->message <= WM_MOUSELAST) {
        const int x = GET_X_LPARAM(msg->lParam), y = GET_Y_LPARAM(msg->lParam);
        for (auto it = g_children.rbegin(); it != g_children.rend(); ++it) {
            if (it->parent != msg->hwnd || !it->takesInput) continue;
            const RECT& r = it->rect;
            if (x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
            LPARAM local = MAKELPARAM(static_cast<WORD>(x - r.left), static_cast<WORD>(y - r.top));
            it->client->OnInput(msg->message, msg->wParam, local);
            return true;
        }
        return false;
    }
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) {
        for (auto it = g_children.rbegin(); it != g_children.rend(); ++it) {
            if (it->parent != msg->hwnd || !it->takesInput) continue;
            it->client->OnInput(msg->message, msg->wParam, msg->lParam);
            return true;
        }
    }
    return false;
}

}  // namespace detail
}  // namespace platform
