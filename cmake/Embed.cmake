# ferro_embed(<target> <folder>) builds every file below the folder into the target, as EmbeddedFiles().
# The assembler reads the files, so editing one rebuilds a single small object. A compiler cache does not see what the
# assembler reads, which is why the source also holds a digest of each.
function(ferro_embed target folder)
    file(GLOB_RECURSE paths CONFIGURE_DEPENDS RELATIVE ${folder} ${folder}/*)
    set(index 0)
    foreach(path IN LISTS paths)
        math(EXPR index "${index} + 1")
        set(begin ferro_embedded_${index})
        set(end ferro_embedded_${index}_end)
        file(MD5 ${folder}/${path} digest)
        string(APPEND data "/* ${digest} */ ${begin}: .incbin \"${folder}/${path}\"\n${end}:\n")
        string(APPEND symbols "extern \"C\" const uint8_t ${begin}[], ${end}[];\n")
        string(APPEND rows "        {\"${path}\", {${begin}, ${end}}},\n")
    endforeach()

    set(source ${CMAKE_CURRENT_BINARY_DIR}/EmbeddedFiles.cpp)
    file(CONFIGURE OUTPUT ${source} @ONLY CONTENT [[
#include "platform/engine/content/EmbeddedFiles.h"

asm(R"(.pushsection .rodata
@data@.popsection)");

@symbols@
std::span<const ferro::EmbeddedFile> ferro::EmbeddedFiles() {
    static const auto& files = *new std::vector<EmbeddedFile>{
@rows@    };
    return files;
}
]])
    list(TRANSFORM paths PREPEND ${folder}/)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${paths})
    target_sources(${target} PRIVATE ${source})
endfunction()
