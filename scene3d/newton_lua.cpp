// The scripts' physics and line rendering; see newton_lua.h.
#include "scene3d/newton_lua.h"

#include "lua/game_lua.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"
#include "render/ogl.h"
#include "render/shader.h"
#include "scene3d/binary_model.h"
#include "scene3d/gl_helpers.h"
#include "scene3d/lua_matrix.h"
#include "scene3d/ogl_lua.h"

#include <algorithm>
#include <cmath>
#include <epoxy/gl.h>
#include <lua5.2/lua.h>
#include <map>
#include <thread>

namespace kelm {

// Gives Lua scripts rigid-body physics. LUARegister_Newton binds script names to wrappers that
// turn string handles back into worlds, bodies and shapes; a handle that no longer resolves makes
// the call do nothing or return "0" or a neutral value. A world owns its objects, and each object
// gathers pushes until the physics step calls back for them, after which Update copies the new
// matrices out for scripts to read. Shapes live apart from worlds in one map, which also serves to
// check shape handles. The debug view sends shape outlines through the single shared line
// renderer, created on first use.
std::unique_ptr<TKRAM3_LineRenderer> LineRenderer;

namespace {

// Also stands for "not set": ApplyForceAndTorque skips gravity, counter force, force or torque
// equal to it.
constexpr TVector3f Null{0, 0, 0};

// The collisions scripts hold, by the handle they were given.
std::map<const void*, platform::PhysicsShapeRef>& ScriptShapes() {
    // Allocated once and never deleted, so the shape references in it are not released during
    // static destruction at exit.
    static auto* shapes = new std::map<const void*, platform::PhysicsShapeRef>();
    return *shapes;
}

// Copies the 16 elements by linear index and leaves the layout to MatrixElement. FromPhysics walks
// the same index, so the two must change together or matrices read back from a body would come out
// rearranged.
platform::PhysicsMatrix ToPhysics(const TMatrix4f& m) {
    platform::PhysicsMatrix p{};
    for (int k = 0; k < 16; ++k)
        p[size_t(k)] = MatrixElement(m, k);
    return p;
}

TMatrix4f FromPhysics(const platform::PhysicsMatrix& p) {
    TMatrix4f m{};
    for (int k = 0; k < 16; ++k)
        MatrixElement(m, k) = p[size_t(k)];
    return m;
}

platform::PhysicsVector ToVec(const TVector3f& v) {
    return {v[0], v[1], v[2]};
}

// The zero test keeps a resting body or an absent force from dividing by zero. Otherwise the
// result has length 1: {3, 0, 4} has length 5 and gives {0.6, 0, 0.8}.
TVector3f NormaliseOrZero(const TVector3f& v) {
    const float len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len == 0) return Null;
    return {v[0] / len, v[1] / len, v[2] / len};
}

// Reads three consecutive arguments, so a call with first = 2 uses arguments 2, 3 and 4.
TVector3f Vec(lua_State* L, int first) {
    return {LuaFloatArg(L, first), LuaFloatArg(L, first + 1), LuaFloatArg(L, first + 2)};
}

TNewtonWorld* WorldArg(lua_State* L, int index) {
    return lua_stringtoClass<TNewtonWorld>(L, index);
}

TNewtonObject* BodyArg(lua_State* L, int index) {
    return lua_stringtoClass<TNewtonObject>(L, index);
}

// Looks the pointer up in the map instead of casting it, so a freed shape, or a handle to
// something else, gives null and is never dereferenced.
platform::PhysicsShapeRef ShapeArg(lua_State* L, int index) {
    const void* p = lua_stringtoPointer(L, index);
    auto it = ScriptShapes().find(p);
    return it == ScriptShapes().end() ? nullptr : it->second;
}

// Shared end of both body-creating functions. A dead world or a null shape gives the script "0",
// which later body calls treat as no body.
int PushBody(lua_State* L, TNewtonWorld* world, const platform::PhysicsShapeRef& shape,
             const TMatrix4f& matrix, float mass) {
    if (!world || !shape) {
        lua_pushstring(L, "0");
        return 1;
    }
    auto object = std::make_unique<TNewtonObject>(&world->World());
    object->CreateBody(matrix, shape, mass);
    // The world takes ownership, and the script gets the address of the heap object. That address
    // stays the same when the world's list grows, so the handle and the callback set in CreateBody
    // keep working.
    lua_pushClassAsString(L, world->AddObject(std::move(object)));
    return 1;
}

int L_NEWTON_GET_MEMORY_USED(lua_State* L) {
    lua_pushnumber(L, static_cast<lua_Number>(platform::PhysicsMemoryUsed()));
    return 1;
}

int L_NEWTON_WORLD_CREATE(lua_State* L) {
    // hardware_concurrency may return 0 when the count is unknown; NewtonSolverThreads turns that
    // into one thread.
    const auto processors = static_cast<int32_t>(std::thread::hardware_concurrency());
    lua_pushClassAsString(L, new TNewtonWorld(processors));
    return 1;
}

int L_NEWTON_WORLD_DESTROY(lua_State* L) {
    // Deleting null is harmless, so a dead handle needs no test. The destructor also forgets the
    // world's own handle.
    delete WorldArg(L, 1);
    return 0;
}

int L_NEWTON_WORLD_UPDATE(lua_State* L) {
    if (TNewtonWorld* w = WorldArg(L, 1)) w->Update(LuaFloatArg(L, 2));
    return 0;
}

int L_NEWTON_WORLD_DEBUG_DRAW(lua_State* L) {
    TNewtonWorld* w = WorldArg(L, 1);
    // The program comes from the handle OGL_GLSL_CREATE returned, and one that failed to build
    // gives null, so nothing is drawn.
    TGLSL_Program* program = GetGLSLFromPointer(L, 2);
    if (w && program) w->DrawDebug(*program);
    return 0;
}

// Uses the collision already held by the model. A missing model or one without a collision reaches
// PushBody as null and gives "0".
int L_NEWTON_BODY_CREATE_MODEL(lua_State* L) {
    auto* model = lua_stringtoClass<TKRAM3_BinaryModel>(L, 2);
    return PushBody(L, WorldArg(L, 1), model ? model->FCollision : nullptr, LuaMatrixArg(L, 3),
                    LuaFloatArg(L, 4));
}

int L_NEWTON_BODY_CREATE_OBJECT(lua_State* L) {
    return PushBody(L, WorldArg(L, 1), ShapeArg(L, 2), LuaMatrixArg(L, 3), LuaFloatArg(L, 4));
}

int L_NEWTON_BODY_GET_MATRIX(lua_State* L) {
    TNewtonObject* b = BodyArg(L, 1);
    // Scripts always get a matrix, the identity for a dead handle. For a live body it is the copy
    // taken at the last update or set, not a fresh read from the physics layer.
    lua_pushMatrix4f(L, b ? b->GetMatrix() : IdentityMatrix());
    return 1;
}

int L_NEWTON_BODY_SET_MATRIX(lua_State* L) {
    if (TNewtonObject* b = BodyArg(L, 1)) b->SetMatrix(LuaMatrixArg(L, 2));
    return 0;
}

// One wrapper for every setter or adder taking a vector; the member to call is fixed at compile
// time by the registration.
template <void (TNewtonObject::*Set)(const TVector3f&)> int BodyVector(lua_State* L) {
    if (TNewtonObject* b = BodyArg(L, 1)) (b->*Set)(Vec(L, 2));
    return 0;
}

// The vector turned by the body's rotation.
template <void (TNewtonObject::*Add)(const TVector3f&)> int BodyDirectional(lua_State* L) {
    // Uses the object's stored matrix, so the direction follows the body's pose as of the last
    // update or SetMatrix call.
    if (TNewtonObject* b = BodyArg(L, 1)) (b->*Add)(RotateVector(Vec(L, 2), b->GetMatrix()));
    return 0;
}

int L_NEWTON_BODY_LINEARDAMPENING(lua_State* L) {
    TNewtonObject* b = BodyArg(L, 1);
    // The object can exist without a body when the physics layer refused to create one, so both
    // pointers are tested.
    if (b && b->Body()) b->Body()->SetLinearDamping(LuaFloatArg(L, 2));
    return 0;
}

int L_NEWTON_BODY_ANGULARDAMPENING(lua_State* L) {
    TNewtonObject* b = BodyArg(L, 1);
    if (b && b->Body()) b->Body()->SetAngularDamping(ToVec(Vec(L, 2)));
    return 0;
}

// A shape made for a script: its world must be live; the optional offset matrix is read only
// when the call has that many arguments.
int MakeShape(lua_State* L, platform::PhysicsShapeKind kind, int sizes, int matrixArgs) {
    if (!WorldArg(L, 1)) {
        lua_pushstring(L, "0");
        return 1;
    }
    platform::PhysicsShapeParams p;
    p.Kind = kind;
    float v[3] = {0, 0, 0};
    for (int k = 0; k < sizes; ++k)
        v[k] = LuaFloatArg(L, 2 + k);
    switch (sizes) {
    case 3:
        // Box sizes, or two radii and the height.
        p.X = v[0];
        p.Y = v[1];
        p.Z = v[2];
        break;
    case 2:
        // With two sizes the second goes to Z, and Y keeps its default. The physics layer reads
        // these fields by kind, so the slots must not be shifted together.
        p.X = v[0];
        p.Z = v[1];
        break;
    case 1:
        p.X = v[0];
        break;
    default:
        break;
    }
    p.ShapeID = LuaInt(L, 2 + sizes);
    if (lua_gettop(L) >= matrixArgs) p.Offset = ToPhysics(LuaMatrixArg(L, matrixArgs));
    platform::PhysicsShapeRef shape = platform::MakePhysicsShape(p);
    // The map's reference keeps the shape alive while the script has only its address as text.
    ScriptShapes()[shape.get()] = shape;
    lua_pushPointerAsString(L, shape.get());
    return 1;
}

int L_NEWTON_COLLISION_CREATE_NULL(lua_State* L) {
    // No sizes, so the ID is argument 2. The matrix position of 99 is beyond any ordinary call,
    // which leaves the offset at its default.
    return MakeShape(L, platform::PhysicsShapeKind::Null, 0, 99);
}

template <platform::PhysicsShapeKind Kind, int Sizes, int MatrixArg> int Shape(lua_State* L) {
    return MakeShape(L, Kind, Sizes, MatrixArg);
}

int L_NEWTON_COLLISION_FREE(lua_State* L) {
    const void* p = lua_stringtoPointer(L, 1);
    // The handle is forgotten only if the pointer was a script shape, so passing another object's
    // handle here leaves that one usable. After the erase, p serves as a key and is not
    // dereferenced.
    if (ScriptShapes().erase(p)) ForgetLuaHandle(p);
    return 0;
}

} // namespace

