/*
 * Checks that a placement list survives writing and reading in five layouts, and that broken
 * streams are refused. Cut streams must throw DataError, while streams with one flipped bit may
 * also still be read.
 */
#include <gmock/gmock.h>

#include "platform/engine/base/Json.h"
#include "platform/engine/base/Text.h"
#include "writers/PlacementStream.h"

namespace ferro {
namespace {

const PlacementList kList = {
    {"tree", {1, 2, 3}, {4, 5, 6, 7}, {8, 9, 10}},
    {"井", {-1, 0, 0}, {}, Vector3(1)},
    {"tree", {0, 0, 0.5f}, {}, Vector3(2)},
};

TEST(PlacementList, IsReadFromEveryLayoutOfTheFormat) {
    const PlacementStyle styles[] = {
        {}, {.inlineElements = true}, {.typedArray = false}, {.withMemberTypes = false}, {.reversedMembers = true}};
    for (const PlacementStyle& style : styles) {
        EXPECT_EQ(ReadPlacementList(AsBytes(WritePlacementList(kList, style))), kList);
        EXPECT_TRUE(ReadPlacementList(AsBytes(WritePlacementList({}, style))).empty());
    }
    EXPECT_TRUE(ReadPlacementList({}).empty());
}

TEST(PlacementList, DamageIsAnErrorAndNothingWorse) {
    const std::string stream = WritePlacementList(kList);
    EXPECT_THROW(ReadPlacementList(AsBytes(ReplaceAll(stream, "Proto", "Other"))), DataError);
    EXPECT_THROW(ReadPlacementList(AsBytes(ReplaceAll(stream, "<sz>", "<sw>"))), DataError);
    // Starts at 1 because an empty stream is valid and gives an empty list.
    for (size_t at = 1; at < stream.size(); ++at) {
        EXPECT_THROW(ReadPlacementList(AsBytes(stream).first(at)), DataError);
        for (int bit = 0; bit < 8; ++bit) {
            Bytes damaged = ToBytes(stream);
            damaged[at] ^= 1 << bit;
            try {
                // A flipped bit may only alter a value, so just the length is bounded.
                EXPECT_LE(ReadPlacementList(damaged).size(), kList.size());
            } catch (const DataError&) {
            }
        }
    }
}

}  // namespace
}  // namespace ferro
