// The dialogue's face and line on the interface; see dialogue_face.h.
#include "front/dialogue_face.h"

#include "kgui/kgui_element.h"
#include "kgui/kgui_label.h"
#include "kgui/kgui_registry.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "pictures/layer.h"
#include "render/frame_digest.h"
#include "render/ogl.h"
#include "render/renderer.h"

#include <cstring>
#include <epoxy/gl.h>
#include <vector>

namespace kelm {

// Shows a speaker's line and portrait on two interface elements bound by id. The elements are
// looked up anew on each call, so an id that no longer finds one makes the call do nothing. What
// was last sent is remembered, the line with its visibility and one texture, to spare repeated
// work when called every frame; a new binding forgets the label's state, FreeDialogFace
// everything.
int32_t KGUI_Dialog_Xicht = 0, KGUI_Dialog_Xicht_Say = 0;

namespace {

uint32_t portrait_texture = 0;
int32_t texture_w = 0, texture_h = 0;
// What the label shows now: it is set again only when the line or its visibility changes.
std::u16string shown_text;
bool shown_visible = false, label_known = false;

TKGUI_Element* ElementOf(int32_t id) {
    return id > 0 ? KGUI_Registry.GetElement(id) : nullptr;
}

void FreeTexture() {
    // Deleting a texture needs a current context. Without one the name is merely forgotten, so it
    // cannot be used later in another context.
    if (portrait_texture != 0 && OGLContextCurrent()) glDeleteTextures(1, &portrait_texture);
    portrait_texture = 0;
    texture_w = texture_h = 0;
}

// The layer's rows one after another, as the texture takes them.
std::vector<uint16_t> Pixels(const tlayer& l) {
    std::vector<uint16_t> block(size_t(l.dx) * size_t(l.dy));
    // Copied row by row through row(), so the block is tightly packed, dx pixels of two bytes
    // each, however the layer spaces its rows.
    for (int32_t y = 0; y < l.dy; ++y)
        std::memcpy(block.data() + size_t(y) * size_t(l.dx), l.row(y), size_t(l.dx) * 2);
    return block;
}

} // namespace

void ShowDialogSay(const std::u16string& text, bool visible) {
    auto* label = dynamic_cast<TKGUI_Label*>(ElementOf(KGUI_Dialog_Xicht_Say));
    if (!label) return;
    // While label_known is false the text and visibility are sent even if they equal the last
    // ones, because a newly bound label has not received them.
    if (!label_known || text != shown_text) {
        label->SetText(text);
        shown_text = text;
    }
    if (!label_known || visible != shown_visible) label->SetVisible(visible);
    shown_visible = visible;
    label_known = true;
}

void ShowDialogPortrait(const tlayer* portrait) {
    TKGUI_Element* face = ElementOf(KGUI_Dialog_Xicht);
    if (!face) return;
    if (!portrait || !portrait->surface || portrait->dx <= 0 || portrait->dy <= 0) {
        if (face->GetVisible()) face->SetVisible(false);
        return;
    }
    // Without a renderer or context the element stays as it is, neither hidden nor updated.
    if (!Renderer || !OGLContextCurrent()) return;
    const std::vector<uint16_t> block = Pixels(*portrait);
    // glTexSubImage2D cannot change a texture's size, so a portrait of another size needs a new
    // texture.
    if (portrait_texture == 0 || texture_w != portrait->dx || texture_h != portrait->dy) {
        FreeTexture();
        portrait_texture = Renderer->CreateTexture16Linear(
            portrait->dx, portrait->dy, GL_RGB, GL_BGR, block.data(), true, false, false);
        texture_w = portrait->dx;
        texture_h = portrait->dy;
    } else {
        // A new picture in the texture it had, rows as the creation laid them.
        const std::vector<uint8_t> flipped =
            Renderer->FlipTexture16(texture_w, texture_h, block.data(), GL_RGB);
        glBindTexture(GL_TEXTURE_2D, portrait_texture);
        FrameDigest.Uploaded();
        // An empty result from the flip means the block itself is uploaded.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture_w, texture_h, GL_RGB,
                        GL_UNSIGNED_SHORT_5_6_5,
                        flipped.empty() ? static_cast<const void*>(block.data()) : flipped.data());
    }
    // Set on each call, not just after a creation, so a face bound later also gets a texture that
    // already exists.
    face->SetTextureID(portrait_texture, texture_w, texture_h, texture_w, texture_h);
    if (!face->GetVisible()) face->SetVisible(true);
}

void FreeDialogFace() {
    FreeTexture();
    KGUI_Dialog_Xicht = KGUI_Dialog_Xicht_Say = 0;
    shown_text.clear();
    shown_visible = label_known = false;
}

int QV_XICHT_SET(lua_State* L) {
    const int32_t face = LuaInt(L, 1), say = LuaInt(L, 2);
    // An id without an element is stored as 0, which ElementOf treats as unbound.
    KGUI_Dialog_Xicht = ElementOf(face) ? face : 0;
    KGUI_Dialog_Xicht_Say = ElementOf(say) ? say : 0;
    // The label may be another one now, so the next ShowDialogSay must send everything.
    label_known = false;
    if (auto* label = dynamic_cast<TKGUI_Label*>(ElementOf(KGUI_Dialog_Xicht_Say)))
        label->FColourFlows = true;
    return 0;
}

void BindDialogFaceLuaFunctions() {
    SetLuaApiFunction("QV_XICHT_SET", QV_XICHT_SET);
}

} // namespace kelm
