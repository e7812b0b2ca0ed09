#pragma once

// For the sources of this folder only.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

// clang-format off
#define FERRO_CODEC_FUNCTIONS(F) \
    F(av_channel_layout_default) F(av_dict_free) F(av_dict_set) F(av_frame_alloc) F(av_frame_free) F(av_log_set_level) \
    F(av_strerror) F(av_packet_alloc) F(av_packet_free) F(av_packet_unref) F(avcodec_alloc_context3) \
    F(avcodec_flush_buffers) F(avcodec_free_context) F(avcodec_open2) F(avcodec_parameters_to_context) \
    F(avcodec_receive_frame) F(avcodec_send_packet) F(av_find_best_stream) F(av_find_input_format) F(av_read_frame) \
    F(av_seek_frame) F(avformat_close_input) F(avformat_find_stream_info) F(avformat_open_input) \
    F(swr_alloc_set_opts2) F(swr_convert) F(swr_free) F(swr_get_out_samples) F(swr_init) F(sws_freeContext) \
    F(sws_getCachedContext) F(sws_getCoefficients) F(sws_scale) F(sws_setColorspaceDetails)
// clang-format on

namespace ferro {

/// FFmpeg's functions. Its libraries pull in about a hundred others, which would slow every start and cost tens of
/// megabytes, so they are not linked but loaded when the first video is opened.
struct Codecs {
    /// From any thread. Throws std::runtime_error when the libraries are not installed.
    static const Codecs& Get();

#define FERRO_DECLARE(name) decltype(&::name) name = nullptr;
    FERRO_CODEC_FUNCTIONS(FERRO_DECLARE)
#undef FERRO_DECLARE
};

}  // namespace ferro
