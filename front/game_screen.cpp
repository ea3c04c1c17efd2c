// The game screen; see game_screen.h.
#include "front/game_screen.h"

#include "core/diag/debug_log.h"
#include "core/startup/app_exit.h"
#include "core/startup/kelm_init.h"
#include "drawing/frame_prepare.h"
#include "drawing/minimap.h"
#include "drawing/object_layer.h"
#include "front/app_quit.h"
#include "front/hint_bar.h"
#include "front/interface_bindings.h"
#include "front/main_window.h"
#include "front/mod_switch.h"
#include "front/value_lua.h"
#include "kgui/kgui_desktop.h"
#include "kgui/kgui_element.h"
#include "kgui/kgui_registry.h"
#include "lua/game_lua.h"
#include "map/hex_map.h"
#include "map/view_rect.h"
#include "net/lockstep.h"
#include "net/online_services.h"
#include "pictures/change_list.h"
#include "pictures/colour_formats.h"
#include "pictures/screenshot.h"
#include "platform/clock.h"
#include "render/frame_digest.h"
#include "render/hires_timer.h"
#include "render/ogl.h"
#include "render/ogl_rect.h"
#include "render/ogl_texture.h"
#include "sail/world/game_ui_defs.h"
#include "session/command/interface_orders.h"
#include "session/command/mouse_input.h"
#include "session/command/selection.h"
#include "session/game_clock.h"
#include "session/tick/game_tick.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <epoxy/gl.h>
#include <filesystem>

namespace kelm {

std::unique_ptr<TGameScreen> GameScreen;
TGameLoopHooks GameLoopHooks;
TGameScreenCommandHooks GameScreenCommandHooks;
bool to_edit_mode = false;
bool IgnoreMissionInterfaceNation = false;
bool interface_rebuild_request = false;
// change_map_request lives with the script built-ins that set it (sail/world/objectives.cpp).
bool SynchroTicks = false;
bool DisableGameScreenIdle = false;
int32_t MultiTickLength = 29;
uint32_t next_tick = 0;
std::function<uint32_t()> GameLoopClock = [] { return platform::GetTickCount(); };
std::function<void(uint32_t ms)> GameLoopSleep = [](uint32_t ms) { platform::Sleep(ms); };

namespace {

bool GameWasPaused = false;
double ScrollTickTime = 0;
constexpr int32_t ScrollSpeed = 10;

bool InMultiplayer() {
    return IsMultiplayerHook && IsMultiplayerHook();
}

} // namespace

int32_t TickTimeOfSpeed(int32_t speed) {
    if (speed < 0 || speed > 7) speed = 4;
    return static_cast<int32_t>(std::lround(1000.0 / game_speeds[speed]));
}

TGameWindow::~TGameWindow() {
    if (FReadFBO && OGLContextCurrent()) glDeleteFramebuffers(1, &FReadFBO);
}

void SyncViewSize(int32_t width, int32_t height) {
    const uint16_t w = uint16_t(std::clamp(width, 2, 0xFFFF) & ~1),
                   h = uint16_t(std::clamp(height, 2, 0xFFFF) & ~1);
    if (mvr.dx == w && mvr.dy == h) return;
    mvr.dx = w;
    mvr.dy = h;
    chlist_init(w, h);
    NormalizeMvrXY();
}

void TGameWindow::TakePicture() {
    if (!GameScreen || GameScreen->FirstDrawTick) return;
    const tlayer* layer = get_final_layer();
    TOGLLayer* ogl = get_it_obj_OGL();
    if (!layer || !ogl || !ogl->Data) return;
    if (!OGLTEX || OGLTEX->W() != layer->dx || OGLTEX->H() != layer->dy) FTextureNew = true;
    if (!QVOGLMainDraw) return;
    const int32_t w = std::min<int32_t>(layer->dx, mvr.idx),
                  h = std::min<int32_t>(layer->dy, mvr.idy);
    if (w <= 0 || h <= 0) return;
    chlist_opt();
    int32_t sx = 0, sy = 0;
    const bool whole = FTextureNew || chlist_getscroll(sx, sy) || FullDrawCount > 0;
    auto take = [&](const TRect& r) {
        const TRect c = Rect(std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, w),
                             std::min(r.Bottom, h));
        if (c.Right <= c.Left || c.Bottom <= c.Top) return;
        AddOGLRect(Rect(c.Left, c.Top, c.Right - 1, c.Bottom - 1));
    };
    if (whole && ogl->dx == uint32_t(layer->dx) && ogl->H == layer->dy) {
        // The upload buffer holds the picture the texture shows, but for a taken picture not
        // uploaded yet (whose rectangle stays): of the whole view only the rows that differ from
        // it go up (a still map then uploads nothing, whatever else was marked), all of them into
        // a new texture.
        if (!FTaken) ClearOGLRect();
        const auto* shown = reinterpret_cast<const uint16_t*>(ogl->Data.get());
        int32_t first = -1, last = -1;
        for (int32_t y = 0; y < h; ++y)
            if (FTextureNew || std::memcmp(layer->row(y), shown + size_t(y) * layer->dx,
                                           size_t(w) * sizeof(uint16_t)) != 0) {
                if (first < 0) first = y;
                last = y;
            }
        if (first >= 0) take(Rect(0, first, w, last + 1));
        FTextureNew = false;
    }
    TRect r;
    while (chlist_get(r))
        if (!whole && !DebugFillMode) take(r);
    chlist_end();
    QVOGLMainDraw = false;
    // The dirty rectangle (with what the animation stage added since the last picture) goes
    // into the upload buffer; the paint uploads it.
    if (!validOGLRect) return;
    FixOGLRect();
    OGLRect.Right = std::min(OGLRect.Right, w - 1);
    OGLRect.Bottom = std::min(OGLRect.Bottom, h - 1);
    if (OGLRect.Right < OGLRect.Left || OGLRect.Bottom < OGLRect.Top) {
        ClearOGLRect();
        return;
    }
    update_ogllayer_rect16(layer, ogl, OGLRect);
    FTaken = true;
}

