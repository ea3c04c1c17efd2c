// Element drawing: the walk over the tree with clipping and rotation, the background (shader,
// animated, tiled, partial or whole texture, plain colour or gradient), borders, corners, bevels
// and coloured text.
#include "kgui/kgui_draw.h"

#include "core/diag/debug_log.h"
#include "kgui/kgui_desktop.h"
#include "render/frame_digest.h"
#include "render/hires_timer.h"
#include "render/ogl.h"
#include "render/ogl_font.h"
#include "render/shader.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>

namespace kelm {

// Paints elements recursively: Draw sets up clipping and rotation, DoDraw paints the element
// itself, and the children follow inside the same clip and rotation. DoBackground picks one of
// three ways to fill the rectangle and, for two of them, adds borders and corners. Element
// coordinates run down from the top, while scissor rectangles and textured quads are converted to
// count from the bottom of the screen. Shader, blending, rotation and font settings are shared
// state, so the code that changes one puts it back for the next draw.
TKGUI_Scissor_Stack ScissorStack;

// --- primitives ---

double KGUI_ScreenHeight() {
    return Renderer ? Renderer->GetHeight() : 0;
}

double KGUI_FrameTime() {
    // The frames left out while the picture stood still count towards the next drawn one.
    return (SystemTimer ? SystemTimer->FrameTime() : 0) + FrameDigest.SkippedTime();
}

// Takes the rectangle by its bottom edge. Without a current GL context the rectangle is still
// stacked but not applied, so the matching KGUI_PopScissor finds its entry.
void KGUI_PushScissor(int32_t left, int32_t bottom, int32_t width, int32_t height) {
    bool stored = true;
    if (OGLContextCurrent()) {
        stored = ScissorStack.ApplyScissor(left, bottom, width, height);
    } else {
        TRect r{left, bottom, width, height};
        stored = ScissorStack.Push(r);
    }
    // Every frame draws the tree again: told once.
    static bool told = false;
    if (!stored && !told) {
        told = true;
        DebugLog(LOG_GRERROR, "KGUI - elements are nested deeper than " +
                                  std::to_string(TKGUI_Scissor_Stack::kMaxDepth) +
                                  " clipping rectangles; the deeper ones are clipped to the last");
    }
}

void KGUI_PopScissor() {
    if (OGLContextCurrent()) {
        ScissorStack.RemoveScissor();
    } else {
        TRect r;
        ScissorStack.Pull(r);
    }
}

void KGUI_BindTexture(uint32_t id) {
    if (OGLContextCurrent()) glBindTexture(GL_TEXTURE_2D, id);
}

void KGUI_SetBlending(bool on) {
    if (!OGLContextCurrent()) return;
    if (on)
        glEnable(GL_BLEND);
    else
        glDisable(GL_BLEND);
}

void KGUI_SetBlendFunc(uint32_t src, uint32_t dst) {
    if (OGLContextCurrent()) glBlendFunc(src, dst);
}

void KGUI_DrawTexture(const TKGUI_Texture& texture, double x, double y, double w, double h,
                      double tx, double ty, double tw, double th) {
    if (!Renderer) return;
    KGUI_BindTexture(static_cast<uint32_t>(texture.ID));
    // Converts the top edge to a bottom edge: on a screen 768 high, y = 100 and h = 50 give 768 -
    // 100 - 50 = 618. The last four sizes are fractions of the texture, not pixels.
    Renderer->QuadRender(AsGLFloat(x), AsGLFloat(KGUI_ScreenHeight() - y - h), AsGLFloat(w),
                         AsGLFloat(h), AsGLFloat(tx), AsGLFloat(ty), AsGLFloat(tw), AsGLFloat(th),
                         false, false);
}

void KGUI_DrawTexture_Actual(const TKGUI_Texture& texture, double x, double y, double w, double h,
                             double tw, double th, double aw, double ah) {
    // For pictures that fill part of their texture: 100 used pixels in a width of 128 give a
    // fraction of 0.78125. A texture size of zero gives 0 instead of a division by zero.
    KGUI_DrawTexture(texture, x, y, w, h, 0, 0, tw > 0 ? aw / tw : 0, th > 0 ? ah / th : 0);
}

// Passes y on as measured from the top, unlike KGUI_DrawTexture, so callers must not flip it
// themselves.
void KGUI_DrawColouredQuadRGBA(double x, double y, double w, double h, float r, float g, float b,
                               float a) {
    if (!Renderer) return;
    DrawColouredQuadRGBA(AsGLFloat(x), AsGLFloat(y), AsGLFloat(w), AsGLFloat(h), r, g, b, a);
}

void KGUI_DrawGradient(double x, double y, double w, double h, const TKGUI_Colour& c1,
                       const TKGUI_Colour& c2) {
    if (!Renderer) return;
    GradientShaderUse();
    Renderer->QuadColour4f(c1.R, c1.G, c1.B, c1.A);
    Renderer->QuadColour2_4f(c2.R, c2.G, c2.B, c2.A);
    // A white texture leaves the two gradient colours unchanged.
    KGUI_BindTexture(Renderer->FWhiteTex);
    Renderer->QuadRender(AsGLFloat(x), AsGLFloat(KGUI_ScreenHeight() - y - h), AsGLFloat(w),
                         AsGLFloat(h), 0, 0, 1, 1, false, false);
    // Later draws count on the main shader being active.
    MainShaderUse();
}

// Draws a frame one pixel wide inside the rectangle, col1 along top and left, col2 along bottom
// and right. The alpha argument replaces the alpha of both colours. The left edge starts one pixel
// down, so the top left pixel is not blended twice.
void DoBevel(double x, double y, double w, double h, float alpha, const TKGUI_Colour& col1,
             const TKGUI_Colour& col2) {
    KGUI_DrawColouredQuadRGBA(x, y, w - 1, 1, col1.R, col1.G, col1.B, alpha);
    KGUI_DrawColouredQuadRGBA(x, y + 1, 1, h - 1, col1.R, col1.G, col1.B, alpha);
    KGUI_DrawColouredQuadRGBA(x + 1, y + h - 1, w - 1, 1, col2.R, col2.G, col2.B, alpha);
    KGUI_DrawColouredQuadRGBA(x + w - 1, y, 1, h, col2.R, col2.G, col2.B, alpha);
}

void KGUI_FontDrawText(TKGUI_Font& font, const TKGUI_Colour& colour, const std::u16string& text,
                       float alpha, double x, double y) {
    TOGL_Font_Base* f = font.Font;
    if (!f || !Renderer) return;
    f->SetCharGap(font.CharGap);
    // Two zero limits mean the font keeps its own range. Otherwise the old range is saved here and
    // put back after drawing, because the font object is reached through a pointer and the change
    // would stay in it.
    const bool ranges = font.MinRange != 0 || font.MaxRange != 0;
    const double saved1 = f->Range(), saved2 = f->Range2();
    if (ranges) f->SetRange(font.MinRange, font.MaxRange);
    f->SetFontShader(colour.R, colour.G, colour.B, alpha * colour.A);
    f->DrawText(text, AsGLFloat(x), AsGLFloat(y));
    f->SetCharGap(0);
    if (ranges) f->SetRange(saved1, saved2);
}

// --- the walk ---

void TKGUI_Element::Draw(bool forceDraw) {
    // forceDraw overrides visibility and the outside-parent test for this element alone; its
    // children are drawn with false.
    if (!forceDraw && (!FVisible || (FNoDrawOutsideParent && OutsideParent()))) return;
    FIsDrawing = true;
    // Decided once, so that the pop at the end matches the push even if drawing changes FScissor.
    const bool scissor = FScissor && Renderer;
    if (scissor)
        KGUI_PushScissor(KGUI_Trunc(GetAbsX()), KGUI_Trunc(KGUI_ScreenHeight() - GetAbsY() - FH),
                         KGUI_Trunc(FW), KGUI_Trunc(FH));
    bool rotated = false;
    if (Renderer) {
        // A rotation matrix takes precedence over axis and angle. Outside matrix mode a negative
        // angle means no rotation, while 0 still counts as rotated and turns face culling on.
        if (FRotateMode == TRotateMode::rtMatrix) {
            Renderer->SetRotation(FRotateMatrix, FRotateFlip);
            rotated = true;
        } else if (FRotateAngle >= 0) {
            Renderer->SetRotation(FRotateAxis == 0 ? 1.0f : 0.0f, FRotateAxis == 1 ? 1.0f : 0.0f,
                                  FRotateAxis == 2 ? 1.0f : 0.0f, FRotateAngle, FRotateFlip);
            rotated = true;
        }
        if (rotated && OGLContextCurrent()) glEnable(GL_CULL_FACE);
    }
    // FNoDraw hides the element's own picture; its children are still drawn.
    if (!FNoDraw) DoDraw();
    FIsDrawing = false;
    if (!FDestroyed)
        for (TKGUI_Element* c : ChildSnapshot()) {
            // Drawing can run handlers, so a child in the snapshot may since have been destroyed
            // or moved to another parent.
            if (c->FDestroyed || c->FParent != this) continue;
            c->Draw(false);
            // Leaves the loop rather than the method, since rotation and clipping still have to be
            // undone below.
            if (FDestroyed) break;
        }
    if (rotated) {
        Renderer->SetRotation(0, 0, 0, 0, false);
        if (OGLContextCurrent()) glDisable(GL_CULL_FACE);
    }
    if (scissor) KGUI_PopScissor();
}

void TKGUI_Element::DoDraw() {
    FPosVis = FPos;
    // A pending resize is handled before painting, so the background uses the settled size. The
    // flag is cleared after DoResize, which means a change made by the resize handling itself does
    // not cause another round in the next frame.
    if (FHasResized) {
        DoResize();
        if (FDestroyed) return;
        FHasResized = false;
        FNeedAuto = true;
    }
    const float a = GetAlpha();
    DoBackground(a);
    // Painted over the background. Its strength follows the fill: element alpha 0.5 with colour
    // alpha 0.5 gives 0.25, and a fully transparent colour gives no bevel.
    if (FBevel && FColour.A * a > 0)
        DoBevel(GetAbsX(), GetAbsY(), FW, FH, a * FColour.A, FBevelCol1, FBevelCol2);
}

void TKGUI_Element::TryToLoadTexture(TKGUI_Texture& texture, bool background) {
    if (texture.Filename.empty() || texture.ID != 0) return;
    // Tries the named file and then, for the first texture alone, the fallback. The fallback name
    // is cleared once used, so when both fail the next draw tries it once more, empties Filename
    // and stops further attempts. Other textures keep their name and are tried again at a later
    // draw.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (texture.Filename.empty()) return;
        TextureManager.LoadTexture(texture);
        if (texture.ID != 0) {
            // An element with no size at all takes the picture's size; one with either dimension
            // set keeps what it has.
            if (background && FW == 0 && FH == 0) {
                FW = texture.Width;
                FH = texture.Height;
            }
            return;
        }
        if (&texture != &FTextures[0] || attempt == 1) return;
        texture.Filename = FFallbackTexture;
        FFallbackTexture.clear();
    }
}

