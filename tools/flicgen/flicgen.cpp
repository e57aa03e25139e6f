// Draws the rat animation of the sea incident (a rat scurrying across a ship's deck) and writes it as FLC.
//
// Remake the data set's file from the source folder, after a build:
//   build/test/tools/flicgen/flicgen data/egi/ratte2.flc
// A second argument also writes every frame side by side as a PNG, to look at the drawing:
//   build/test/tools/flicgen/flicgen data/egi/ratte2.flc /tmp/ratte2_frames.png
#include "flc_writer.h"

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace {

// Draws a short looping animation frame by frame, reduces it to 256 colours and saves it as an FLC
// file. For each frame number pose_at works out a rat_pose, and draw_frame paints the scene from
// back to front with it. All frames must exist before choose_palette runs, because they share one
// palette; to_indices then turns each image into palette indices for flc::write. The scenery is
// painted identically each time, so only the rat's surroundings change from frame to frame, which
// keeps the file's delta frames small.
constexpr int WIDTH = 256;
constexpr int HEIGHT = 128;
constexpr int SPEED_MS = 60;
constexpr double GROUND_Y = 101; // where the rat's paws touch the deck
constexpr double RAT_SCALE = 0.85;

// The story in frames: the rat runs in, stops to sniff at biscuit crumbs, runs off.
constexpr int RUN_IN_FRAMES = 14;
constexpr int SNIFF_FRAMES = 10;
constexpr int RUN_OFF_FRAMES = 16;
// 14 + 10 + 16 = 40 frames, which at 60 ms each make a loop of 2.4 seconds.
constexpr int FRAMES = RUN_IN_FRAMES + SNIFF_FRAMES + RUN_OFF_FRAMES;
constexpr double START_X = -40;
constexpr double SNIFF_X = 114;
constexpr double END_X = 320;
constexpr double STRIDE_PER_FRAME = 1.1; // radians of the leg cycle per frame while running

// A calm, muted palette: weathered deck wood, a grey-brown rat with pink ears, paws and tail.
const QColor DECK_LIGHT(196, 160, 118);
const QColor DECK_MID(184, 147, 106);
const QColor DECK_DARK(171, 134, 95);
const QColor DECK_SEAM(112, 80, 56);
const QColor DECK_GRAIN(150, 114, 80);
const QColor NAIL(92, 78, 70);
const QColor ROPE(214, 190, 140);
const QColor ROPE_SHADE(168, 140, 96);
const QColor CRUMB(232, 206, 150);
const QColor FUR(128, 116, 108);
const QColor FUR_FAR(104, 94, 88);
const QColor BELLY(190, 178, 166);
const QColor OUTLINE(70, 60, 56);
const QColor PINK(214, 150, 146);
const QColor PINK_DEEP(196, 122, 122);
const QColor EYE(38, 32, 30);

// The part of a frame that varies. The running flag decides which values the drawing uses: stride
// and bob move the body while it is set, sniff moves head, whiskers and tail while it is not.
struct rat_pose {
    double x = 0;        // body centre
    double stride = 0;   // leg cycle, radians
    double bob = 0;      // body lift, pixels
    double sniff = 0;    // head dip and whisker twitch, radians
    bool running = true;
};

// Expects a frame from 0 to FRAMES - 1 and depends on nothing else, so frames can be drawn in any
// order. The three phases are tuned to meet without a jump in position or leg cycle.
rat_pose pose_at(int frame) {
    rat_pose p;
    if (frame < RUN_IN_FRAMES) {
        const double t = double(frame) / (RUN_IN_FRAMES - 1);
        // A quarter sine wave: the first step covers about 18.6 px, the last about 1.1, and frame
        // 13 lands exactly on SNIFF_X.
        p.x = START_X + (SNIFF_X - START_X) * std::sin(t * std::numbers::pi / 2); // slowing down
        p.stride = frame * STRIDE_PER_FRAME;
    } else if (frame < RUN_IN_FRAMES + SNIFF_FRAMES) {
        const int k = frame - RUN_IN_FRAMES;
        p.x = SNIFF_X + 0.4 * k;
        p.stride = (RUN_IN_FRAMES - 1) * STRIDE_PER_FRAME;
        p.sniff = std::sin(k * 1.7);
        p.running = false;
    } else {
        const int k = frame - RUN_IN_FRAMES - SNIFF_FRAMES;
        const double t = double(k + 1) / RUN_OFF_FRAMES;
        // The extra 4 carries on the slow drift of the sniffing phase: its last frame stands at
        // 114 + 3.6 = 117.6, and the first one here at 118 + 206 / 256, about 118.8.
        p.x = SNIFF_X + 4 + (END_X - SNIFF_X) * t * t; // speeding up
        // Resumes at 13 * 1.1 = 14.3, the value at which the run in ended, so the legs pick up
        // where they stopped.
        p.stride = (RUN_IN_FRAMES - 1 + k) * STRIDE_PER_FRAME;
    }
    if (p.running)
        p.bob = 2.0 * std::abs(std::sin(p.stride));
    return p;
}

void draw_grain(QPainter& g, double top, double height, int seed) {
    g.setPen(QPen(DECK_GRAIN, 1.0));
    // draw_deck leaves the nail brush set after each plank, and Qt fills even an open path, so
    // without this the grain lines would become filled shapes.
    g.setBrush(Qt::NoBrush);
    for (int i = 0; i < 3; ++i) {
        const double y = top + height * (0.25 + 0.25 * i);
        QPainterPath line(QPointF(-4, y));
        // The seed and the line number shift the sine's phase, so neighbouring lines and planks do
        // not run in parallel.
        for (int x = 0; x <= WIDTH + 8; x += 16)
            line.lineTo(x, y + 1.2 * std::sin(0.05 * x + seed * 1.3 + i * 2.1));
        g.drawPath(line);
    }
}

// Four planks of 32 rows cover the full 128, so the deck also serves as the background that
// overwrites the image's uninitialised pixels.
void draw_deck(QPainter& g) {
    const QColor planks[] = {DECK_MID, DECK_LIGHT, DECK_DARK, DECK_MID};
    const double joints[] = {188, 64, 150, 26}; // where each plank meets the next one along
    const double plank = HEIGHT / 4.0;
    for (int i = 0; i < 4; ++i) {
        const double top = i * plank;
        g.fillRect(QRectF(0, top, WIDTH, plank), planks[i]);
        draw_grain(g, top, plank, i);
        g.setPen(QPen(DECK_SEAM, 1.5));
        g.drawLine(QPointF(joints[i], top), QPointF(joints[i], top + plank));
        g.setPen(Qt::NoPen);
        g.setBrush(NAIL);
        for (double dx : {-5.0, 5.0})
            for (double dy : {6.0, plank - 6.0})
                g.drawEllipse(QPointF(joints[i] + dx, top + dy), 1.3, 1.3);
        // Painted last within the plank, so the seam covers the lower end of the joint.
        g.fillRect(QRectF(0, top + plank - 2, WIDTH, 2), DECK_SEAM);
    }
}

void draw_rope(QPainter& g) {
    const QPointF centre(236, 14);
    g.setPen(QPen(OUTLINE, 1.2));
    g.setBrush(ROPE_SHADE);
    g.drawEllipse(centre, 38, 26);
    // Each smaller ellipse is painted over the one before, leaving rings in alternating colours;
    // the radii shrink from 34 by 22 to 10 by 5.5. The order must stay from large to small.
    for (int ring = 0; ring < 4; ++ring) {
        g.setBrush(ring % 2 ? ROPE_SHADE : ROPE);
        g.drawEllipse(centre, 34 - 8 * ring, 22 - 5.5 * ring);
    }
}

void draw_crumbs(QPainter& g) {
    g.setPen(QPen(OUTLINE, 0.8));
    g.setBrush(CRUMB);
    // The crumbs lie just ahead of the nose during the sniffing: with the body at 114 the nose is
    // at 114 + 0.85 * 50 = 156.5.
    g.drawRoundedRect(QRectF(166, 96, 6, 4), 1.5, 1.5);
    g.drawRoundedRect(QRectF(175, 99, 4, 3), 1.2, 1.2);
    g.drawRoundedRect(QRectF(160, 101, 3, 3), 1.0, 1.0);
}

// One leg from the hip or shoulder to a paw `swing` pixels forward.
void draw_leg(QPainter& g, QPointF joint, double swing, double lift, const QColor& fur) {
    // Row 0 is the deck, since draw_rat moves the origin to GROUND_Y. The paw's height therefore
    // depends on lift alone, not on where the joint is.
    const QPointF paw(joint.x() + swing, 0 - lift);
    g.setPen(QPen(OUTLINE, 6.2, Qt::SolidLine, Qt::RoundCap));
    // The outline is a wider stroke under the fur: 6.2 against 4.2 leaves a rim of 1 unit on both
    // sides.
    g.drawLine(joint, paw);
    g.setPen(QPen(fur, 4.2, Qt::SolidLine, Qt::RoundCap));
    g.drawLine(joint, paw);
    g.setPen(QPen(OUTLINE, 0.8));
    g.setBrush(PINK);
    g.drawEllipse(QPointF(paw.x() + 2.5, paw.y() - 0.5), 4.0, 2.0);
}

// A tail thick at the root and thin at the tip: the curve's two sides, offset by a shrinking width.
void draw_tail(QPainter& g, const rat_pose& p) {
    // While running the tail sways at half the rate of the legs; otherwise it only follows the
    // sniffing faintly.
    const double wave = p.running ? std::sin(p.stride * 0.5) : 0.3 * p.sniff;
    QPainterPath curve(QPointF(-30, -14));
    curve.cubicTo(QPointF(-52, -6 + 6 * wave), QPointF(-68, -2 - 8 * wave), QPointF(-92, -7 + 4 * wave));
    constexpr int STEPS = 24;
    QPolygonF upper, lower;
    for (int i = 0; i <= STEPS; ++i) {
        const double t = double(i) / STEPS;
        const QPointF at = curve.pointAtPercent(t);
        const double a = curve.angleAtPercent(t) * std::numbers::pi / 180;
        const double half = 2.6 * (1 - t) + 0.5;
        // The tail runs to the left, an angle near 180 degrees, where sin is 0 and cos is -1. The
        // normal then points to negative y, which is up on the screen, so adding it gives the
        // upper side.
        const QPointF normal(std::sin(a) * half, std::cos(a) * half); // Qt's angles turn anticlockwise
        upper << at + normal;
        // Prepending reverses this side, so the joined polygon runs from root to tip and back
        // again without crossing itself.
        lower.prepend(at - normal);
    }
    g.setPen(QPen(OUTLINE, 1.1));
    g.setBrush(PINK);
    g.drawPolygon(upper + lower);
}

// Only the front of the head moves with head_dip, where positive means down; both ends at the neck
// stay fixed inside the body ellipse. Uniting the shapes removes the inner edges, so the outline
// is drawn without a seam at the neck.
QPainterPath body_outline(double head_dip) {
    QPainterPath body;
    body.addEllipse(QPointF(-8, -16), 30, 15);
    QPainterPath head(QPointF(12, -28));
    head.cubicTo(QPointF(28, -30 + head_dip), QPointF(40, -17 + head_dip), QPointF(50, -10 + head_dip));
    head.cubicTo(QPointF(45, -4 + head_dip), QPointF(28, -3), QPointF(10, -5));
    head.closeSubpath();
    return body.united(head);
}

// Works in the rat's own units, with the origin on the deck below the body centre and the head
// towards positive x. The parts are painted from far to near, and the body's bob is kept away from
// the legs so that the paws stay tied to the deck.
void draw_rat(QPainter& g, const rat_pose& p) {
    g.save();
    g.translate(p.x, GROUND_Y);
    g.scale(RAT_SCALE, RAT_SCALE);

    g.setPen(Qt::NoPen);
    g.setBrush(QColor(60, 40, 30, 60));
    g.drawEllipse(QPointF(-4, 1), 38, 5); // soft shadow on the deck

    const double swing = p.running ? 9 * std::sin(p.stride) : 0;
    // The shift by pi / 2 turns the sine into a cosine, which is positive just while swing grows,
    // so a paw is lifted on its way forward and stays down on its way back. lift_b does the same
    // for legs that use -swing. At stride 0 swing is 0, lift_a is 3 and lift_b is 0.
    const double lift_a = p.running ? std::max(0.0, 3 * std::sin(p.stride + std::numbers::pi / 2)) : 0;
    const double lift_b = p.running ? std::max(0.0, -3 * std::sin(p.stride + std::numbers::pi / 2)) : 0;
    // Legs move in diagonal pairs: the far hind leg shares its values with the near front leg, and
    // the far front leg with the near hind leg.
    draw_leg(g, QPointF(-18, -8), -swing, lift_b, FUR_FAR); // the far legs first
    draw_leg(g, QPointF(16, -8), swing, lift_a, FUR_FAR);

    // Applies from here until the restore, so tail, body and head rise by up to 2 units while the
    // far legs, already drawn, do not.
    g.translate(0, -p.bob);
    draw_tail(g, p);
    // With sniff between -1 and 1 the head hangs 1 to 4 units lower.
    const double dip = p.running ? 0 : 2.5 + 1.5 * p.sniff;
    const QPainterPath body = body_outline(dip);
    g.setPen(QPen(OUTLINE, 1.6));
    g.setBrush(FUR);
    g.drawPath(body);
    g.save();
    // The belly ellipse reaches below the body, so it is clipped to the outline; the restore lifts
    // the clip again before the head's details.
    g.setClipPath(body);
    g.setPen(Qt::NoPen);
    g.setBrush(BELLY);
    g.drawEllipse(QPointF(0, -2), 30, 7);
    g.restore();

    // Ear, eye, nose and whiskers follow the head.
    g.setPen(QPen(OUTLINE, 1.3));
    g.setBrush(FUR);
    // The ear takes 0.4 of the dip, the eye 0.6 and the nose all of it, so the head seems to turn
    // about the neck.
    g.drawEllipse(QPointF(16, -27 + dip * 0.4), 6.0, 6.5);
    g.setPen(Qt::NoPen);
    g.setBrush(PINK);
    g.drawEllipse(QPointF(16.5, -26.5 + dip * 0.4), 3.2, 3.6);
    g.setBrush(EYE);
    g.drawEllipse(QPointF(31, -18 + dip * 0.6), 2.3, 2.3);
    g.setBrush(Qt::white);
    g.drawEllipse(QPointF(31.8, -18.9 + dip * 0.6), 0.9, 0.9);
    g.setBrush(PINK_DEEP);
    g.drawEllipse(QPointF(50, -10 + dip), 2.6, 2.3);
    g.setPen(QPen(OUTLINE, 0.7));
    const QPointF root(44, -10 + dip);
    for (int i = -1; i <= 1; ++i) {
        const double a = 0.28 * i + (p.running ? 0 : 0.12 * p.sniff);
        g.drawLine(root, root + QPointF(13 * std::cos(a), 13 * std::sin(a) - 1));
    }
    g.restore();

    g.save();
    // Sets up the transform afresh without the bob, because the near paws must also stay on the
    // deck.
    g.translate(p.x, GROUND_Y);
    g.scale(RAT_SCALE, RAT_SCALE);
    draw_leg(g, QPointF(-14, -8), swing, lift_a, FUR); // the near legs over the body
    draw_leg(g, QPointF(20, -8), -swing, lift_b, FUR);
    g.restore();
}

// The painting order is the depth order: the rat passes over the crumbs and behind the rope.
QImage draw_frame(int frame) {
    QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
    QPainter g(&image);
    g.setRenderHint(QPainter::Antialiasing);
    draw_deck(g);
    draw_crumbs(g);
    draw_rat(g, pose_at(frame));
    draw_rope(g); // the rope coil lies in front of the deck the rat runs on
    return image;
}

// The 256 colours the frames use most (similar colours pooled), each pixel then taking the nearest.
flc::palette choose_palette(const std::vector<QImage>& frames) {
    struct pool {
        long long count = 0, red = 0, green = 0, blue = 0;
    };
    std::map<int, pool> pools;
    for (const QImage& f : frames)
        for (int y = 0; y < f.height(); ++y)
            for (int x = 0; x < f.width(); ++x) {
                const QRgb c = f.pixel(x, y);
                // Keeps the top 5 bits of each channel, so colours that differ only in the lower 3
                // share a pool. For example (196, 160, 118) becomes 24, 20 and 14, giving the key
                // 25230.
                pool& p = pools[(qRed(c) >> 3) << 10 | (qGreen(c) >> 3) << 5 | (qBlue(c) >> 3)];
                ++p.count;
                p.red += qRed(c);
                p.green += qGreen(c);
                p.blue += qBlue(c);
            }
    std::vector<pool> ranked;
    for (const auto& [key, p] : pools)
        ranked.push_back(p);
    // The map yields pools in key order and the stable sort keeps that order among equal counts,
    // so the same frames give the same palette.
    std::stable_sort(ranked.begin(), ranked.end(), [](const pool& a, const pool& b) { return a.count > b.count; });
    flc::palette colours{};
    for (size_t i = 0; i < std::min<size_t>(256, ranked.size()); ++i) {
        const pool& p = ranked[i];
        // Adding half the count rounds to the nearest value: a sum of 15 over 4 pixels gives 17 /
        // 4 = 4 instead of 3. The count is at least 1, because a pool is created only when a pixel
        // falls into it.
        colours[3 * i] = uint8_t((p.red + p.count / 2) / p.count);
        colours[3 * i + 1] = uint8_t((p.green + p.count / 2) / p.count);
        colours[3 * i + 2] = uint8_t((p.blue + p.count / 2) / p.count);
    }
    return colours;
}

// Finds the nearest palette entry by squared RGB distance, searching once per distinct colour. The
// memo holds results for one palette only, so it may be shared between frames but must not be
// reused with other colours.
flc::picture to_indices(const QImage& frame, const flc::palette& colours, std::unordered_map<QRgb, uint8_t>& memo) {
    flc::picture out(size_t(frame.width()) * size_t(frame.height()));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x) {
            const QRgb c = frame.pixel(x, y);
            auto it = memo.find(c);
            if (it == memo.end()) {
                int best = 0;
                long best_distance = -1;
                for (int i = 0; i < 256; ++i) {
                    const long dr = qRed(c) - colours[3 * i], dg = qGreen(c) - colours[3 * i + 1],
                               db = qBlue(c) - colours[3 * i + 2];
                    const long d = dr * dr + dg * dg + db * db;
                    // The strict comparison keeps the lowest index when two entries are equally
                    // near, so duplicate entries do no harm.
                    if (best_distance < 0 || d < best_distance) {
                        best = i;
                        best_distance = d;
                    }
                }
                it = memo.emplace(c, uint8_t(best)).first;
            }
            out[size_t(y) * size_t(frame.width()) + size_t(x)] = it->second;
        }
    return out;
}

