// Golfer bodies: bone trees, motions over them and skinned meshes built from
// a list of mesh containers. The wrapper library fills these objects; the
// program only walks, resets and releases them.
//
// Fields keep their order; the classes holding pointers use natural
// alignment (nothing reads them as bytes). The motion file header is packed.
#pragma once

#include <cstring>

#include <cstdint>

#include "engine/DXObjects.h"
#include "platform/com.h"
#include "platform/d3d8_types.h"
#include "platform/mfc_string.h"
#include "platform/win_types.h"

class CDirect3DDevice8;
struct SkinPoint;
struct SubTargetS;

// One joint of a skeleton. Owns its name, its sibling chain and its children.
struct BoneJointC {
    BoneJointC();
    ~BoneJointC();
    BoneJointC(const BoneJointC&) = delete;
    BoneJointC& operator=(const BoneJointC&) = delete;

    // The first child stays first; later joints follow it newest first.
    void AddJoint(BoneJointC* joint);
    // Pre-order: this joint, its children, then its sibling chain.
    BoneJointC* FindFrame(const char* name);
    // matrix[0] = matrix[2], matrix[1] = identity, over the subtree and siblings.
    void ResetMatrix();

    char* name;
    D3DXMATRIX matrix[4];  // [2] is the rest transform
    BoneJointC* sibling;
    BoneJointC* child;
};

// A key: a 32-bit value and a vector. 16 bytes.
struct MotionKeyS {
    int32_t value;
    D3DXVECTOR3 vector;
};
static_assert(sizeof(MotionKeyS) == 16);

// One joint's keys in a motion. Both key arrays are owned (new[]).
struct MotionJointC {
    MotionJointC();
    ~MotionJointC();
    MotionJointC(const MotionJointC&) = delete;
    // Copies the whole object, pointers included.
    MotionJointC& operator=(const MotionJointC&) = default;

    uint32_t word0;
    MotionKeyS* keys;   // first key array
    BYTE* keys2;        // second key array
    uint32_t word1;
    bool flag;
    uint32_t word2;
};

// A motion over a skeleton.
struct MotionC {
    static constexpr int kFrameTableSize = 200;

    MotionC();
    ~MotionC();
    MotionC(const MotionC&) = delete;
    MotionC& operator=(const MotionC&) = delete;

    // Stores the joint at index count and raises count. A full table, a
    // null joint or a bad count refuse it (false); the caller keeps it then.
    bool AddAnimationFrame(MotionJointC* joint);
    BoneJointC* FindFrame(const char* name);
    // Record i of the first joint's first key array; a zero vector when the
    // motion has no such joint or keys, or i is negative.
    D3DXVECTOR3& GetRootTranslation(int i);

    MotionJointC** jointTable;  // new[] of count entries, owned with its entries
    BoneJointC* root;
    int32_t count;
    bool ownsSkeleton;
    MotionJointC** frameTable;  // new[] of kFrameTableSize entries

private:
    D3DXVECTOR3 noTranslation;
};

// A motion blended by spherical interpolation: a fixed block the library fills.
struct SlerpMotionC {
    SlerpMotionC& operator=(const SlerpMotionC&) = default;
    uint32_t block[256];
};

// Thirty-eight 32-bit words; left unset when made.
struct SkeletonJointC {
    SkeletonJointC() {}
    SkeletonJointC& operator=(const SkeletonJointC&) = default;
    uint32_t words[38];
};
static_assert(sizeof(SkeletonJointC) == 152);

// Five 32-bit words; left unset when made.
struct AnimFrameS {
    AnimFrameS() {}
    AnimFrameS& operator=(const AnimFrameS&) = default;
    uint32_t words[5];
};
static_assert(sizeof(AnimFrameS) == 20);

// A material of a mesh file object: its colours and texture file.
struct MeshMaterialData {
    float diffuse[4];
    float ambient[4];
    float specular[4];
    float emissive[4];
    float power;
    char texture[64];
};

// An object of the graphics file format; its name comes first.
struct CD3DFileObject {
    static constexpr int kMaxMaterials = 16;

    char* GetName() { return name; }
    // The name is cut to fit (the last byte stays the terminator).
    void SetName(const char* text) {
        size_t n = 0;
        for (; text && n + 1 < sizeof name && text[n]; ++n) name[n] = text[n];
        name[n] = '\0';
    }
    void SetMatrix(const D3DXMATRIX& m) { std::memcpy(&matrix, &m, sizeof matrix); }
    D3DXMATRIX* GetMatrix() { return &matrix; }
    MeshMaterialData* GetMaterialList() { return materials; }

    char name[64];
    D3DXMATRIX matrix;
    uint32_t numMaterials;
    MeshMaterialData materials[kMaxMaterials];
    int32_t hasAlpha;
};

// One skinned mesh with its own vertex and index buffers.
class CSkinMesh {
public:
    CSkinMesh();
    ~CSkinMesh();
    // Copies share the buffers (the holders count references).
    CSkinMesh(const CSkinMesh& o);
    CSkinMesh& operator=(const CSkinMesh& o);

    SkinPoint* GetPoints() { return points; }
    UINT GetNumVertices() { return numVertices; }

    // Forward to the buffer, or E_FAIL when the holder is empty or invalid.
    HRESULT LockVertexBuffer(UINT offset, UINT size, BYTE** data, DWORD flags);
    HRESULT UnlockVertexBuffer();
    HRESULT LockIndexBuffer(UINT offset, UINT size, BYTE** data, DWORD flags);
    HRESULT UnlockIndexBuffer();

