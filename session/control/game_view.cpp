// The view between ticks: centring on a unit or a hex, scrolling by keys, the mouse at the screen
// edges and the wheel, and the keys and mouse the game screen hands the session.
#include "core/startup/global_init.h"
#include "core/startup/globals.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "pictures/view_geometry.h"
#include "rules/unit_table.h"
#include "session/control/game_session.h"
#include "session/game_clock.h"
#include "session/tick/game_tick.h"
#include "units/unit_sim_hooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kelm {

// Moves the shared view rectangle mvr, either towards a centring target or by the scroll
// directions and the wheel. DoScrollTick drives it: it calls CenterOnTarget first, and while a
// target is followed the directions and the wheel wait. Input handlers only store state here,
// which the next scroll step turns into pixels. Each path changes mvr and then calls
// NormalizeMvrXY, so the movement that counts is the difference left afterwards.
int32_t center_on_unit = 0, center_on_x = -1, center_on_y = -1, center_counter = 0;
int32_t scroll_dir_x = 0, scroll_dir_y = 0, scroll_dir_mx = 0, scroll_dir_my = 0;
int32_t LastWheelDif = 0;

namespace {

// The speed whose rate a replay's view runs at.
constexpr int32_t kReplaySpeed = 4;
// Script event raised when the player skips the dialogue.
constexpr int32_t kDialogueSkipped = 22;
// The keys that stop the speech.
constexpr uint32_t kKeyReturn = 0x0D, kKeyBack = 0x08;

// Milliseconds of one tick at a speed, rounded.
int32_t tick_ms(int32_t speed) {
    // The clamp keeps the index inside the speed table; an entry of 25 gives 40 ms.
    return static_cast<int32_t>(std::lround(1000.0 / game_speeds[std::clamp(speed, 0, 7)]));
}

// One step towards the hex; true when the view stopped moving.
bool center_on_hex(int32_t x, int32_t y) {
    int32_t px = 0, py = 0;
    hex_coordinates(x, y, px, py);
    return CenterViewScrolling(px, py);
}

} // namespace

bool CenterViewScrolling(int32_t px, int32_t py) {
    const int32_t ms = tick_ms(replay_mode ? kReplaySpeed : current_speed) + 1;
    const int64_t dx = int64_t{px} - mvr.dx / 2 - mvr.x;
    const int64_t dy = int64_t{py} - mvr.dy / 2 - mvr.y;
    // At least 1, because the steps below divide by it even when the view is already on the
    // target.
    const int64_t d =
        std::max<int64_t>(1, std::llround(std::sqrt(static_cast<double>(dx * dx + dy * dy))));
    // Splits the travel of one tick, half a pixel per millisecond, between the axes in proportion
    // and rounds down to even. With ms 41 and an offset of (300, 400), d is 500 and the steps are
    // 12 and 16.
    auto step_of = [&](int64_t dist) {
        const int64_t s = std::llabs(int64_t{ms} * 500 * dist / (d * 1000));
        return s - s % 2;
    };
    int64_t sx = step_of(dx), sy = step_of(dy);
    center_counter += static_cast<int32_t>(std::max(sx, sy));
    // The counter adds the larger axis step of each call, so a long way is scrolled for just over
    // 200 pixels before the jump. An offset of (600, 800) then moves by 576 and 768, leaving (24,
    // 32), which is 40 pixels.
    if (center_counter > 200) {
        center_counter = 0;
        if (d > 400) {
            // A long way: jump to 40 pixels from the target.
            sx = std::llabs(dx) - std::llabs(dx) * 40 / d;
            sy = std::llabs(dy) - std::llabs(dy) * 40 / d;
        }
    }
    const int32_t old_x = mvr.x, old_y = mvr.y;
    // The steps are unsigned, so the sign comes from the offset; the minimum stops the view from
    // overshooting the target.
    mvr.x += static_cast<int32_t>(dx < 0 ? -std::min(sx, -dx) : std::min(sx, dx));
    mvr.y += static_cast<int32_t>(dy < 0 ? -std::min(sy, -dy) : std::min(sy, dy));
    NormalizeMvrXY();
    // Compared after normalizing, so a target the view cannot reach also ends the centring instead
    // of holding it forever.
    if (mvr.x == old_x && mvr.y == old_y) {
        center_counter = 0;
        return true;
    }
    return false;
}

// Sets the view in one go and leaves the centring targets alone, so a pending one goes on from the
// new position.
void centre_view_on(int32_t x, int32_t y) {
    if ((Multiplayer && !CenterCameraForSibExplosion) || !valid_hex(x, y)) return;
    int32_t px = 0, py = 0;
    hex_coordinates_without_height(x, y, px, py);
    mvr.x = px - mvr.dx / 2;
    mvr.y = py - mvr.dy / 2;
    NormalizeMvrXY();
}

