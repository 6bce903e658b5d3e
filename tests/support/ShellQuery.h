// Looks into a shell tree from a test: the children of a kind, the queue.
#pragma once

#include <vector>

#include "shell/GolfShell.h"

namespace testing_support {

template <class T>
std::vector<T*> ChildrenOf(CGolfShell& shell) {
    std::vector<T*> found;
    CLockingShellList* list = shell.GetChildren();
    for (POSITION p = list->GetHeadPosition(); p;) {
        if (T* t = dynamic_cast<T*>(list->GetNext(p))) found.push_back(t);
    }
    return found;
}

inline std::vector<int> Queue(const CShell& shell) {
    std::vector<int> q;
    for (int i = 0; i < shell.GetQueueLength(); ++i) q.push_back(shell.GetQueuedAt(i));
    return q;
}

}  // namespace testing_support