void ForgetScriptCollisions() {
    // The handles go first, because the map's keys are the only list of them.
    for (const auto& entry : ScriptShapes())
        ForgetLuaHandle(entry.first);
    ScriptShapes().clear();
}

int32_t NewtonSolverThreads(int32_t processors) {
    // Integer halving, then the limits: 0 or 1 processors give 1 thread, 6 give 3, and 32 would
    // give 16 but is held to 8.
    return std::clamp(processors / 2, 1, 8);
}

TNewtonObject::TNewtonObject(platform::PhysicsWorld* world)
    : FWorld(world), FMatrix0(IdentityMatrix()), FMatrix1(IdentityMatrix()) {}

TNewtonObject::~TNewtonObject() {
    // Only the handle is dropped here. The body's callback holds this object's address, so the
    // body has to be destroyed first, as TNewtonWorld::Clear does.
    ForgetLuaHandle(this);
}

// Can be called again to replace the body: the old velocity is read before the old body is
// destroyed and given to the new one. A first body starts at rest.
void TNewtonObject::CreateBody(const TMatrix4f& matrix, const platform::PhysicsShapeRef& collision,
                               float mass) {
    FMatrix0 = matrix;
    FMatrix1 = matrix;
    platform::PhysicsVector velocity{};
    if (FBody) {
        velocity = FBody->Velocity();
        DestroyBody();
    }
    FBody = FWorld->CreateDynamicBody(collision, ToPhysics(matrix));
    // A refused body leaves FBody null; the matrix is still stored, and the other methods check
    // for null before touching the body.
    if (!FBody) return;
    // The physics layer calls this during a step, which is when the gathered pushes reach the
    // body. It captures this, so the object must not move or die before its body.
    FBody->ForceProcedure = [this](platform::PhysicsBody& body, float) {
        ApplyForceAndTorque(body);
    };
    FBody->SetMassProperties(mass);
    FBody->SetVelocity(velocity);
    FBody->SetContinuousCollision(true);
    FBody->SetAutoSleep(true);
}

