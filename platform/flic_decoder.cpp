// FLIC frames through libavformat's flic demuxer and libavcodec's flic decoder.
#include "platform/flic_decoder.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/intreadwrite.h>
#include <libswscale/swscale.h>
}

// Turns a FLIC file into timed RGB pictures, one per call. The state's open() sets up demuxer,
// decoder, packet and frame in that order, and the outer flic_decoder keeps the state only when
// all of it worked. Each read_frame() then runs next_decoded(), which leaves a picture in `frame`,
// and convert(), which copies it out with its times in milliseconds. The end or the first failure
// sets `ended`, and no frame follows until another open() replaces the state.
struct flic_decoder::state {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    int stream = -1;
    int announced = 0;
    int frames_read = 0;
    bool draining = false;
    bool ended = false;

    // Also runs after an open() that stopped halfway: members not yet reached are still null,
    // which these free functions accept.
    ~state() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }

    bool open(const QString& path);
    bool next_decoded();
    bool convert(flic_frame& out);
};

namespace {

constexpr AVRational MILLISECONDS{1, 1000};

// Offset of the frame count in the file header that the demuxer hands on as extradata.
constexpr int HEADER_FRAMES_OFFSET = 6;

} // namespace

bool flic_decoder::state::open(const QString& path) {
    // Only the flic demuxer over the plain file protocol: a file named like a URL, or holding a
    // playlist, must not make the library open anything else.
    const AVInputFormat* flic = av_find_input_format("flic");
    if (!flic)
        return false;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    const QByteArray url = QByteArrayLiteral("file:") + QFile::encodeName(path);
    const int opened = avformat_open_input(&format, url.constData(), flic, &options);
    // The library leaves the options it did not use in the dictionary, so it is freed whether or
    // not the opening worked.
    av_dict_free(&options);
    if (opened < 0)
        return false;

    for (unsigned i = 0; i < format->nb_streams; ++i) {
        const AVCodecParameters* p = format->streams[i]->codecpar;
        if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->codec_id == AV_CODEC_ID_FLIC) {
            stream = int(i);
            break;
        }
    }
    if (stream < 0)
        return false;
    const AVStream* video = format->streams[stream];
    if (video->time_base.num <= 0 || video->time_base.den <= 0)
        return false;
    const AVCodecParameters* params = video->codecpar;
    if (params->width <= 0 || params->height <= 0)
        return false;
    // The count is a 16-bit little-endian number, so the extradata must hold at least 6 + 2 = 8
    // bytes; with less, `announced` stays 0 and read_frame() sets no limit.
    if (params->extradata && params->extradata_size >= HEADER_FRAMES_OFFSET + 2)
        announced = AV_RL16(params->extradata + HEADER_FRAMES_OFFSET);

    const AVCodec* decoder = avcodec_find_decoder(AV_CODEC_ID_FLIC);
    codec = decoder ? avcodec_alloc_context3(decoder) : nullptr;
    if (!codec || avcodec_parameters_to_context(codec, params) < 0 || avcodec_open2(codec, decoder, nullptr) < 0)
        return false;
    packet = av_packet_alloc();
    frame = av_frame_alloc();
    return packet && frame;
}

// Feeds packets until the decoder gives the next frame; false at the end or at damaged data.
bool flic_decoder::state::next_decoded() {
    for (;;) {
        const int received = avcodec_receive_frame(codec, frame);
        if (received == 0)
            return true;
        // EAGAIN means the decoder wants another packet. Once draining there is none to give, so
        // every other answer than a frame ends the loop.
        if (received != AVERROR(EAGAIN) || draining)
            return false;
        if (av_read_frame(format, packet) < 0) {
            draining = true;
            // The null packet tells the decoder that the input is over, so that it hands out
            // frames it still holds before reporting the end.
            if (avcodec_send_packet(codec, nullptr) < 0)
                return false;
            continue;
        }
        if (packet->stream_index != stream) {
            av_packet_unref(packet);
            continue;
        }
        const int sent = avcodec_send_packet(codec, packet);
        av_packet_unref(packet);
        if (sent < 0)
            return false;
    }
}

bool flic_decoder::state::convert(flic_frame& out) {
    const int w = frame->width;
    const int h = frame->height;
    QImage image(w, h, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    // The cached context is reused while size and pixel format stay the same and replaced when
    // they change. Source and target have the same size, so point sampling loses nothing.
    scaler = sws_getCachedContext(scaler, w, h, AVPixelFormat(frame->format), w, h, AV_PIX_FMT_RGB32,
                                  SWS_POINT, nullptr, nullptr, nullptr);
    if (!scaler)
        return false;
    uint8_t* planes[4] = {image.bits(), nullptr, nullptr, nullptr};
    const int strides[4] = {int(image.bytesPerLine()), 0, 0, 0};
    if (sws_scale(scaler, frame->data, frame->linesize, 0, h, planes, strides) != h)
        return false;

    const AVRational base = format->streams[stream]->time_base;
    // A frame without a timestamp takes its place in the order: `frames_read` still counts the
    // frames before this one, 0 for the first.
    const int64_t pts = frame->pts != AV_NOPTS_VALUE ? frame->pts : frames_read;
    out.image = std::move(image);
    out.start_ms = av_rescale_q(pts, base, MILLISECONDS);
    // The duration is the gap between two rounded starts, so rounding never adds up. With a base
    // of 1/15 the starts are 0, 67, 133 and 200 ms, the durations 67, 66 and 67.
    out.duration_ms = av_rescale_q(pts + 1, base, MILLISECONDS) - out.start_ms;
    return true;
}

flic_decoder::flic_decoder() = default;
// Defined here because the unique_ptr needs the complete `state` to delete it.
flic_decoder::~flic_decoder() = default;

bool flic_decoder::open(const QString& path) {
    d_ = std::make_unique<state>();
    if (!d_->open(path)) {
        d_.reset();
        return false;
    }
    return true;
}

int flic_decoder::width() const { return d_ ? d_->codec->width : 0; }
int flic_decoder::height() const { return d_ ? d_->codec->height : 0; }
int flic_decoder::frame_count() const { return d_ ? d_->announced : 0; }

bool flic_decoder::read_frame(flic_frame& out) {
    if (!d_ || d_->ended)
        return false;
    // A FLC file ends with a frame that leads back to the first one, for looping; a single run stops before it.
    const bool past_announced = d_->announced > 0 && d_->frames_read >= d_->announced;
    // With 3 frames announced, the fourth call stops here without decoding. convert() fills `out`
    // as its last step, so a failed call leaves the caller's frame as it was.
    if (past_announced || !d_->next_decoded() || !d_->convert(out)) {
        d_->ended = true;
        return false;
    }
    ++d_->frames_read;
    av_frame_unref(d_->frame);
    return true;
}
