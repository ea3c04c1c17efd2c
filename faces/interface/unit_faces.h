// Interface portraits: one picture per unit number for the unit lists and panels. A human shows
// its composed face (80 x 100), a vehicle a picture of its chassis, engine, control and weapon
// laid over its nation's background (150 x 120), a building the picture of its kind or
// technology (80 x 80 over a background, or a picture file as it is). Each record keeps the
// picture as made, a 32-bit copy and an OpenGL texture; records move with unit numbers and are
// freed when a unit's looks change. Also the grid in which portraits fit a box.
#pragma once

#include "pictures/layer.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace kelm {

struct TXichtPortret;
class TQVHuman;
class TQVUnit;

struct TFaceList {
    // 16-bit pixels (faces, 16-bit files), 3 bytes a pixel (assembled pictures, 24-bit files) or
    // 4 bytes a pixel (32-bit files); empty when the record is empty.
    std::vector<uint8_t> BigFace;
    // The same picture, 4 bytes a pixel.
    std::vector<uint8_t> BigFace32;
    int32_t BigFaceW = 0;
    int32_t BigFaceH = 0;
    uint32_t OGLTex = 0;

    bool Empty() const { return BigFace.empty() && BigFace32.empty() && OGLTex == 0; }
};

constexpr int32_t kMaxUnitFaces = 20000;
// UnitFaces[n] is the record of unit number n (1..20000).
extern std::array<TFaceList, kMaxUnitFaces + 1> UnitFaces;

// The interface folder of the player's nation with a trailing backslash ("Arab\", "Rus\" or
// "Amer\"; the game screen sets it with its side), whose "Faces\" hold the fall-back pictures.
extern std::string InterfaceFolder;
// The technology name of a building for its picture ("" when it has none: no technology or a
// factory extension). Set by the technology tables.
extern std::function<std::string(const TQVUnit& building)> UnitTechName_hook;
// The hook census (programs/*/wiring.cpp, tests/wiring_census_test.cpp) walks these hooks.
#define KELM_FACES_INTERFACE_UNIT_FACES_SINGLE_HOOKS(X) X(kelm, UnitTechName_hook)

void FacesFitInRect(int32_t FaceCount, int32_t Width, int32_t Height, int32_t MaxW, int32_t MaxH,
                    int32_t FrameW, int32_t FrameH, int32_t& MaxFW, int32_t& MaxFH, int32_t& MaxD,
                    int32_t& MaxE);

void GenUnitFace(int32_t n);
void GenPeopleFace(TFaceList& record, const TQVHuman& human);
bool GenVehicleFace(TFaceList& record, const std::string& file, const std::string& folder,
                    bool NoOGL);
bool GenBuildingFace2(TFaceList& record, const std::string& file, const std::string& folder,
                      bool NoOGL);
void GenBuildingFace(TFaceList& record, const std::string& file, bool NoOGL);
void CreateBigFace32(TFaceList& record, bool NoOGL);
void CreateBigFace32_V2(TFaceList& record, int32_t Bits, bool NoOGL);
void DestroyFaceList(TFaceList& record);
// Frees the record of a unit number (none outside 1..20000).
void DestroyUnitFace(int32_t n);
void TransferFace(int32_t from, int32_t to, bool died);
void FaceGenGen(tlayer* layer, int32_t sex, int32_t cls, const TXichtPortret* portrait,
                int32_t side);
void FaceGenInit();
void FaceGenClose();
std::string GenUnitFace_i2c(int32_t n);
void CopyRGBToRGBA(const uint8_t* source, uint8_t* destination, int32_t W, int32_t H);
void FlipData32(std::vector<uint8_t>& block, int32_t W, int32_t H);

// The file name of a vehicle's picture ("vehimg-a-03-01-02-11.TGA").
std::string VehicleFaceName(int32_t nation, int32_t chassis, int32_t engine, int32_t control,
                            int32_t weapon);

} // namespace kelm
