// Body updates: fixed answers per class, field-by-field copies, destruction.
#include "engine/BodyUpdate.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <typeinfo>

namespace {

// Fills an object's bytes after its table with a pattern.
template <typename T>
void FillFields(T& object, uint8_t seed) {
    auto* bytes = reinterpret_cast<uint8_t*>(&object);
    for (size_t i = sizeof(void*); i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(seed + i * 7);
}

template <typename T>
bool SameFields(const T& a, const T& b) {
    return std::memcmp(reinterpret_cast<const uint8_t*>(&a) + sizeof(void*),
                       reinterpret_cast<const uint8_t*>(&b) + sizeof(void*), sizeof(T) - sizeof(void*)) == 0;
}

struct Answers {
    const char* name;
    std::function<std::unique_ptr<BodyUpdate>()> make;
    bool autoDelete;
    bool hideable;  // and preemptable
    bool busy;      // begun without a body, it still runs its length
};

TEST(BodyUpdate, FixedAnswersPerClass) {
    const Answers table[] = {
        {"BodyUpdate", [] { return std::make_unique<BodyUpdate>(); }, true, true, false},
        {"GolferSwing", [] { return std::make_unique<GolferSwing>(); }, true, false, true},
        {"GolferHumanSwing", [] { return std::make_unique<GolferHumanSwing>(); }, true, false, true},
        {"GolferReplaySwing", [] { return std::make_unique<GolferReplaySwing>(); }, true, false, true},
        {"GolferFlushSwingRam", [] { return std::make_unique<GolferFlushSwingRam>(); }, false, false, true},
        {"BodyRotate", [] { return std::make_unique<BodyRotate>(); }, true, true, false},
        {"GolferImpact", [] { return std::make_unique<GolferImpact>(); }, true, true, true},
        {"BodyMotion", [] { return std::make_unique<BodyMotion>(nullptr, 3, false); }, true, true, false},
        {"GolferDropMotion", [] { return std::make_unique<GolferDropMotion>(nullptr, 3, false); }, true, true, true},
        {"GolferMorphTarget", [] { return std::make_unique<GolferMorphTarget>(); }, true, true, true},
        {"ShotSetupMotion", [] { return std::make_unique<ShotSetupMotion>(); }, true, true, true},
        {"BodyMove", [] { return std::make_unique<BodyMove>(); }, true, true, false},
    };
    for (const Answers& row : table) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<BodyUpdate> update = row.make();
        EXPECT_EQ(update->AutoDelete(), row.autoDelete);
        EXPECT_EQ(update->IsHideable(), row.hideable);
        EXPECT_EQ(update->IsPreemptable(), row.hideable);
        // A turn of nothing, an unknown motion and the base end at once.
        const GolferStates want = row.busy ? GOLFER_STATE_BUSY : GOLFER_STATE_DONE;
        EXPECT_EQ(update->Begin(), want);
        EXPECT_EQ(update->Update(), want);
        update->End();
    }
}

// Copy and assignment of one class: every field after the table, the dynamic
// type kept, and heap arrays deleted whole.
template <typename T, typename... Args>
void CheckCopies(Args... args) {
    SCOPED_TRACE(typeid(T).name());
    T source(args...);
    FillFields(source, 0x31);
    T copy(source);
    EXPECT_TRUE(SameFields(copy, source));
    EXPECT_EQ(typeid(static_cast<BodyUpdate&>(copy)), typeid(T));

    T assigned(args...);
    assigned = source;
    EXPECT_TRUE(SameFields(assigned, source));

    BodyUpdate* heap = new T(source);
    delete heap;
    T* many = new T[3]{source, source, source};
    EXPECT_TRUE(SameFields(many[2], source));
    delete[] many;
}

TEST(BodyUpdate, CopiesAndAssignmentsTakeEveryField) {
    CheckCopies<GolferSwing>();
    CheckCopies<GolferHumanSwing>();
    CheckCopies<GolferReplaySwing>();
    CheckCopies<GolferFlushSwingRam>();
    CheckCopies<BodyRotate>();
    CheckCopies<GolferImpact>();
    CheckCopies<BodyMotion>(nullptr, 1, true);
    CheckCopies<GolferDropMotion>(nullptr, 1, true);
    CheckCopies<GolferMorphTarget>();
    CheckCopies<ShotSetupMotion>();
}

TEST(BodyUpdate, FlushSwingCopyTakesTheWholeBallRecord) {
    GolferFlushSwingRam source;
    source.ball = Position(10.0f, 2.0f, -30.0f);
    source.ball.SetAttribute(LIE_GREEN);
    source.ball.GetTHInfo()->reserved[125] = 0xA5;  // the record's last bytes
    source.flag2 = 1;

    GolferFlushSwingRam copy(source);
    EXPECT_EQ(std::memcmp(&copy.ball, &source.ball, sizeof(Position)), 0);
    EXPECT_EQ(copy.flag2, 1);

    GolferFlushSwingRam assigned;
    assigned = source;
    EXPECT_EQ(std::memcmp(&assigned.ball, &source.ball, sizeof(Position)), 0);
}

TEST(BodyUpdate, MotionKeepsItsBodyNumberAndFlag) {
    auto* body = reinterpret_cast<BodyC*>(0x1000);
    BodyUpdate* update = new BodyMotion(body, 7, true);
    auto* motion = static_cast<BodyMotion*>(update);
    EXPECT_EQ(motion->GetBody(), body);
    EXPECT_EQ(motion->GetMotion(), 7);
    EXPECT_EQ(motion->flags[0], 1);
    EXPECT_TRUE(update->AutoDelete());  // the body deletes what it was handed
    delete update;
}

TEST(BodyUpdate, BodyMoveFreesItsArrayNotTheSurfaces) {
    { BodyMove empty; }
    // Surfaces on the stack: deleting one would fail under the sanitizer.
    tagSurfaceStructure* surfaces[2] = {reinterpret_cast<tagSurfaceStructure*>(&surfaces[0]),
                                        reinterpret_cast<tagSurfaceStructure*>(&surfaces[1])};
    BodyUpdate* move = new BodyMove;
    static_cast<BodyMove*>(move)->surfaces.Add(surfaces[0]);
    static_cast<BodyMove*>(move)->surfaces.Add(surfaces[1]);
    delete move;
}

}  // namespace
