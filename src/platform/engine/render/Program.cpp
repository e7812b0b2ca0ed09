/*
 * Turns one pass of a shader source into a linked GL program and feeds it values for drawing.
 * Compile assembles the text of both stages, and the constructor then lists the active uniforms
 * once, with a role, a location and a texture unit for each. Use walks that list and looks the
 * values up through ValueSources. What changes from object to object is left out of the list and
 * set by SetGeometry and SetLightmap, which need this program to be current and so come after Use.
 */
#include "platform/engine/render/Program.h"

#include <GLES3/gl3.h>

#include "platform/engine/base/EngineLog.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/base/Numbers.h"
#include "platform/engine/render/Renderer.h"
#include "platform/engine/render/ShaderFiles.h"
#include "platform/engine/render/Texture2D.h"
#include "platform/engine/render/Window.h"

namespace ferro {
namespace {

using Property = ShaderSource::Property;
using StandIn = ShaderSource::StandIn;

constexpr int kBoneUnit = 0;
constexpr int kLightmapUnit = 1;
// Units 0 and 1 are reserved for bones and lightmap in every program, so the samplers of
// properties count up from 2.
constexpr int kFirstFreeUnit = 2;
constexpr std::string_view kTilingEnding = "_Tiling";
constexpr std::string_view kTexelEnding = "_Texel";
/// The prelude's uniforms that differ from object to object.
constexpr std::string_view kObjectUniforms[] = {"uObjectToWorld", "uBones", "uBonesPerVertex", "uLightmap",
                                                "uLightmapTiling"};

// Makes each solid texture when it is first asked for and keeps it. The colours are picked by the
// enum's value, so their order must follow that of StandIn.
Texture& GetStandIn(StandIn standIn) {
    constexpr Color kColors[] = {Color::White(), Color::Black(), {0.5f, 0.5f, 0.5f}, Color::Clear(), {0.5f, 0.5f, 1}};
    struct StandIns : std::array<Ref<Texture>, static_cast<size_t>(StandIn::Count)> {};
    const auto index = static_cast<size_t>(standIn);
    Ref<Texture>& texture = Immortal<StandIns>()[index];
    if (!texture) texture = Texture2D::CreateSolid(kColors[index]);
    return *texture;
}

// A texture brings two vectors with it: "_MainTex" also declares "_MainTex_Tiling" and
// "_MainTex_Texel". AddUniform recognises them by these endings.
std::string DeclareProperties(const ShaderSource& source) {
    std::string code;
    for (const Property& property : source.properties) {
        const std::string name = property.id.GetName();
        if (property.type == ShaderSource::PropertyType::Texture) {
            code +=
                fmt::format("uniform sampler2D {0}; uniform vec4 {0}{1}, {0}{2};\n", name, kTilingEnding, kTexelEnding);
        } else {
            const bool isFloat = property.type == ShaderSource::PropertyType::Float;
            code += fmt::format("uniform {} {};\n", isFloat ? "float" : "vec4", name);
        }
    }
    return code;
}

// The order of the parts matters: GLSL wants the version line first, and the defines must precede
// the prelude and the shader's code for their conditions to see them.
std::string AssembleStage(GLenum stage, const ShaderSource& source, const ShaderSource::Pass& pass,
                          Shader::Variant variant) {
    static const std::string& prelude = *new std::string(ShaderFiles::ReadInclude("engine/Prelude.glsl").value());
    const bool isVertex = stage == GL_VERTEX_SHADER;
    std::string code = "#version 300 es\n";
    const auto define = [&](std::string_view name, bool on) { code += on ? fmt::format("#define {} 1\n", name) : ""; };
    define(isVertex ? "VERTEX_STAGE" : "FRAGMENT_STAGE", true);
    define("PLAIN_VERTEX_STAGE", pass.vertexCode.empty());
    define("SKINNED", variant.skinned);
    define("LIGHTMAPPED", variant.lightmapped);
    // Bit i of the variant stands for the keyword at index i: a value of 5, binary 101, defines
    // the first and the third.
    for (size_t i = 0; i < source.keywords.size(); ++i) define(source.keywords[i].GetName(), variant.keywords >> i & 1);
    return code + prelude + DeclareProperties(source) + source.commonCode + pass.commonCode +
           (isVertex ? pass.vertexCode : pass.fragmentCode);
}

// Text beyond 2047 characters is cut off, as GL ends what it writes with a zero.
std::string ReadLog(GLuint object, decltype(&glGetShaderInfoLog) getLog) {
    std::array<char, 2048> log{};
    getLog(object, log.size(), nullptr, log.data());
    return log.data();
}

/// The compiler's text when the stage has errors.
std::optional<std::string> AttachStage(GLuint program, GLenum stage, const std::string& code) {
    const GLuint shader = glCreateShader(stage);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    const std::optional<std::string> errors =
        compiled ? std::nullopt : std::optional(ReadLog(shader, glGetShaderInfoLog));
    glAttachShader(program, shader);
    // GL keeps an attached shader until its program is deleted, so this only gives up our own hold
    // on it. Attaching it even after errors leaves nothing to clean up but the program.
    glDeleteShader(shader);
    return errors;
}

std::optional<std::string> Link(GLuint program) {
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked ? std::nullopt : std::optional(ReadLog(program, glGetProgramInfoLog));
}

// The block wins over the material, and the material over the globals. The block may be null, the
// material may not. A texture that FindTexture reports as null lets the search go on to the next
// source.
template <class Find>
auto FindValue(const ValueSources& values, bool withGlobals, PropertyId id, Find find) {
    auto found = values.block ? (values.block->*find)(id) : nullptr;
    if (!found) found = (values.material->*find)(id);
    return found || !withGlobals ? found : (Shader::Globals().*find)(id);
}

}  // namespace

Vector4 ValueSources::GetVector(PropertyId id, const Property* declared, Vector4 absent) const {
    if (const Vector4* value = FindValue(*this, !declared, id, &PropertyBlock::FindVector)) return *value;
    return declared ? declared->value : absent;
}

// Matrices have no declared default to end the search, so the globals are always asked last.
Matrix4x4 ValueSources::GetMatrix(PropertyId id) const {
    const Matrix4x4* value = FindValue(*this, true, id, &PropertyBlock::FindMatrix);
    return value ? *value : Matrix4x4();
}

Texture& ValueSources::GetTexture(PropertyId id, const Property* declared) const {
    Texture* texture = FindValue(*this, !declared, id, &PropertyBlock::FindTexture);
    return texture ? *texture : GetStandIn(declared ? declared->standIn : StandIn::Clear);
}

// The first error stops the work: each later step runs only while there is none.
std::unique_ptr<Program> Program::Compile(const ShaderSource& source, const ShaderSource::Pass& pass,
                                          Shader::Variant variant) {
    const GLuint program = glCreateProgram();
    std::optional<std::string> errors;
    for (const GLenum stage : {GL_VERTEX_SHADER, GL_FRAGMENT_SHADER}) {
        if (!errors) errors = AttachStage(program, stage, AssembleStage(stage, source, pass, variant));
    }
    if (!errors) errors = Link(program);
    // From here on the Program owns the GL name and deletes it; on failure that is done below.
    if (!errors) return std::make_unique<Program>(program, source);
    EngineLog::Error("Shader '{}' does not compile (pass '{}'): {}", source.name, pass.name, *errors);
    glDeleteProgram(program);
    return nullptr;
}

Program::Program(unsigned name, const ShaderSource& source)
    : mName(name),
      mNextTextureUnit(kFirstFreeUnit),
      mObjectToWorld(glGetUniformLocation(name, "uObjectToWorld")),
      mBonesPerVertex(glGetUniformLocation(name, "uBonesPerVertex")),
      mLightmapTiling(glGetUniformLocation(name, "uLightmapTiling")) {
    // Uniform writes go to the current program, here and in AddUniform, so it has to be made
    // current first. It stays current afterwards.
    glUseProgram(name);
    glUniform1i(glGetUniformLocation(name, "uBones"), kBoneUnit);
    glUniform1i(glGetUniformLocation(name, "uLightmap"), kLightmapUnit);
    // The block has no index when the linked program does not use it.
    if (const GLuint view = glGetUniformBlockIndex(name, "View"); view != GL_INVALID_INDEX) {
        glUniformBlockBinding(name, view, kViewBinding);
    }
    GLint count = 0;
    glGetProgramiv(name, GL_ACTIVE_UNIFORMS, &count);
    for (GLint index = 0; index < count; ++index) {
        std::array<char, 256> uniform{};
        GLint length = 0;
        GLenum type = 0;
        glGetActiveUniform(name, index, uniform.size(), nullptr, &length, &type, uniform.data());
        const int location = glGetUniformLocation(name, uniform.data());
        // Members of a uniform block have no location of their own and are skipped, as are the
        // uniforms that are set for each object.
        if (location >= 0 && std::ranges::count(kObjectUniforms, uniform.data()) == 0) {
            AddUniform(uniform.data(), type, location, source);
        }
    }
}

Program::~Program() {
    // The GL context is needed for the deletion, so a program that outlives the window makes no
    // call.
    if (Window::IsOpen()) glDeleteProgram(mName);
}

// A texel size is filed under its texture, so "_MainTex_Texel" gets the id of "_MainTex" and is
// computed from whatever texture that finds. A tiling keeps its full name, which is the one
// PropertyId::GetTilingId gives.
void Program::AddUniform(std::string_view name, unsigned type, int location, const ShaderSource& source) {
    Role role = name.ends_with(kTilingEnding) ? Role::Tiling : Role::Value;
    if (name.ends_with(kTexelEnding) && type == GL_FLOAT_VEC4) {
        role = Role::TexelSize;
        name.remove_suffix(kTexelEnding.size());
    }
    const PropertyId id = name;
    // Each sampler keeps its unit for the life of the program. GL stores the unit in the program,
    // so Use need only bind the textures.
    const int unit = type == GL_SAMPLER_2D ? mNextTextureUnit++ : 0;
    if (type == GL_SAMPLER_2D) glUniform1i(location, unit);
    mUniforms.push_back({id, source.FindProperty(id), role, type, location, unit});
}

void Program::Use(const ValueSources& values) {
    glUseProgram(mName);
    for (const Uniform& uniform : mUniforms) SetUniform(uniform, values);
}

void Program::SetUniform(const Uniform& uniform, const ValueSources& values) {
    const int location = uniform.location;
    if (uniform.type == GL_SAMPLER_2D) {
        glActiveTexture(GL_TEXTURE0 + uniform.textureUnit);
        values.GetTexture(uniform.id, uniform.declared).Bind();
    } else if (uniform.type == GL_FLOAT_MAT4) {
        const Matrix4x4 matrix = values.GetMatrix(uniform.id);
        glUniformMatrix4fv(location, 1, GL_FALSE, &matrix[0].x);
    } else if (uniform.role == Role::TexelSize) {
        const Texture& texture = values.GetTexture(uniform.id, uniform.declared);
        const Vector2 size(texture.GetWidth(), texture.GetHeight());
        // A texture of 256 by 128 gives (1/256, 1/128, 256, 128).
        glUniform4f(location, 1 / size.x, 1 / size.y, size.x, size.y);
    } else {
        // A tiling that nobody set means scale 1 and offset 0; with zeros every coordinate would
        // collapse into one point.
        const Vector4 absent = uniform.role == Role::Tiling ? Vector4(1, 1, 0, 0) : Vector4();
        const Vector4 value = values.GetVector(uniform.id, uniform.declared, absent);
        // Each type takes as many leading components as it has, which relies on the vector's
        // floats lying side by side. A type not listed here is left as it is.
        switch (uniform.type) {
            case GL_FLOAT: glUniform1f(location, value.x); break;
            case GL_FLOAT_VEC2: glUniform2fv(location, 1, &value.x); break;
            case GL_FLOAT_VEC3: glUniform3fv(location, 1, &value.x); break;
            case GL_FLOAT_VEC4: glUniform4fv(location, 1, &value.x); break;
            case GL_INT:
            case GL_BOOL: glUniform1i(location, ToInteger(value.x)); break;
        }
    }
}

// Expects Use to have made the program current. A uniform that the linker dropped has location -1,
// and GL ignores writes to that.
void Program::SetGeometry(const Geometry& geometry) const {
    glUniformMatrix4fv(mObjectToWorld, 1, GL_FALSE, &geometry.localToWorld[0].x);
    // No bone texture means no skinning, and the bone uniforms keep their former values.
    if (geometry.boneTexture == 0) return;
    glUniform1i(mBonesPerVertex, geometry.bonesPerVertex);
    glActiveTexture(GL_TEXTURE0 + kBoneUnit);
    glBindTexture(GL_TEXTURE_2D, geometry.boneTexture);
}

void Program::SetLightmap(Texture& lightmap, Vector4 tiling) const {
    glUniform4fv(mLightmapTiling, 1, &tiling.x);
    glActiveTexture(GL_TEXTURE0 + kLightmapUnit);
    lightmap.Bind();
}

}  // namespace ferro
