// Backed-up drawings: the short-lived pictures, pixels, lines, water waves and texts that the
// animation layer draws each frame. Before they are painted the layer under them is copied to a
// backup layer, and at the start of the next frame the copy is pasted back, so the animation
// layer is never rebuilt from scratch. At most 2,000 drawings and 2,000 backed-up rectangles a
// frame; drawings beyond them are dropped. The leak log "TBackReg" lists the items alive.
#pragma once

#include "core/diag/debug_log.h"
#include "pictures/layer.h"
#include "pictures/rect.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelm {

class TPicSet;

enum class TBackPaintMode : uint8_t {
    m_pic = 0,
    m_pic_tr = 1,
    m_pich = 2,
    m_picz = 3,
    m_pixel = 4,
    m_rect = 5,
    m_line = 6,
    m_wave = 7,
    m_text = 8,
    m_empty = 9,
};

constexpr int32_t c_maxRegBackRects = 2000;
constexpr int32_t c_maxRegBackItems = 2000;

class TRegBackItem {
public:
    TRegBackItem();
    ~TRegBackItem();
    TRegBackItem(const TRegBackItem&) = delete;
    TRegBackItem& operator=(const TRegBackItem&) = delete;

    int32_t x = 0, y = 0, z = 0;
    int32_t x1 = 0, y1 = 0, z1 = 0;
    int32_t pid = 0;
    const TPicSet* pic = nullptr;
    const uint16_t* pal = nullptr;
    TRect rect = nilrect;
    uint16_t color = 0;
    int32_t draw_data = 0;
    std::u16string draw_text;
    TBackPaintMode Paint_type = TBackPaintMode::m_empty;

    void ReDestroy() {}
    void ReCreate_pic(int32_t nx, int32_t ny, const uint16_t* npal, int32_t npid,
                      const TPicSet* set);
    void ReCreate_pic_tr(int32_t nx, int32_t ny, int32_t npid, const TPicSet* set);
    void ReCreate_pich(int32_t nx, int32_t ny, const uint16_t* npal, int32_t npid,
                       const TPicSet* set);
    void ReCreate_picz(int32_t nx, int32_t ny, const uint16_t* npal, int32_t npid,
                       const TPicSet* set, int32_t nz);
    void ReCreate_Pixel(int32_t nx, int32_t ny, uint16_t colour);
    void ReCreate_Line(int32_t x0, int32_t y0, uint16_t colour, int32_t ny1, int32_t nx1);
    void ReCreate_Wave(int32_t wave, const TRect& r);
    // Centred on (x, y) in the text's rectangle grown by 2 pixels; align is not used.
    void ReCreate_Text(int32_t nx, int32_t ny, int32_t align, const std::u16string& text,
                       uint16_t colour);
    // Any other kind is "Assertion failure".
    void Paint(tlayer* layer) const;

private:
    void Fill(int32_t nx, int32_t ny, int32_t nz, const TPicSet* set, int32_t npid,
              const uint16_t* npal, TBackPaintMode mode);
};

// The water animation draws wave number w on the layer.
extern std::function<void(tlayer* layer, int32_t wave)> RegBackWavePainter;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_PICTURES_BACK_REGISTRATION_SINGLE_HOOKS(X) X(kelm, RegBackWavePainter)

class TRegBack {
public:
    TRegBack();
    ~TRegBack();
    TRegBack(const TRegBack&) = delete;
    TRegBack& operator=(const TRegBack&) = delete;

    void Clear();
    void SetLayer(tlayer* layer);
    std::unique_ptr<TRegBackItem> GetFreeItem();
    void StoreToFreeItem(std::unique_ptr<TRegBackItem> item);
    void Add(std::unique_ptr<TRegBackItem> item);
    bool add_rect(const TRect& rect);
    void Backup();
    void Paint();
    // sx, sy: the view's scroll of this frame (old origin minus new), 0 when it did not scroll.
    void Undo(bool scrolled = false, int32_t sx = 0, int32_t sy = 0);

    tlayer* Fanim_layer = nullptr;
    PLayer Fbackup_layer;
    TRect Frect = blankrect;
    TRect Fclip_rect = nilrect;
    std::vector<std::unique_ptr<TRegBackItem>> Fitem_list;
    std::vector<std::unique_ptr<TRegBackItem>> Ffreeitem_list;
    std::array<TRect, c_maxRegBackRects> Frect_list{};
    int32_t Fnrect = 0;
    int32_t FBackItemCreated = 0, FBackItemDestroyed = 0;
};

class TBRplog : public TObjLog {
public:
    TBRplog() : TObjLog("TBackReg", 0) {}
    void dump_item(const void* obj) override;
};
extern std::unique_ptr<TBRplog> brplog;

} // namespace kelm
