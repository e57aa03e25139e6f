// Picture files into bitmap handles for the drawing library: pictures, masks brought to their sprite's size.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <QString>

#include <cstdint>

// Paths are the game's text relative to g_app_path ("images\slide\slidebk1.png"); letter case of the
// folders and files on disk does not matter. Whoever receives a handle owns it and frees it with free_dib.
// A file that cannot be loaded gives 0 and no message.

// The picture as a 24-bit bitmap; width and height receive its size in pixels (left alone on failure).
vel_bitmap load_dib(const QString& path, int16_t& width, int16_t& height);
// A mask picture of exactly width x height: handed out as it is when it has that size, else scaled to fill
// it on a black picture. 0 also when width or height is not a picture size.
vel_bitmap load_mask_dib(const QString& path, int16_t width, int16_t height);
// A ship type's side view (`name` + ".png") and its mask (`name` + "_m.png", fitted to the view), searched in
// ships\new_ships\, then with the Halvard edition in halvard_adds\user_addons\ships\sideview\, then in
// user_addons\ships\sideview\; the mask comes from the folder the view was found in. A name that is not a
// plain file name loads nothing. view and mask are 0 on entry; width and height receive the view's size.
void load_side_view(const QString& name, vel_bitmap& view, vel_bitmap& mask, int16_t& width, int16_t& height);
// Frees the bitmap unless the handle is 0, and sets the handle to 0.
void free_dib(vel_bitmap& handle);