bool TGameWindow::PictureWaiting() const {
    return FTaken || FTextureNew;
}

void TGameWindow::DoOGLPaint() {
    if (!GameRunning || !GameScreen || !GameScreen->CanDraw) return;
    if (GameScreen->FirstDrawTick) {
        GameScreen->FirstDrawTick = false;
        return;
    }
    tlayer* layer = get_final_layer();
    TOGLLayer* ogl = get_it_obj_OGL();
    if (!layer || !ogl || !Renderer || !OGLContextCurrent()) return;
    const int32_t w = std::min<int32_t>(layer->dx, mvr.idx),
                  h = std::min<int32_t>(layer->dy, mvr.idy);
    if (w <= 0 || h <= 0) return;
    // 16-bit pixels in the layer's own packing, kept so in the texture (the changed rows go up
    // unconverted); 5-5-5 has no alpha bit to spare, so the picture is drawn without blending.
    const uint32_t format = PixForm565 ? GL_RGB : GL_BGRA;
    const uint32_t type = PixForm565 ? GL_UNSIGNED_SHORT_5_6_5 : GL_UNSIGNED_SHORT_1_5_5_5_REV;
    if (!OGLTEX) OGLTEX = std::make_unique<TOGL_Texture>();
    if (OGLTEX->W() != layer->dx || OGLTEX->H() != layer->dy) {
        OGLTEX->MakeTexture(nullptr, layer->dx, layer->dy, format, type, true);
        FTextureNew = true;
        FTaken = false;
        ClearOGLRect();
    }
    TakePicture();
    if (FullDrawCount > 0) --FullDrawCount;
    if (FTaken) {
        FTaken = false;
        const TRect up = OGLRect;
        ClearOGLRect();
        OGLTEX->UpdatePart(ogl->Data.get(), layer->dx, layer->dy, up.Left, up.Top,
                           up.Right - up.Left + 1, up.Bottom - up.Top + 1, format, type, false);
    }
    const int32_t x = Left, y = Renderer->GetHeight() - Top - h;
    glDisable(GL_BLEND);
    if (!CopyPicture(x, y, w, h)) {
        const float th = float(h) / float(OGLTEX->AH()), tw = float(w) / float(OGLTEX->AW());
        MainShaderUse();
        glBindTexture(GL_TEXTURE_2D, OGLTEX->TextureID());
        Renderer->QuadRender(float(x), float(y), float(w), float(h), 0, 0, tw, th, false, true);
    }
    MainShaderUse();
    // Under the interface, which lets it through where the scripts put the minimap's picture.
    DrawMinimap();
    glEnable(GL_BLEND);
}

