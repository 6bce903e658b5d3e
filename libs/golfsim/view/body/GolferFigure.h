// The golfer's jointed, skinned figure: its skeleton and mesh (male and
// female builds), its motions as keyframed joint rotations, the files they
// are kept in, and the pose of a figure at any point of a motion or swing.
//
// Model space of a right-hander: +x towards the target (its left side), y up,
// +z towards the ball (its front), the origin on the ground between the feet
// at address. A left-hander's figure is the same, mirrored in z.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/SkinnedMesh.h"
#include "libs/golfsim/view/CourseView.h"

namespace golfsim::view::body {

enum Bone : uint8_t {
    kPelvis,
    kSpine,
    kNeck,
    kHead,
    kUpperArmL,
    kForeArmL,
    kHandL,
    kUpperArmR,
    kForeArmR,
    kHandR,
    kThighL,
    kShinL,
    kFootL,
    kThighR,
    kShinR,
    kFootR,
    kClub,  // held in the lead (left) hand at the grip
    kBoneCount
};
const char* BoneName(int bone);

// What a part of the mesh is dressed in.
enum Material : uint8_t { kSkin, kShirt, kTrousers, kShoes, kHair, kCap, kDark, kGlove, kMaterialCount };

// The club, in the club bone's frame (the shaft along -y from the grip, the
// toe along +z).
constexpr float kGripToHeel = 31.5f;   // grip (lead hand) to the heel of the head
constexpr float kHeelToMiddle = 1.5f;  // the sole's middle, towards the toe
constexpr float kGripAbove = 4.0f;     // the grip's end above the lead hand

struct Quat {
    float w = 1.0f, x = 0.0f, y = 0.0f, z = 0.0f;
};
Quat Mul(const Quat& a, const Quat& b);
Quat Conjugate(const Quat& q);
Vec3 Rotate(const Quat& q, const Vec3& v);
// Shortest-path normalised blend; t in 0..1.
Quat Blend(const Quat& a, const Quat& b, float t);

struct ModelVertex {
    Vec3 pos;       // rest, model space
    Vec3 normal;    // unit
    uint8_t bone0 = 0, bone1 = 0;
    uint8_t weight0 = 255;  // bone0's share of 255; bone1 has the rest
    uint8_t material = kSkin;
};

// A build's skeleton and mesh as plain arrays, bones in Bone order.
struct ModelData {
    bool female = false;
    std::array<int8_t, kBoneCount> parent{};
    std::array<Vec3, kBoneCount> rest{};  // joint positions at rest; rest orientations are identity
    std::vector<ModelVertex> vertices;
    std::vector<uint16_t> indices;  // triangles, wound outwards
};

// One motion: frames of the root's position and every joint's rotation
// relative to its parent. The swing's frames run from address (0) to the
// finish (1); other motions' frames are frameRate apart.
struct MotionData {
    uint8_t id = 0;  // MotionId
    bool loops = false;
    float frameRate = 20.0f;
    struct Frame {
        Vec3 root;
        std::array<Quat, kBoneCount> local;
    };
    std::vector<Frame> frames;
};

// Motions by id: the GolferMotion values, then the swing.
constexpr int kSwingMotion = kGolferMotionCount;
constexpr int kMotionCount = kGolferMotionCount + 1;
constexpr int kSwingFrames = 41;  // 0.025 apart: the top (0.5) and impact (0.7) are frames
const char* MotionFileName(int motion);  // "Walk", "Swing"...

// Builds the demo's figures and motions (what makedata writes).
ModelData MakeModel(bool female);
MotionData MakeMotion(const ModelData& model, int motion);

// Files: "Data\Golfers\<Male|Female>.skn" and
// "Data\Golfers\<Male|Female>\<motion>.mot" (a 275-byte CHGMotion header,
// then the frames).
std::vector<uint8_t> SaveModel(const ModelData& model);
bool LoadModel(const uint8_t* bytes, size_t size, ModelData* model, std::string* error);
std::vector<uint8_t> SaveMotion(const MotionData& motion);
bool LoadMotion(const uint8_t* bytes, size_t size, MotionData* motion, std::string* error);

// A build held in the skinned-mesh records: the skeleton as a bone tree (rest
// transforms in matrix[2]), the mesh in one container's vertex and index
// buffers, the motions as loaded engine motions; with the plain arrays the
// renderer reads.
struct FigureBuild {
    FigureBuild();
    ~FigureBuild();
    FigureBuild(const FigureBuild&) = delete;
    FigureBuild& operator=(const FigureBuild&) = delete;

    ModelData model;
    std::array<MotionData, kMotionCount> motions;
    std::unique_ptr<BoneJointC> skeleton;
    SkinnedMeshC mesh;
    std::array<CHGMotion, kMotionCount> engineMotions;
    std::array<std::vector<uint8_t>, kMotionCount> motionBytes;  // the engine motions' data
    bool fromFiles = false;
};
// Fills a build from the model and motions given.
void HoldBuild(FigureBuild* build, ModelData model, std::array<MotionData, kMotionCount> motions);
// Loads a build from an install folder (with its trailing separator); false
// (and why) when a file is missing or refused.
bool LoadBuild(const std::string& installDir, bool female, FigureBuild* build, std::string* error);
// The builds the views draw: from the install folder's files, else made here.
const FigureBuild& Figures(bool female);

// A figure's joints in model space.
struct FigurePose {
    std::array<Vec3, kBoneCount> at;      // joint positions
    std::array<Quat, kBoneCount> turn;    // global rotations
    Vec3 clubHead;                        // the sole's middle
    Vec3 toe;                             // unit, heel to toe
};
// From a motion's frames (time in seconds, or the swing's 0..1).
FigurePose PoseFromMotion(const ModelData& model, const MotionData& motion, float at);
// The pose a figure shows: its motion, else its swing, else standing.
FigurePose PoseFigure(const FigureBuild& build, const Golfer& golfer);
// Forward kinematics: global rotations and positions from a frame.
void Forward(const ModelData& model, const MotionData::Frame& frame, FigurePose* pose);

}  // namespace golfsim::view::body