void TNewtonObject::DestroyBody() {
    if (FBody) FWorld->DestroyBody(FBody);
    FBody = nullptr;
}

void TNewtonObject::SetMatrix(const TMatrix4f& matrix) {
    // An unchanged matrix is not sent, so a script that writes back what it just read does not
    // disturb the body.
    if (matrix == FMatrix0) return;
    FMatrix0 = matrix;
    if (FBody) FBody->SetMatrix(ToPhysics(matrix));
}

void TNewtonObject::UpdateMatrix() {
    // Writes FMatrix0 directly, since going through SetMatrix would send the body its own matrix
    // again.
    if (FBody) FMatrix0 = FromPhysics(FBody->Matrix());
}

// Adds up over calls until the next callback: two pushes of {0, 5, 0} act as one of {0, 10, 0}.
// SetForce replaces the sum instead.
void TNewtonObject::AddForce(const TVector3f& v) {
    for (size_t k = 0; k < 3; ++k)
        FForce[k] += v[k];
}

void TNewtonObject::AddTorque(const TVector3f& v) {
    for (size_t k = 0; k < 3; ++k)
        FTorque[k] += v[k];
}

void TNewtonObject::ApplyForceAndTorque(platform::PhysicsBody& body) {
    // Gravity has to come first, because SetForce replaces the body's force while the later calls
    // add to it. The vector is passed as a force and is not multiplied by the mass here.
    if (FGravity != Null) body.SetForce(ToVec(FGravity));
    const platform::PhysicsVector v = body.Velocity();
    const TVector3f velocity{v[0], v[1], v[2]};
    // Pushes along the difference between the wanted and the actual direction, scaled per axis.
    // With no force, velocity {0, 0, -5} and counter force {10, 10, 10}, d is {0, 0, 1} and the
    // push {0, 0, 10} works against the motion. It must read FForce before that is cleared below.
    if (FCounterForce != Null && velocity != Null) {
        const TVector3f f = NormaliseOrZero(FForce);
        const TVector3f n = NormaliseOrZero(velocity);
        const TVector3f d = NormaliseOrZero({f[0] - n[0], f[1] - n[1], f[2] - n[2]});
        body.AddForce({d[0] * FCounterForce[0], d[1] * FCounterForce[1], d[2] * FCounterForce[2]});
    }
    if (FForce != Null) {
        body.AddForce(ToVec(FForce));
        // Force and torque are used up once handed over, so a script repeats them for a lasting
        // push; gravity and counter force stay until set again.
        FForce = Null;
    }
    if (FTorque != Null) {
        body.AddTorque(ToVec(FTorque));
        FTorque = Null;
    }
}

