#include "engine/GolfKernel.h"

#include "engine/MessageManager.h"

namespace {
CGolfKernel* current = nullptr;
}  // namespace

CGolfKernel::CGolfKernel() { current = this; }

CGolfKernel::~CGolfKernel() {
    if (current == this) current = nullptr;
}

bool CGolfKernel::BootStrap(CMessageManager* messages) {
    if (!messages) return false;
    messageManager = messages;
    booted = true;
    return true;
}

CGolfKernel* CGolfKernel::GetKernel() { return current; }

