// Position: the 171-byte packet layout and the lie predicates.
#include "engine/Position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <type_traits>

namespace {

static_assert(std::is_trivially_copyable_v<Position>, "positions are copied as bytes into packets");

template <typename T>
T At(const uint8_t* bytes, size_t offset) {
    T v;
    std::memcpy(&v, bytes + offset, sizeof v);
    return v;
}

TEST(PositionLayout, FieldsSitAtTheirPacketOffsets) {
    ASSERT_EQ(sizeof(Position), 171u);
    Position p(1.5f, -2.25f, 300.0f);
    p.SetAttribute(0x11223344);
    p.detail = 0x55667788;
    p.reserved = 0x99AABBCC;
    p.GetTHInfo()->height = 7.0f;
    p.GetTHInfo()->reserved[125] = 0xEE;

    uint8_t bytes[171];
    std::memcpy(bytes, &p, sizeof bytes);
    EXPECT_EQ(At<float>(bytes, 0), 1.5f);
    EXPECT_EQ(At<float>(bytes, 4), -2.25f);
    EXPECT_EQ(At<float>(bytes, 8), 300.0f);
    // Little-endian words.
    EXPECT_EQ(bytes[12], 0x44);
    EXPECT_EQ(bytes[15], 0x11);
    EXPECT_EQ(At<uint32_t>(bytes, 16), 0x55667788u);
    EXPECT_EQ(bytes[16], 0x88);
    EXPECT_EQ(At<uint32_t>(bytes, 20), 0x99AABBCCu);
    EXPECT_EQ(bytes[24], 1);  // valid
    EXPECT_EQ(At<float>(bytes, 25), 7.0f);
    EXPECT_EQ(bytes[170], 0xEE);
    EXPECT_EQ(reinterpret_cast<const uint8_t*>(p.GetTHInfo()) - reinterpret_cast<const uint8_t*>(&p), 25);
}

TEST(PositionLayout, BytesFromAPacketReadBack) {
    uint8_t bytes[171] = {};
    float x = 10.0f;
    std::memcpy(bytes, &x, 4);
    bytes[12] = 0x40;  // water
    bytes[18] = 0x08;  // detail 0x80000: first cut
    bytes[24] = 1;
    Position p;
    std::memcpy(&p, bytes, sizeof p);
    EXPECT_EQ(p.x, 10.0f);
    EXPECT_TRUE(p.InWater());
    EXPECT_TRUE(p.IsFirstCut());
    EXPECT_FALSE(p.IsSkirt());
    EXPECT_TRUE(p.IsValid());
}

TEST(PositionLayout, CopiesKeepEveryByte) {
    Position a(1, 2, 3);
    a.SetAttribute(LIE_GREEN | LIE_TOUCHED_HOLE);
    a.detail = DETAIL_SKIRT;
    a.GetTHInfo()->normal[1] = 1.0f;
    Position b(a);
    Position c;
    c = a;
    Position d(&a);
    for (const Position* q : {&b, &c, &d}) EXPECT_EQ(std::memcmp(q, &a, sizeof a), 0);
}

using Predicate = bool (Position::*)() const;

struct LieCase {
    uint32_t bit;
    Predicate predicate;
    const char* name;
};

const LieCase kLieCases[] = {
    {0x1, &Position::InFairway, "InFairway"},
    {0x2, &Position::InRough, "InRough"},
    {0x4, &Position::OnGreen, "OnGreen"},
    {0x8, &Position::InBunker, "InBunker"},
    {0x10, &Position::OnFringe, "OnFringe"},
    {0x20, &Position::Unplayable, "Unplayable"},
    {0x40, &Position::InWater, "InWater"},
    {0x80, &Position::OutOfBounds, "OutOfBounds"},
    {0x100, &Position::InHazard, "InHazard"},
    {0x200, &Position::AllowsDrop, "AllowsDrop"},
    {0x400, &Position::FreeDrop, "FreeDrop"},
    {0x1000, &Position::OnTeeBox, "OnTeeBox"},
    {0x4000, &Position::InTheHole, "InTheHole"},
    {0x8000, &Position::OnTheTee, "OnTheTee"},
    {0x10000, &Position::TouchedTheHole, "TouchedTheHole"},
    {0x40000, &Position::OnTournStructure, "OnTournStructure"},
    {0x80000000u, &Position::InWeedRough, "InWeedRough"},
};

TEST(PositionLie, EachPredicateTestsExactlyItsBit) {
    for (const LieCase& c : kLieCases) {
        Position p(0, 0, 0);
        p.SetAttribute(c.bit);
        EXPECT_TRUE((p.*c.predicate)()) << c.name;
        EXPECT_TRUE(p.IsThis(c.bit)) << c.name;
        // Every other bit alone leaves this predicate false.
        for (int b = 0; b < 32; ++b) {
            uint32_t other = 1u << b;
            if (other == c.bit) continue;
            p.SetAttribute(other);
            EXPECT_FALSE((p.*c.predicate)()) << c.name << " with bit " << std::hex << other;
        }
        p.SetAttribute(~c.bit);
        EXPECT_FALSE((p.*c.predicate)()) << c.name << " with all other bits";
    }
}

TEST(PositionLie, SetAttributeReplacesTheBits) {
    Position p(0, 0, 0);
    p.SetAttribute(LIE_FAIRWAY);
    p.SetAttribute(LIE_GREEN);
    EXPECT_FALSE(p.InFairway());
    EXPECT_TRUE(p.OnGreen());
}

TEST(PositionLie, BallDisappears) {
    struct Case {
        uint32_t bits;
        bool disappears;
    } cases[] = {
        {0, false},
        {LIE_LOST, true},
        {LIE_IN_HOLE, true},
        {LIE_WATER, true},
        {LIE_IN_HOLE | LIE_WATER, true},
        {LIE_OUT_OF_BOUNDS, false},
        {LIE_HAZARD, false},
        {LIE_TOUCHED_HOLE, false},
        {LIE_GREEN | LIE_BUNKER | LIE_ROUGH, false},
    };
    for (const Case& c : cases) {
        Position p(0, 0, 0);
        p.SetAttribute(c.bits);
        EXPECT_EQ(p.BallDisappears(), c.disappears) << std::hex << c.bits;
    }
}

TEST(PositionLie, Playable) {
    struct Case {
        bool valid;
        uint32_t bits;
        bool playable;
    } cases[] = {
        {true, 0, true},
        {true, LIE_FAIRWAY, true},
        {true, LIE_BUNKER | LIE_ALLOWS_DROP, true},
        {true, LIE_UNPLAYABLE, false},
        {true, LIE_OUT_OF_BOUNDS, false},
        {true, LIE_WATER, false},
        {true, LIE_HAZARD, false},
        {true, LIE_FAIRWAY | LIE_WATER, false},
        {true, LIE_IN_HOLE, true},
        {false, LIE_FAIRWAY, false},
        {false, 0, false},
    };
    for (const Case& c : cases) {
        Position p = c.valid ? Position(5, 0, 5) : Position();
        p.SetAttribute(c.bits);
        EXPECT_EQ(p.Playable(), c.playable) << "valid " << c.valid << " bits " << std::hex << c.bits;
    }
}

TEST(PositionValidity, ComesWithAPoint) {
    EXPECT_FALSE(Position().IsValid());
    EXPECT_TRUE(Position(0, 0, 0).IsValid());
    APosition a(1, 2, 3);
    EXPECT_TRUE(Position(&a).IsValid());
    EXPECT_FALSE(Position(static_cast<const APosition*>(nullptr)).IsValid());

    Position p;
    p.UpdatePosition(&a);
    EXPECT_TRUE(p.IsValid());
    EXPECT_EQ(p.z, 3.0f);

    Position nan(0, std::nanf(""), 0);
    EXPECT_FALSE(nan.IsValid());
}

TEST(PositionValidity, UpdateFromAPointKeepsTheLie) {
    Position p(1, 1, 1);
    p.SetAttribute(LIE_ROUGH);
    APosition a(9, 8, 7);
    p.UpdatePosition(&a);
    EXPECT_EQ(p.x, 9.0f);
    EXPECT_TRUE(p.InRough());

    Position q;
    q.UpdatePosition(&p);
    EXPECT_EQ(std::memcmp(&q, &p, sizeof p), 0);
    q.UpdatePosition(static_cast<const Position*>(nullptr));
    EXPECT_EQ(std::memcmp(&q, &p, sizeof p), 0);
}

TEST(PositionLieText, NamesTheWinningLie) {
    struct Case {
        uint32_t bits;
        const char* text;
    } cases[] = {
        {0, "Unknown"},
        {LIE_FAIRWAY, "Fairway"},
        {LIE_GREEN | LIE_IN_HOLE, "In the Hole"},
        {LIE_WATER | LIE_HAZARD, "Water"},
        {LIE_ROUGH | LIE_WEED_ROUGH, "Weed Rough"},
        {LIE_TEE_BOX | LIE_ON_TEE, "Tee"},
    };
    for (const Case& c : cases) {
        Position p(0, 0, 0);
        p.SetAttribute(c.bits);
        CString text;
        EXPECT_STREQ(p.GetLieText(text), c.text);
        EXPECT_STREQ(text, c.text);
    }
}

TEST(PositionLieText, IdsDifferByLieAndZeroMeansNone) {
    Position p(0, 0, 0);
    EXPECT_EQ(p.GetLieId(), 0);
    uint16_t fairway, rough;
    p.SetAttribute(LIE_FAIRWAY);
    fairway = p.GetLieId();
    p.SetAttribute(LIE_ROUGH);
    rough = p.GetLieId();
    EXPECT_NE(fairway, 0);
    EXPECT_NE(rough, 0);
    EXPECT_NE(fairway, rough);
}

}  // namespace
