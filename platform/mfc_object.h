// MFC's common base class: a virtual destructor and two diagnostic hooks
// that do nothing here.
#pragma once

class CObject {
public:
    virtual ~CObject() = default;
    virtual void AssertValid() const {}
    virtual void Dump() const {}

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};