bool TGameWindow::CopyPicture(int32_t x, int32_t y, int32_t w, int32_t h) {
    if (FCopyRefused || !Renderer->VersionAtLeast30()) return false;
    // A copy into a multisampled framebuffer is no copy at all (OpenGL refuses it).
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &samples);
    if (samples > 0) return false;
    GLint read = 0, draw = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    if (!FReadFBO) glGenFramebuffers(1, &FReadFBO);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, FReadFBO);
    glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           OGLTEX->TextureID(), 0);
    const bool complete = glCheckFramebufferStatus(GL_READ_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        // The copy is a draw of the frame: what it copies, from where to where.
        const std::array<int64_t, 6> drawn{OGLTEX->TextureID(), x, y, w, h, draw};
        FrameDigest.MixBytes(drawn.data(), sizeof(drawn));
        FrameDigest.MixDrawState();
        // The texture holds the picture top row first: the copy turns it the window's way up.
        glBlitFramebuffer(0, 0, w, h, x, y + h, x + w, y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    } else {
        FCopyRefused = true;
        DebugLog(LOG_DX, "Game screen: the map view's texture cannot be read as a framebuffer; "
                         "it is drawn as a quad");
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(read));
    return complete;
}

bool MapPictureWaiting() {
    if (!GameRunning || !GameScreen || !GameScreen->CanDraw || !GameScreen->FVisible) return false;
    TGameWindow* view = GameScreen->GameWindow.get();
    if (!view || !view->FVisible) return false;
    if (GameScreen->FirstDrawTick) return true;
    view->TakePicture();
    return view->PictureWaiting() || Minimap_Refreshed;
}

void TGameWindow::DrawMinimap() {
    TKGUI_Element* frame = BoundElement(KGUI_Minimap);
    TKGUI_Element* img = BoundElement(KGUI_MinimapImg);
    const int32_t W = MiniMap32LW, H = MiniMap32LH;
    if (!frame || !img || !map || W <= 0 || H <= 0 || MiniMap32.empty()) return;
    if (!MinimapTex) MinimapTex = std::make_unique<TOGL_Texture>();
    if (MinimapTex->W() != W || MinimapTex->H() != H) {
        MinimapTex->MakeTexture(nullptr, W, H, GL_RGBA, GL_UNSIGNED_BYTE);
        Minimap_Refreshed = true;
    }
    if (Minimap_Refreshed) {
        MinimapTex->UpdatePart(MiniMap32.data(), W, H, 0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE,
                               false);
        Minimap_Refreshed = false;
    }
    // The picture centred in its frame, at its own size within the frame's.
    const TKGUI_Size f = frame->GetSize();
    const int32_t fw = int32_t(f.W), fh = int32_t(f.H);
    const int32_t ix = std::max((fw - W) / 2 + 1, 0), iy = std::max((fh - H) / 2 + 1, 0);
    const int32_t iw = std::min(W, fw), ih = std::min(H, fh);
    img->SetXYWH(ix, iy, iw, ih);
    const int32_t ax = int32_t(img->GetAbsX()), ay = int32_t(img->GetAbsY());
    if (const std::array<int32_t, 4> at{ax, ay, iw, ih}; at != MinimapShownAt) {
        MinimapShownAt = at;
        DebugLog(LOG_DX, "Game screen: minimap " + std::to_string(iw) + " x " + std::to_string(ih) +
                             " at " + std::to_string(ax) + "," + std::to_string(ay));
    }
    if (!img->Visibility()) return;
    glBindTexture(GL_TEXTURE_2D, MinimapTex->TextureID());
    Renderer->QuadRender(float(ax), float(Renderer->GetHeight() - ay - ih), float(iw), float(ih), 0,
                         0, float(iw) / float(MinimapTex->AW()),
                         float(ih) / float(MinimapTex->AH()), false, true);
    // The view's corners on the minimap, as 6 x 6 marks.
    const TRect& m = map->maprect;
    if (m.Right <= m.Left || m.Bottom <= m.Top) return;
    const double L = m.Left, T = m.Top, R = m.Right, B = m.Bottom;
    const int32_t x1 = std::max(int32_t(std::nearbyint((mvr.x - L) / (R - L) * W)), 0);
    const int32_t y1 = std::max(int32_t(std::nearbyint((mvr.y - T) / (B - T) * H)), 0);
    const int32_t x2 = std::min(int32_t(std::nearbyint(W * (mvr.x + mvr.dx - L) / (R - L))), W - 1);
    const int32_t y2 = std::min(int32_t(std::nearbyint(H * (mvr.y + mvr.dy - T) / (B - T))), H - 1);
    const std::array<std::array<int32_t, 2>, 4> at{
        {{x1, y1}, {x2 - 6, y1}, {x1, y2 - 6}, {x2 - 6, y2 - 6}}};
    for (size_t i = 0; i < at.size(); ++i)
        if (TKGUI_Element* c = BoundElement(KGUI_Minimap_Corner[i])) {
            c->SetXYWH(at[i][0], at[i][1], 6, 6);
            c->SetVisible(true);
        }
}

