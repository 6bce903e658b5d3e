// Bone trees, motions and skinned meshes. Trees and lists are walked with an
// explicit stack or a loop, so a long sibling chain cannot exhaust the stack.
#include "engine/SkinnedMesh.h"

#include <cstring>
#include <vector>

// ---- BoneJointC ------------------------------------------------------------------

BoneJointC::BoneJointC() : name(nullptr), sibling(nullptr), child(nullptr) {
    for (int k = 0; k < 3; ++k) matrix[k] = D3DXMATRIX::Identity();
}

BoneJointC::~BoneJointC() {
    delete[] name;
    name = nullptr;
    // Unhook every joint below before deleting it, so no destructor recurses.
    std::vector<BoneJointC*> pending;
    if (sibling) pending.push_back(sibling);
    if (child) pending.push_back(child);
    sibling = child = nullptr;
    while (!pending.empty()) {
        BoneJointC* j = pending.back();
        pending.pop_back();
        if (j->sibling) pending.push_back(j->sibling);
        if (j->child) pending.push_back(j->child);
        j->sibling = j->child = nullptr;
        delete j;
    }
}

void BoneJointC::AddJoint(BoneJointC* joint) {
    if (!joint) return;
    if (!child) {
        child = joint;
        return;
    }
    joint->sibling = child->sibling;
    child->sibling = joint;
}

BoneJointC* BoneJointC::FindFrame(const char* wanted) {
    if (!wanted) return nullptr;
    std::vector<BoneJointC*> pending{this};
    while (!pending.empty()) {
        BoneJointC* j = pending.back();
        pending.pop_back();
        if (j->name && std::strcmp(j->name, wanted) == 0) return j;
        // The child's subtree comes before the sibling chain.
        if (j->sibling) pending.push_back(j->sibling);
        if (j->child) pending.push_back(j->child);
    }
    return nullptr;
}

void BoneJointC::ResetMatrix() {
    std::vector<BoneJointC*> pending{this};
    while (!pending.empty()) {
        BoneJointC* j = pending.back();
        pending.pop_back();
        j->matrix[0] = j->matrix[2];
        j->matrix[1] = D3DXMATRIX::Identity();
        if (j->sibling) pending.push_back(j->sibling);
        if (j->child) pending.push_back(j->child);
    }
}

// ---- MotionJointC / MotionC ----------------------------------------------------------

MotionJointC::MotionJointC() : word0(0), keys(nullptr), keys2(nullptr), word1(0), flag(true), word2(0) {}

MotionJointC::~MotionJointC() {
    delete[] keys;
    delete[] keys2;
}

MotionC::MotionC()
    : jointTable(nullptr),
      root(new BoneJointC),
      count(0),
      ownsSkeleton(true),
      frameTable(new MotionJointC*[kFrameTableSize]()) {}

MotionC::~MotionC() {
    if (ownsSkeleton) delete root;  // the joint's destructor frees its name and everything below
    root = nullptr;
    if (jointTable) {
        for (int i = 0; i < count; ++i) delete jointTable[i];
    } else if (frameTable) {
        // Frames added without a joint table live only in the frame table.
        for (int i = 0; i < count && i < kFrameTableSize; ++i) delete frameTable[i];
    }
    delete[] jointTable;
    delete[] frameTable;
}

bool MotionC::AddAnimationFrame(MotionJointC* joint) {
    if (!joint || !frameTable || count < 0 || count >= kFrameTableSize) return false;
    frameTable[count] = joint;
    ++count;
    return true;
}

BoneJointC* MotionC::FindFrame(const char* name) { return root ? root->FindFrame(name) : nullptr; }

D3DXVECTOR3& MotionC::GetRootTranslation(int i) {
    if (i >= 0 && jointTable && count > 0 && jointTable[0] && jointTable[0]->keys) return jointTable[0]->keys[i].vector;
    noTranslation = D3DXVECTOR3();
    return noTranslation;
}

// ---- CSkinMesh ---------------------------------------------------------------------

CSkinMesh::CSkinMesh()
    : numVertices(0), word0(0), word1(0), word2(0), built(true), points(nullptr), word3(0) {}

CSkinMesh::~CSkinMesh() { Release(); }

CSkinMesh::CSkinMesh(const CSkinMesh& o)
    : numVertices(o.numVertices),
      word0(o.word0),
      word1(o.word1),
      word2(o.word2),
      built(o.built),
      points(o.points),
      word3(o.word3),
      vertexBuffer(o.vertexBuffer),
      indexBuffer(o.indexBuffer),
      extentMin(o.extentMin),
      extentMax(o.extentMax) {}