void kelmite_film(bool on) {
    static int32_t remembered = 4;
    if (Multiplayer) return;
    if (on) {
        remembered = current_speed;
        current_speed = 0;
    } else if (current_speed <= 1) {
        // Index 5 becomes 0 for the film and 5 again after it; if the player picked 3 meanwhile, 3
        // stays.
        current_speed = remembered;
    }
    ingame_video = on;
}

bool CenterOnTarget() {
    // Unit numbers start at 1. A unit with no valid hex falls through to the hex target, and its
    // number stays set.
    if (center_on_unit > 0 && center_on_unit <= njednotek) {
        if (const TQVUnit* u = jednotky[static_cast<size_t>(center_on_unit)];
            u && valid_hex(u->xs, u->ys)) {
            if (center_on_hex(u->xs, u->ys)) center_on_unit = 0;
            return true;
        }
    }
    if (center_on_x < 0) return false;
    if (!valid_hex(center_on_x, center_on_y)) {
        // A hex off the map (a script's slip) is dropped rather than scrolled towards.
        center_on_x = center_on_y = -1;
        return false;
    }
    if (center_on_hex(center_on_x, center_on_y)) center_on_x = center_on_y = -1;
    return true;
}

void DoScrollTick(int32_t ms) {
    if (CenterOnTarget()) return;
    center_counter = 0;
    if (replay_mode) ms = tick_ms(kReplaySpeed);
    if (InputHooks.MouseState) {
        if (const std::optional<TMouseState> m = InputHooks.MouseState())
            CheckForMouseScroll(m->x, m->y, m->width, m->height);
    }
    // Must follow the mouse check, which could otherwise set the directions again.
    if (InputHooks.InterfaceHidden && InputHooks.InterfaceHidden())
        scroll_dir_x = scroll_dir_y = scroll_dir_mx = scroll_dir_my = 0;
    // Half a pixel per millisecond, rounded down to even: 43 ms gives 20.
    const int32_t step = 2 * ((std::max(ms, 0) * 500 / 1000) / 2);
    int32_t mx = step * (scroll_dir_x + scroll_dir_mx);
    int32_t my = step * (scroll_dir_y + scroll_dir_my);
    if (LastWheelDif != 0) {
        const int32_t sign = LastWheelDif < 0 ? -1 : 1;
        my += 2 * step * sign;
        // Each step uses up 2 of the stored wheel movement, so 6 lasts three steps and 24 lasts
        // twelve.
        LastWheelDif = std::abs(LastWheelDif) <= 2 ? 0 : LastWheelDif - 2 * sign;
    }
    if (mx == 0 && my == 0) return;
    const int32_t old_x = mvr.x, old_y = mvr.y;
    mvr.x += mx;
    mvr.y += my;
    NormalizeMvrXY();
    // Reports the movement left after normalizing, not the one asked for.
    if ((mvr.x != old_x || mvr.y != old_y) && InputHooks.ViewMoved)
        InputHooks.ViewMoved(mvr.x - old_x, mvr.y - old_y);
}

bool DoScrollTick2() {
    return false;
}

void CheckForMouseScroll(int32_t x, int32_t y, int32_t width, int32_t height) {
    if (!map) return;
    // On a screen 800 wide, x up to 2 scrolls left and 797 to 802 scrolls right; further out
    // counts as no edge.
    const int32_t mx = x < 3 ? -1 : (x > width - 4 && x <= width + 2 ? 1 : 0);
    const int32_t my = y < 3 ? -1 : (y > height - 4 && y <= height + 2 ? 1 : 0);
    if (mx == 0 && my == 0) {
        scroll_dir_mx = scroll_dir_my = 0;
        return;
    }
    if (mx) scroll_dir_mx = mx;
    if (my) scroll_dir_my = my;
}

void GameKeyDown(uint32_t& key, uint32_t shift) {
    if (!Multiplayer && (key == kKeyReturn || key == kKeyBack)) {
        if (InputHooks.StopSpeech) InputHooks.StopSpeech();
        if (key == kKeyBack) {
            // Set before the event is raised, so whatever handles the event already finds the flag
            // on.
            dialogue_skipped = true;
            if (UnitSimHooks.sail_event) UnitSimHooks.sail_event(kDialogueSkipped, {});
        }
    }
    if (InputHooks.game_key_down && InputHooks.game_key_down(key, shift)) key = 0;
}

void GameKeyUp(uint32_t& key, uint32_t shift) {
    if (InputHooks.game_key_up && InputHooks.game_key_up(key, shift)) key = 0;
}

void GameMouse(uint32_t shift, int32_t x, int32_t y, int32_t wheel) {
    // One notch of 120 gives 6, subtracted, so a positive wheel value moves the view up.
    const int32_t step = static_cast<int32_t>(std::lround(wheel * 6.0 / 120.0));
    LastWheelDif = static_cast<int32_t>(std::clamp<int64_t>(int64_t{LastWheelDif} - step, -24, 24));
    if (InputHooks.MouseChange) InputHooks.MouseChange(shift, x, y);
}

} // namespace kelm