void TGameScreen::FormCreate() {
    TDXForm::FormCreate();
    Enabled = true;
    CanDraw = false;
    GameWindow = TDXControl::Create<TGameWindow>(this, 0, 0, Width, 0);
    // The command icons' places in the button pictures (a missing icon file fails here, as
    // the screen is made); the log says how many icons the file placed.
    if (ModSwitchHooks.CommandIconsInit) {
        ModSwitchHooks.CommandIconsInit();
        const auto placed = std::count_if(IconNames.begin(), IconNames.end(),
                                          [](const TIconName& icon) { return icon.W > 0; });
        DebugLog(LOG_DX, "Game screen: " + std::to_string(placed) + " command icons placed");
    }
    // Asked before the children: a mouse event the map view does not take lies over the
    // interface, and the view clears the flag for every event it gets.
    PreHandleEvent = [](TDXEvent&) {
        MouseInInterface = true;
        return false;
    };
}

void TGameScreen::Done() {
    GameWindow.reset();
}

void TGameScreen::FormShow() {
    CanDraw = true;
    // A click on the map, where no element of the interface lies, is the map view's.
    if (KGUIDesktop) KGUIDesktop->FNoMouseEventOnlyThis = true;
    if (GameWindow) {
        GameWindow->Height = Height;
        GameWindow->FullDrawCount = 2;
    }
}

void TGameScreen::FormHide() {
    CanDraw = false;
    if (KGUIDesktop) KGUIDesktop->FNoMouseEventOnlyThis = false;
}

void TGameScreen::ToggleHud() {
    // Hidden by the key, the interface leaves the whole screen to the map view; shown again, the
    // view takes back its place.
    if (HUDVIS && GameWindow) {
        TGameWindow& view = *GameWindow;
        GW = {view.Left, view.Top, view.Width, view.Height};
        GWSaved = true;
        view.Left = 0;
        view.Top = 0;
        view.Width = Width;
        view.Height = Height;
    }
    SetHudVisible(!HUDVIS);
}

void TGameScreen::SetHudVisible(bool visible) {
    if (visible && GWSaved && GameWindow) {
        TGameWindow& view = *GameWindow;
        view.Left = GW[0];
        view.Top = GW[1];
        view.Width = GW[2];
        view.Height = GW[3];
    }
    if (visible) GWSaved = false;
    HUDVIS = visible;
    if (GameWindow) GameWindow->FullDrawCount = 2;
}

TTimedemoTimes TimedemoTimes;

int32_t TTimedemoTimes::SimulationMs() const {
    return ticks > 0 ? static_cast<int32_t>(simulation_us / ticks / 1000) : 0;
}

int32_t TTimedemoTimes::GraphicsMs() const {
    return ticks > 0 ? static_cast<int32_t>(graphics_us / ticks / 1000) : 0;
}