void TKGUI_Element::DoBackground(float a) {
    if (!Renderer) return;
    const double x = GetAbsX(), y = GetAbsY();
    TKGUI_Texture& t1 = FTextures[0];
    // 1. A custom shader draws the whole background.
    if (FShader && FShader->Shader && FShader->Shader->ProgID() > 0) {
        // Loaded here too, because the custom shader gets the texture as input and the element may
        // take its size from it.
        if (!t1.Filename.empty()) TryToLoadTexture(t1, true);
        TGLSL_Program& p = *FShader->Shader;
        p.Use();
        Renderer->QuadBindVBO();
        p.SetMatrixs();
        const auto& loc = FShader->Locations;
        p.SetUniform2F(static_cast<int32_t>(loc[0]), FShader->Resolution[0],
                       FShader->Resolution[1]);
        p.SetUniformF(static_cast<int32_t>(loc[1]), FShaderTime);
        p.SetUniform4F(static_cast<int32_t>(loc[2]), 0, 0, 0, 0);
        // A negative location means the program has no such uniform in use, so the custom values
        // are skipped.
        if (static_cast<int32_t>(loc[3]) >= 0)
            p.SetUniform4F(static_cast<int32_t>(loc[3]), FShaderCustom[0], FShaderCustom[1],
                           FShaderCustom[2], FShaderCustom[3]);
        // Blending is expected to be on between draws, so it is switched off for this quad alone
        // and on again after it.
        if (!FTexture_Blend) KGUI_SetBlending(false);
        KGUI_BindTexture(t1.ID != 0 ? static_cast<uint32_t>(t1.ID) : Renderer->FWhiteTex);
        Renderer->QuadRender(AsGLFloat(x), AsGLFloat(KGUI_ScreenHeight() - y - FH), AsGLFloat(FW),
                             AsGLFloat(FH), 0, 0, 1, 1, false, false);
        if (!FTexture_Blend) KGUI_SetBlending(true);
        // The custom program replaced the usual quad setup; these calls bring it back before the
        // next element is drawn.
        Renderer->QuadBindShader();
        Renderer->QuadBindVBO();
        MainShaderUse();
        // Advances after the quad, so the shader's clock runs while the element is drawn and
        // stands still while it is hidden. The return below skips borders and corners.
        FShaderTime += AsGLFloat(KGUI_FrameTime());
        return;
    }
    // 2. Texture 1, tinted by the colour.
    if (!t1.Filename.empty()) TryToLoadTexture(t1, true);
    // When the picture did not load or the tint is fully transparent, control falls through to the
    // plain fill.
    if (!t1.Filename.empty() && t1.ID != 0 && FColour.A * a > 0) {
        DefaultShaderUse();
        Renderer->QuadColour4f(FColour.R, FColour.G, FColour.B, FColour.A * a);
        if (!FTexture_Blend)
            KGUI_SetBlending(false);
        else if (FTexture_BlendFuncSet)
            KGUI_SetBlendFunc(FTexture_BlendFunc[0], FTexture_BlendFunc[1]);
        const double tw = t1.Width > 0 ? t1.Width : 1, th = t1.Height > 0 ? t1.Height : 1;
        if (t1.Anim.Animated && t1.Anim.W > 0 && t1.Anim.H > 0 && t1.Anim.Frames > 0) {
            TKGUI_Texture_Anim& an = t1.Anim;
            int32_t f = t1.AnimLive.Frame;
            // A mirrored run counts to twice the frame count and folds the second half back: with
            // 4 frames, counts 4 to 7 show frames 3, 2, 1, 0.
            if (an.Mirror && f >= an.Frames) f = 2 * an.Frames - f - 1;
            // At least one column, so a frame wider than the texture cannot cause a division by
            // zero. A texture 256 wide with frames of 64 has 4 columns, and frame 5 lies in column
            // 1, row 1.
            const int32_t columns = std::max(1, t1.Width / an.W);
            const int32_t column = f % columns, row = f / columns;
            const double fx = static_cast<double>(column) * an.W;
            // Whole frames in the picture's height, counted in integers.
            const int32_t rows = t1.Height / an.H;
            // Rows are stored from the bottom up or from the top down. In a texture 256 high with
            // frames of 64, row 1 starts at 64 in the first case and at 64 * (4 - 1 - 1) = 128 in
            // the second.
            const double fy = an.BottomLeftOrder ? static_cast<double>(row) * an.H
                                                 : static_cast<double>(an.H) * (rows - row - 1);
            // With FOverdraw an element smaller than one frame is drawn at the full frame size,
            // past its own edges.
            const double w = FOverdraw ? std::max(KGUI_Trunc(FW), an.W) : KGUI_Trunc(FW);
            const double h = FOverdraw ? std::max(KGUI_Trunc(FH), an.H) : KGUI_Trunc(FH);
            KGUI_DrawTexture(t1, x, y, w, h, fx / tw, fy / th, an.W / tw, an.H / th);
            if (FPlayAnim && an.FPS > 0) {
                const double step = 1.0 / an.FPS;
                t1.AnimLive.FrameTime += KGUI_FrameTime();
                // Consumes elapsed time in whole steps and keeps the rest, so the speed does not
                // depend on the frame rate. At 10 FPS, 0.25 elapsed moves two frames on and leaves
                // 0.05.
                while (t1.AnimLive.FrameTime >= step && !FDestroyed) {
                    t1.AnimLive.FrameTime -= step;
                    ++t1.AnimLive.Frame;
                    if (an.Mirror) {
                        // A mirrored run starts over regardless of FLoopAnim and does not run
                        // CALLBACK_ANIMEND.
                        if (t1.AnimLive.Frame >= 2 * an.Frames) t1.AnimLive.Frame = 0;
                    } else if (t1.AnimLive.Frame >= an.Frames) {
                        if (FLoopAnim) {
                            t1.AnimLive.Frame = 0;
                        } else {
                            // The stopped state is stored before the callback, so a handler sees
                            // the animation resting on its last frame and can start it again.
                            FPlayAnim = false;
                            t1.AnimLive.Frame = an.Frames - 1;
                            RunCallbackId(CALLBACK_ANIMEND);
                        }
                    }
                }
            }
        } else if (t1.Actual) {
            KGUI_DrawTexture(t1, x, y, FW, FH, 0, 0, t1.AWidth / tw, t1.AHeight / th);
        } else if (FTile) {
            // Coordinates above 1 repeat the picture where the texture wraps: width 256 over a
            // texture of 64 at scale 1 gives 4 copies.
            KGUI_DrawTexture(t1, x, y, FW, FH, 0, 0, FW / tw * FTileScaleX, FH / th * FTileScaleY);
        } else if (FSubTexture) {
            const auto& s = FSubCoords;
            // FSubCoords holds left, top, width and height in pixels with top counted downwards,
            // so the vertical start is turned round. In a texture 256 high, top 32 and height 64
            // start at (256 - 96) / 256 = 0.625.
            KGUI_DrawTexture(t1, x, y, FW, FH, s[0] / tw, (th - (s[1] + s[3])) / th, s[2] / tw,
                             s[3] / th);
        } else {
            KGUI_DrawTexture(t1, x, y, FW, FH, 0, 0, 1, 1);
        }
        if (FDestroyed) return;
        if (!FTexture_Blend)
            KGUI_SetBlending(true);
        else if (FTexture_BlendFuncSet)
            KGUI_SetBlendFunc(770, 771);
        MainShaderUse();
        DoBorders(a);
        DrawCorners(a);
        return;
    }
    // 3. A plain or gradient fill.
    if (FW == 0 && FH == 0) return;
    double fx = x, fy = y, fw = FW, fh = FH;
    // The fill is drawn inside the bevel, so a translucent fill does not show through it: 100 x 40
    // becomes 98 x 38, moved by one pixel.
    if (FBevel) {
        fx += 1;
        fy += 1;
        fw -= 2;
        fh -= 2;
    }
    if (FTexture_BlendFuncSet) KGUI_SetBlendFunc(FTexture_BlendFunc[0], FTexture_BlendFunc[1]);
    if (FGradient && !DrawsOwnGradient()) {
        // Works on copies; multiplying the stored colours would fade them further with every
        // frame.
        TKGUI_Colour c1 = FGradientColour, c2 = FGradientColour2;
        c1.A *= a;
        c2.A *= a;
        KGUI_DrawGradient(fx, fy, fw, fh, c1, c2);
    } else if (FColour.A * a > 0) {
        KGUI_DrawColouredQuadRGBA(fx, fy, fw, fh, FColour.R, FColour.G, FColour.B, FColour.A * a);
    }
    // Custom blend factors would otherwise carry over into the borders and everything drawn after
    // them.
    if (FTexture_BlendFuncSet) KGUI_SetBlendFunc(770, 771);
    DoBorders(a);
    DrawCorners(a);
}