    // Drops both buffers; answers the references left on the vertex buffer.
    ULONG Release();

    UINT numVertices;
    uint32_t word0;
    uint32_t word1;
    uint32_t word2;
    bool built;
    SkinPoint* points;  // the library's
    uint32_t word3;
    CVertexBuffer vertexBuffer;
    CIndexBuffer indexBuffer;
    D3DXVECTOR3 extentMin;
    D3DXVECTOR3 extentMax;
};

// A container record: a string (new[] with the element count).
struct SMeshRecord {
    CString text;
};

// A node of the mesh container list; owns its mesh, blocks, records and the
// rest of the list. Blocks are new BYTE[].
class SMeshContainer {
public:
    SMeshContainer();
    virtual ~SMeshContainer();
    // Shallow: pointers copied, nothing duplicated.
    SMeshContainer(const SMeshContainer&) = default;
    SMeshContainer& operator=(const SMeshContainer&) = default;

    uint32_t word0;
    uint32_t word1;
    CSkinMesh* mesh;
    BYTE* block;
    SMeshRecord* records;
    uint32_t word2;
    SMeshContainer* next;
    BYTE* block2;
};

class SMeshContainerLoad : public SMeshContainer {
public:
    SMeshContainerLoad();
    ~SMeshContainerLoad() override;
    SMeshContainerLoad(const SMeshContainerLoad&) = default;
    SMeshContainerLoad& operator=(const SMeshContainerLoad&) = default;

    IUnknown* interface0;
    IUnknown* interface1;
    IUnknown* interface2;
    BYTE* block3;
    uint32_t word3;
};

// A whole skinned model.
class SkinnedMeshC : public CDXObject {
public:
    SkinnedMeshC();
    ~SkinnedMeshC() override;
    // Shallow: the container list is shared, so only one copy may be destroyed.
    SkinnedMeshC(const SkinnedMeshC&) = default;
    SkinnedMeshC& operator=(const SkinnedMeshC&) = default;

    void AddMesh(SMeshContainer* container);
    void UpdateWorldMat(D3DXMATRIX& world) { worldMatrix = world; }
    void GetExtents(D3DXVECTOR3& a, D3DXVECTOR3& b) { a = extents[0]; b = extents[1]; }
    void GetModelExtents(D3DXVECTOR3& a, D3DXVECTOR3& b) { a = modelExtents[0]; b = modelExtents[1]; }
    MotionC* GetBoundMotion() { return boundMotion; }
    void SetLefty(bool value) { lefty = value; }

    SMeshContainer* containers;
    int32_t containerCount;
    bool flag;
    _D3DMATERIAL8 material;
    BYTE* block;
    IUnknown* interface0;
    IUnknown* interface1;
    uint32_t word;
    bool flag2;
    D3DXMATRIX worldMatrix;
    D3DXVECTOR3 extents[2];
    D3DXVECTOR3 modelExtents[2];
    MotionC* boundMotion;
    bool lefty;
};

class SkinnedMeshManagerC {
public:
    explicit SkinnedMeshManagerC(int mode = 1);
    SkinnedMeshManagerC& operator=(const SkinnedMeshManagerC&) = default;

    CDirect3DDevice8* GetDevice() { return device; }
    void SetSkinToCopy(SkinnedMeshC* skin) { skinToCopy = skin; }
    // Stores the flag; answers its previous value.
    bool Force2BoneInfluence(bool value) {
        bool old = force2Bone;
        force2Bone = value;
        return old;
    }

    CDirect3DDevice8* device;
    uint32_t word;
    SkinnedMeshC* skinToCopy;
    bool force2Bone;
};

class CMorphTarget {
public:
    CMorphTarget();
    virtual ~CMorphTarget();
    CMorphTarget(const CMorphTarget& o) : name(o.name), word(o.word), subTargets(o.subTargets) {}
    CMorphTarget& operator=(const CMorphTarget& o) {
        name = o.name;
        word = o.word;
        subTargets = o.subTargets;
        return *this;
    }

    // Entry i of the sub-target array; null without an array or for i < 0.
    SubTargetS* GetSubTarget(int i) { return subTargets && i >= 0 ? subTargets[i] : nullptr; }

    CString name;
    uint32_t word;
    SubTargetS** subTargets;
};

#pragma pack(push, 1)
// The motion file's header block, exactly as stored. 275 bytes.
struct CHGMotionHeader {
    uint32_t word0;
    uint32_t word1;
    uint16_t half0;
    int16_t frameCount;
    uint16_t half1;
    float frameRate;
    uint16_t half2;
    uint8_t byte0;
    uint32_t words[50];
    uint8_t bytes[50];
    uint32_t word2;
};
static_assert(sizeof(CHGMotionHeader) == 275);

// A motion loaded by the engine: the header block, then the data pointer
// right behind it.
class CHGMotion {
public:
    CHGMotion();
    virtual ~CHGMotion();
    CHGMotion(const CHGMotion& o) : header(o.header), data(o.data) {}
    CHGMotion& operator=(const CHGMotion& o) {
        header = o.header;
        data = o.data;
        return *this;
    }

    bool IsLoaded() const { return data != nullptr; }
    int FrameCount() const { return header.frameCount; }
    float FrameRate() const { return header.frameRate; }
    D3DXVECTOR3 GetRootTranslation(int frame) { return GetOffset(0, frame); }

    CHGMotionHeader header;
    BYTE* data;

protected:
    UINT HeaderSize() const { return 275; }
    D3DXVECTOR3 GetOffset(int joint, int frame);
};
#pragma pack(pop)
