// Pictures of single vehicles, standing still, drawn into the vehicle image layer of the game's
// pictures: the unit panel's preview, its interface portraits of vehicles (PNG files with a
// transparent background, written through a writer the program gives) and the bitmaps of every
// vehicle combination of the rules.
#pragma once

#include "editor/bmp_file.h"
#include "editor/layer_windows.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

class TQVVehicle;

// What the vehicle drawing draws; all on outside the exports.
extern bool render_wheels, render_chassis, render_weapon, render_control, render_engine;

tlayer* get_vehicle_image_layer();
// Clears the layer to the colour (depth 0) and draws the vehicle at (100, 100), facing picture 20.
void draw_vehicle_image_colour(const TQVVehicle& vehicle, uint8_t r, uint8_t g, uint8_t b);
void draw_vehicle_image(const TQVVehicle& vehicle);
// A 200 x 150 picture of a vehicle of these parts over the colour; left undrawn when the vehicle
// cannot be made.
TEdBitmap vehicle_image_bitmap(int32_t chassis, int32_t engine, int32_t control, int32_t weapon,
                               uint8_t r, uint8_t g, uint8_t b);

// "vehimg-" + "u", "a" or "r" and "-" for nations 1..3 (nothing for others) + the four numbers
// with at least two digits, joined by "-", + ".bmp".
std::string vehicle_bmp_name(int32_t nation, int32_t chassis, int32_t engine, int32_t control,
                             int32_t weapon);
// Whether the combination is pictured by the export of every combination: the parts exist, the
// weapon's nation is the chassis', and the rules allow it or refuse it for a reason other than
// a weapon of another nation.
bool vehicle_combination_pictured(int32_t chassis, int32_t engine, int32_t control, int32_t weapon);
// Writes "<folder>vehimg-...bmp" for every pictured combination; the number of files written.
int32_t export_vehicle_images(const std::string& folder);

// The interface portraits of vehicles.
struct TVehicleFaceExport {
    bool face_mode = true;             // else full size
    std::string suffix;                // before ".png"
    std::array<int32_t, 2> counters{}; // exports of chassis 25 and 31 in this run
};
// "vehimg-" + "n-", "u-", "a-" or "r-" by nation 0..3 + the four numbers with at least two
// digits joined by "-" + the suffix + ".png".
std::string vehicle_face_name(int32_t nation, int32_t chassis, int32_t engine, int32_t control,
                              int32_t weapon, const std::string& suffix);
// The 200 x 150 portrait of the combination, the vehicle centred by the box of its wheels and
// chassis, over fuchsia (255, 0, 255).
TBmp24 vehicle_face_picture(int32_t chassis, int32_t engine, int32_t control, int32_t weapon);
// Writes the portrait of the combination under folder + "Faces\" (face mode, variant 0: the
// middle 150 x 120) or folder + "Faces_FullSize\" (full size); write_png turns fuchsia into
// transparency. The file's path, or empty when nothing was written (chassis 26, or a chassis 25
// or 31 exported three times already).
std::string
export_vehicle_face(const std::string& folder, int32_t variant, int32_t chassis, int32_t engine,
                    int32_t control, int32_t weapon, TVehicleFaceExport& run,
                    const std::function<bool(const std::string&, const TBmp24&)>& write_png);
// The suffix of the "Test" series: "_" + wheels 1 + chassis 2 + weapon 4 + control 8 + engine 16
// for the parts drawn.
std::string vehicle_test_suffix(bool wheels, bool chassis, bool weapon, bool control, bool engine);

} // namespace kelm