void TKGUI_Element::DoBorders(float a) {
    const float alpha = FBorder.Colour.A * a;
    // A zero size or no remaining opacity skips the border, whatever its type.
    if (FBorder._Type == TKGUI_BorderType::btNone || FBorder.Size == 0 || alpha <= 0) return;
    const double s = FBorder.Size, x = GetAbsX(), y = GetAbsY(), w = FW, h = FH;
    const TKGUI_Colour& c = FBorder.Colour;
    auto quad = [&](double qx, double qy, double qw, double qh) {
        KGUI_DrawColouredQuadRGBA(qx, qy, qw, qh, c.R, c.G, c.B, alpha);
    };
    if (FBorder._Type == TKGUI_BorderType::btInner) {
        // Inner strips cover the edge of the element's own area, over the background already drawn
        // there.
        quad(x, y, s, h);
        quad(x + w - s, y, s, h);
        quad(x, y, w, s);
        quad(x, y + h - s, w, s);
    } else {
        // Outer strips lie around the element, the sides lengthened to close the corners: a 100 x
        // 20 element with size 2 gets sides of 2 x 24 and top and bottom of 104 x 2. With FScissor
        // set they fall outside the element's own clip.
        quad(x - s, y - s, s, h + 2 * s);
        quad(x + w, y - s, s, h + 2 * s);
        quad(x - s, y - s, w + 2 * s, s);
        quad(x - s, y + h, w + 2 * s, s);
    }
}

