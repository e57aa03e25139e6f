// The radar trainer's picture: disc, sweep with afterglow, clutter and noise, rings, ship outlines, the sprite
// font and the two panels, drawn into 24-bit bitmaps through the routing library.
#pragma once

#include "libs/velrout2/velrout2.h"

#include <QString>

#include <cstdint>

class picbuf;

// Sprite sheet places (radarovl1 and its mask).
constexpr int32_t RADAR_PANEL_X = 556, RADAR_PANEL_Y = 225, RADAR_PANEL_W = 225, RADAR_PANEL_H = 365;
constexpr int32_t RADAR_THRUSTER_PANEL_X = 556, RADAR_THRUSTER_PANEL_Y = 498;
constexpr int32_t RADAR_THRUSTER_PANEL_W = 225, RADAR_THRUSTER_PANEL_H = 96;
constexpr int32_t RADAR_ROW_BOW = 519, RADAR_ROW_STERN = 561; ///< thruster knob rows
constexpr int32_t RADAR_FONT_X = 319, RADAR_FONT_COLUMN = 11, RADAR_FONT_ROW = 16;
constexpr int32_t RADAR_VALUES_X = 652, RADAR_LABELS_X = 577, RADAR_TEXT_Y = 20;

// Queries

// The point at `angle` degrees (clockwise from the right) and radius r around the disc's centre, whole pixels.
void radar_disc_point(double angle, double r, int32_t& x, int32_t& y);
// The ring radii of a zoom, in pixels.
int32_t radar_first_ring(double zoom);
int32_t radar_ring_step(double zoom);
// The information panel's value column (from line 0, lines joined by CR) with this bearing, and its labels.
QString radar_values_text(double bearing);
QString radar_labels_text();

// Operations

// The overlay sheet and its mask, when they are not loaded yet.
void load_radar_overlays();
// setze_dibsundpicbufs: background into `main` and screen_dib shown there, the thruster panel, the saved panel
// area, the rings, the clean copy for the echo layer.
void setze_dibsundpicbufs(picbuf& main);
// draw_assets: the range rings into `dib`.
void draw_assets(vel_bitmap dib);
// draw_radarscreen: the beam advanced to `angle`, the disc behind it refreshed from the echo layer.
void draw_radarscreen(int32_t initflg, double angle);
// The sweep of one tick: the angle advanced by the tick's time, a full repaint first when asked.
void advance_radar_sweep();
// A fresh echo layer: ships_dib replaced by a copy of the clean picture.
void refresh_echo_layer();
// do_drawtheship: the target's outline into the echo layer at the head-up offset (x, y), turned by `angle`.
void do_drawtheship(double x, double y, double angle);
// draw_ship_poly: one outline; `flagship` 1 the player's ship (white lines), 0 the target (filled green).
void draw_ship_poly(int32_t flagship, vel_bitmap db1, int32_t shiptype1, double breite, double laenge, int32_t x,
                    int32_t y, double winkel);
// draw_text_dib: text with the sheet's font (CR a new line 10 pixels lower, tab 88 pixels), 6 pixels a glyph.
void draw_text_dib(vel_bitmap destdib, const QString& text, int32_t x, int32_t y);
// q_blit: a rectangle of the sheet into destdib, through the mask when alphaflg is 1.
void q_blit(vel_bitmap destdib, int32_t xdest, int32_t ydest, int32_t dx, int32_t dy, int32_t xsrc, int32_t ysrc,
            int32_t alphaflg);
// The information panel: labels and values of this tick.
void draw_radar_info(double bearing);
// redraw_arrows: the control panel restored, its knobs and arrow drawn, the levers turned into orders.
void redraw_arrows();
// The player's outline at the centre of screen_dib.
void draw_own_outline();
// The pictures of the screen freed (Form_Unload); `main` shows none first.
void free_radar_pictures(picbuf& main);
