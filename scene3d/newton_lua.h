// The scripts' rigid-body physics (the NEWTON_ functions) over the physics layer
// (platform/physics/physics.h): worlds, collision shapes and dynamic bodies that collect one step's
// pushes, and the line renderer that outlines every body's shape for the debug view.
#pragma once

#include "platform/physics/physics.h"
#include "render/garbage.h"
#include "scene3d/lua_matrix.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace kelm {

class TGLSL_Program;
class TOGL_VBO;

// Half the processors, at least 1 and at most 8.
int32_t NewtonSolverThreads(int32_t processors);

class TNewtonObject {
public:
    explicit TNewtonObject(platform::PhysicsWorld* world);
    ~TNewtonObject();
    TNewtonObject(const TNewtonObject&) = delete;
    TNewtonObject& operator=(const TNewtonObject&) = delete;

    void CreateBody(const TMatrix4f& matrix, const platform::PhysicsShapeRef& collision,
                    float mass);
    void DestroyBody();
    const TMatrix4f& GetMatrix() const { return FMatrix0; }
    void SetMatrix(const TMatrix4f& matrix);
    // Reads the body's matrix after a step.
    void UpdateMatrix();
    void AddForce(const TVector3f& v);
    void AddTorque(const TVector3f& v);
    void SetForce(const TVector3f& v) { FForce = v; }
    void SetTorque(const TVector3f& v) { FTorque = v; }
    void SetCounterForce(const TVector3f& v) { FCounterForce = v; }
    void SetGravity(const TVector3f& v) { FGravity = v; }
    void ApplyForceAndTorque(platform::PhysicsBody& body);
    bool CanCollide(const TNewtonObject* /*other*/) const { return true; }

    platform::PhysicsBody* Body() const { return FBody; }
    const TVector3f& Force() const { return FForce; }
    const TVector3f& Torque() const { return FTorque; }
    const TVector3f& Gravity() const { return FGravity; }

private:
    platform::PhysicsWorld* FWorld;
    platform::PhysicsBody* FBody = nullptr;
    TMatrix4f FMatrix0;
    TMatrix4f FMatrix1;
    TVector3f FTorque{};
    TVector3f FForce{};
    TVector3f FCounterForce{};
    TVector3f FGravity{};
};

class TNewtonWorld : public TGarbageItem {
public:
    // The solver's threads for this machine's processor count.
    explicit TNewtonWorld(int32_t processors);
    ~TNewtonWorld() override;
    TNewtonWorld(const TNewtonWorld&) = delete;
    TNewtonWorld& operator=(const TNewtonWorld&) = delete;

    void Clear();
    void Update(float step);
    TNewtonObject* AddObject(std::unique_ptr<TNewtonObject> object);
    void DrawDebug(TGLSL_Program& program);

    platform::PhysicsWorld& World() { return *FWorld; }
    const std::vector<std::unique_ptr<TNewtonObject>>& Objects() const { return FObjects; }
    int32_t Count() const { return static_cast<int32_t>(FObjects.size()); }
    int32_t Size() const { return FSize; }

private:
    std::unique_ptr<platform::PhysicsWorld> FWorld;
    std::vector<std::unique_ptr<TNewtonObject>> FObjects;
    int32_t FSize = 10;
};

class TKRAM3_LineRenderer {
public:
    TKRAM3_LineRenderer();
    ~TKRAM3_LineRenderer();
    TKRAM3_LineRenderer(const TKRAM3_LineRenderer&) = delete;
    TKRAM3_LineRenderer& operator=(const TKRAM3_LineRenderer&) = delete;
    void BeginLines() { FCount = 0; }
    // The closed outline of the polygon: count segments, two vertices each.
    void AddLines(const float* points, int32_t count);
    void EndLines(TGLSL_Program& program);
    int32_t Count() const { return FCount; }
    int32_t Size() const { return FSize; }
    const std::vector<float>& LineData() const { return FLineData; }

private:
    std::vector<float> FLineData;
    int32_t FCount = 0;
    int32_t FSize = 10;
    std::unique_ptr<TOGL_VBO> FVBO;
};

extern std::unique_ptr<TKRAM3_LineRenderer> LineRenderer;

// The physics functions; the physics layer is linked in, so they are always there.
void LUARegister_Newton();
// Releases the collisions scripts still hold and forgets their handles (the GUI's close).
void ForgetScriptCollisions();

} // namespace kelm
