// Reads FLIC animations (.fli, .flc) frame by frame through libavformat and libavcodec.
#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

// One decoded frame: the whole picture and when it is due.
struct flic_frame {
    QImage image;            // RGB32, the animation's size
    int64_t start_ms = 0;    // from the start of the animation
    int64_t duration_ms = 0; // how long it stays
};

class flic_decoder {
public:
    flic_decoder();
    ~flic_decoder();
    flic_decoder(const flic_decoder&) = delete;
    flic_decoder& operator=(const flic_decoder&) = delete;

    // Opens the file as a FLIC animation (no other format is tried); false when it is none.
    bool open(const QString& path);

    int width() const;
    int height() const;
    // Frames the header announces, the loop-back frame at the end not counted; 0 when it says none.
    int frame_count() const;

    // The next frame in order. False at the end, after the announced frames, and at damaged data;
    // frames read before stay valid.
    bool read_frame(flic_frame& out);

private:
    struct state;
    std::unique_ptr<state> d_;
};