TNewtonWorld::TNewtonWorld(int32_t processors) : FWorld(platform::PhysicsWorld::Create()) {
    FWorld->SetThreadsCount(NewtonSolverThreads(processors));
    FWorld->SetMinimumFrameRate(60.0f);
    FObjects.reserve(size_t(FSize));
    // Paired with Garbage.Delete in the destructor.
    Garbage.Add(this);
}

TNewtonWorld::~TNewtonWorld() {
    // Bodies and objects go while FWorld still exists, since DestroyBody calls into it.
    Clear();
    // Model collisions made for this world go with it.
    if (BinaryModel_Manager)
        for (const auto& item : BinaryModel_Manager->Items())
            if (item.Model && item.Model->FCollisionWorld == this) {
                item.Model->FCollision.reset();
                item.Model->FCollisionWorld = nullptr;
            }
    FWorld.reset();
    ForgetLuaHandle(this);
    Garbage.Delete(this);
}

void TNewtonWorld::Clear() {
    // Each body is destroyed before its object, so no callback is left pointing at a deleted
    // object. FSize keeps its grown value.
    for (auto& object : FObjects)
        object->DestroyBody();
    FWorld->DestroyAllBodies();
    FObjects.clear();
}

void TNewtonWorld::Update(float step) {
    // The step must come first; the loop then copies the resulting poses that GetMatrix returns
    // until the next update.
    FWorld->Update(step);
    for (auto& object : FObjects)
        object->UpdateMatrix();
}

