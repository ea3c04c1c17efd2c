// The quad renderer: every 2D element (GUI panels, glyphs, the map view's textures, the cursor,
// videos) is one textured rectangle drawn from a shared unit square, positioned and textured
// through uniforms alone. The last value of each uniform is cached so that runs of quads of the
// same colour and type only send their rectangles. A pending rotation turns a parent quad and
// the quads drawn after it (a GUI element and its children) about the parent's centre.
#include "core/archive/file_loader.h"
#include "core/text/file_hooks.h"
#include "render/frame_digest.h"
#include "render/ogl.h"

#include <epoxy/gl.h>

namespace kelm {

// Draws rectangles by sending a position, a size and a texture box for a fixed unit square, with
// QuadRender issuing the draw call. QuadBind creates the shader and vertex buffer on first use,
// then resets the cached uniforms and uploads them, so the setters compare against values the
// program holds. Colours, type and user data persist from quad to quad until changed. SetRotation
// arms a rotation: the next QuadRender becomes the parent and records its matrix and box, and
// later quads are placed relative to it until SetRotation is called again. Without a created
// context, setters still update caches and counters.
TQuadUploadCounts QuadUploadCounts;

namespace {

// Twelve vertices of position (x, y, z) and texture (u, v): the square as two triangles, then
// the same square with the texture mirrored left to right.
const float O3Tri_V_T1[12 * 5] = {
    0, 0, 0, 0, 0, /**/ 0, 1, 0, 0, 1, /**/ 1, 1, 0, 1, 1, //
    0, 0, 0, 0, 0, /**/ 1, 1, 0, 1, 1, /**/ 1, 0, 0, 1, 0, //
    0, 0, 0, 1, 0, /**/ 1, 1, 0, 0, 1, /**/ 0, 1, 0, 1, 1, //
    0, 0, 0, 1, 0, /**/ 1, 0, 0, 0, 0, /**/ 1, 1, 0, 0, 1, //
};

} // namespace

std::string TOGL::QuadShaderName(const TOGLVer& version) {
    if (version.Major < 3) return "shaders\\quad120";
    if (version.Minor < 3) return "shaders\\quad130";
    return "shaders\\quad330";
}

void TOGL::ShaderLoadFromFileSystem(TGLSL_Program& shader, const std::string& name) {
    const std::string vs = name + ".vglsl";
    const std::string fs = name + ".fglsl";
    // Both streams are owned here and die when this function returns, so the shader is lent raw
    // pointers for the call only. With no loader hook installed, both are null.
    std::unique_ptr<TStream> vsStream = CustomFileLoader ? CustomFileLoader(vs, false) : nullptr;
    std::unique_ptr<TStream> fsStream = CustomFileLoader ? CustomFileLoader(fs, false) : nullptr;
    shader.LoadFromStream(vs, fs, vsStream.get(), fsStream.get());
}

void TOGL::QuadCreate() {
    FQuadVBO = CreateVBO(VAAT(vaatV) | VAAT(vaatT1), sizeof O3Tri_V_T1, O3Tri_V_T1, GL_STATIC_DRAW);
    FQuadShader = std::make_unique<TGLSL_Program>();
    ShaderLoadFromFileSystem(*FQuadShader, QuadShaderName(FVersion));
    // Uniform locations belong to this one linked program and would have to be fetched again if
    // FQuadShader were replaced.
    FQuadTOLoc = FQuadShader->GetLocation("TO");
    FQuadQSLoc = FQuadShader->GetLocation("QS");
    FQuadCLoc = FQuadShader->GetLocation("col");
    FQuadC2Loc = FQuadShader->GetLocation("col2");
    FQuadTypLoc = FQuadShader->GetLocation("typ");
    FQuadUDLoc = FQuadShader->GetLocation("ud");
    FQuadUDILoc = FQuadShader->GetLocation("udi");
    FQuadGrayLoc = FQuadShader->GetLocation("grayscale");
}

void TOGL::QuadBegin2D(int32_t width, int32_t height) {
    Begin2D(width, height);
    // Binding comes after Begin2D because it hands the shader the matrices as they stand at that
    // moment.
    QuadBind();
}

void TOGL::QuadEnd2D() {
    End2D();
}

void TOGL::QuadBind() {
    if (!FCreated) return;
    if (!FQuadShader) QuadCreate();
    QuadBindShader();
    QuadBindVBO();
}

void TOGL::QuadBindVBO() {
    if (FQuadVBO) FQuadVBO->Bind();
}

// The setters skip a value equal to the cached one, so cache and program must agree from the
// start: the defaults go into the cache and are then uploaded without comparison. Binding
// therefore discards any type, colour or user data set earlier, and callers set those afterwards.
void TOGL::QuadBindShader() {
    if (!FQuadShader) return;
    FQuadShader->Use();
    QuadSetMatrixs();
    FLastQuadTyp = 0;
    FLastQuadCol = {1, 1, 1, 1};
    FLastQuadCol2 = {1, 1, 1, 1};
    FLastQuadUD = {0, 0.58f};
    FLastQuadUDI = {0, 0};
    FLastQuadGray = 0;
    UploadQuadUniforms();
}

// glUniform calls act on the program in use, so the quad shader must already be current here and
// in the setters below.
void TOGL::UploadQuadUniforms() {
    glUniform1i(FQuadTypLoc, FLastQuadTyp);
    glUniform4f(FQuadCLoc, FLastQuadCol[0], FLastQuadCol[1], FLastQuadCol[2], FLastQuadCol[3]);
    glUniform4f(FQuadC2Loc, FLastQuadCol2[0], FLastQuadCol2[1], FLastQuadCol2[2], FLastQuadCol2[3]);
    glUniform2f(FQuadUDLoc, FLastQuadUD[0], FLastQuadUD[1]);
    glUniform2i(FQuadUDILoc, FLastQuadUDI[0], FLastQuadUDI[1]);
    glUniform1i(FQuadGrayLoc, FLastQuadGray);
}

// Changes to the matrix fields are not noticed by themselves; code that alters them calls this
// before the next draw.
void TOGL::QuadSetMatrixs() {
    if (FQuadShader) FQuadShader->SetMatrixs(FModelMatrix, FViewMatrix, FProjMatrix);
}

void TOGL::QuadType(uint8_t typ) {
    // A repeated value returns before the counter, so QuadUploadCounts counts changes rather than
    // calls.
    if (typ == FLastQuadTyp) return;
    FLastQuadTyp = typ;
    ++QuadUploadCounts.typ;
    if (FCreated) glUniform1i(FQuadTypLoc, typ);
}

void TOGL::QuadColour4f(float r, float g, float b, float a) {
    if (r == FLastQuadCol[0] && g == FLastQuadCol[1] && b == FLastQuadCol[2] &&
        a == FLastQuadCol[3])
        return;
    FLastQuadCol = {r, g, b, a};
    ++QuadUploadCounts.col;
    if (FCreated) glUniform4f(FQuadCLoc, r, g, b, a);
}

void TOGL::QuadColour2_4f(float r, float g, float b, float a) {
    if (r == FLastQuadCol2[0] && g == FLastQuadCol2[1] && b == FLastQuadCol2[2] &&
        a == FLastQuadCol2[3])
        return;
    FLastQuadCol2 = {r, g, b, a};
    ++QuadUploadCounts.col2;
    if (FCreated) glUniform4f(FQuadC2Loc, r, g, b, a);
}

void TOGL::QuadUserData(float x, float y) {
    if (x == FLastQuadUD[0] && y == FLastQuadUD[1]) return;
    FLastQuadUD = {x, y};
    ++QuadUploadCounts.ud;
    if (FCreated) glUniform2f(FQuadUDLoc, x, y);
}

void TOGL::QuadUserDataI(int32_t x, int32_t y) {
    if (x == FLastQuadUDI[0] && y == FLastQuadUDI[1]) return;
    FLastQuadUDI = {x, y};
    ++QuadUploadCounts.udi;
    if (FCreated) glUniform2i(FQuadUDILoc, x, y);
}

void TOGL::QuadGrayscale(bool value) {
    const int32_t v = value ? 1 : 0;
    if (v == FLastQuadGray) return;
    FLastQuadGray = v;
    ++QuadUploadCounts.gray;
    if (FCreated) glUniform1i(FQuadGrayLoc, v);
}

void TOGL::QuadRender(float x, float y, float width, float height, float texX, float texY,
                      float texW, float texH, bool flipX, bool flipY) {
    // A flip starts at the far edge and walks back with a negative extent: texX 0.25 and texW 0.5
    // become 0.75 and -0.5, covering the same texels in reverse.
    if (flipX) {
        texX += texW;
        texW = -texW;
    }
    if (flipY) {
        texY += texH;
        texH = -texH;
    }
    const bool rotated = FApplyRotation;
    TMatrix4f savedProj, savedModel;
    float qs[4] = {x, y, width, height};
    if (rotated) {
        savedProj = FProjMatrix;
        savedModel = FModelMatrix;
        // A rotated quad is drawn in perspective, so its pixel rectangle must first be turned into
        // world units that land on the same place on screen.
        FProjMatrix = PerspectiveMatrix(FFOV, static_cast<double>(FWidth) / FHeight, FzNear, FzFar);
        // Clip space back to world space.
        const TMatrix4f m = MatrixInvert(MatrixMultiply(FViewMatrix, FProjMatrix));
        const float fw = static_cast<float>(FWidth), fh = static_cast<float>(FHeight);
        // Pixels map to the -1 to 1 clip range: x = 200 on an 800 wide window gives 2 * 200 / 800
        // - 1 = -0.5. Both corners use clip depth 0, which puts them on one plane.
        const TVector4f p1 = VectorTransform({2 * x / fw - 1, 2 * y / fh - 1, 0, 1}, m);
        const TVector4f p2 =
            VectorTransform({2 * (x + width) / fw - 1, 2 * (y + height) / fh - 1, 0, 1}, m);
        float x1 = 0, y1 = 0, z1 = -1;
        // The perspective divide is skipped when w is 0, leaving the starting values in place.
        if (p1[3] != 0) {
            x1 = p1[0] / p1[3];
            y1 = p1[1] / p1[3];
            z1 = p1[2] / p1[3];
        }
        float w = 0, h = 0;
        if (p2[3] != 0) {
            w = p2[0] / p2[3] - x1;
            h = p2[1] / p2[3] - y1;
        }
        const bool parent = FApplyParent;
        if (parent) {
            // The parent moves the origin to its own centre. That matrix is stored before the
            // rotation is multiplied in, so children can start from it and apply the rotation
            // once.
            MMTranslate(0, 0, z1);
            MMTranslate(x1 + w / 2, y1 + h / 2, 0);
            FApplyParentMatrix = FModelMatrix;
            FApplyParentXYWH = {x1, y1, w, h};
        } else {
            // A child reuses the parent's centred matrix, and its position becomes an offset from
            // the parent's corner.
            FModelMatrix = FApplyParentMatrix;
            x1 -= FApplyParentXYWH[0];
            y1 -= FApplyParentXYWH[1];
            // Mirrors the child's place inside the parent: with a parent width of 10, a child at
            // offset 2 and width 3 moves to 10 - (2 + 3) = 5.
            if (FApplyRotateFlip) x1 = FApplyParentXYWH[2] - (x1 + w);
        }
        MMMultiply(FApplyRotationMatrix);
        QuadSetMatrixs();
        if (parent) {
            qs[0] = -w / 2;
            qs[1] = -h / 2;
            // Only the first rotated quad after SetRotation is the parent; clearing the flag makes
            // the following ones children.
            FApplyParent = false;
        } else {
            // The origin is the parent's centre, so half the parent's size is taken off the
            // corner-based offset.
            qs[0] = x1 - FApplyParentXYWH[2] / 2;
            qs[1] = y1 - FApplyParentXYWH[3] / 2;
        }
        qs[2] = w;
        qs[3] = h;
    }
    ++QuadUploadCounts.qs;
    ++QuadUploadCounts.to;
    ++QuadUploadCounts.draws;
    if (FCreated) {
        const float drawn[] = {qs[0],
                               qs[1],
                               qs[2],
                               qs[3],
                               texX,
                               texY,
                               texW,
                               texH,
                               FLastQuadCol[0],
                               FLastQuadCol[1],
                               FLastQuadCol[2],
                               FLastQuadCol[3],
                               FLastQuadCol2[0],
                               FLastQuadCol2[1],
                               FLastQuadCol2[2],
                               FLastQuadCol2[3],
                               FLastQuadUD[0],
                               FLastQuadUD[1]};
        FrameDigest.MixBytes(drawn, sizeof(drawn));
        // The type takes the low 8 bits, grayscale starts at bit 8 and the mirror flag at bit 16:
        // type 3, gray and mirrored gives 3 + 256 + 65536 = 65795.
        FrameDigest.Mix(uint64_t(FLastQuadTyp) | uint64_t(uint32_t(FLastQuadGray)) << 8 |
                        uint64_t(FApplyRotateFlip ? 1 : 0) << 16);
        // Going through uint32_t stops a negative first value from sign-extending over the second
        // one's half.
        FrameDigest.Mix(uint64_t(uint32_t(FLastQuadUDI[0])) | uint64_t(uint32_t(FLastQuadUDI[1]))
                                                                  << 32);
        FrameDigest.MixDrawState();
        glUniform4f(FQuadQSLoc, qs[0], qs[1], qs[2], qs[3]);
        glUniform4f(FQuadTOLoc, texX, texY, texW, texH);
        // Vertices 6 to 11 are the square with mirrored texture coordinates.
        glDrawArrays(GL_TRIANGLES, FApplyRotateFlip ? 6 : 0, 6);
    }
    LastQS = {qs[0], qs[1], qs[2], qs[3]};
    LastTO = {texX, texY, texW, texH};
    LastFirstVertex = FApplyRotateFlip ? 6 : 0;
    // The caller's matrices return both in the fields and in the shader, so the perspective setup
    // does not leak into the next quad.
    if (rotated) {
        FModelMatrix = savedModel;
        FProjMatrix = savedProj;
        QuadSetMatrixs();
    }
}

void TOGL::SetRotation(float x, float y, float z, float angle, bool flip) {
    // Angle 0 switches the rotation off, but flip still selects the mirrored vertices in
    // QuadRender.
    FApplyRotation = angle != 0;
    FApplyRotationMatrix = RotationMatrix(x, y, z, angle);
    FApplyRotateFlip = flip;
    FApplyParent = true;
}

void TOGL::SetRotation(const TMatrix4f& matrix, bool flip) {
    // The matrix form turns rotation on even for an identity matrix; the angle form with 0 is the
    // way to end it.
    FApplyRotation = true;
    FApplyRotationMatrix = matrix;
    FApplyRotateFlip = flip;
    FApplyParent = true;
}

} // namespace kelm
