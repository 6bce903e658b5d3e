/*
 * Searches, cuts, edits and formats an 8-bit string held in one std::string. Sizes and positions
 * are int, so a failed search gives -1 instead of npos, and out-of-range cuts are clamped or come
 * back empty where std::string would throw. Characters are single bytes; the case and space tests
 * follow the C library's current locale. A caller writing through GetBuffer must call
 * ReleaseBuffer before relying on the length again, and drop the pointer once the string changes.
 */
#include "platform/mfc_string.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

int CString::Compare(const char* o) const { return std::strcmp(s_.c_str(), o ? o : ""); }
int CString::CompareNoCase(const char* o) const { return strcasecmp(s_.c_str(), o ? o : ""); }

CString CString::Mid(int first) const { return Mid(first, GetLength() - (first < 0 ? 0 : first)); }

CString CString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count < 0) count = 0;
    // substr throws when it starts past the end; a count that runs over is simply clipped.
    if (first >= GetLength()) return CString();
    return CString(s_.substr(static_cast<size_t>(first), static_cast<size_t>(count)));
}

CString CString::Left(int count) const {
    if (count <= 0) return CString();
    return CString(s_.substr(0, static_cast<size_t>(count)));
}

CString CString::Right(int count) const {
    if (count <= 0) return CString();
    // Without this test the subtraction below would wrap around for a count above the length.
    if (count >= GetLength()) return *this;
    return CString(s_.substr(s_.size() - static_cast<size_t>(count)));
}

int CString::Find(char c, int start) const {
    if (start < 0 || start >= GetLength()) return -1;
    size_t p = s_.find(c, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* sub, int start) const {
    // Unlike the character search, a start equal to the length is allowed.
    if (!sub || start < 0 || start > GetLength()) return -1;
    size_t p = s_.find(sub, static_cast<size_t>(start));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char c) const {
    size_t p = s_.rfind(c);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* set) const {
    if (!set) return -1;
    size_t p = s_.find_first_of(set);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

void CString::MakeUpper() {
    // toupper is undefined for negative values other than EOF, so bytes above 127 go through
    // unsigned char.
    for (auto& c : s_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

void CString::MakeLower() {
    for (auto& c : s_) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

void CString::TrimLeft() {
    size_t i = 0;
    while (i < s_.size() && std::isspace(static_cast<unsigned char>(s_[i]))) ++i;
    s_.erase(0, i);
}

void CString::TrimRight() {
    size_t n = s_.size();
    while (n > 0 && std::isspace(static_cast<unsigned char>(s_[n - 1]))) --n;
    s_.resize(n);
}

void CString::TrimLeft(const char* set) {
    size_t p = s_.find_first_not_of(set ? set : "");
    // npos means the set covers the whole string, which is then emptied.
    s_.erase(0, p == std::string::npos ? s_.size() : p);
}

void CString::TrimRight(const char* set) {
    size_t p = s_.find_last_not_of(set ? set : "");
    s_.resize(p == std::string::npos ? 0 : p + 1);
}

int CString::Replace(char from, char to) {
    int n = 0;
    for (auto& c : s_) {
        if (c == from) { c = to; ++n; }
    }
    return n;
}

int CString::Replace(const char* from, const char* to) {
    // An empty pattern matches at each position, and the loop below would not end.
    if (!from || !*from) return 0;
    std::string repl = to ? to : "";
    size_t len = std::strlen(from);
    int n = 0;
    size_t pos = 0;
    while ((pos = s_.find(from, pos)) != std::string::npos) {
        s_.replace(pos, len, repl);
        // Continuing after the inserted text keeps it from being matched again: replacing a with
        // aa ends after one pass.
        pos += repl.size();
        ++n;
    }
    return n;
}

int CString::Remove(char c) {
    size_t before = s_.size();
    s_.erase(std::remove(s_.begin(), s_.end(), c), s_.end());
    return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, char c) {
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), 1, c);
    return GetLength();
}

int CString::Insert(int index, const char* s) {
    index = std::clamp(index, 0, GetLength());
    s_.insert(static_cast<size_t>(index), s ? s : "");
    return GetLength();
}

int CString::Delete(int index, int count) {
    if (index >= 0 && index < GetLength() && count > 0) s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
    return GetLength();
}

void CString::FormatV(const char* fmt, va_list args) {
    va_list copy;
    // The measuring call uses up its va_list, so it gets a copy and args stays fresh for the real
    // one.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt ? fmt : "", copy);
    va_end(copy);
    if (n < 0) {
        s_.clear();
        return;
    }
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), fmt ? fmt : "", args);
    s_.assign(buf.data(), static_cast<size_t>(n));
}

void CString::Format(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormat(const char* fmt, ...) {
    // Formatting into a separate string lets the arguments point into this one, which changes only
    // at the end.
    CString tail;
    va_list args;
    va_start(args, fmt);
    tail.FormatV(fmt, args);
    va_end(args);
    s_ += tail.s_;
}

char* CString::GetBuffer(int minLength) {
    if (minLength > GetLength()) s_.resize(static_cast<size_t>(minLength), '\0');
    return s_.data();
}

char* CString::GetBufferSetLength(int length) {
    s_.resize(static_cast<size_t>(length < 0 ? 0 : length), '\0');
    return s_.data();
}

void CString::ReleaseBuffer(int newLength) {
    // With no length given, the text ends at the first NUL: GetBuffer(260), three characters and a
    // NUL written, then ReleaseBuffer() leaves length 3.
    if (newLength < 0) newLength = static_cast<int>(std::strlen(s_.c_str()));
    s_.resize(static_cast<size_t>(std::min(newLength, GetLength())));
}
