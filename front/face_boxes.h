// The face boxes: the three lists of unit portraits (humans, vehicles, buildings) that the
// interface's unit lists show, rebuilt when the units changed, in their order (sort number, then
// the newer unit first, important humans before all others), and each face's flashing: an event
// of one of four kinds lights the face 200 ms on and 200 ms off for as long as the event is at
// most 1000 ms old.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelm {

class TQVUnit;

// The per-face state the unit lists read.
class TDXFace {
public:
    int32_t LIcon = 0, RIcon = 0;
    std::array<bool, 5> DoFlash{};       // 1..4
    std::array<uint32_t, 5> LastFlash{}; // 1..4
};

struct TMyFace {
    int32_t Index = 0;    // the unit number
    int32_t BoxIndex = 0; // 1 human, 2 vehicle, 3 building
    std::unique_ptr<TDXFace> Face;
};

class TFaceBox {
public:
    explicit TFaceBox(int32_t type) : FaceType(type) {}
    int32_t FaceType = 0; // 0 humans, 1 vehicles, 2 buildings
    int32_t FaceCount = 0;
    std::vector<int32_t> FaceIndexes; // indexes into MyFaces, in display order
    // The grid of a unit list of the size: columns, rows, face height and width; 0 each when
    // the box is empty.
    void GetSizesEtc(int32_t Width, int32_t Height, int32_t& Col, int32_t& Row, int32_t& H,
                     int32_t& W) const;
};

// The side whose units a spectator (local side 9) sees in the lists.
extern int32_t SpectatorViewSide;
extern std::array<std::unique_ptr<TFaceBox>, 3> FaceBoxes;
extern std::vector<TMyFace> MyFaces;

// What the faces ask of the parts that own the units' technology types, portraits and the
// scripts' sort. Unset: every unit is listed, portraits are not generated, the scripts do not sort.
struct TFaceHooks {
    // Whether the unit's technology type lets it be listed (not none, not a factory extension).
    std::function<bool(const TQVUnit&)> listed_by_tech_type;
    // The unit's portrait generated when it has none.
    std::function<void(int32_t unit)> GenUnitFace;
    // The scripts' order of a list (KGUI_FACESORTCALLBACK): the new order of the positions.
    std::function<std::vector<int32_t>(const std::vector<int32_t>& faces)> SortFaceList;
};
#define KELM_FACE_HOOKS_FIELDS(X)                                                                  \
    X(TFaceHooks, listed_by_tech_type)                                                             \
    X(TFaceHooks, GenUnitFace)                                                                     \
    X(TFaceHooks, SortFaceList)
inline TFaceHooks FaceHooks;

void CreateFaceBoxes();
void ClearFaceBoxes();
// Builds the boxes when the units changed (jednotky_zmeneny), then updates every face's icons
// and flashing at the millisecond tick now.
void RefreshFaces(uint32_t now);
// The order of two faces (MyFaces indexes): negative puts a first.
int32_t FaceSortProc(int32_t a, int32_t b);

} // namespace kelm
