// make_splash_clips OUTPUT_DIR: renders the five publisher clips of the splash scene ("Morvane.mp4",
// "Quellis.mp4", "Bravort.mp4", "Sendrick.mp4", "Pallory.mp4") and encodes them with libavcodec
// (MPEG-4 in an MP4 file), so the game ships only video it made itself. Each clip is a second and a
// half at 640x360: rails running toward a vanishing point under the label's colour, the name fading in.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

namespace {

// 38 frames at 25 a second last 1.52 seconds.
constexpr int kWidth = 640, kHeight = 360, kFps = 25, kFrames = 38;
// A fixed system path: where this font is not installed, the tool stops before writing any clip.
constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

struct Label {
    const char* file;
    const char* name;
    float r, g, b;
};
constexpr Label kLabels[] = {
    {"Morvane.mp4", "MORVANE", 0.10f, 0.28f, 0.55f}, {"Quellis.mp4", "QUELLIS", 0.45f, 0.12f, 0.42f},
    {"Bravort.mp4", "BRAVORT", 0.55f, 0.20f, 0.08f}, {"Sendrick.mp4", "SENDRICK", 0.08f, 0.40f, 0.28f},
    {"Pallory.mp4", "PALLORY", 0.30f, 0.30f, 0.36f},
};

// Rows of interleaved red, green and blue floats. Values are clamped to 0 to 1 only at the end of
// Render.
struct Picture {
    std::vector<float> rgb = std::vector<float>(kWidth * kHeight * 3);
    void Blend(int x, int y, float r, float g, float b, float a) {
        // Clipping here lets sleepers, rails and letters run past the frame without checks of
        // their own.
        if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0) return;
        float* p = &rgb[(y * kWidth + x) * 3];
        p[0] += (r - p[0]) * a, p[1] += (g - p[1]) * a, p[2] += (b - p[2]) * a;
    }
};

class TextPainter {
public:
    bool Load() {
        std::ifstream in(kFont, std::ios::binary);
        // A file that cannot be opened leaves the buffer empty, which is tested before the font
        // parser sees it. The parser keeps a pointer into this buffer rather than a copy, so data_
        // must stay unchanged as long as font_ is used.
        data_.assign(std::istreambuf_iterator<char>(in), {});
        return !data_.empty() && stbtt_InitFont(&font_, data_.data(), 0);
    }
    // Draws `text` centred on (cx, baseline) at `pixels` height.
    void Draw(Picture& pic, const std::string& text, float cx, float baseline, float pixels, float alpha,
              float spacing = 0.0f) {
        // Two passes over the text: the first adds up the width, the second draws from the left
        // edge that centres it.
        const float scale = stbtt_ScaleForPixelHeight(&font_, pixels);
        float width = 0;
        for (char c : text) {
            int advance, bearing;
            stbtt_GetCodepointHMetrics(&font_, c, &advance, &bearing);
            width += advance * scale + spacing;
        }
        // The sum holds one spacing per letter, but the last letter has no gap after it. MORVANE
        // at spacing 6 counts 42 pixels of spacing and needs 36.
        float x = cx - (width - spacing) / 2;
        for (char c : text) {
            int advance, bearing, w, h, xo, yo;
            stbtt_GetCodepointHMetrics(&font_, c, &advance, &bearing);
            // The bitmap holds coverage from 0 to 255, and xo and yo place it relative to the pen
            // position on the baseline. It is allocated for each letter and has to be freed below.
            unsigned char* bitmap = stbtt_GetCodepointBitmap(&font_, scale, scale, c, &w, &h, &xo, &yo);
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    pic.Blend(static_cast<int>(x) + xo + i, static_cast<int>(baseline) + yo + j, 1, 1, 1,
                              alpha * bitmap[j * w + i] / 255.0f);
            stbtt_FreeBitmap(bitmap, nullptr);
            x += advance * scale + spacing;
        }
    }

private:
    std::vector<unsigned char> data_;
    stbtt_fontinfo font_{};
};

