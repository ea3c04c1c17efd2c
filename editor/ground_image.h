// The editor's handling of the two whole-map pictures behind the ground layer: the 256-colour
// ground image (generated from the rendered terrain, imported from and exported to 8-bit
// bitmaps, kept up to date for edited hexes) and the water image (imported from a bitmap, saved
// to and loaded from the ".wi" file with its wave list), and the ground of the view rendered
// into 24-bit bitmaps for the exports.
//
// The ground image is the game's ground layer's own (`U_ground::image256`, drawn with
// `U_ground::image_palette`); the water image is the editor's.
#pragma once

#include "editor/background_refresh.h"
#include "editor/bmp_file.h"
#include "pictures/layer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kelm {

// The water image: one byte per map pixel in 16-bit rows (bit 7 water, bit 6 depth filled once,
// bits 0..5 the depth); none until imported or loaded.
extern PLayer waterimage;
tlayer* ground_get_waterimage();
// The byte of water image w at byte column x of row y, or null outside it.
uint8_t* water_byte(tlayer* w, int32_t x, int32_t y);
// The depth buffer of ground rectangle r (map pixels, inside the view) of the ground layer: the
// depth of each pixel's byte of the water image (map pixel (x, y) is byte column x + 56 of row
// y + 96), the dry ground's depth where the image has no byte or there is no image.
void ground_water_depth(tlayer* layer, const TRect& r);

// The terrain of the view rectangle (map pixels) into a layer of its size: from the ground image
// in image mode, else by the dummy ground renderer; nothing while the Terrain layer is hidden.
void ground_paint_terrain(tlayer* layer, const TRect& view);
// The same for the part `area` (map pixels) of the view, within the layer's clip rectangle.
void ground_paint_terrain(tlayer* layer, const TRect& view, const TRect& area);
// The ground of the view (mvr.idx by mvr.idy at mvr.x, mvr.y) as the drawing switches say: the
// terrain from the ground image in image mode, else by the dummy ground renderer (black while
// the Terrain layer is hidden), with the grass unless the Grass layer is hidden.
PLayer ground_render_view();
// The view's ground rendered with terrain only (or grass over black), 24-bit with the red
// registration cross; the switches are restored.
TBmp24 ground_terrain_bitmap();
TBmp24 ground_objects_bitmap();
void ground_save_terrain_bitmap(const std::string& file);
void ground_save_objects_bitmap(const std::string& file);

// The ground image as an 8-bit picture: pixel v written as v + 1 (255 as 0) under the image's
// own palette, unshifted. Raises an error without an image.
TBmp8 ground_image256_bmp8();
void ground_save_image256(const std::string& file);
// The ground image made from the whole map's terrain as the dummy ground renderer draws it
// (with the registration cross), reduced to 256 colours.
void ground_image_generate();
// The ground image from an 8-bit picture of exactly the map rectangle's size (rows unchanged,
// its palette registered as the terrain's); false and nothing changed for any other picture.
bool ground_image_load(const TBmp8& picture);
// The listed hexes drawn again into the ground image (the whole image when it is missing or of
// another size than the map rectangle); image mode on.
void ground_update_image256(const std::vector<THexCoord>& changed);
// The image mode switch of the editor: image mode builds the ground image when there is none.
void ground_image_set_mode(bool image_mode);

// The water image from a picture of 16-bit pixels (5-6-5): half its width by its height, one
// byte per pixel (paste_win2layer).
void waterimage_load_bitmap(TEdBitmap& bitmap);
// The ".wi" file's bytes for the water image and the map's wave table; empty without a water
// image.
std::vector<uint8_t> waterimage_bytes();
// Writes the ".wi" file (replaced whole); nothing without a water image.
void waterimage_save(const std::string& file);
// Reads a ".wi" file: its size, rows and wave list replace the water image and the wave table.
// A damaged file raises EPicException and changes nothing.
void waterimage_load_bytes(const uint8_t* data, size_t size);
// The same through the archives; false when the file is found nowhere.
bool waterimage_load(const std::string& file);

// Forgets the loaded ground sector file.
void ground_gbi_unload();
// Bytes held by the ground picture: the ground sectors' when loaded, else the ground image's,
// -1 when there is none.
int64_t ground_image_memory();
// The map's tear-down of the ground layer (ground_closemap) with the ground image, whose
// palette's registration goes first.
void ground_image_closemap();
// Frees both pictures and leaves image mode, so the dummy ground draws again (map closed,
// program end).
void ground_image_done();

} // namespace kelm