namespace {

// Adds the time from its making to its end to a time-demo total, in time-demo mode only.
class TTimedemoSpan {
public:
    explicit TTimedemoSpan(int64_t& total)
        : total_(Timedemo ? &total : nullptr),
          start_(total_ ? std::chrono::steady_clock::now()
                        : std::chrono::steady_clock::time_point{}) {}
    ~TTimedemoSpan() {
        if (total_)
            *total_ += std::chrono::duration_cast<std::chrono::microseconds>(
                           std::chrono::steady_clock::now() - start_)
                           .count();
    }
    TTimedemoSpan(const TTimedemoSpan&) = delete;
    TTimedemoSpan& operator=(const TTimedemoSpan&) = delete;

private:
    int64_t* total_;
    std::chrono::steady_clock::time_point start_;
};

} // namespace

int32_t TGameScreen::TickSchedule() {
    static int32_t skipped = 0;
    const bool multi = InMultiplayer();
    uint32_t now = GameLoopClock();
    if (static_cast<int32_t>(now - next_tick) < 0) {
        if (multi && !MoreMultiFPS)
            GameLoopSleep(10);
        else if (SystemTimer && SystemTimer->GetAverageFPS() >= 200)
            GameLoopSleep(1);
        now = GameLoopClock();
    }
    if (tick <= 3) {
        next_tick = now;
        skipped = 0;
    }
    int32_t tickTime = TickTimeOfSpeed(current_speed);
    if (Timedemo) tickTime = 1;
    if (multi) tickTime = MultiTickLength;
    int32_t ran = 0;
    FTickDue = static_cast<int32_t>(now - next_tick) >= 0;
    if (FTickDue) {
        for (;;) {
            if (FPSTimer) FPSTimer->RefreshTick(false);
            uint32_t waited = 0;
            if (multi && GameLoopHooks.MultiWaitForTick) {
                const uint32_t before = GameLoopClock();
                if (!GameLoopHooks.MultiWaitForTick()) break;
                waited = GameLoopClock() - before;
            }
            next_tick += static_cast<uint32_t>(tickTime) + waited;
            {
                const TTimedemoSpan span(TimedemoTimes.simulation_us);
                if (GameLoopHooks.DoGameTick) GameLoopHooks.DoGameTick();
            }
            if (Timedemo) ++TimedemoTimes.ticks;
            ++ran;
            if (end_of_mission != 0) return ran;
            // A peer that joined late works off the host's backlog at the start of a game.
            while (multi && tick < 100 && MultiQ > 20 && GameLoopHooks.MultiWaitForTick &&
                   GameLoopHooks.MultiWaitForTick()) {
                if (GameLoopHooks.DoGameTick) GameLoopHooks.DoGameTick();
                ++ran;
                if (end_of_mission != 0) return ran;
            }
            if (FirstGameTick) {
                if (HlavniOknoHW) HlavniOknoHW->ShowCursor(false);
                FirstGameTick = false;
                DebugLog(LOG_DX, "Game screen: first game tick");
            }
            const uint32_t akt_tick = GameLoopClock();
            if (static_cast<int32_t>(akt_tick - next_tick) < 0 || SynchroTicks || Timedemo) break;
            if (++skipped > max_skipped) {
                // The backlog is dropped: at most 16 ticks run in one pass.
                next_tick = akt_tick;
                break;
            }
        }
    }
    skipped = 0;
    return ran;
}