float Smooth(float t) {
    // The clamp lets callers pass times before the start or after the end of a fade, which give 0
    // and 1. Between them the curve starts and ends gently, with 0.25 giving about 0.16.
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

void Render(Picture& pic, const Label& label, int frame, TextPainter& text) {
    // Dividing by one less than the frame count makes the last frame land exactly on 1.
    const float t = static_cast<float>(frame) / (kFrames - 1);
    const float horizon = kHeight * 0.46f, vx = kWidth * 0.5f;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // Distances are scaled by the frame's width and height, so the glow is an ellipse. It
            // fades out at d = 0.625, leaving 0.35 of the label's colour. Every pixel is assigned
            // here, not blended, so nothing remains of the previous frame.
            float d = std::hypot((x - vx) / kWidth, (y - horizon) / kHeight);
            float glow = std::max(0.0f, 1.0f - d * 1.6f);
            float* p = &pic.rgb[(y * kWidth + x) * 3];
            p[0] = label.r * (0.35f + glow), p[1] = label.g * (0.35f + glow), p[2] = label.b * (0.35f + glow);
        }
    // Sleepers rushing toward the viewer, then the two rails over them.
    for (int k = 0; k < 14; ++k) {
        // Sleepers are a fourteenth of a cycle apart and move 0.9 of a cycle during the clip. The
        // wrap sends one that has passed the viewer back to the horizon.
        float z = std::fmod(k / 14.0f + t * 0.9f, 1.0f);  // 0 far, 1 near
        // Squaring crowds the sleepers near the horizon as perspective does: halfway, at z = 0.5,
        // the depth is 0.25 and the sleeper lies at row 214.
        float depth = z * z;
        int y = static_cast<int>(horizon + depth * (kHeight - horizon));
        float half = 12 + depth * 300;
        int thick = 1 + static_cast<int>(depth * 10);
        // Opacity grows with z, so a sleeper that has just wrapped round appears gradually at the
        // horizon.
        for (int dy = 0; dy < thick; ++dy)
            for (int x = static_cast<int>(vx - half); x <= static_cast<int>(vx + half); ++x)
                pic.Blend(x, y + dy, 0.35f, 0.24f, 0.15f, 0.9f * z);
    }
    for (int y = static_cast<int>(horizon); y < kHeight; ++y) {
        float depth = (y - horizon) / (kHeight - horizon);
        for (int side : {-1, 1}) {
            // Each rail runs from 8 pixels off the centre at the horizon to nearly 228 at the
            // bottom, and widens from two pixels to six.
            float x = vx + side * (8 + depth * 220);
            for (int dx = 0; dx <= 1 + static_cast<int>(depth * 5); ++dx)
                pic.Blend(static_cast<int>(x) + dx, y, 0.85f, 0.87f, 0.9f, 0.95f);
        }
    }
    // The name fades in between 15% and 45% of the clip and the smaller line below it between 35%
    // and 65%.
    const float nameAlpha = Smooth((t - 0.15f) / 0.3f);
    text.Draw(pic, label.name, vx, kHeight * 0.36f, 64, nameAlpha, 6);
    text.Draw(pic, "GAMES", vx, kHeight * 0.36f + 34, 20, Smooth((t - 0.35f) / 0.3f), 8);
    // Fade in from black and out to black.
    const float fade = Smooth(t / 0.12f) * Smooth((1 - t) / 0.12f);
    // The fade is zero on the first and the last frame, so a clip starts and ends in black. The
    // clamp also guarantees the range that the conversion to bytes in Encode relies on.
    for (float& v : pic.rgb) v = std::clamp(v * fade, 0.0f, 1.0f);
}

