/*
 * Implements a doubly linked list whose POSITION is the node's address under an opaque type, so
 * stepping, inserting and removing need no search. Insertions and removals keep head_, tail_ and
 * count_ in step, and null links mark both ends. The list owns its nodes but does not delete what
 * the stored pointers refer to. A position is dead once its node is removed.
 */
#include "platform/mfc_collections.h"

CPtrList::CPtrList(int) {}

CPtrList::~CPtrList() { RemoveAll(); }

void*& CPtrList::GetHead() { assert(head_); return head_->data; }
void* CPtrList::GetHead() const { assert(head_); return head_->data; }
void*& CPtrList::GetTail() { assert(tail_); return tail_->data; }
void* CPtrList::GetTail() const { assert(tail_); return tail_->data; }

void* CPtrList::RemoveHead() {
    assert(head_);
    // Read the pointer out first, because RemoveAt deletes the node.
    void* p = head_->data;
    RemoveAt(reinterpret_cast<POSITION>(head_));
    return p;
}

void* CPtrList::RemoveTail() {
    assert(tail_);
    void* p = tail_->data;
    RemoveAt(reinterpret_cast<POSITION>(tail_));
    return p;
}

POSITION CPtrList::AddHead(void* p) {
    Node* n = new Node{head_, nullptr, p};
    if (head_) head_->prev = n; else tail_ = n;
    head_ = n;
    ++count_;
    return reinterpret_cast<POSITION>(n);
}

POSITION CPtrList::AddTail(void* p) {
    Node* n = new Node{nullptr, tail_, p};
    if (tail_) tail_->next = n; else head_ = n;
    tail_ = n;
    ++count_;
    return reinterpret_cast<POSITION>(n);
}

void CPtrList::RemoveAll() {
    Node* n = head_;
    while (n) {
        Node* next = n->next;
        delete n;
        n = next;
    }
    head_ = tail_ = nullptr;
    count_ = 0;
}

void*& CPtrList::GetNext(POSITION& pos) {
    Node* n = N(pos);
    // pos is advanced before returning, so once the value is copied the node just read can be
    // removed without breaking the walk. At the tail pos becomes null.
    pos = reinterpret_cast<POSITION>(n->next);
    return n->data;
}

void* CPtrList::GetNext(POSITION& pos) const {
    Node* n = N(pos);
    pos = reinterpret_cast<POSITION>(n->next);
    return n->data;
}

void*& CPtrList::GetPrev(POSITION& pos) {
    Node* n = N(pos);
    pos = reinterpret_cast<POSITION>(n->prev);
    return n->data;
}

void* CPtrList::GetPrev(POSITION& pos) const {
    Node* n = N(pos);
    pos = reinterpret_cast<POSITION>(n->prev);
    return n->data;
}

void*& CPtrList::GetAt(POSITION pos) { return N(pos)->data; }
void* CPtrList::GetAt(POSITION pos) const { return N(pos)->data; }
void CPtrList::SetAt(POSITION pos, void* p) { N(pos)->data = p; }

void CPtrList::RemoveAt(POSITION pos) {
    Node* n = N(pos);
    // A missing neighbour means the node was an end, so head_ or tail_ takes over its link;
    // removing the sole node leaves both null.
    if (n->prev) n->prev->next = n->next; else head_ = n->next;
    if (n->next) n->next->prev = n->prev; else tail_ = n->prev;
    delete n;
    --count_;
}

POSITION CPtrList::InsertBefore(POSITION pos, void* p) {
    // With no position the item goes to the head here, and to the tail in InsertAfter.
    if (!pos) return AddHead(p);
    Node* at = N(pos);
    Node* n = new Node{at, at->prev, p};
    if (at->prev) at->prev->next = n; else head_ = n;
    at->prev = n;
    ++count_;
    return reinterpret_cast<POSITION>(n);
}

POSITION CPtrList::InsertAfter(POSITION pos, void* p) {
    if (!pos) return AddTail(p);
    Node* at = N(pos);
    Node* n = new Node{at->next, at, p};
    if (at->next) at->next->prev = n; else tail_ = n;
    at->next = n;
    ++count_;
    return reinterpret_cast<POSITION>(n);
}

POSITION CPtrList::Find(void* p, POSITION startAfter) const {
    // The search starts after the given node, so passing back the last hit finds the next
    // duplicate: in A B A, Find(A) gives the first node and Find(A, first) the third.
    Node* n = startAfter ? N(startAfter)->next : head_;
    for (; n; n = n->next) {
        if (n->data == p) return reinterpret_cast<POSITION>(n);
    }
    return nullptr;
}

POSITION CPtrList::FindIndex(int index) const {
    if (index < 0 || index >= count_) return nullptr;
    Node* n = head_;
    while (index-- > 0) n = n->next;
    return reinterpret_cast<POSITION>(n);
}

POSITION CPtrList::Next(POSITION pos) { return pos ? reinterpret_cast<POSITION>(N(pos)->next) : nullptr; }
POSITION CPtrList::Prev(POSITION pos) { return pos ? reinterpret_cast<POSITION>(N(pos)->prev) : nullptr; }