void TKGUI_Element::DrawCorners(float a) {
    if (!FCorners || a <= 0 || !Renderer) return;
    // Passing false keeps the corner picture from setting the size of an element that has none.
    TryToLoadTexture(FTextureCorners, false);
    if (FTextureCorners.ID == 0) return;
    DefaultShaderUse();
    // White tint: the corners keep the picture's own colours and follow the element's alpha alone.
    Renderer->QuadColour4f(1, 1, 1, a);
    if (!FTexture_Blend) KGUI_SetBlending(false);
    const double iw = FTextureCorners.Width > 0 ? FTextureCorners.Width : 1;
    const double ih = FTextureCorners.Height > 0 ? FTextureCorners.Height : 1;
    const double x = GetAbsX(), y = GetAbsY(), w = FW, h = FH;
    // The s fields give the target on screen from the top left, the i fields the source in texture
    // pixels from the bottom left.
    struct Piece {
        double sx, sy, sw, sh, ix, iy, iw, ih;
    };
    // Four corners of 4 x 4, set in by one pixel, then four edges stretched from strips one pixel
    // thick. With w = 100 the top edge runs from x + 5 over 90 pixels to x + 95, exactly where the
    // right corner starts.
    const Piece pieces[] = {
        {x + 1, y + 1, 4, 4, 0, 4, 4, 4},      {x + w - 5, y + 1, 4, 4, 4, 4, 4, 4},
        {x + 1, y + h - 5, 4, 4, 0, 0, 4, 4},  {x + w - 5, y + h - 5, 4, 4, 4, 0, 4, 4},
        {x + 1, y + 5, 4, h - 10, 8, 5, 4, 1}, {x + w - 5, y + 5, 4, h - 10, 12, 5, 4, 1},
        {x + 5, y + 1, w - 10, 4, 9, 0, 1, 4}, {x + 5, y + h - 5, w - 10, 4, 13, 0, 1, 4},
    };
    for (const Piece& p : pieces)
        KGUI_DrawTexture(FTextureCorners, p.sx, p.sy, p.sw, p.sh, p.ix / iw, p.iy / ih, p.iw / iw,
                         p.ih / ih);
    if (!FTexture_Blend) KGUI_SetBlending(true);
    MainShaderUse();
}

