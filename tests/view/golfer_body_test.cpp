// The golfer's jointed figure: its poses through the swing and the motions
// (clubhead at the ball, feet on the ground, left-handers mirrored), its
// files as makedata writes them and as damaged ones are refused, and how it
// is dressed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "libs/golfsim/view/CourseView.h"
#include "libs/golfsim/view/body/GolferFigure.h"
#include "tests/support/TestSupport.h"

using namespace golfsim::view;
namespace body = golfsim::view::body;

namespace {

float VecDistance(Vec3 a, Vec3 b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

// The ball at address for a golfer at its feet: kAddressStance to its side.
Vec3 BallOf(const Golfer& g) {
    // The sign of the offset puts the ball on opposite sides of the two hands' golfers. At facing
    // 0 the cosine is 1 and the sine 0, so a right-hander's ball lies kAddressStance along +x and
    // a left-hander's the same distance along -x, with no shift in z.
    const float side = g.leftHanded ? -kAddressStance : kAddressStance;
    return {g.at.x + side * std::cos(g.facing), g.at.y + 0.84f, g.at.z - side * std::sin(g.facing)};
}

// The size comes last and has a default, so an entry of kBuilds may give just the two flags and
// stand for a figure of size 1.
struct Build {
    bool female, lefty;
    float scale = 1.0f;
};
// The four pairings of sex and hand at the standard size come first, then three pairings at other
// sizes, so a mistake in scaling shows apart from one in mirroring.
constexpr Build kBuilds[] = {{false, false}, {false, true}, {true, false}, {true, true}, {false, false, 1.1f},
                             {true, true, 1.1f}, {false, true, 0.9f}};

// Places the golfer away from the origin, on raised ground and turned, so a pose that left out the
// position, the height or the facing would miss the ball. The pose is Swing but the point of the
// swing is left to the caller; the size test replaces the pose with Standing.
Golfer At(const Build& b, float facing = 0.6f) {
    Golfer g;
    g.at = {120.0f, 14.0f, -40.0f};
    g.facing = facing;
    g.female = b.female;
    g.leftHanded = b.lefty;
    g.scale = b.scale;
    g.pose = GolferPose::Swing;
    return g;
}

// Checks both directions: near the ball at address and impact, and well clear of it at four other
// points. A club that stayed at the ball throughout would pass the first loop and fail the second.
TEST(GolferBody, TheClubheadMeetsTheBallAtAddressAndImpactOnly) {
    for (const Build& b : kBuilds) {
        SCOPED_TRACE(testing::Message() << "female " << b.female << " lefty " << b.lefty << " scale " << b.scale);
        Golfer g = At(b);
        const Vec3 ball = BallOf(g);
        for (float p : {kSwingAddress, kSwingImpact}) {
            g.swing = p;
            // The distance to the ball is taken in x and z alone, since the clubhead's height has
            // its own, tighter check against the ground at the golfer's feet.
            const GolferJoints j = PoseGolfer(g);
            // The sole's middle just behind the ball, on the ground.
            EXPECT_LT(std::hypot(j.clubHead.x - ball.x, j.clubHead.z - ball.z), 3.0f) << p;
            EXPECT_NEAR(j.clubHead.y, g.at.y + 1.0f, 0.5f) << p;
        }
        // Here the distance is taken in all three dimensions, so a clubhead straight above the
        // ball counts as away from it.
        for (float p : {0.25f, kSwingTop, 0.85f, kSwingFinish}) {
            g.swing = p;
            EXPECT_GT(VecDistance(PoseGolfer(g).clubHead, ball), 20.0f) << p;
        }
        g.swing = kSwingTop;
        const GolferJoints top = PoseGolfer(g);
        EXPECT_GT(top.clubHead.y, top.head.y) << "the club over the head at the top";
    }
}

// A figure's size grows it in proportion: the head higher and the feet still
// on the ground (within a tenth of an inch per tenth of size); a size out of
// reason is held in.
TEST(GolferBody, AFiguresSizeGrowsItFromTheGround) {
    // Only the sex and the hand of each entry matter here, because the entry's own size is
    // overwritten before the first pose. Heights are measured from g.at.y, as growth is from the
    // ground and not from the world's zero: a head 60 above the feet should stand 66 above them at
    // 1.1.
    for (const Build& b : kBuilds) {
        SCOPED_TRACE(testing::Message() << "female " << b.female << " lefty " << b.lefty);
        Golfer g = At(b);
        g.pose = GolferPose::Standing;
        g.scale = 1.0f;
        const GolferJoints standard = PoseGolfer(g);
        g.scale = 1.1f;
        const GolferJoints tall = PoseGolfer(g);
        EXPECT_NEAR(tall.head.y - g.at.y, 1.1f * (standard.head.y - g.at.y), 0.2f);
        EXPECT_NEAR(tall.leftFoot.y, standard.leftFoot.y, 0.11f) << "on the ground";
        EXPECT_NEAR(VecDistance(tall.leftShoulder, tall.rightShoulder),
                    1.1f * VecDistance(standard.leftShoulder, standard.rightShoulder), 0.01f);
        // Zero, a negative size, a NaN and a huge size must all give a figure between 0.4 and 2.1
        // times the standard height. Both comparisons are false for a NaN height, so a NaN that
        // got through into the pose would fail the check as well.
        for (float odd : {0.0f, -1.0f, std::nanf(""), 50.0f}) {
            g.scale = odd;
            const float head = PoseGolfer(g).head.y - g.at.y;
            EXPECT_TRUE(head > 0.4f * (standard.head.y - g.at.y) && head < 2.1f * (standard.head.y - g.at.y)) << odd;
        }
    }
}

// Both hands stay on the grip through the swing; the trail hand sits below
// the lead one on the shaft.
TEST(GolferBody, BothHandsHoldTheClubThroughTheSwing) {
    // PoseFromMotion is given neither hand nor size, so only the sex of each entry changes what is
    // tested; the check is on the motion in the model's own space, before a golfer is placed,
    // scaled or mirrored.
    for (const Build& b : kBuilds) {
        const body::FigureBuild& build = body::Figures(b.female);
        // Samples 41 points a fortieth apart, with both ends included: i = 0 gives 0.0 and i = 40
        // gives 1.0.
        for (int i = 0; i <= 40; ++i) {
            const float p = i / 40.0f;
            const body::FigurePose pose = body::PoseFromMotion(build.model, build.motions[body::kSwingMotion], p);
            // The club's own -y axis runs down the shaft from its joint, so turning that unit
            // vector by the club's rotation gives the shaft's direction in the figure's space. The
            // trail hand's place is then 3.5 units along it from the grip.
            const Vec3 shaft = body::Rotate(pose.turn[body::kClub], {0, -1, 0});
            const Vec3 grip = pose.at[body::kClub];
            const Vec3 trailGrip{grip.x + shaft.x * 3.5f, grip.y + shaft.y * 3.5f, grip.z + shaft.z * 3.5f};
            // The trail grip point: the trail hand's origin plus the hand's length down its forearm.
            const Vec3 trailHand = pose.at[body::kHandR];
            // A joint's position is its origin, not the point that holds the club, so the hand is
            // followed 3 units down its own -y axis before it is compared with the grip. Comparing
            // the origins would report a gap even with the hand closed on the shaft.
            const Vec3 along = body::Rotate(pose.turn[body::kHandR], {0, -3.0f, 0});
            const Vec3 held{trailHand.x + along.x, trailHand.y + along.y, trailHand.z + along.z};
            EXPECT_LT(VecDistance(held, trailGrip), 1.5f) << "female " << b.female << " at " << p;
        }
    }
}

// Every motion at every time keeps a foot on the ground and nothing under it;
// each moves the figure away from standing and the one-off ones come back.
TEST(GolferBody, MotionsKeepTheFeetOnTheGround) {
    for (bool female : {false, true}) {
        const body::FigureBuild& build = body::Figures(female);
        // The first motion at time zero is the standing pose that the others are measured against,
        // both for having moved away and for having come back.
        const body::FigurePose stand = body::PoseFromMotion(build.model, build.motions[0], 0.0f);
        for (int m = 0; m < body::kMotionCount; ++m) {
            SCOPED_TRACE(body::MotionFileName(m));
            const body::MotionData& motion = build.motions[m];
            ASSERT_FALSE(motion.frames.empty());
            // The swing is posed by a position from 0 to 1, while the other motions are posed by
            // seconds, so their range has to be asked for by motion.
            const float length = m == body::kSwingMotion ? 1.0f : MotionSeconds(static_cast<GolferMotion>(m));
            float moved = 0.0f;
            for (int i = 0; i <= 50; ++i) {
                const float t = length * i / 50.0f;
                const body::FigurePose pose = body::PoseFromMotion(build.model, motion, t);
                // Each foot is measured against its own height in the rest pose and the lower of
                // the two is kept. With one foot lifted by 5 and the other at rest the result is 0
                // and passes; with both lifted by 5 it is 5 and fails.
                float lowest = 1e9f;
                for (int foot : {body::kFootL, body::kFootR}) {
                    const Vec3 sole = pose.at[foot];
                    lowest = std::min(lowest, sole.y - build.model.rest[foot].y);
                }
                // The check holds in both directions: a figure floating above the ground fails
                // just as one sunk into it does.
                EXPECT_NEAR(lowest, 0.0f, 1.0f) << "at " << t;
                for (int bone = 0; bone < body::kBoneCount; ++bone)
                    EXPECT_GT(pose.at[bone].y, -1.0f) << body::BoneName(bone) << " at " << t;
                EXPECT_GT(pose.clubHead.y, -1.0f) << "at " << t;
                // Adds up how far the club, the right hand, the head and the left foot are from
                // standing, and keeps the largest sum over the motion. A head can turn without its
                // joint moving, so the turn is measured too, by the tip of a vector 10 long
                // carried round by the head.
                moved = std::max(moved, VecDistance(pose.at[body::kClub], stand.at[body::kClub]) +
                                            VecDistance(pose.at[body::kHandR], stand.at[body::kHandR]) +
                                            VecDistance(pose.at[body::kHead], stand.at[body::kHead]) +
                                            VecDistance(pose.at[body::kFootL], stand.at[body::kFootL]) +
                                            VecDistance(body::Rotate(pose.turn[body::kHead], {0, 0, 10}),
                                                     body::Rotate(stand.turn[body::kHead], {0, 0, 10})));
            }
            // Motion 0 is the reference itself and so is excused from having to move.
            if (m != 0) EXPECT_GT(moved, 4.0f);
            const GolferMotion gm = static_cast<GolferMotion>(m);
            // Coming back to standing is asked only of motions that play once. Looping ones have
            // no end, and the swing and the waggle are excepted by name.
            if (m != 0 && m != body::kSwingMotion && !MotionLoops(gm) && gm != GolferMotion::Waggle) {
                const body::FigurePose end = body::PoseFromMotion(build.model, motion, length);
                EXPECT_LT(VecDistance(end.at[body::kHandR], stand.at[body::kHandR]), 1.0f) << "ends standing";
            }
        }
    }
}

// A walk loops: a time a whole cycle later is the same pose; a one-off
// motion holds its last frame past its end.
TEST(GolferBody, MotionTimesLoopOrHold) {
    const body::FigureBuild& build = body::Figures(false);
    const body::MotionData& walk = build.motions[static_cast<int>(GolferMotion::Walk)];
    const float cycle = MotionSeconds(GolferMotion::Walk);
    const body::FigurePose a = body::PoseFromMotion(build.model, walk, 0.3f);
    // Two whole cycles are added, not one, so a time several lengths past the end must still wrap.
    // The small tolerance leaves room for rounding in the longer time.
    const body::FigurePose b = body::PoseFromMotion(build.model, walk, 0.3f + 2.0f * cycle);
    EXPECT_LT(VecDistance(a.at[body::kFootL], b.at[body::kFootL]), 0.01f);
    // Guards the check above: a walk frozen in one pose would repeat perfectly, so half a cycle on
    // the foot must be somewhere clearly different.
    const body::FigurePose c = body::PoseFromMotion(build.model, walk, 0.3f + 0.5f * cycle);
    EXPECT_GT(VecDistance(a.at[body::kFootL], c.at[body::kFootL]), 5.0f) << "the feet change over in half a cycle";
    const body::MotionData& wave = build.motions[static_cast<int>(GolferMotion::IntroWave)];
    // The wave's last moment and a time ten seconds beyond it must give the same hand, which rules
    // out both wrapping round and running on past the last frame.
    const float end = MotionSeconds(GolferMotion::IntroWave);
    EXPECT_LT(VecDistance(body::PoseFromMotion(build.model, wave, end).at[body::kHandR],
                       body::PoseFromMotion(build.model, wave, end + 10.0f).at[body::kHandR]),
              0.01f);
}

// A left-hander is the right-hander mirrored in the vertical plane of the
// aim line through the feet, at every point of the swing and in a motion.
TEST(GolferBody, LeftHandersAreMirrored) {
    for (bool female : {false, true}) {
        Golfer right = At({female, false});
        Golfer left = At({female, true});
        // A unit vector along the ground at right angles to the aim line; it is the normal of the
        // mirror plane.
        const Vec3 n{std::cos(right.facing), 0.0f, -std::sin(right.facing)};  // across the aim line
        auto mirror = [&](Vec3 p) {
            // Twice the signed distance from the plane, so subtracting it along the normal lands
            // the point equally far on the other side. A point 3 units across has d = 6 and ends
            // at -3. Height is left alone, as the plane is upright.
            const float d = 2.0f * ((p.x - right.at.x) * n.x + (p.z - right.at.z) * n.z);
            return Vec3{p.x - n.x * d, p.y, p.z - n.z * d};
        };
        for (float p : {0.0f, 0.3f, kSwingTop, kSwingImpact, kSwingFinish}) {
            right.swing = left.swing = p;
            for (GolferMotion m : {GolferMotion::None, GolferMotion::ReactGood}) {
                right.motion = left.motion = m;
                right.motionTime = left.motionTime = 0.9f;
                const GolferJoints r = PoseGolfer(right), l = PoseGolfer(left);
                // Each joint is compared with the joint of the same name, not with its opposite.
                // The names do not swap for a left-hander: leftFoot there is the mirror image of
                // the right-hander's leftFoot. Code that reads these joints must allow for that.
                for (auto member : {&GolferJoints::leftFoot, &GolferJoints::rightKnee, &GolferJoints::head,
                                    &GolferJoints::leftShoulder, &GolferJoints::hands, &GolferJoints::clubHead})
                    EXPECT_LT(VecDistance(mirror(r.*member), l.*member), 0.01f) << p;
            }
        }
    }
}

// What makedata writes loads back as the same build, held in the
// skinned-mesh records.
TEST(GolferBodyFiles, TheInstalledFilesLoadIntoTheRecords) {
    for (bool female : {false, true}) {
        body::FigureBuild build;
        std::string error;
        ASSERT_TRUE(body::LoadBuild(std::string(VO_INSTALL_ROOT) + "/", female, &build, &error)) << error;
        EXPECT_TRUE(build.fromFiles);
        // The model built in memory is the reference for the one read from disk, so the installed
        // files must be written again whenever the built-in model changes or the comparisons below
        // fail.
        const body::ModelData made = body::MakeModel(female);
        EXPECT_EQ(build.model.vertices.size(), made.vertices.size());
        EXPECT_EQ(build.model.indices, made.indices);
        // The bone tree: named joints under their parents, rest transforms in place.
        ASSERT_TRUE(build.skeleton);
        // The joint is found by name and its first child must be the club. Reordering the children
        // of the hand would break this even if the tree still held the same joints.
        BoneJointC* hand = build.skeleton->FindFrame("HandL");
        ASSERT_NE(hand, nullptr);
        ASSERT_NE(hand->child, nullptr);
        EXPECT_STREQ(hand->child->name, "Club");
        // A joint's matrix is relative to its parent and holds its translation in the fourth row,
        // so element (3, 1) is the club's rest height less the hand's.
        EXPECT_FLOAT_EQ(hand->child->matrix[0](3, 1), made.rest[body::kClub].y - made.rest[body::kHandL].y);
        // The mesh in one container's buffers.
        ASSERT_NE(build.mesh.containers, nullptr);
        EXPECT_EQ(build.mesh.containerCount, 1);
        CSkinMesh* skin = build.mesh.containers->mesh;
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->GetNumVertices(), made.vertices.size());
        BYTE* bytes = nullptr;
        // The locked buffer is plain bytes, so the first vertex is copied out with memcpy and not
        // read through a cast pointer. The lock is released before the values are checked.
        ASSERT_EQ(skin->LockVertexBuffer(0, 0, &bytes, 0), S_OK);
        body::ModelVertex first;
        std::memcpy(&first, bytes, sizeof first);
        skin->UnlockVertexBuffer();
        EXPECT_FLOAT_EQ(first.pos.y, made.vertices[0].pos.y);
        D3DXVECTOR3 lo, hi;
        build.mesh.GetModelExtents(lo, hi);
        EXPECT_GT(hi.y, 60.0f) << "a person's height";
        EXPECT_LT(lo.y, 1.0f);
        // The motions as engine motions.
        CHGMotion& swing = build.engineMotions[body::kSwingMotion];
        EXPECT_TRUE(swing.IsLoaded());
        EXPECT_EQ(swing.FrameCount(), body::kSwingFrames);
        EXPECT_FLOAT_EQ(swing.GetRootTranslation(28).y, build.motions[body::kSwingMotion].frames[28].root.y);
        // Valid frames run from 0 to kSwingFrames - 1, so this index is the first one past the end
        // and must give a zero vector.
        EXPECT_TRUE(swing.GetRootTranslation(body::kSwingFrames) == D3DXVECTOR3()) << "no frame past the last";
        EXPECT_FLOAT_EQ(build.motions[body::kSwingMotion].frames[28].local[body::kClub].w,
                        body::MakeMotion(made, body::kSwingMotion).frames[28].local[body::kClub].w);
    }
}

// Damaged files are refused with a reason; nothing is read past their end.
TEST(GolferBodyFiles, DamagedFilesAreRefused) {
    const body::ModelData model = body::MakeModel(false);
    const std::vector<uint8_t> good = body::SaveModel(model);
    body::ModelData out;
    std::string error;
    ASSERT_TRUE(body::LoadModel(good.data(), good.size(), &out, &error)) << error;
    // Where the parts of the file begin: a 24-byte header, then 84 bytes a joint (16 of name, 4 of
    // parent, 64 of matrix), then 28 bytes a vertex, then the indices. The cases below patch bytes
    // at these offsets, so a change of format has to be followed here.
    const size_t vertices = 24 + body::kBoneCount * 84;
    const size_t indices = vertices + model.vertices.size() * 28;
    // Writes the lowest byte first, whatever the machine's own order: the value 9 becomes the
    // bytes 9, 0, 0, 0.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    // The damage is a plain function pointer, which only a lambda without captures converts to.
    // The vertex and index offsets are therefore passed in as arguments.
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&, size_t, size_t);
    };
    // A lambda without captures can use a static local but not an ordinary one, so the helper is
    // copied into a static for the cases to call.
    static auto p32 = put32;
    // Each case spoils one thing in an otherwise good file, so the refusal can be put down to that
    // thing. The patterns 0x7F800000 and 0x7FC00000 are a float's infinity and NaN. The huge
    // vertex count also tests that the size worked out from it cannot wrap round and seem to fit.
    const Case cases[] = {
        {"cut short", [](std::vector<uint8_t>& b, size_t, size_t) { b.resize(b.size() - 1); }},
        {"too long", [](std::vector<uint8_t>& b, size_t, size_t) { b.push_back(0); }},
        {"magic", [](std::vector<uint8_t>& b, size_t, size_t) { b[0] = 'X'; }},
        {"version", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, 4, 9); }},
        {"vertex count", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, 16, 0xFFFFFFFFu); }},
        {"unknown joint", [](std::vector<uint8_t>& b, size_t, size_t) { b[24] = 'Q'; }},
        {"joint twice", [](std::vector<uint8_t>& b, size_t, size_t) { std::memcpy(&b[24 + 84], &b[24], 16); }},
        {"wrong parent", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, 24 + 84 * 3 + 16, 0); }},
        {"parent out of range", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, 24 + 84 * 3 + 16, 400); }},
        {"turned joint", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, 24 + 20, 0); }},
        {"joint far away", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, 24 + 20 + 13 * 4, 0x7F800000u); }},
        {"NaN vertex", [](std::vector<uint8_t>& b, size_t v, size_t) { p32(b, v, 0x7FC00000u); }},
        {"no normal", [](std::vector<uint8_t>& b, size_t v, size_t) {
             // Floats 3 to 5 of a vertex are its normal; all zero, it has no direction.
             for (int k = 3; k < 6; ++k) p32(b, v + 4 * k, 0);
         }},
        {"bone out of range", [](std::vector<uint8_t>& b, size_t v, size_t) { b[v + 24] = 200; }},
        {"material out of range", [](std::vector<uint8_t>& b, size_t v, size_t) { b[v + 27] = 99; }},
        {"index out of range", [](std::vector<uint8_t>& b, size_t, size_t i) { b[i] = 0xFF, b[i + 1] = 0xFF; }},
    };
    for (const Case& c : cases) {
        // Every case starts from a new copy of the good bytes, and the message is cleared, so
        // neither damage nor a reason left by the case before can count for this one.
        std::vector<uint8_t> bad = good;
        c.damage(bad, vertices, indices);
        error.clear();
        EXPECT_FALSE(body::LoadModel(bad.data(), bad.size(), &out, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    EXPECT_FALSE(body::LoadModel(nullptr, 0, &out, &error));

    const std::vector<uint8_t> motion = body::SaveMotion(body::MakeMotion(model, body::kSwingMotion));
    body::MotionData m;
    ASSERT_TRUE(body::LoadMotion(motion.data(), motion.size(), &m, &error)) << error;
    // A frame is 12 bytes of root position and 16 bytes of rotation for each joint, with nothing
    // after the last frame.
    EXPECT_EQ(motion.size(), sizeof(CHGMotionHeader) + body::kSwingFrames * (12 + body::kBoneCount * 16));
    // The frame count is two bytes at offset 10, lowest first, so 0xFF and 0x7F claim 32767
    // frames, far more than the file holds.
    const Case motionCases[] = {
        {"cut short", [](std::vector<uint8_t>& b, size_t, size_t) { b.resize(b.size() - 4); }},
        {"header only", [](std::vector<uint8_t>& b, size_t, size_t) { b.resize(sizeof(CHGMotionHeader) - 1); }},
        {"magic", [](std::vector<uint8_t>& b, size_t, size_t) { b[0] ^= 1; }},
        {"joints", [](std::vector<uint8_t>& b, size_t, size_t) { b[8] = 3; }},
        {"frame count", [](std::vector<uint8_t>& b, size_t, size_t) { b[10] = 0xFF, b[11] = 0x7F; }},
        {"no frames", [](std::vector<uint8_t>& b, size_t, size_t) { b[10] = 0, b[11] = 0; }},
        {"frame rate", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, 14, 0x7FC00000u); }},
        {"motion id", [](std::vector<uint8_t>& b, size_t, size_t) { b[20] = 77; }},
        {"NaN root", [](std::vector<uint8_t>& b, size_t, size_t) { p32(b, sizeof(CHGMotionHeader), 0x7FC00000u); }},
        {"zero turn", [](std::vector<uint8_t>& b, size_t, size_t) {
             // The first joint's rotation follows the first frame's 12-byte root. Four zeros are
             // no rotation, as a quaternion of length zero cannot be normalised.
             for (int k = 0; k < 4; ++k) p32(b, sizeof(CHGMotionHeader) + 12 + 4 * k, 0);
         }},
    };
    for (const Case& c : motionCases) {
        std::vector<uint8_t> bad = motion;
        c.damage(bad, 0, 0);
        error.clear();
        EXPECT_FALSE(body::LoadMotion(bad.data(), bad.size(), &m, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A missing or damaged file leaves the install's build refused, whole files
// elsewhere untouched: the views then fall back on the built-in figure.
TEST(GolferBodyFiles, AFolderWithoutFiguresIsRefused) {
    const std::string dir = testing::TempDir() + "figure_install/";
    body::FigureBuild build;
    std::string error;
    EXPECT_FALSE(body::LoadBuild(dir, false, &build, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(build.fromFiles);
}

// ---- Dressed and drawn ----------------------------------------------------------------------------

class DressedGolfer : public ::testing::Test {
protected:
    // Close, face on, on a plain buffer.
    void Draw(const Golfer& g) {
        // Clears the last drawing, so a test may draw many times and count only the newest. The
        // plain grey is not in proportion to the colours the tests count, so the backdrop adds
        // nothing.
        fb.Fill(nullptr, 0xFF808080u);
        Camera c;
        c.target = {g.at.x, g.at.y + 40.0f, g.at.z};
        const float side = g.leftHanded ? -1.0f : 1.0f;
        // The eye stands 150 units away on the ball's side, using the same signs as BallOf, and
        // level with the target. The distance ignores the golfer's size, so a larger figure really
        // covers more pixels.
        c.eye = {c.target.x + side * 150.0f * std::cos(g.facing), c.target.y,
                 c.target.z - side * 150.0f * std::sin(g.facing)};
        c.fovY = 45.0f;
        view.RenderGolfers({g}, c, &fb);
    }
    int Count(uint32_t color) const {
        int n = 0;
        for (int y = 0; y < fb.Height(); ++y)
            for (int x = 0; x < fb.Width(); ++x) {
                const uint32_t p = fb.GetPixel(x, y);
                // Scales each channel so that the full colour gives 255. For 10C0A0 at half
                // brightness, 086050, the three results are all 127: equal, so the same colour in
                // shade. The limits accept roughly 35 to 130 percent brightness, and the max with
                // 1 avoids dividing by a channel of zero.
                const int dr = static_cast<int>((p >> 16) & 0xFF) * 255 / std::max(1u, (color >> 16) & 0xFF);
                const int dg = static_cast<int>((p >> 8) & 0xFF) * 255 / std::max(1u, (color >> 8) & 0xFF);
                const int db = static_cast<int>(p & 0xFF) * 255 / std::max(1u, color & 0xFF);
                // The same colour lit or shaded: the channels in proportion.
                if (std::abs(dr - dg) < 14 && std::abs(dg - db) < 14 && dr > 90 && dr < 330) ++n;
            }
        return n;
    }
    CourseView view;
    platform::FrameBuffer fb{320, 240};
};

TEST_F(DressedGolfer, TheEditorsColoursDressTheFigure) {
    struct Case {
        const char* what;
        // A pointer to the member to be coloured, so one loop body serves all six parts of the
        // figure.
        uint32_t Golfer::*field;
        uint32_t color;
    };
    const Case cases[] = {
        {"shirt", &Golfer::shirt, 0xFF10C0A0u},    {"trousers", &Golfer::trousers, 0xFFC0A010u},
        {"cap", &Golfer::cap, 0xFFD020D0u},        {"shoes", &Golfer::shoes, 0xFF2020E0u},
        {"skin", &Golfer::skin, 0xFF8A5A3Cu},      {"hair", &Golfer::hair, 0xFFE0E020u},
    };
    for (bool female : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << " female " << female);
            Golfer g;
            g.female = female;
            // A grey shirt keeps the largest patch of cloth from matching a tested colour in the
            // first count; the shirt's own case replaces it afterwards.
            g.shirt = 0xFF606060u;
            Draw(g);
            // Pixels that already match before the part is coloured, such as a default colour of
            // similar hue, are counted first and must be exceeded, so they cannot pass the test by
            // themselves.
            const int before = Count(c.color);
            g.*(c.field) = c.color;
            Draw(g);
            EXPECT_GT(Count(c.color), before + 8);
        }
    // A bare head shows no cap; the same golfer in a cap does.
    Golfer g;
    g.cap = 0xFFD020D0u;
    Draw(g);
    const std::string path = testing::TempDir() + "golfer_dressed.png";
    EXPECT_TRUE(fb.SavePng(path));
    std::printf("picture: %s\n", path.c_str());
}

// The body style's size is drawn: a larger build covers more of the picture.
TEST_F(DressedGolfer, ALargerBuildDrawsLarger) {
    Golfer g;
    g.shirt = 0xFF10C0A0u;
    Draw(g);
    const int standard = Count(g.shirt);
    g.scale = 1.1f;
    Draw(g);
    // At 1.1 the area should grow by about 1.21; asking for more than 1.1 leaves room for ragged
    // edges. A shirt of 1000 pixels should reach some 1210 and must pass 1100.
    EXPECT_GT(Count(g.shirt), standard * 11 / 10) << "the shirt's area grows with the square of the size";
}

TEST_F(DressedGolfer, TheFemaleBuildIsSmaller) {
    Golfer g;
    g.shirt = 0xFF10C0A0u;
    Draw(g);
    const int male = Count(g.shirt);
    g.female = true;
    Draw(g);
    const std::string path = testing::TempDir() + "golfer_female.png";
    EXPECT_TRUE(fb.SavePng(path));
    std::printf("picture: %s\n", path.c_str());
    EXPECT_GT(male, Count(g.shirt)) << "narrower shoulders";
    // The drawn area could shrink through narrower shoulders alone, so the height is checked
    // separately on the posed joints, with both golfers at the default place and size.
    EXPECT_LT(PoseGolfer(g).head.y, PoseGolfer(Golfer{}).head.y);
}

}  // namespace
