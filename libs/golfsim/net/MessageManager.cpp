#include "engine/MessageManager.h"

#include "engine/TextRes.h"

// The library's own boxes: the text library's message boxes.
int CMessageManager::Show(const char* text, const char* caption, unsigned long type) {
    return MB(text, caption, static_cast<UINT>(type));
}
int CMessageManager::Show(const char* text, unsigned long captionId, unsigned long type) {
    return MB(text, static_cast<UINT>(captionId), static_cast<UINT>(type));
}
int CMessageManager::Show(unsigned long textId, const char* caption, unsigned long type) {
    return MB(GetString(static_cast<UINT>(textId)), caption, static_cast<UINT>(type));
}
int CMessageManager::Show(unsigned long textId, unsigned long captionId, unsigned long type) {
    return MB(static_cast<UINT>(textId), static_cast<UINT>(captionId), static_cast<UINT>(type));
}
int CMessageManager::ShowBlocked(const char* text, unsigned long captionId, unsigned long type) {
    return Show(text, captionId, type);
}
int CMessageManager::ShowBlocked(unsigned long textId, unsigned long captionId, unsigned long type) {
    return Show(textId, captionId, type);
}
int CMessageManager::ShowBlocked(const char* text, const char* caption, unsigned long type) {
    return Show(text, caption, type);
}
