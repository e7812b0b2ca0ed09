# The libraries, all from the system (see packages.txt).

find_package(PkgConfig REQUIRED)
find_package(Boost 1.81 REQUIRED CONFIG)
find_package(CLI11 REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(fmt REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(utf8cpp REQUIRED)
find_library(TINYGLTF_LIBRARY tinygltf REQUIRED)

# Each of these becomes the target PkgConfig::<first word>.
foreach(library IN ITEMS
        "curl libcurl"
        "ffmpeg libavcodec libavformat libavutil libswresample libswscale"
        "fonts freetype2 fontconfig"
        "gles glesv2"
        "httplib cpp-httplib"
        "images libpng libjpeg libwebp"
        "lua lua5.1-c++"
        "openssl openssl"
        "sdl sdl2"
        "sound openal sndfile"
        "sqlite sqlite3"
        "zip libzip"
        "zlib zlib")
    separate_arguments(library)
    list(POP_FRONT library name)
    pkg_check_modules(${name} REQUIRED QUIET IMPORTED_TARGET ${library})
endforeach()

# FFmpeg is not linked: the first video loads it.
add_library(ffmpeg_headers INTERFACE)
target_include_directories(ffmpeg_headers SYSTEM INTERFACE ${ffmpeg_INCLUDE_DIRS})
target_link_libraries(ffmpeg_headers INTERFACE ${CMAKE_DL_LIBS})

# Nor is libcurl: the first request loads it.
add_library(curl_headers INTERFACE)
target_include_directories(curl_headers SYSTEM INTERFACE ${curl_INCLUDE_DIRS})
target_link_libraries(curl_headers INTERFACE ${CMAKE_DL_LIBS})