TNewtonObject* TNewtonWorld::AddObject(std::unique_ptr<TNewtonObject> object) {
    // Grows in tens: the eleventh object raises FSize from 10 to 20. Reserving moves only the
    // owning pointers, not the objects.
    if (Count() == FSize) {
        FSize += 10;
        FObjects.reserve(size_t(FSize));
    }
    FObjects.push_back(std::move(object));
    return FObjects.back().get();
}

void TNewtonWorld::DrawDebug(TGLSL_Program& program) {
    if (!LineRenderer) LineRenderer = std::make_unique<TKRAM3_LineRenderer>();
    for (auto& object : FObjects) {
        // Objects without a body or shape have no outline to draw.
        if (!object->Body() || !object->Body()->Shape()) continue;
        // Each body is its own batch and draw call, so the buffer is rewound per body and needs
        // room only for the largest outline.
        LineRenderer->BeginLines();
        platform::ForEachShapePolygon(
            *object->Body()->Shape(), ToPhysics(object->GetMatrix()),
            [](const float* points, int32_t count) { LineRenderer->AddLines(points, count); });
        LineRenderer->EndLines(program);
    }
}

// Room for the first 10 vertices.
TKRAM3_LineRenderer::TKRAM3_LineRenderer() : FLineData(size_t(10) * 3) {}

TKRAM3_LineRenderer::~TKRAM3_LineRenderer() = default;

void TKRAM3_LineRenderer::AddLines(const float* points, int32_t count) {
    // A single point has no edge; zero or negative counts stop here too.
    if (count <= 1) return;
    const int32_t needed = FCount + 2 * count;
    // Each edge takes two vertices, and ten spare ones limit regrowth. With 8 stored and a
    // four-cornered polygon coming, needed is 16, over the initial 10, so FSize becomes 26; resize
    // keeps the vertices already written.
    if (needed > FSize) {
        FSize = needed + 10;
        FLineData.resize(size_t(FSize) * 3);
    }
    for (int32_t i = 0; i < count; ++i) {
        // The remainder closes the outline: with four points, the last edge runs from point 3 back
        // to point 0.
        const int32_t j = (i + 1) % count;
        std::copy_n(points + size_t(i) * 3, 3, FLineData.begin() + std::ptrdiff_t(FCount) * 3);
        std::copy_n(points + size_t(j) * 3, 3, FLineData.begin() + std::ptrdiff_t(FCount + 1) * 3);
        FCount += 2;
    }
}

void TKRAM3_LineRenderer::EndLines(TGLSL_Program& program) {
    if (!OGLContextCurrent() || FCount == 0) return;
    // Only the filled part is uploaded, not the spare room: 8 vertices of 3 floats are 96 bytes.
    const auto bytes = static_cast<int32_t>(size_t(FCount) * 3 * sizeof(float));
    // The buffer is created at the first real draw, when a context is known to be current, and
    // refilled after that.
    if (!FVBO)
        FVBO = std::make_unique<TOGL_VBO>(VAAT(vaatV), bytes, FLineData.data(), GL_STATIC_DRAW);
    else
        FVBO->Update(bytes, FLineData.data());
    FVBO->Bind();
    // The program must be in use before its matrices are set, since OpenGL uniform calls act on
    // the current program.
    program.Use();
    program.SetMatrixs();
    glDrawArrays(GL_LINES, 0, FCount);
    LeaveDrawState();
}

