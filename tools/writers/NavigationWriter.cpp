/*
 * Turns a map drawn as text into a navigation body, then deflates it behind an uncompressed
 * header. The body opens with records of fixed values around the map's size and ends with two
 * grids of one byte a cell. Outside the grids, numbers take four bytes and texts follow their
 * length.
 */
#include "writers/NavigationWriter.h"

#include "core/DataDeflate.h"
#include "world/nav/SceneConfig.h"

namespace ferro {
namespace {

// The lowest byte goes first, whatever the integer's type: -1 becomes four bytes of 0xFF, and a
// size_t keeps its low 32 bits.
void Append(Bytes& bytes, std::integral auto number) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<uint8_t>(number >> shift));
}

void Append(Bytes& bytes, std::string_view text) {
    Append(bytes, text.size());
    bytes.insert(bytes.end(), text.begin(), text.end());
}

void AppendAll(Bytes& bytes, const auto&... fields) {
    (Append(bytes, fields), ...);
}

uint8_t ZoneOf(char cell) {
    switch (cell) {
        case '#': return SceneConfig::ZONE_TYPE_BLOCK;
        case 'J': return SceneConfig::ZONE_TYPE_JUMP;
        case 'S': return SceneConfig::ZONE_TYPE_SWIM;
        default: return SceneConfig::ZONE_TYPE_NONE;
    }
}

uint8_t AreaOf(char cell) {
    return cell >= '0' && cell <= '9' ? cell - '0' : 0;
}

}  // namespace

// Needs at least one row, and none shorter than the first, which sets the width.
Bytes MakeNavigationBody(const MapPicture& rows) {
    const size_t width = rows.front().size();
    Bytes body;
    AppendAll(body, 256, "tiles", rows.size() * 32, width * 32 - 31, 1, 0, 0, 1, 1, 0, 1, 1, "");
    AppendAll(body, 64, 64, "minimap");
    AppendAll(body, "sky", 0, 0, 1, 64, 64, 64, 64);
    AppendAll(body, -1, -1, -1, -1);
    for (const char* name : {"tree", "sparks"}) AppendAll(body, 1, name, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11);
    AppendAll(body, "pond", 1, "1,2", 1);
    // The zone grid comes first, then the area grid, both column by column: with 2 rows, x = 2 in
    // row 1 is byte 2 * 2 + 1 = 5 of its grid.
    for (const auto byteOf : {ZoneOf, AreaOf}) {
        for (size_t x = 0; x < width; ++x) {
            for (const std::string& row : rows) body.push_back(byteOf(row[x]));
        }
    }
    return body;
}

Bytes PackNavigationFile(ByteView body) {
    Bytes file;
    // The size stored here is that of the body before compression.
    AppendAll(file, SceneConfig::WINCLIENT_SCENE_FILE, SceneConfig::SCENE_FILE_VERSION, body.size());
    const size_t header = file.size();
    // Deflate writes straight into the file, so room for its upper bound must exist first; the
    // second resize trims to the length it returned.
    file.resize(header + DataConvert::DeflateBound(body.size()));
    file.resize(header + DataConvert::Deflate(std::span(file).subspan(header), body));
    return file;
}

}  // namespace ferro
