// Writes drawn frames as an AVI film through libavformat and libavcodec.
#include "avi_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <cstdio>
#include <memory>

namespace {

// Encodes a list of equally sized images as MPEG-4 video in an AVI file. The FFmpeg objects sit in
// unique_ptrs with the small deleters below, so an early failure return releases whatever exists
// by then. Setup goes from muxer and stream to the opened encoder, the stream description, the
// output file and the header. Each image is then converted to YUV 4:2:0 and sent to the encoder,
// whose packets go to the muxer; a null frame flushes the encoder before the trailer is written.
struct codec_context_free {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct frame_free {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct packet_free {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct format_free {
    void operator()(AVFormatContext* f) const {
        // Freeing the context does not close the file, so that comes first; pb is still null when
        // setup failed before avio_open.
        if (f->pb)
            avio_closep(&f->pb);
        avformat_free_context(f);
    }
};
struct scaler_free {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};

bool fail(const char* what) {
    std::fprintf(stderr, "avi_writer: %s\n", what);
    return false;
}

// Sends one frame (or the end, with nullptr) and writes every packet the encoder gives back.
bool encode(AVCodecContext* codec, AVFormatContext* format, AVStream* stream, AVFrame* frame, AVPacket* packet) {
    if (avcodec_send_frame(codec, frame) < 0)
        return fail("the encoder refused a frame");
    // One frame may give no packet or several, so the encoder is drained until it wants more input
    // (EAGAIN) or the flush is complete (EOF); both are normal ends.
    for (;;) {
        const int got = avcodec_receive_packet(codec, packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF)
            return true;
        if (got < 0)
            return fail("the encoder failed");
        // The muxer may have chosen another time base than the encoder's 1/fps, so timestamps are
        // converted before writing.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        if (av_interleaved_write_frame(format, packet) < 0)
            return fail("cannot write a packet");
    }
}

} // namespace

bool write_avi(const QString& path, const std::vector<QImage>& frames, int fps, int quality) {
    if (frames.empty())
        return fail("no frames");
    const int width = frames.front().width();
    const int height = frames.front().height();
    // 4:2:0 chroma holds one sample for each 2 x 2 block of pixels, which an odd side would not
    // divide into.
    if (width % 2 != 0 || height % 2 != 0)
        return fail("width and height must be even");
    const QByteArray file = path.toLocal8Bit();

    AVFormatContext* raw_format = nullptr;
    if (avformat_alloc_output_context2(&raw_format, nullptr, "avi", file.constData()) < 0 || !raw_format)
        return fail("no AVI muxer");
    std::unique_ptr<AVFormatContext, format_free> format(raw_format);

    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!encoder)
        return fail("no MPEG-4 encoder");
    AVStream* stream = avformat_new_stream(format.get(), nullptr);
    std::unique_ptr<AVCodecContext, codec_context_free> codec(avcodec_alloc_context3(encoder));
    if (!stream || !codec)
        return fail("out of memory");
    codec->width = width;
    codec->height = height;
    codec->time_base = AVRational{1, fps};
    codec->framerate = AVRational{fps, 1};
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // Leaves at most two seconds between key frames: 50 frames at 25 fps.
    codec->gop_size = fps * 2;
    codec->max_b_frames = 0;
    // Selects a fixed quantiser instead of a target bit rate; a lower quality number means finer
    // pictures and a larger file.
    codec->flags |= AV_CODEC_FLAG_QSCALE;
    codec->global_quality = FF_QP2LAMBDA * quality;
    codec->codec_tag = MKTAG('F', 'M', 'P', '4');
    // This flag has to be set before avcodec_open2, which is when the encoder prepares its
    // headers.
    if (format->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0)
        return fail("cannot open the encoder");
    if (avcodec_parameters_from_context(stream->codecpar, codec.get()) < 0)
        return fail("cannot describe the stream");
    stream->time_base = codec->time_base;
    if (avio_open(&format->pb, file.constData(), AVIO_FLAG_WRITE) < 0)
        return fail("cannot open the file");
    if (avformat_write_header(format.get(), nullptr) < 0)
        return fail("cannot write the header");

    std::unique_ptr<AVFrame, frame_free> frame(av_frame_alloc());
    std::unique_ptr<AVPacket, packet_free> packet(av_packet_alloc());
    std::unique_ptr<SwsContext, scaler_free> scaler(sws_getContext(width, height, AV_PIX_FMT_RGB24, width, height,
                                                                   AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr,
                                                                   nullptr, nullptr));
    if (!frame || !packet || !scaler)
        return fail("out of memory");
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return fail("out of memory");

    for (std::size_t i = 0; i < frames.size(); ++i) {
        const QImage rgb = frames[i].convertToFormat(QImage::Format_RGB888);
        // The scaler and the frame buffer were sized from the first image, and sws_scale reads
        // that many rows from this one.
        if (rgb.size() != QSize(width, height))
            return fail("frames differ in size");
        // The encoder may still hold a reference to the buffer of the previous frame, so it must
        // not be overwritten without this call.
        if (av_frame_make_writable(frame.get()) < 0)
            return fail("frame not writable");
        const uint8_t* src[1] = {rgb.constBits()};
        const int stride[1] = {int(rgb.bytesPerLine())};
        sws_scale(scaler.get(), src, stride, 0, height, frame->data, frame->linesize);
        // Timestamps count in units of 1/fps: at 25 fps, image 50 appears after 2 seconds.
        frame->pts = int64_t(i);
        frame->quality = codec->global_quality; // the fixed quantiser is read from each frame
        if (!encode(codec.get(), format.get(), stream, frame.get(), packet.get()))
            return false;
    }
    if (!encode(codec.get(), format.get(), stream, nullptr, packet.get()))
        return false;
    if (av_write_trailer(format.get()) < 0)
        return fail("cannot finish the file");
    return true;
}
