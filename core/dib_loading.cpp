// Picture files into bitmap handles through the start-up screen's work buffers.
#include "core/dib_loading.h"

#include "core/globals.h"
#include "core/guard.h"
#include "core/paths.h"
#include "core/work_buffers.h"
#include "platform/colour.h"
#include "platform/picbuf.h"

#include <cstdlib>

namespace {

// Loads the picture into Picbuf_texture as 24 bits; false when it cannot be loaded.
bool load_into_texture(const QString& path) {
    picbuf& texture = Picbuf_texture();
    if (!texture.load(game_path(g_app_path + path)))
        return false;
    if (texture.depth() <= 23)
        texture.convert_depth(24);
    return true;
}

vel_bitmap hand_out(picbuf& buffer) {
    const vel_bitmap copy = buffer.bitmap_copy();
    buffer.release();
    return copy;
}

} // namespace

vel_bitmap load_dib(const QString& path, int16_t& width, int16_t& height) {
    failure_record ignored;
    vel_bitmap result = 0;
    guarded(ignored, "load picture", [&] {
        if (!load_into_texture(path))
            return;
        width = int16_t(Picbuf_texture().width());
        height = int16_t(Picbuf_texture().height());
        result = hand_out(Picbuf_texture());
    });
    return result;
}

vel_bitmap load_mask_dib(const QString& path, int16_t width, int16_t height) {
    failure_record ignored;
    vel_bitmap result = 0;
    guarded(ignored, "load mask", [&] {
        if (!load_into_texture(path))
            return;
        picbuf& texture = Picbuf_texture();
        if (texture.width() == width && texture.height() == height) {
            result = hand_out(texture);
            return;
        }
        // A buffer without a picture would take the mask at its own size, and the sprite blit reads the
        // mask at the sprite's positions: a mask that cannot have the sprite's size is no mask.
        picbuf& temp = Picbuf_temp();
        if (temp.create_blank(width, height, COLOUR_BLACK) && temp.copy_scaled_from(texture))
            result = temp.bitmap_copy();
        texture.release();
        temp.release();
    });
    return result;
}

void load_side_view(const QString& name, vel_bitmap& view, vel_bitmap& mask, int16_t& width, int16_t& height) {
    if (!is_plain_file_name(name))
        return;
    const auto from = [&](const char* folder) {
        if (view != 0)
            return;
        const QString stem = QLatin1String(folder) + name;
        view = load_dib(stem + QStringLiteral(".png"), width, height);
        if (view != 0)
            mask = load_mask_dib(stem + QStringLiteral("_m.png"), width, height);
    };
    from("ships\\new_ships\\");
    if (g_edition_halvard != 0)
        from("halvard_adds\\user_addons\\ships\\sideview\\");
    from("user_addons\\ships\\sideview\\");
}

void free_dib(vel_bitmap& handle) {
    if (handle == 0)
        return;
    std::free(reinterpret_cast<void*>(handle));
    handle = 0;
}
