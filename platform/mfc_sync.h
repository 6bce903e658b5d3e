// Critical section and its scoped lock. Re-entrant, as the program relies on.
#pragma once

#include <mutex>

class CCriticalSection {
public:
    bool Lock() { m_.lock(); return true; }
    bool Unlock() { m_.unlock(); return true; }

private:
    std::recursive_mutex m_;
};

class CSingleLock {
public:
    explicit CSingleLock(CCriticalSection* cs, bool initialLock = false) : cs_(cs) {
        if (initialLock) Lock();
    }
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;
    bool Lock() {
        if (!locked_ && cs_) locked_ = cs_->Lock();
        return locked_;
    }
    bool Unlock() {
        if (locked_) {
            cs_->Unlock();
            locked_ = false;
        }
        return true;
    }
    bool IsLocked() const { return locked_; }

private:
    CCriticalSection* cs_;
    bool locked_ = false;
};
