/*
 * Holds profiling data for UI windows and nothing that acts on it: no code here starts a timer,
 * fills a list or empties one. The switches and marker lists are inline static members, so the
 * whole program shares one copy of each, while a window's record carries its own name, numbers and
 * lists.
 */
#pragma once

#include <array>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Records for profiling the UI. The scripts may make them and set their switches; the runtime fills none.
namespace ferro {

struct UIProfiler {
    struct ProfilerInfo {};

    static inline std::vector<std::chrono::steady_clock::duration> unusedStopwatch;
    static inline std::shared_ptr<ProfilerInfo> current;
    static inline bool Collectting = false;
};

struct ScrollViewMarker {
    struct ScrollViewProfiler {};

    static inline std::map<std::string, ScrollViewProfiler> scrollProfiler;
    static inline float timeStart = 0;
};

struct LabelFontSizeMarker {
    std::string labelName;
    int fontSize = 0;
};

// With no fields, these markers tell a list that holds them only how many there are.
struct ResLoadMarker {};
struct PanelMarker {};
struct NetMarker {};

struct WindowMarker {
    struct WindowRankInfo {};

    static inline bool recording = false;
    static inline bool recordingDetail = false;
    // The three collections share ownership, so a marker taken out of one lives on while another
    // still holds it.
    static inline std::vector<std::shared_ptr<WindowMarker>> unFinishMarker;
    static inline std::map<std::string, std::shared_ptr<WindowMarker>> markerList;
    static inline std::vector<std::shared_ptr<WindowMarker>> sortedMarkerList;

    std::array<double, 16> WindowState{};
    std::string layoutName;
    std::vector<LabelFontSizeMarker> labelNameAndFontSize;
    std::vector<ResLoadMarker> resMarkerList;
    std::vector<UIProfiler::ProfilerInfo> layoutCallbackProfiler;
    std::vector<UIProfiler::ProfilerInfo> onDisplayProfiler;
    std::vector<PanelMarker> panelUpdateList;
    std::vector<NetMarker> netUpdateList;
    std::vector<ScrollViewMarker::ScrollViewProfiler> scrollViewUpdateList;
};

}  // namespace ferro