void LUARegister_Newton() {
    using K = platform::PhysicsShapeKind;
    SetLuaApiFunction("NEWTON_GET_MEMORY_USED", L_NEWTON_GET_MEMORY_USED);
    SetLuaApiFunction("NEWTON_WORLD_CREATE", L_NEWTON_WORLD_CREATE);
    SetLuaApiFunction("NEWTON_WORLD_DESTROY", L_NEWTON_WORLD_DESTROY);
    SetLuaApiFunction("NEWTON_WORLD_UPDATE", L_NEWTON_WORLD_UPDATE);
    SetLuaApiFunction("NEWTON_WORLD_DEBUG_DRAW", L_NEWTON_WORLD_DEBUG_DRAW);
    SetLuaApiFunction("NEWTON_BODY_CREATE_MODEL", L_NEWTON_BODY_CREATE_MODEL);
    SetLuaApiFunction("NEWTON_BODY_CREATE_OBJECT", L_NEWTON_BODY_CREATE_OBJECT);
    SetLuaApiFunction("NEWTON_BODY_GET_MATRIX", L_NEWTON_BODY_GET_MATRIX);
    SetLuaApiFunction("NEWTON_BODY_SET_MATRIX", L_NEWTON_BODY_SET_MATRIX);
    // The ADD names sum with pushes not yet used, while SETFORCE and SETTORQUE below overwrite
    // them.
    SetLuaApiFunction("NEWTON_BODY_ADDFORCE", BodyVector<&TNewtonObject::AddForce>);
    SetLuaApiFunction("NEWTON_BODY_ADDTORQUE", BodyVector<&TNewtonObject::AddTorque>);
    SetLuaApiFunction("NEWTON_BODY_ADDFORCE_DIRECTIONAL",
                      BodyDirectional<&TNewtonObject::AddForce>);
    SetLuaApiFunction("NEWTON_BODY_ADDTORQUE_DIRECTIONAL",
                      BodyDirectional<&TNewtonObject::AddTorque>);
    SetLuaApiFunction("NEWTON_BODY_SETFORCE", BodyVector<&TNewtonObject::SetForce>);
    SetLuaApiFunction("NEWTON_BODY_SETTORQUE", BodyVector<&TNewtonObject::SetTorque>);
    SetLuaApiFunction("NEWTON_BODY_SETCOUNTERFORCE", BodyVector<&TNewtonObject::SetCounterForce>);
    SetLuaApiFunction("NEWTON_BODY_LINEARDAMPENING", L_NEWTON_BODY_LINEARDAMPENING);
    SetLuaApiFunction("NEWTON_BODY_ANGULARDAMPENING", L_NEWTON_BODY_ANGULARDAMPENING);
    SetLuaApiFunction("NEWTON_BODY_SETGRAVITY", BodyVector<&TNewtonObject::SetGravity>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_NULL", L_NEWTON_COLLISION_CREATE_NULL);
    // The numbers are the count of sizes and the matrix argument, which is the count plus 3 for
    // the world, the ID and the matrix itself. A new shape must keep that relation.
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_BOX", Shape<K::Box, 3, 6>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_CAPSULE", Shape<K::Capsule, 2, 5>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_CHAMFERCYLINDER", Shape<K::ChamferCylinder, 2, 5>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_CONE", Shape<K::Cone, 2, 5>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_CYLINDER", Shape<K::Cylinder, 2, 5>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_SPHERE", Shape<K::Sphere, 1, 4>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_TAPEREDCAPSULE", Shape<K::TaperedCapsule, 3, 6>);
    SetLuaApiFunction("NEWTON_COLLISION_CREATE_TAPEREDCYLINDER", Shape<K::TaperedCylinder, 3, 6>);
    SetLuaApiFunction("NEWTON_COLLISION_FREE", L_NEWTON_COLLISION_FREE);
}

} // namespace kelm