void TGameScreen::Idle() {
    if (!GameRunning) {
        if (FPSTimer) FPSTimer->RefreshTick(true);
        return;
    }
    if (interface_rebuild_request) {
        interface_rebuild_request = false;
        SetSide(InterfSide);
    }
    if (GameWindow) GameWindow->FullDrawCount = 2;
    // Hints do not expire while the game stands behind a form or a pause.
    HintPauseAdjust(GameLoopClock(), !Enabled || GamePaused);
    if (Enabled && end_of_mission != 0) {
        LeaveGame();
        return;
    }
    if (InMultiplayer() && !Enabled && end_of_mission != 0 && ActiveForm && ActiveForm->FVisible &&
        ActiveForm->IsModal) {
        ActiveForm->ModalResult = 486;
        return;
    }
    if (!change_map_request.empty()) {
        const std::string next = std::move(change_map_request);
        change_map_request.clear();
        if (GameLoopHooks.ChangeMap) GameLoopHooks.ChangeMap(next);
        return;
    }
    if (DisableGameScreenIdle) {
        if (FPSTimer) FPSTimer->RefreshTick(true);
        return;
    }
    if (GamePaused) GameWasPaused = true;
    if (GameWasPaused && !GamePaused) {
        GameWasPaused = false;
        next_tick = GameLoopClock();
    }
    ShowFilmBars(!HUDVIS || tick == 0);
    FTickDue = false;
    if (!GamePaused) TickSchedule();
    // The map scrolls in steps of 10 ms of frame time, each step told 15 ms; the time the loop
    // waited for the player on a still paused screen is none (the key or the pointer at the
    // edge that starts a scroll ends that wait).
    ScrollTickTime +=
        std::max((FPSTimer ? FPSTimer->FrameTime() : 0) * 1000.0 - StillWaitedMs, 0.0);
    while (ScrollTickTime >= ScrollSpeed) {
        if (GameLoopHooks.DoScrollTick) GameLoopHooks.DoScrollTick(ScrollSpeed + ScrollSpeed / 2);
        ScrollTickTime -= ScrollSpeed;
    }
    if (GameWindow) SyncViewSize(GameWindow->Width, GameWindow->Height);
    // A tick that was due is drawn even when the multiplayer wait held it back; a pause is
    // drawn for the view's own changes.
    if (FVisible && (FTickDue || GamePaused || MultiPaused) && GameLoopHooks.DoDrawTick) {
        const TTimedemoSpan span(TimedemoTimes.graphics_us);
        GameLoopHooks.DoDrawTick();
    }
    const uint32_t now = GameLoopClock();
    if (now - PoslST > 300) {
        PoslST = now;
        if (GameLoopHooks.SoundTick) GameLoopHooks.SoundTick();
    }
    if (GameLoopHooks.RefreshInterface) GameLoopHooks.RefreshInterface();
    // A building placed with Shift stays armed until Shift is let go.
    if (reset_state_zobr_onShiftOff && !(KGUIDesktop && KGUIDesktop->GetKey(16))) {
        reset_state_zobr_onShiftOff = false;
        reset_state_zobr();
    }
    if (TKGUI_Element* label = BoundElement(KGUI_PausedLabel);
        label && label->FVisible != (GamePausedByUser || MultiPaused))
        label->SetVisible(GamePausedByUser || MultiPaused);
    // In multiplayer the speed is the host's tick length, which the host's interface shows. The
    // game's own speed stays as the orders set it: the peers see the length change at different
    // ticks, and the simulation reads the speed.
    if (!InMultiplayer())
        KGUI_SpeedChange();
    else if (MultiIAMHost())
        SendSpeedShown(MultiSpeedShown(MultiTickLength));
}

void ShowFilmBars(bool show) {
    TKGUI_Element* film = BoundElement(KGUI_Film1);
    const bool shown = film && film->Visibility();
    if (show != shown && LUAScript)
        LUAScript->ToLua(show ? "FROMQV_SHOWFILMS(true)" : "FROMQV_SHOWFILMS(false)");
}

int32_t MultiSpeedShown(int32_t tickLength) {
    return 8 - (tickLength / 5 - 1);
}

void SendSpeedShown(int32_t speed) {
    static int32_t lastSent = -1;
    if (speed == lastSent) return;
    lastSent = speed;
    if (LUAScript) LUAScript->ToLua("FROMQV_SETSPEED(7," + std::to_string(speed) + ")");
}

void KGUI_SpeedChange() {
    SendSpeedShown(current_speed);
}

namespace {

// "ask n": the question with the language text n; without a question the answer is yes.
bool Ask(int32_t textId) {
    return !GameScreenCommandHooks.Ask || GameScreenCommandHooks.Ask(textId);
}

void MenuSound() {
    if (GameScreenCommandHooks.PlayMenuSound) GameScreenCommandHooks.PlayMenuSound();
}

// The key codes the icon actions give the game's key handler.
constexpr uint32_t kIconActionKey = 0xBB00;
constexpr uint32_t kIconSpaceKey = 0x20;
// The question texts of the commands.
constexpr int32_t kAskBackToMenu = 602, kAskQuit = 601, kAskSaveAndQuit = 604,
                  kAskQuickRestart = 598, kAskRestart = 599;
// The answer of a dialog closed without a choice.
constexpr int32_t kCancelled = 486;

} // namespace