// --- coloured text ---

void TKGUI_Element::DrawColouredText(const std::u16string& text, const std::string& format, float a,
                                     double x, double y) {
    DrawColouredText(text, format, FFont.Colour, a, x, y);
}

void TKGUI_Element::DrawColouredText(const std::u16string& text, const std::string& format,
                                     const TKGUI_Colour& colour, float a, double x, double y) {
    TOGL_Font_Base* f = FFont.Font;
    if (!f || !Renderer) return;
    // Flips, gap and range are stored in the font object for the whole call and reset at the end;
    // a new early return in between would leave them set for other users of the font.
    f->FFlipX = FFont.FlipX;
    f->FFlipY = FFont.FlipY;
    f->SetCharGap(FFont.CharGap);
    const bool ranges = FFont.MinRange != 0 || FFont.MaxRange != 0;
    const double saved1 = f->Range(), saved2 = f->Range2();
    if (ranges) f->SetRange(FFont.MinRange, FFont.MaxRange);
    const double step = f->GetStepH();
    // Measured once over the whole text, because background, underline and strike-through span all
    // the runs.
    const int32_t width = f->TextWidth(text, FFont.CharGap);
    if (FFont.Background.A > 0)
        KGUI_DrawColouredQuadRGBA(x - ExtraSpacing, y, width + 2 * ExtraSpacing, step,
                                  FFont.Background.R, FFont.Background.G, FFont.Background.B,
                                  FFont.Background.A * a);
    size_t pos = 0, fpos = 0;
    // Horizontal pen offset from x, moved on by the widths DrawText returns.
    double p = 0;
    while (pos < text.size()) {
        size_t count = text.size() - pos;
        TKGUI_Colour c = colour;
        // Format is a row of 5-byte records: character count, red, green, blue, flag. A flag of 0
        // uses the record's colour, other values the default one. Bytes 3, 255, 0, 0, 0 paint
        // three characters red. When fewer than 5 bytes remain, the rest of the text is drawn as
        // one run in the default colour, so format may be empty.
        if (fpos + 5 <= format.size()) {
            count = std::min<size_t>(static_cast<uint8_t>(format[fpos]), text.size() - pos);
            if (static_cast<uint8_t>(format[fpos + 4]) == 0)
                c = {static_cast<uint8_t>(format[fpos + 1]) / 255.0f,
                     static_cast<uint8_t>(format[fpos + 2]) / 255.0f,
                     static_cast<uint8_t>(format[fpos + 3]) / 255.0f, 1};
            fpos += 5;
        }
        const std::u16string run = text.substr(pos, count);
        pos += count;
        // A count of 0 uses up its record without drawing. The loop still ends, since the records
        // run out and the remaining text then goes in one run.
        if (run.empty()) continue;
        // The shadow goes first, one pixel left and down, so the text covers it. Its width is
        // ignored, as the pen must move once per run.
        if (FShadowText) {
            f->SetFontShader(0, 0, 0, c.A * a);
            f->DrawText(run, AsGLFloat(x + p - 1), AsGLFloat(y + 1));
        }
        f->SetFontShader(c.R, c.G, c.B, c.A * a);
        FontShaderOutline((FFont.Style & fsOutline) != 0);
        if (FFont.Style & fsOutline2) {
            // Two passes for every character: the outline with its own range and colour, then the
            // letter over it at the same place. Just the second pass moves the pen, and the range
            // is restored between the two.
            for (char16_t ch : run) {
                const std::u16string one(1, ch);
                const double r1 = f->Range(), r2 = f->Range2();
                f->SetRange(FOutline2Min, FOutline2Max);
                f->SetFontShader(FOutline2Colour.R, FOutline2Colour.G, FOutline2Colour.B,
                                 FOutline2Colour.A * a);
                f->DrawText(one, AsGLFloat(x + p), AsGLFloat(y));
                f->SetRange(r1, r2);
                f->SetFontShader(c.R, c.G, c.B, c.A * a);
                p += f->DrawText(one, AsGLFloat(x + p), AsGLFloat(y));
            }
        } else {
            p += f->DrawText(run, AsGLFloat(x + p), AsGLFloat(y));
        }
    }
    // Lines use the colour passed in, not the colour of the last run.
    const TKGUI_Colour& d = colour;
    if (FFont.Style & fsUnderline)
        KGUI_DrawColouredQuadRGBA(x - ExtraSpacing, y + step + 3 * ExtraSpacing - 2,
                                  width + 2 * ExtraSpacing, 1, d.R, d.G, d.B, d.A * a);
    if (FFont.Style & fsStrikeThrough) {
        // Half the line's whole height, in integers.
        const int32_t half = static_cast<int32_t>(step) / 2;
        KGUI_DrawColouredQuadRGBA(x - ExtraSpacing, y + half + 2 * ExtraSpacing - 2,
                                  width + 2 * ExtraSpacing, 1, d.R, d.G, d.B, d.A * a);
    }
    // Outline is switched off for later text, because the last run may have left it on.
    FontShaderOutline(false);
    f->SetCharGap(0);
    if (ranges) f->SetRange(saved1, saved2);
    f->FFlipX = false;
    f->FFlipY = false;
}

} // namespace kelm
