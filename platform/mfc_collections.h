// MFC-style collections: growable arrays and doubly linked pointer lists whose
// positions stay valid while other nodes are inserted or removed.
#pragma once

#include <cassert>
#include <utility>
#include <vector>

#include "platform/mfc_string.h"
#include "platform/win_types.h"

// Growable array over std::vector with int sizes and indexes. TYPE is what is stored and ARG_TYPE
// what callers pass in, so CStringArray can take a const char* and store a CString. References,
// GetData() pointers and iterators go stale when a call makes the vector reallocate.
template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray {
public:
    CArray() = default;
    int GetSize() const { return static_cast<int>(v_.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    // A negative size empties the array. New elements are value-initialized, so numbers and
    // pointers start at zero; the growth step is ignored.
    void SetSize(int newSize, int /*growBy*/ = -1) { v_.resize(static_cast<size_t>(newSize < 0 ? 0 : newSize)); }
    void RemoveAll() { v_.clear(); }
    // at() throws std::out_of_range for a bad index; a negative one turns into a huge size_t and
    // is caught the same way.
    const TYPE& GetAt(int i) const { return v_.at(static_cast<size_t>(i)); }
    TYPE& ElementAt(int i) { return v_.at(static_cast<size_t>(i)); }
    void SetAt(int i, ARG_TYPE e) { v_.at(static_cast<size_t>(i)) = e; }
    TYPE& operator[](int i) { return ElementAt(i); }
    const TYPE& operator[](int i) const { return GetAt(i); }
    TYPE* GetData() { return v_.data(); }
    const TYPE* GetData() const { return v_.data(); }
    int Add(ARG_TYPE e) { v_.push_back(e); return GetSize() - 1; }
    void SetAtGrow(int i, ARG_TYPE e) {
        // Writing past the end fills the gap with default elements: index 5 in an array of 3 gives
        // size 6, with 3 and 4 defaulted. i must not be negative, since operator[] on the vector
        // promises no check.
        if (i >= GetSize()) SetSize(i + 1);
        v_[static_cast<size_t>(i)] = e;
    }
    void InsertAt(int i, ARG_TYPE e, int count = 1) {
        // An index past the end pads first: inserting one element at 5 into an array of 3 adds
        // defaults at 3 and 4, then puts e at 5.
        if (i > GetSize()) SetSize(i);
        v_.insert(v_.begin() + i, static_cast<size_t>(count), e);
    }
    void RemoveAt(int i, int count = 1) {
        // The assert disappears under NDEBUG, so callers must keep the range inside the array.
        assert(i >= 0 && i + count <= GetSize());
        v_.erase(v_.begin() + i, v_.begin() + i + count);
    }
    void Copy(const CArray& o) { v_ = o.v_; }
    int Append(const CArray& o) {
        // The old size is the index of the first appended element.
        int first = GetSize();
        v_.insert(v_.end(), o.v_.begin(), o.v_.end());
        return first;
    }
    typename std::vector<TYPE>::iterator begin() { return v_.begin(); }
    typename std::vector<TYPE>::iterator end() { return v_.end(); }
    typename std::vector<TYPE>::const_iterator begin() const { return v_.begin(); }
    typename std::vector<TYPE>::const_iterator end() const { return v_.end(); }

private:
    std::vector<TYPE> v_;
};

using CUIntArray = CArray<UINT, UINT>;
using CDWordArray = CArray<DWORD, DWORD>;
using CWordArray = CArray<WORD, WORD>;
using CByteArray = CArray<BYTE, BYTE>;
using CPtrArray = CArray<void*, void*>;
using CStringArray = CArray<CString, const char*>;

// Declared without a body: callers can hold and compare positions, while the list casts them back
// to its nodes.
struct __POSITION;
using POSITION = __POSITION*;

// Doubly linked list of void pointers.
class CPtrList {
public:
    explicit CPtrList(int blockSize = 10);
    ~CPtrList();
    // A copied list would share its nodes, and both destructors would delete them.
    CPtrList(const CPtrList&) = delete;
    CPtrList& operator=(const CPtrList&) = delete;

    int GetCount() const { return count_; }
    int GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    // The reference is the node's own slot: assigning to it replaces the stored pointer.
    void*& GetHead();
    void* GetHead() const;
    void*& GetTail();
    void* GetTail() const;
    void* RemoveHead();
    void* RemoveTail();
    POSITION AddHead(void* p);
    POSITION AddTail(void* p);
    void RemoveAll();

    // Null for an empty list, which ends a while (pos) loop before its first step.
    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(head_); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(tail_); }
    void*& GetNext(POSITION& pos);
    void* GetNext(POSITION& pos) const;
    void*& GetPrev(POSITION& pos);
    void* GetPrev(POSITION& pos) const;
    void*& GetAt(POSITION pos);
    void* GetAt(POSITION pos) const;
    void SetAt(POSITION pos, void* p);
    void RemoveAt(POSITION pos);
    POSITION InsertBefore(POSITION pos, void* p);
    POSITION InsertAfter(POSITION pos, void* p);
    POSITION Find(void* p, POSITION startAfter = nullptr) const;
    POSITION FindIndex(int index) const;

    // Neighbours of a node without moving it.
    static POSITION Next(POSITION pos);
    static POSITION Prev(POSITION pos);

private:
    // AddHead, AddTail and the inserts fill this with braces, so the order of the fields matters.
    struct Node {
        Node* next;
        Node* prev;
        void* data;
    };
    static Node* N(POSITION p) { return reinterpret_cast<Node*>(p); }
    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    int count_ = 0;
};

// Typed view of a pointer list.
template <class BASE_CLASS, class TYPE>
class CTypedPtrList : public BASE_CLASS {
public:
    explicit CTypedPtrList(int blockSize = 10) : BASE_CLASS(blockSize) {}
    // Casting back from void* is valid when the pointer went in as the same TYPE. These versions
    // return by value and hide the base ones, so a slot is changed through SetAt.
    TYPE GetHead() const { return static_cast<TYPE>(BASE_CLASS::GetHead()); }
    TYPE GetTail() const { return static_cast<TYPE>(BASE_CLASS::GetTail()); }
    TYPE RemoveHead() { return static_cast<TYPE>(BASE_CLASS::RemoveHead()); }
    TYPE RemoveTail() { return static_cast<TYPE>(BASE_CLASS::RemoveTail()); }
    TYPE GetNext(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetNext(pos)); }
    TYPE GetPrev(POSITION& pos) const { return static_cast<TYPE>(BASE_CLASS::GetPrev(pos)); }
    TYPE GetAt(POSITION pos) const { return static_cast<TYPE>(BASE_CLASS::GetAt(pos)); }
    POSITION AddHead(TYPE p) { return BASE_CLASS::AddHead(static_cast<void*>(p)); }
    POSITION AddTail(TYPE p) { return BASE_CLASS::AddTail(static_cast<void*>(p)); }
    POSITION InsertBefore(POSITION pos, TYPE p) { return BASE_CLASS::InsertBefore(pos, static_cast<void*>(p)); }
    POSITION InsertAfter(POSITION pos, TYPE p) { return BASE_CLASS::InsertAfter(pos, static_cast<void*>(p)); }
    void SetAt(POSITION pos, TYPE p) { BASE_CLASS::SetAt(pos, static_cast<void*>(p)); }
    POSITION Find(TYPE p, POSITION startAfter = nullptr) const {
        return BASE_CLASS::Find(static_cast<void*>(p), startAfter);
    }
};

// Typed view of a pointer array.
template <class BASE_CLASS, class TYPE>
class CTypedPtrArray : public BASE_CLASS {
public:
    TYPE GetAt(int i) const { return static_cast<TYPE>(BASE_CLASS::GetAt(i)); }
    // Views the stored void* slot itself as a TYPE, so assigning through the result changes the
    // array; TYPE must be a pointer type.
    TYPE& ElementAt(int i) { return reinterpret_cast<TYPE&>(BASE_CLASS::ElementAt(i)); }
    TYPE operator[](int i) const { return GetAt(i); }
    TYPE& operator[](int i) { return ElementAt(i); }
    void SetAt(int i, TYPE p) { BASE_CLASS::SetAt(i, static_cast<void*>(p)); }
    void SetAtGrow(int i, TYPE p) { BASE_CLASS::SetAtGrow(i, static_cast<void*>(p)); }
    int Add(TYPE p) { return BASE_CLASS::Add(static_cast<void*>(p)); }
    void InsertAt(int i, TYPE p, int count = 1) { BASE_CLASS::InsertAt(i, static_cast<void*>(p), count); }
};