void TGameScreen::LeaveGame() {
    if (GameLoopHooks.CloseGame) GameLoopHooks.CloseGame();
    GameRunning = false;
    Hide();
    if (GameLoopHooks.LeaveGameHook) GameLoopHooks.LeaveGameHook();
}

void TGameScreen::FormCommand(int32_t command) {
    const TGameScreenCommandHooks& h = GameScreenCommandHooks;
    switch (command) {
    case 355: // icon actions 55 and 56 through the game's keys
    case 356:
        if (h.GameKeyDown) h.GameKeyDown(kIconActionKey + static_cast<uint32_t>(command - 300));
        break;
    case 589: { // load: the pause as it was before the dialog
        const bool SaveGamePause = GamePaused;
        if (h.ShowLoadSave) h.ShowLoadSave(true);
        GamePaused = SaveGamePause;
        break;
    }
    case 590: // save
        if (h.ShowLoadSave) h.ShowLoadSave(false);
        break;
    case 592: // back to the menus
        if (Ask(kAskBackToMenu)) LeaveGame();
        break;
    case 593: // quit the program
        if (!Ask(kAskQuit)) break;
        if (ClanbaseStarted) {
            std::string reply;
            ClanbaseSendWinLoose_KeepTrying(4, false, false, reply, "");
            // The program then ends through the message loop with this text.
            if (reply != "OK") WndProcException.Set("CLANBASE ERROR RETURNED: " + reply);
        }
        SendWinLose(4, false, "");
        SignalAppExit();
        break;
    case 594: // save the game to go on later, and quit
        // Quitting is what the save makes safe: without a save there is no quit, and a game that
        // cannot be saved is not offered one.
        if (!h.SaveGame) {
            DebugLog(LOG_DX, "Save and quit refused: this game cannot be saved");
            break;
        }
        if (!Ask(kAskSaveAndQuit)) break;
        if (!h.SaveGame("___interrupt")) {
            DebugLog(LOG_DX, "Save and quit refused: the game was not saved");
            break;
        }
        SignalAppExit();
        break;
    case 595: // quick restart
        if (Ask(kAskQuickRestart) && was_quicksaved && h.RestartMission) h.RestartMission(true);
        break;
    case 596: // restart
        if (Ask(kAskRestart) && h.RestartMission) h.RestartMission(false);
        break;
    case 791: { // the in-game menu, over a screenshot for the save dialog's picture
        SaveIm = DoPrintScreen(true);
        MenuSound();
        const int32_t chosen = h.ShowInGameMenu ? h.ShowInGameMenu() : kCancelled;
        if (chosen != 791) FormCommand(chosen);
        if (!SaveIm.empty()) {
            std::error_code ignored;
            std::filesystem::remove(SaveIm, ignored);
            SaveIm.clear();
        }
        break;
    }
    case 792:
    case 794:
        MenuSound();
        break;
    case 793:
        MenuSound();
        if (h.ShowMissionObjectives) h.ShowMissionObjectives();
        break;
    case 927: // pause
        if (IgnoreKeyboard || !h.GameKeyDown) {
            // No keys reach the game: the pause is switched here, in single play only.
            if (!InMultiplayer()) {
                GamePaused = !GamePaused;
                GamePausedByUser = GamePaused;
            }
        } else if (HlavniOknoHW) {
            // The key handler pauses, as for the player's own Space.
            HlavniOknoHW->Post(platform::WM_KEYDOWN, kIconSpaceKey, 1);
            HlavniOknoHW->Post(platform::WM_KEYUP, kIconSpaceKey, 1);
        }
        break;
    case 930: // the side of the interface, for the sides that have one
        if (InterfSide == 2 || InterfSide == 5 || InterfSide == 8) {
            IgnoreMissionInterfaceNation = true;
            if (h.SetSide) h.SetSide(InterfSide - 1);
        }
        break;
    case 1020:
        to_edit_mode = true;
        break;
    default:
        break;
    }
}

void StartGameScreen() {
    if (!GameScreen) return;
    GameRunning = true;
    end_of_mission = 0;
    GameScreen->FirstGameTick = true;
    GameScreen->FirstDrawTick = true;
    next_tick = GameLoopClock();
    GameScreen->Show();
    DebugLog(LOG_DX, "Game screen started");
}

} // namespace kelm
