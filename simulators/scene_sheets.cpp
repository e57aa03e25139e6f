// Loading and freeing the scene's sprite sheets.
#include "simulators/scene_sheets.h"

#include "screenkit/dib_loading.h"
#include "simulators/asset_sprites.h"
#include "simulators/sim2d_fields.h"

namespace {

// Ties a sheet member of Sim2dFields to its file name, so that loading and releasing walk the same
// table.
struct sheet_file {
    SpriteSheet Sim2dFields::*sheet;
    const char* name; // below harbors\sim2d\, without ".png"
};
constexpr sheet_file SHEETS[] = {
    {&Sim2dFields::raft_sheet, "rettinsel"},           {&Sim2dFields::objects_sheet, "anlegestellen"},
    {&Sim2dFields::crane_sheet, "cranallnorm"},        {&Sim2dFields::bridge_sheet, "bridges"},
    {&Sim2dFields::mover_sheet, "ships\\ferry1"},      {&Sim2dFields::container_sheet, "containerfield1"},
    {&Sim2dFields::carrier_sheet, "laufkran1"},        {&Sim2dFields::lock_sheet, "schleusen1"},
    {&Sim2dFields::asset_sheet, "assets1"},
};
static_assert(sizeof(SHEETS) / sizeof(SHEETS[0]) == 9);

} // namespace

// Fills only sheets whose picture handle is 0, so a repeated call retries just those that failed
// or were released. The entry "raft_sheet" reads rettinsel.png, then rettinsel_m.png.
void load_scene_sheets() {
    for (const sheet_file& file : SHEETS) {
        SpriteSheet& sheet = g_sim2d.*file.sheet;
        if (sheet.picture != 0)
            continue;
        const QString path = QStringLiteral("harbors\\sim2d\\") + QLatin1String(file.name);
        int16_t width = 0, height = 0;
        sheet.picture = load_dib(path + QStringLiteral(".png"), width, height);
        // The mask is read only once its picture is there, and a mask handle already held is not
        // overwritten, which would lose its bitmap.
        if (sheet.picture != 0 && sheet.mask == 0)
            sheet.mask = load_mask_dib(path + QStringLiteral("_m.png"), width, height);
    }
    set_assets1();
}

// free_dib sets each handle to 0, so a later load_scene_sheets reads the files again.
void release_scene_sheets() {
    for (const sheet_file& file : SHEETS) {
        free_dib((g_sim2d.*file.sheet).picture);
        free_dib((g_sim2d.*file.sheet).mask);
    }
}
