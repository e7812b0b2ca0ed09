/*
 * Compares the registered engine classes with a table of expected shapes, one row for each class.
 * ShapeOf reduces a ClassInfo to its base, flags and counts, IsEngineType picks the classes that
 * belong in the table, and PrintTo makes a mismatch readable. Order and length are compared too,
 * so a class that is added or moved needs its row at the same place.
 */
#include <algorithm>

#include "script_api/ScriptApiTest.h"

namespace ferro {
namespace {

/// What the scripts can count of one class: its base, its generated entries and its own members.
struct Shape {
    // The order of the fields matters: the expected rows below fill them by position, so a field
    // put in between would shift the numbers after it.
    std::string name;
    std::string base;
    bool hasNew = false;
    bool hasEquality = false;
    int functions = 0;
    int delegates = 0;
    int variables = 0;
    bool hasIndexer = false;
    int readOnly = 0;  ///< Of the variables.
    int statics = 0;   ///< Functions and variables, but not delegate constructors.

    // Compares all fields, so a new one takes part in the test without further work.
    bool operator==(const Shape&) const = default;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// Shape; without it a mismatch would be hard to read.
void PrintTo(const Shape& shape, std::ostream* out) {
    *out << fmt::format("{} : {} new={} eq={} functions={} delegates={} variables={} indexer={} readOnly={} statics={}",
                        shape.name, shape.base, shape.hasNew, shape.hasEquality, shape.functions, shape.delegates,
                        shape.variables, shape.hasIndexer, shape.readOnly, shape.statics);
}

// Two classes outside the FerroEngine namespace belong to the table as well. With them the 35
// types under the prefix become 37 rows.
bool IsEngineType(const ClassInfo& type) {
    return type.fullName.starts_with("FerroEngine.") || type.fullName == "Video.VideoPlayer" ||
           type.fullName == "Ferro.SkeletonAnimation";
}

Shape ShapeOf(const ClassInfo& type) {
    using Kind = MemberInfo::Kind;
    // A class without a base gets an empty name, which the table keeps apart from an explicit
    // "System.Object".
    Shape shape{.name = type.fullName, .base = type.base ? type.base->fullName : ""};
    for (const MemberInfo& member : type.members) {
        // Left out because nearly all classes have these entries, so they would only raise the
        // function counts.
        if (member.name == "GetClassType" || member.name == "__tostring") continue;
        // The special entries are sorted out before the general counting in the last branch; __eq
        // would otherwise be counted as a function. Other operators, such as __mul, do end up
        // among the functions.
        if (member.name == "__eq") {
            shape.hasEquality = true;
        } else if (member.kind == Kind::Constructor) {
            shape.hasNew = true;
        } else if (member.kind == Kind::DelegateConstructor) {
            // Delegate constructors leave the chain here, so they add nothing to statics.
            // Application has one function, one variable and three delegates, but just 2 statics.
            ++shape.delegates;
        } else if (member.name == "this") {
            shape.hasIndexer = true;
        } else {
            ++(member.kind == Kind::Variable ? shape.variables : shape.functions);
            // The comparison gives 0 or 1, so a variable without a setter adds one and a function
            // adds nothing.
            shape.readOnly += member.kind == Kind::Variable && !member.set;
            // Functions and variables share this count: SystemInfo has 2 functions and 8
            // variables, all static, which makes 10.
            shape.statics += member.isStatic;
        }
    }
    return shape;
}

TEST_F(ScriptApiTest, TheEngineTypesHaveTheirBasesAndMembersInOrder) {
    const std::string object = "FerroEngine.Object";
    const std::string component = "FerroEngine.Component";
    const std::string behaviour = "FerroEngine.Behaviour";
    const std::string none = "System.Object";
    // After the name and base, a row reads: New, equality, functions, delegates, variables,
    // indexer, read-only, statics. Time, for example, has 7 variables, 4 of them read-only and all
    // 7 static.
    const std::vector<Shape> expected = {
        {"FerroEngine.GameObject", object, true, true, 8, 0, 6, false, 4, 1},
        {"FerroEngine.Transform", component, false, true, 7, 0, 11, false, 1, 0},
        {"FerroEngine.Behaviour", component, true, true, 0, 0, 1, false, 0, 0},
        {"FerroEngine.FerroBehaviour", behaviour, false, true, 0, 0, 0, false, 0, 0},
        {"FerroEngine.Component", object, true, true, 3, 0, 2, false, 2, 0},
        {"FerroEngine.Texture2D", "FerroEngine.Texture", true, true, 0, 0, 0, false, 0, 0},
        {"FerroEngine.Texture", object, false, true, 0, 0, 2, false, 0, 0},
        {"FerroEngine.Time", "", false, false, 0, 0, 7, false, 4, 7},
        {"FerroEngine.SystemInfo", none, true, false, 2, 0, 8, false, 8, 10},
        {"FerroEngine.RenderTexture", "FerroEngine.Texture", true, true, 0, 0, 0, false, 0, 0},
        {"FerroEngine.Application", "", false, false, 1, 3, 1, false, 0, 2},
        {"FerroEngine.Keyframe", "", true, false, 0, 0, 2, false, 0, 0},
        {"FerroEngine.AnimationCurve", none, true, false, 2, 0, 0, true, 0, 0},
        {"FerroEngine.RenderSettings", "", false, true, 0, 0, 9, false, 0, 9},
        {"FerroEngine.QualitySettings", "", false, true, 0, 0, 3, false, 0, 3},
        {"FerroEngine.Light", behaviour, true, true, 0, 0, 0, false, 0, 0},
        {"FerroEngine.Rigidbody", component, true, true, 0, 0, 0, false, 0, 0},
        {"FerroEngine.Animation", behaviour, true, true, 4, 0, 1, true, 0, 0},
        {"FerroEngine.AnimationClip", object, true, true, 0, 0, 1, false, 0, 0},
        {"FerroEngine.Animator", behaviour, true, true, 1, 0, 1, false, 0, 0},
        {"FerroEngine.Input", "", false, false, 0, 0, 1, false, 1, 1},
        {"FerroEngine.Physics", "", false, false, 1, 0, 0, false, 0, 1},
        {"FerroEngine.Camera", behaviour, true, true, 5, 1, 15, false, 1, 1},
        {"FerroEngine.Screen", "", false, false, 0, 0, 3, false, 3, 3},
        {"FerroEngine.AudioSource", "FerroEngine.AudioBehaviour", true, true, 0, 0, 0, false, 0, 0},
        {"FerroEngine.AudioClip", object, false, true, 0, 2, 0, false, 0, 0},
        {"FerroEngine.Shader", object, false, true, 6, 0, 1, false, 0, 7},
        {"FerroEngine.Material", object, true, true, 9, 0, 1, false, 0, 0},
        {"FerroEngine.Collider", component, true, true, 0, 0, 1, false, 0, 0},
        {"FerroEngine.BoxCollider", "FerroEngine.Collider", true, true, 0, 0, 2, false, 0, 0},
        {"FerroEngine.Matrix4x4", "", true, true, 2, 0, 1, true, 1, 0},
        {"FerroEngine.Renderer", component, true, true, 0, 0, 2, false, 0, 0},
        {"FerroEngine.MeshRenderer", "FerroEngine.Renderer", true, true, 0, 0, 0, false, 0, 0},
        {"FerroEngine.Rect", "", true, true, 0, 0, 6, false, 0, 0},
        {"FerroEngine.AudioBehaviour", behaviour, true, true, 0, 0, 0, false, 0, 0},
        {"Video.VideoPlayer", behaviour, true, true, 2, 4, 5, false, 4, 0},
        {"Ferro.SkeletonAnimation", "Ferro.SkeletonRenderer", false, true, 0, 0, 3, false, 0, 0},
    };

    std::vector<Shape> registered;
    // Walks the whole registry, including classes that were there before Bind. FerroEngine.Object
    // is skipped although several rows name it as their base.
    for (const ClassInfo* type : lua.GetClasses().GetAll()) {
        if (IsEngineType(*type) && type->fullName != object) registered.push_back(ShapeOf(*type));
    }
    EXPECT_THAT(registered, testing::ElementsAreArray(expected));
}

}  // namespace
}  // namespace ferro