bool write_file(const char* path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

QImage contact_sheet(const flc::animation& a) {
    constexpr int COLUMNS = 5;
    // Rounds up, so a last row that is not full still gets its space: 40 frames need (40 + 4) / 5
    // = 8 rows.
    const int rows = (int(a.frames.size()) + COLUMNS - 1) / COLUMNS;
    QImage sheet(COLUMNS * a.width, rows * a.height, QImage::Format_RGB32);
    sheet.fill(Qt::black);
    for (size_t f = 0; f < a.frames.size(); ++f)
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) {
                const uint8_t i = a.frames[f][size_t(y) * size_t(a.width) + size_t(x)];
                // Frame 7 goes to column 2 of row 1, with its corner at (512, 128). Colours come
                // from the palette, so the sheet shows the reduced picture and not the original
                // drawing.
                sheet.setPixel(int(f % COLUMNS) * a.width + x, int(f / COLUMNS) * a.height + y,
                               qRgb(a.colours[3 * i], a.colours[3 * i + 1], a.colours[3 * i + 2]));
            }
    return sheet;
}

} // namespace

// Returns 2 for wrong arguments and 1 when an output cannot be written. The sheet comes last, so
// the FLC file is already in place if saving the PNG fails.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: flicgen OUTPUT.flc [FRAMES.png]\n");
        return 2;
    }
    std::vector<QImage> frames;
    for (int f = 0; f < FRAMES; ++f)
        frames.push_back(draw_frame(f));

    flc::animation a;
    a.width = WIDTH;
    a.height = HEIGHT;
    a.speed_ms = SPEED_MS;
    // Must be set before the frames are converted, since the indices refer to this palette.
    a.colours = choose_palette(frames);
    std::unordered_map<QRgb, uint8_t> memo;
    for (const QImage& f : frames)
        a.frames.push_back(to_indices(f, a.colours, memo));

    // flc::write adds the step from the last frame back to the first itself, so the first frame is
    // not repeated in the list. It throws for an odd width, so WIDTH has to stay even.
    if (!write_file(argv[1], flc::write(a))) {
        std::fprintf(stderr, "flicgen: cannot write %s\n", argv[1]);
        return 1;
    }
    if (argc == 3 && !contact_sheet(a).save(QString::fromLocal8Bit(argv[2]))) {
        std::fprintf(stderr, "flicgen: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
