// CString: the 8-bit string class the program uses everywhere.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/win_types.h"

// Wraps a std::string with MFC's names and int lengths. A null const char* is taken as empty text
// by the constructors, assignment and concatenation, so callers need not test for it first.
class CString {
public:
    CString() = default;
    CString(const char* s) : s_(s ? s : "") {}
    // Copies exactly n bytes, NULs included, so s must have that many readable.
    CString(const char* s, int n) : s_(s ? std::string(s, static_cast<size_t>(n < 0 ? 0 : n)) : std::string()) {}
    // CString('-', 3) gives "---"; a negative repeat gives an empty string.
    CString(char c, int repeat = 1) : s_(static_cast<size_t>(repeat < 0 ? 0 : repeat), c) {}
    CString(const std::string& s) : s_(s) {}
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* s) { s_ = s ? s : ""; return *this; }
    CString& operator=(char c) { s_.assign(1, c); return *this; }

    int GetLength() const { return static_cast<int>(s_.size()); }
    bool IsEmpty() const { return s_.empty(); }
    void Empty() { s_.clear(); }
    // at() throws for a bad index, and the length itself counts as bad: the closing NUL cannot be
    // read here.
    char GetAt(int i) const { return s_.at(static_cast<size_t>(i)); }
    void SetAt(int i, char c) { s_.at(static_cast<size_t>(i)) = c; }
    char operator[](int i) const { return GetAt(i); }
    // The pointer lasts until the string is changed or destroyed. A variadic call such as Format
    // does no conversion, so pass c_str() there.
    operator const char*() const { return s_.c_str(); }
    const char* c_str() const { return s_.c_str(); }
    const std::string& str() const { return s_; }

    CString& operator+=(const CString& o) { s_ += o.s_; return *this; }
    CString& operator+=(const char* o) { if (o) s_ += o; return *this; }
    CString& operator+=(char c) { s_ += c; return *this; }
    friend CString operator+(const CString& a, const CString& b) { return CString(a.s_ + b.s_); }
    friend CString operator+(const CString& a, const char* b) { return CString(a.s_ + (b ? b : "")); }
    friend CString operator+(const char* a, const CString& b) { return CString((a ? a : "") + b.s_); }
    friend CString operator+(const CString& a, char b) { return CString(a.s_ + b); }
    friend CString operator+(char a, const CString& b) { return CString(std::string(1, a) + b.s_); }

    int Compare(const char* o) const;
    int CompareNoCase(const char* o) const;
    // Two CStrings are compared over their full length; against a const char* the comparison stops
    // at the first NUL, so text with an embedded NUL can differ in one and match in the other.
    friend bool operator==(const CString& a, const CString& b) { return a.s_ == b.s_; }
    friend bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
    friend bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
    friend bool operator!=(const CString& a, const CString& b) { return !(a == b); }
    friend bool operator!=(const CString& a, const char* b) { return !(a == b); }
    friend bool operator<(const CString& a, const CString& b) { return a.s_ < b.s_; }

    CString Mid(int first) const;
    CString Mid(int first, int count) const;
    CString Left(int count) const;
    CString Right(int count) const;
    int Find(char c, int start = 0) const;
    int Find(const char* sub, int start = 0) const;
    int ReverseFind(char c) const;
    int FindOneOf(const char* set) const;
    void MakeUpper();
    void MakeLower();
    void TrimLeft();
    void TrimRight();
    void TrimLeft(const char* set);
    void TrimRight(const char* set);
    // Trimming the right end first leaves TrimLeft fewer characters to move.
    CString& Trim() { TrimRight(); TrimLeft(); return *this; }
    int Replace(char from, char to);
    int Replace(const char* from, const char* to);
    int Remove(char c);
    int Insert(int index, char c);
    int Insert(int index, const char* s);
    int Delete(int index, int count = 1);

    // printf-style formatting; the format string is always a caller's literal.
    void Format(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // The hidden this is argument 1, so the format is number 2 and the checked values start at 3.
    void AppendFormat(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // args is used up by the call; the caller still has to va_end it.
    void FormatV(const char* fmt, va_list args);

    // Writable buffer of at least minLength characters; ReleaseBuffer fixes the length.
    char* GetBuffer(int minLength);
    // Sets the length exactly, cutting or padding with NULs, where GetBuffer only grows.
    char* GetBufferSetLength(int length);
    void ReleaseBuffer(int newLength = -1);

private:
    std::string s_;
};
