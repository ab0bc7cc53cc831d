/*
 * Decodes video one frame ahead of what is shown. Open finds the video stream, sets up the decoder
 * and puts the first picture in the texture. SeekForward then converts the held frame once its
 * time has come and at once has DecodeNext fetch the one after it, so the texture holds the
 * present picture while `decoded` holds a future one. Everything belongs to a State that each Open
 * replaces, and playback only moves forward.
 */
#include "engine/platform/movie_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace tw {

struct MovieDecoder::State {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* decoded = nullptr;
    int stream = -1;
    double timeBase = 0.0;
    double startTime = 0.0;  // of the stream, subtracted so the first frame is at 0
    // Negative means that no picture has been shown yet, which makes SeekForward show the held
    // frame whatever its timestamp.
    double frameTime = -1.0;
    double nextFrameTime = -1.0;  // of the frame decoded ahead, when one is held
    bool ended = false;
    bool drained = false;  // the end of the file was sent to the decoder
    bool holding = false;  // `decoded` holds a frame not yet shown
    TextureRef texture;

    // These calls all accept null pointers, so a State given up halfway through Open is released
    // the same way as a complete one.
    ~State() {
        sws_freeContext(scaler);
        av_frame_free(&decoded);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

namespace {
std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
}  // namespace

MovieDecoder::MovieDecoder() = default;
MovieDecoder::~MovieDecoder() = default;

bool MovieDecoder::isOpen() const {
    return s_ && s_->codec;
}
int MovieDecoder::width() const {
    return isOpen() ? s_->codec->width : 0;
}
int MovieDecoder::height() const {
    return isOpen() ? s_->codec->height : 0;
}
const TextureRef& MovieDecoder::frame() const {
    static const TextureRef none;
    return s_ ? s_->texture : none;
}
double MovieDecoder::frameTime() const {
    return s_ ? s_->frameTime : 0.0;
}
bool MovieDecoder::ended() const {
    return !s_ || s_->ended;
}

double MovieDecoder::duration() const {
    if (!isOpen() || s_->format->duration == AV_NOPTS_VALUE) return 0.0;
    // The container counts in units of AV_TIME_BASE, a millionth of a second: 2500000 becomes 2.5.
    return static_cast<double>(s_->format->duration) / AV_TIME_BASE;
}

bool MovieDecoder::Open(const std::filesystem::path& file, std::string& error) {
    // The previous movie is dropped here, before the new file is tried. After a failure the state
    // is reset, so isOpen() is false and frame() is null.
    s_ = std::make_unique<State>();
    auto fail = [&](std::string why) {
        error = file.string() + ": " + why;
        s_.reset();
        return false;
    };
    int rc = avformat_open_input(&s_->format, file.c_str(), nullptr, nullptr);
    if (rc < 0) return fail(AvError(rc));
    if ((rc = avformat_find_stream_info(s_->format, nullptr)) < 0) return fail(AvError(rc));
    const AVCodec* decoder = nullptr;
    s_->stream = av_find_best_stream(s_->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (s_->stream < 0 || !decoder) return fail("no video stream");
    AVStream* stream = s_->format->streams[s_->stream];
    // Timestamps count in this unit. With a time base of 1/90000, a stream starting at 9000 has a
    // startTime of 0.1 seconds.
    s_->timeBase = av_q2d(stream->time_base);
    if (stream->start_time != AV_NOPTS_VALUE)
        s_->startTime = static_cast<double>(stream->start_time) * s_->timeBase;
    s_->codec = avcodec_alloc_context3(decoder);
    if (!s_->codec) return fail("out of memory");
    avcodec_parameters_to_context(s_->codec, stream->codecpar);
    if ((rc = avcodec_open2(s_->codec, decoder, nullptr)) < 0) {
        avcodec_free_context(&s_->codec);
        return fail(AvError(rc));
    }
    // Checked before the texture is created, since its size follows from these numbers: 8192 x
    // 8192 at four bytes a pixel is already 256 MiB.
    if (s_->codec->width <= 0 || s_->codec->height <= 0 || s_->codec->width > 8192 ||
        s_->codec->height > 8192) {
        avcodec_free_context(&s_->codec);
        return fail("unusable picture size");
    }
    s_->packet = av_packet_alloc();
    s_->decoded = av_frame_alloc();
    // The texture keeps this size for the whole movie; a later frame of another size is scaled to
    // fit it.
    s_->texture = std::make_shared<Texture>(file.filename().string(), s_->codec->width, s_->codec->height,
                                            glm::vec4(0, 0, 0, 1));
    if (!DecodeNext()) return fail("no frame could be decoded");
    SeekForward(0.0);
    return true;
}

// Decodes the next frame into `decoded`; false at the end of the stream or on a decoding error.
bool MovieDecoder::DecodeNext() {
    State& s = *s_;
    // Asks the decoder for a frame first and feeds it one more packet only when it answers EAGAIN,
    // as several packets may be needed for one frame and one packet may yield several. Packets of
    // other streams, such as audio, are dropped.
    for (;;) {
        int rc = avcodec_receive_frame(s.codec, s.decoded);
        if (rc == 0) break;
        if (rc != AVERROR(EAGAIN) || s.drained) return false;
        rc = av_read_frame(s.format, s.packet);
        // Any read failure counts as the end of the file. The loop goes round again because
        // delayed frames can still come out; `drained` keeps it from reading further.
        if (rc < 0) {
            avcodec_send_packet(s.codec, nullptr);  // flush what the decoder still holds
            s.drained = true;
            continue;
        }
        if (s.packet->stream_index == s.stream) avcodec_send_packet(s.codec, s.packet);
        // The packet is reused, so its data must be released on each round, whether or not it was
        // sent.
        av_packet_unref(s.packet);
    }
    const std::int64_t pts = s.decoded->best_effort_timestamp;
    // A frame without a timestamp is placed 1/30 second after the one last shown.
    s.nextFrameTime = pts == AV_NOPTS_VALUE ? s.frameTime + 1.0 / 30.0
                                            : static_cast<double>(pts) * s.timeBase - s.startTime;
    s.holding = true;
    return true;
}

// With frames at 0.00, 0.04 and 0.08 and the first one showing, a call for 0.05 converts the
// second and leaves the third held.
bool MovieDecoder::SeekForward(double seconds) {
    if (!isOpen() || s_->ended) return false;
    State& s = *s_;
    // Every frame that has come due is shown in turn (a short clip decodes far faster than it plays).
    while (s.holding && (s.frameTime < 0 || s.nextFrameTime <= seconds)) {
        AVFrame* f = s.decoded;
        // The scaler is reused while sizes and pixel format stay the same and rebuilt when they
        // change. If none can be made, the old picture stays but time still advances.
        s.scaler = sws_getCachedContext(s.scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                        s.texture->Width(), s.texture->Height(), AV_PIX_FMT_RGBA,
                                        SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (s.scaler) {
            std::uint8_t* dst[4] = {s.texture->MutablePixels().data(), nullptr, nullptr, nullptr};
            int stride[4] = {s.texture->Width() * 4, 0, 0, 0};
            sws_scale(s.scaler, f->data, f->linesize, 0, f->height, dst, stride);
            s.texture->MarkChanged();
        }
        // These two lines must come before DecodeNext: it reads frameTime to place a frame without
        // a timestamp, and it sets `holding` only on success, so a failure leaves it false.
        s.frameTime = s.nextFrameTime;
        s.holding = false;
        DecodeNext();
    }
    // The last frame stays up for one frame length; after that the movie has ended.
    if (!s.holding && seconds > s.frameTime + 1.0 / 15.0) s.ended = true;
    // With the last frame at 10.0 seconds, calls up to about 10.067 still return true.
    return !s.ended;
}

}  // namespace tw
