# How a folder becomes a library, a test program or a benchmark program. Each takes every source below its folder.

# What every file is compiled against. The two targets after it only exist to precompile its headers once.
add_library(ferro_common INTERFACE)
target_include_directories(ferro_common INTERFACE ${PROJECT_SOURCE_DIR}/src)
target_compile_definitions(ferro_common INTERFACE
    GLM_FORCE_CTOR_INIT GLM_FORCE_LEFT_HANDED GLM_FORCE_XYZW_ONLY GLM_FORCE_SILENT_WARNINGS)
target_link_libraries(ferro_common INTERFACE fmt::fmt glm::glm PkgConfig::lua)

set(common_headers
    <algorithm> <array> <atomic> <chrono> <cmath> <condition_variable> <coroutine> <deque> <filesystem> <functional>
    <map> <memory> <mutex> <optional> <set> <span> <string> <thread> <unordered_map> <unordered_set> <variant> <vector>
    <fmt/format.h> <glm/glm.hpp> <glm/gtc/quaternion.hpp> <glm/gtc/matrix_transform.hpp>)
file(CONFIGURE OUTPUT empty.cpp CONTENT "")

add_library(ferro_pch OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
target_link_libraries(ferro_pch PRIVATE ferro_common)
target_precompile_headers(ferro_pch PRIVATE ${common_headers})

add_library(ferro_test_pch OBJECT ${PROJECT_BINARY_DIR}/empty.cpp)
target_link_libraries(ferro_test_pch PRIVATE ferro_common GTest::gmock)
target_precompile_headers(ferro_test_pch PRIVATE ${common_headers} <gmock/gmock.h> <gtest/gtest.h>)

function(ferro_glob_sources result folder)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    set(${result} ${sources} PARENT_SCOPE)
endfunction()

# ferro_library(<name> <folder> [USES <our libraries>] [LINKS <system libraries>]) makes ferro_<name>.
# Programs link its objects, not an archive: a component type that only templates name must not be dropped.
function(ferro_library name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LINKS")
    list(TRANSFORM arg_USES PREPEND ferro_)
    ferro_glob_sources(sources ${folder})
    list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
    add_library(ferro_${name} OBJECT ${sources} ${PROJECT_BINARY_DIR}/empty.cpp)
    target_link_libraries(ferro_${name} PUBLIC ferro_common ${arg_USES} PRIVATE ${arg_LINKS})
    set_property(TARGET ferro_${name} PROPERTY INTERFACE_LINK_LIBRARIES_DIRECT ferro_${name})
    target_precompile_headers(ferro_${name} REUSE_FROM ferro_pch)
endfunction()

# ferro_program(<name> <main file> [USES <our libraries>] [LINKS <system libraries>]) makes bin/<name>.
function(ferro_program name main)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LINKS")
    list(TRANSFORM arg_USES PREPEND ferro_)
    add_executable(${name} ${main})
    target_link_libraries(${name} PRIVATE ferro_common ${arg_USES} ${arg_LINKS})
    target_precompile_headers(${name} REUSE_FROM ferro_pch)
endfunction()

# ferro_test(<name> <folder> [THREADED] [USES ...] [LINKS ...] [RUNS <programs>]) makes <name>_test for ferro_<name>.
# Its tests are called <name>.<Suite>.<Test>; THREADED ones also run under the thread sanitizer.
include(GoogleTest)
add_custom_target(threaded_tests)
function(ferro_test name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "THREADED" "" "USES;LINKS;RUNS")
    list(TRANSFORM arg_USES PREPEND ferro_)
    ferro_glob_sources(sources ${folder})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_test ${sources})
    target_link_libraries(${name}_test PRIVATE ferro_${name} ferro_test_support ${arg_USES} ${arg_LINKS})
    if(TARGET ferro_test_steps_${name})
        target_link_libraries(${name}_test PRIVATE ferro_test_steps_${name})
    endif()
    target_precompile_headers(${name}_test REUSE_FROM ferro_test_pch)
    if(arg_RUNS)
        add_dependencies(${name}_test ${arg_RUNS})
    endif()
    set(label serial)
    if(arg_THREADED)
        set(label threaded)
        add_dependencies(threaded_tests ${name}_test)
    endif()
    gtest_discover_tests(${name}_test TEST_PREFIX ${name}. DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                         PROPERTIES LABELS ${label})
endfunction()

# ferro_bench(<name> <folder> [USES ...] [LINKS ...] [RUNS <programs>]) makes <name>_bench, built by the target `bench`.
add_custom_target(bench)
function(ferro_bench name folder)
    cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "USES;LINKS;RUNS")
    list(TRANSFORM arg_USES PREPEND ferro_)
    ferro_glob_sources(sources ${folder})
    if(NOT sources)
        return()
    endif()
    add_executable(${name}_bench EXCLUDE_FROM_ALL ${sources})
    target_link_libraries(${name}_bench PRIVATE ferro_${name} ferro_bench_support ${arg_USES} ${arg_LINKS})
    target_precompile_headers(${name}_bench REUSE_FROM ferro_pch)
    if(arg_RUNS)
        add_dependencies(${name}_bench ${arg_RUNS})
    endif()
    add_dependencies(bench ${name}_bench)
endfunction()
