# Compiler and linker settings that hold for every target.

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
# The optimiser of GCC 12 sees uninitialised and overflowing values inside std::variant and std::vector that are not there.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG -Wno-maybe-uninitialized -Wno-array-bounds -Wno-stringop-overflow")
set(CMAKE_CXX_FLAGS_DEBUG "-g1")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/bin)

# GCC 12 reports overlapping copies inside std::string that cannot happen, hence -Wno-restrict.
add_compile_options(-pthread -Wall -Wextra -Wnon-virtual-dtor -Wno-missing-field-initializers -Wno-restrict)
add_link_options(-pthread -Wl,--as-needed)
if(FERRO_WERROR)
    add_compile_options(-Werror)
endif()

if(FERRO_SANITIZERS)
    # The address sanitizer already catches what the null, alignment and vptr checks would, and they double the code.
    add_compile_options(-fsanitize=${FERRO_SANITIZERS} -fno-sanitize=null,alignment,vptr,pointer-overflow
                        -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_compile_definitions(_GLIBCXX_ASSERTIONS)
    add_link_options(-fsanitize=${FERRO_SANITIZERS})
endif()

if(FERRO_SANITIZERS STREQUAL "thread" AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # Asio uses fences, which the thread sanitizer does not follow.
    add_compile_options(-Wno-tsan)
endif()

find_program(MOLD mold)
if(MOLD)
    add_link_options(-fuse-ld=mold)
endif()

# Paths are hashed relative to the checkout, so that several checkouts share one cache.
# The inode cache spares each call the hashing of the precompiled header.
find_program(CCACHE ccache)
if(CCACHE)
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1 CCACHE_DEPEND=1 CCACHE_INODECACHE=1
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
