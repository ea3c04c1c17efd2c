// The editor's drive of the map view's drawing: the per-frame preparation at the editor's zoom,
// the copy of the finished frame into the view window (whole, reduced 2, 4 or 8 times, or the
// depth buffer as grey) with the overlay on top, and the exports that render the whole map into
// bitmap files.
//
// The game's software drawing (ground, objects, animations, the minimap and the ground image
// files) plugs in through `editor_draw_hooks`; the drawing area sets them. Without them the
// final layer is the editor's own, kept at the view's size and cleared to black, so the view
// shows the overlay alone.
#pragma once

#include "editor/layer_windows.h"

#include <cstdint>
#include <functional>
#include <string>

namespace kelm {

struct TEditorDrawHooks {
    // The game's layers at the view's inner size (mvr.idx by mvr.idy): made again after a size
    // change, scrolled by (sx, sy) map pixels, drawn for the rectangles that changed.
    std::function<void()> resize_layers;
    std::function<void(int32_t sx, int32_t sy)> scroll_layers;
    std::function<void()> prepare_layers;
    // The finished 16-bit layer of the view (with its depth buffer).
    std::function<tlayer*()> final_layer;
    std::function<void()> update_minimap;
    // The ground layer at the view's inner size, the ground drawing and the object drawing.
    std::function<void()> ground_resize;
    std::function<void()> ground_prepare;
    std::function<void()> objdraw_prepare;
    // Ground pictures as files: the terrain alone, grass and environment objects over black
    // (24-bit with the registration cross), and the 256-colour ground image (8-bit).
    std::function<void(const std::string& file)> save_terrain_bitmap;
    std::function<void(const std::string& file)> save_objects_bitmap;
    std::function<void(const std::string& file)> save_image256;
};
extern TEditorDrawHooks editor_draw_hooks;

// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these fields.
#define KELM_EDITOR_DRAW_HOOKS_FIELDS(X)                                                           \
    X(TEditorDrawHooks, resize_layers)                                                             \
    X(TEditorDrawHooks, scroll_layers)                                                             \
    X(TEditorDrawHooks, prepare_layers)                                                            \
    X(TEditorDrawHooks, final_layer)                                                               \
    X(TEditorDrawHooks, update_minimap)                                                            \
    X(TEditorDrawHooks, ground_resize)                                                             \
    X(TEditorDrawHooks, ground_prepare)                                                            \
    X(TEditorDrawHooks, objdraw_prepare)                                                           \
    X(TEditorDrawHooks, save_terrain_bitmap)                                                       \
    X(TEditorDrawHooks, save_objects_bitmap)                                                       \
    X(TEditorDrawHooks, save_image256)

// The zoom-out factor of the map view: 1, 2, 4 or 8.
extern int32_t zoom;

// What the map view's frame drew again: its rectangles and their pixels, counted by the layers
// the drawing hooks prepare, from the start of the frame's preparation.
struct TFrameRedraw {
    int32_t rects = 0;
    int64_t pixels = 0;
    void add(int32_t w, int32_t h) {
        ++rects;
        pixels += int64_t(w) * h;
    }
};
extern TFrameRedraw frame_redraw;

// The renderer's statistics of the status bar: "30 fps, 2 drect pf, 1 opt steps,12%, 345600 pps"
// for 30 frames a second, 2 rectangles drawn again in the frame, 1 rectangle the rectangle
// manager joined into another, 12 % of the view's pixels drawn again and those pixels 30 times
// a second.
std::string frame_statistics(int32_t rate, const TFrameRedraw& redraw, int32_t joins,
                             int64_t view_pixels);
// The same for the frame last prepared.
std::string renderer_statistics();

// Per-frame preparation: the view's inner size from its size and the zoom, a full redraw or a
// scroll of the layers, the game's layers, then the overlay in edit mode when the Info or Water
// layer is shown and the overlay is marked changed.
void draw_prepare();
// A full repaint requested and prepared at once.
void draw_repaint_prepare();
// The finished frame into the view window; nothing without a window.
void draw_final_to_window(twin* win);
// The final layer in use (the game's, or the editor's own).
tlayer* editor_final_layer();

// The exports; each gets the full file name. Those that change the view restore it after.
void export_ground_bitmap(const std::string& file);
void export_objects_bitmap(const std::string& file);
void export_info_bitmap(const std::string& file);
void export_map_visual(const std::string& file);
void export_ground_image256(const std::string& file);

// Frees the editor's own final layer (program end, tests).
void editor_drawing_done();

} // namespace kelm