CSkinMesh& CSkinMesh::operator=(const CSkinMesh& o) {
    if (this == &o) return *this;
    numVertices = o.numVertices;
    word0 = o.word0;
    word1 = o.word1;
    word2 = o.word2;
    built = o.built;
    points = o.points;
    word3 = o.word3;
    vertexBuffer = o.vertexBuffer;
    indexBuffer = o.indexBuffer;
    extentMin = o.extentMin;
    extentMax = o.extentMax;
    return *this;
}

namespace {
template <class Holder>
bool Usable(const Holder& h) {
    return h.base && static_cast<int>(*h.base) != 0;
}
}  // namespace

HRESULT CSkinMesh::LockVertexBuffer(UINT offset, UINT size, BYTE** data, DWORD flags) {
    return Usable(vertexBuffer) ? vertexBuffer.base->Lock(offset, size, data, flags) : E_FAIL;
}

HRESULT CSkinMesh::UnlockVertexBuffer() { return Usable(vertexBuffer) ? vertexBuffer.base->Unlock() : E_FAIL; }

HRESULT CSkinMesh::LockIndexBuffer(UINT offset, UINT size, BYTE** data, DWORD flags) {
    return Usable(indexBuffer) ? indexBuffer.base->Lock(offset, size, data, flags) : E_FAIL;
}

HRESULT CSkinMesh::UnlockIndexBuffer() { return Usable(indexBuffer) ? indexBuffer.base->Unlock() : E_FAIL; }

ULONG CSkinMesh::Release() {
    vertexBuffer.Reset();
    indexBuffer.Reset();
    return 0;
}

// ---- Mesh containers -------------------------------------------------------------------

SMeshContainer::SMeshContainer()
    : word0(0), word1(0), mesh(nullptr), block(nullptr), records(nullptr), word2(0), next(nullptr), block2(nullptr) {}

SMeshContainer::~SMeshContainer() {
    delete[] records;
    records = nullptr;
    delete mesh;
    mesh = nullptr;
    delete[] block;
    delete[] block2;
    block = block2 = nullptr;
    // The rest of the list, one node at a time.
    SMeshContainer* rest = next;
    next = nullptr;
    while (rest) {
        SMeshContainer* after = rest->next;
        rest->next = nullptr;
        delete rest;
        rest = after;
    }
}

SMeshContainerLoad::SMeshContainerLoad()
    : interface0(nullptr), interface1(nullptr), interface2(nullptr), block3(nullptr), word3(0) {}

SMeshContainerLoad::~SMeshContainerLoad() {
    for (IUnknown** p : {&interface0, &interface1, &interface2}) {
        if (*p) (*p)->Release();
        *p = nullptr;
    }
    delete[] block3;
    block3 = nullptr;
}

// ---- SkinnedMeshC -----------------------------------------------------------------------

SkinnedMeshC::SkinnedMeshC()
    : containers(nullptr),
      containerCount(0),
      flag(false),
      material{{1, 1, 1, 1}, {1, 1, 1, 1}, {0, 0, 0, 0}, {1, 1, 1, 1}, 0},
      block(nullptr),
      interface0(nullptr),
      interface1(nullptr),
      word(0),
      flag2(true),
      boundMotion(nullptr),
      lefty(false) {}

SkinnedMeshC::~SkinnedMeshC() {
    delete containers;
    containers = nullptr;
    delete[] block;
    block = nullptr;
    for (IUnknown** p : {&interface0, &interface1}) {
        if (*p) (*p)->Release();
        *p = nullptr;
    }
}

void SkinnedMeshC::AddMesh(SMeshContainer* container) {
    if (!container) return;
    container->next = containers;
    containers = container;
    ++containerCount;
}

// ---- Manager, morph targets, engine motions ------------------------------------------------

SkinnedMeshManagerC::SkinnedMeshManagerC(int mode)
    : device(nullptr), word(static_cast<uint32_t>(mode)), skinToCopy(nullptr), force2Bone(false) {}

CMorphTarget::CMorphTarget() : word(0), subTargets(nullptr) {}
CMorphTarget::~CMorphTarget() = default;

CHGMotion::CHGMotion() : header{}, data(nullptr) {}
CHGMotion::~CHGMotion() = default;

// The data holds, per frame, the root's position and then a turn (four
// floats) for each of the header's joints: only the root is offset.
D3DXVECTOR3 CHGMotion::GetOffset(int joint, int frame) {
    if (!data || joint != 0 || frame < 0 || frame >= header.frameCount) return D3DXVECTOR3();
    const size_t stride = 12 + size_t{header.half0} * 16;
    float v[3];
    std::memcpy(v, data + stride * static_cast<size_t>(frame), sizeof v);
    return D3DXVECTOR3(v[0], v[1], v[2]);
}
