/*
 * Checks how a description of parts turns into template keys and how a partial change is completed
 * from an older description. Equal looks must give equal keys, because spawners share templates by
 * key.
 */
#include <gtest/gtest.h>

#include "models/VisualPropertyInfo.h"

namespace ferro {
namespace {

// Adds the parts in the order given, which matters for the single-skin key and for the order after
// a merge.
VisualPropertyInfo Describe(std::initializer_list<VisualPropertyInfo::Part> parts, std::string animations = "moves") {
    VisualPropertyInfo vpi;
    vpi.setBoneAndAnim("bones", std::move(animations));
    for (const auto& part : parts) vpi.addPartElement(part.partName, part.meshName, part.materialName);
    return vpi;
}

TEST(VisualPropertyInfo, TheKeyOfSeveralPartsFollowsTheLookAndNotTheOrder) {
    VisualPropertyInfo first = Describe({{"Body", "b", "red"}, {"arm", "a", "green"}});
    const std::string key = first.GetMultiSkinTemplateKey();
    EXPECT_TRUE(key.starts_with("bones_"));
    // Neither the order of the parts nor the case of "Body" affects the key.
    EXPECT_EQ(Describe({{"arm", "a", "green"}, {"body", "b", "red"}}).GetMultiSkinTemplateKey(), key);
    // The same meshes and materials paired differently must give another key.
    EXPECT_NE(Describe({{"arm", "a", "red"}, {"body", "b", "green"}}).GetMultiSkinTemplateKey(), key);
    EXPECT_NE(Describe({{"arm", "a", "green"}, {"body", "b", "red"}}, "other").GetMultiSkinTemplateKey(), key);

    first.addPartElement("hat", "h", "blue");
    // The key is fixed by its first use, so a part added later does not alter it.
    EXPECT_EQ(first.GetMultiSkinTemplateKey(), key);
    EXPECT_EQ(first.GetSingleSkinTemplateKey(), "b_red");
}

TEST(VisualPropertyInfo, AChangeIsCompletedFromTheOldDescription) {
    VisualPropertyInfo change;
    change.addPartElement("HEAD", "", "");
    EXPECT_FALSE(change.CheckIsValidChangeElementVPI());

    VisualPropertyInfo::MergeVisualInfo(change, Describe({{"legs", "l", "x"}, {"head", "h", "x"}, {"body", "b", "x"}}));
    std::string parts;
    for (const auto& part : change.parts()) parts += part.partName + "=" + part.meshName + " ";
    // The change's own parts come first, even the emptied head, which keeps the old head from
    // returning. Unnamed parts follow in their old order.
    EXPECT_EQ(parts, "head= legs=l body=b ");
    EXPECT_EQ(change.animName(), "moves");
    EXPECT_EQ(change.GetInfo(), "BoneName = bones");
}

}  // namespace
}  // namespace ferro