// Once the output context exists, a failure only clears ok. Later set-up steps and the frame loop
// are then skipped, while the clean-up at the end still runs.
bool Encode(const std::filesystem::path& file, const Label& label, TextPainter& text) {
    AVFormatContext* format = nullptr;
    if (avformat_alloc_output_context2(&format, nullptr, "mp4", file.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(format, nullptr);
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    ctx->width = kWidth, ctx->height = kHeight;
    // One tick is one frame, so the frame index can serve as the timestamp below.
    ctx->time_base = AVRational{1, kFps};
    ctx->framerate = AVRational{kFps, 1};
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->bit_rate = 300'000;
    ctx->gop_size = 12;
    // Together with the muxer's flag below, this keeps version strings and other varying data out
    // of the file, so that repeated runs can give the same output.
    ctx->flags |= AV_CODEC_FLAG_BITEXACT;
    // MP4 keeps the codec's header in the container and not in the stream. The encoder has to know
    // this before it is opened.
    if (format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    bool ok = codec && avcodec_open2(ctx, codec, nullptr) >= 0;
    // Copied after opening, because the encoder fills in its header data only then.
    ok = ok && avcodec_parameters_from_context(stream->codecpar, ctx) >= 0;
    // Only a request: writing the header may replace it with another time base, so drain rescales
    // every packet.
    stream->time_base = ctx->time_base;
    format->flags |= AVFMT_FLAG_BITEXACT;
    ok = ok && avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0;
    ok = ok && avformat_write_header(format, nullptr) >= 0;

    AVFrame* frame = av_frame_alloc();
    // The buffer allocation below sizes itself from these three fields.
    frame->format = ctx->pix_fmt, frame->width = kWidth, frame->height = kHeight;
    ok = ok && av_frame_get_buffer(frame, 0) >= 0;
    SwsContext* sws = sws_getContext(kWidth, kHeight, AV_PIX_FMT_RGB24, kWidth, kHeight, AV_PIX_FMT_YUV420P,
                                     SWS_BICUBIC, nullptr, nullptr, nullptr);
    AVPacket* packet = av_packet_alloc();
    std::vector<std::uint8_t> rgb(kWidth * kHeight * 3);
    // One frame sent may yield no packet or several, so this reads until the encoder has nothing
    // ready. Writing a packet hands its data to the muxer and leaves it blank for the next round.
    auto drain = [&] {
        while (avcodec_receive_packet(ctx, packet) == 0) {
            av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    Picture pic;
    for (int i = 0; ok && i < kFrames; ++i) {
        Render(pic, label, i, text);
        for (std::size_t k = 0; k < rgb.size(); ++k)
            rgb[k] = static_cast<std::uint8_t>(pic.rgb[k] * 255.0f + 0.5f);
        const std::uint8_t* src[1] = {rgb.data()};
        const int stride[1] = {kWidth * 3};
        // The encoder may still hold a reference to the last picture. This gives the frame a
        // buffer of its own before it is overwritten.
        av_frame_make_writable(frame);
        sws_scale(sws, src, stride, 0, kHeight, frame->data, frame->linesize);
        frame->pts = i;
        ok = avcodec_send_frame(ctx, frame) >= 0;
        drain();
    }
    // A null frame tells the encoder that the input has ended, so it releases the packets it was
    // holding back. They must be written before the trailer, which completes the file's index.
    avcodec_send_frame(ctx, nullptr);
    drain();
    if (ok) ok = av_write_trailer(format) >= 0;
    av_packet_free(&packet);
    sws_freeContext(sws);
    av_frame_free(&frame);
    avcodec_free_context(&ctx);
    // The pointer is null when the file was never opened. Closing comes before freeing the context
    // that holds it.
    if (format->pb) avio_closep(&format->pb);
    avformat_free_context(format);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_splash_clips OUTPUT_DIR\n");
        return 2;
    }
    // Loaded once and shared by all the clips.
    TextPainter text;
    if (!text.Load()) {
        std::fprintf(stderr, "make_splash_clips: cannot read the font %s\n", kFont);
        return 1;
    }
    const std::filesystem::path dir = argv[1];
    // Missing parent folders are created too, and an existing folder is fine.
    std::filesystem::create_directories(dir);
    for (const Label& label : kLabels) {
        // Stops at the first clip that fails; those already written stay in the folder.
        if (!Encode(dir / label.file, label, text)) {
            std::fprintf(stderr, "make_splash_clips: could not encode %s\n", label.file);
            return 1;
        }
    }
    return 0;
}
