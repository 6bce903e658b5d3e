#include "shell/MessageShell.h"

#include "shell/MessageBox.h"

int CMessageShell::Show(const char* text, const char* caption, unsigned long type) {
    CMessageBox box;
    return box.Show(text, caption, type);
}

int CMessageShell::Show(const char* text, unsigned long captionId, unsigned long type) {
    CMessageBox box;
    return box.Show(text, captionId, type);
}

int CMessageShell::Show(unsigned long textId, const char* caption, unsigned long type) {
    CMessageBox box;
    return box.Show(textId, caption, type);
}

int CMessageShell::Show(unsigned long textId, unsigned long captionId, unsigned long type) {
    CMessageBox box;
    return box.Show(textId, captionId, type);
}

int CMessageShell::ShowBlocked(const char* text, unsigned long captionId, unsigned long type) {
    BlockingMessageBox box;
    return box.Show(text, captionId, type);
}

int CMessageShell::ShowBlocked(unsigned long textId, unsigned long captionId, unsigned long type) {
    BlockingMessageBox box;
    return box.Show(textId, captionId, type);
}

int CMessageShell::ShowBlocked(const char* text, const char* caption, unsigned long type) {
    BlockingMessageBox box;
    return box.Show(text, caption, type);
}
