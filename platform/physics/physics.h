// Rigid-body physics for the scripts' 3D scenes: worlds, collision shapes and dynamic bodies,
// backed by Bullet. Matrices are 16 floats in the renderer's row-vector order (the translation
// in elements 12, 13, 14). A body's forces are set by its force procedure, which each step calls
// for every awake body before it moves; there is no gravity but what that procedure applies.
// Shapes are shared: a body keeps its own reference, so a shape may be released while bodies
// use it. Everything runs on the calling thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kelm::platform {

using PhysicsMatrix = std::array<float, 16>;
using PhysicsVector = std::array<float, 3>;

PhysicsMatrix PhysicsIdentity();

class PhysicsShape;
using PhysicsShapeRef = std::shared_ptr<PhysicsShape>;

// Shapes along the x axis where they have one (capsules, cylinders, cones), as the scripts'
// physics has always laid them out; an offset matrix places the shape within its body.
enum class PhysicsShapeKind : uint8_t {
    Null,
    Box,
    Sphere,
    Capsule,
    ChamferCylinder,
    Cone,
    Cylinder,
    TaperedCapsule,
    TaperedCylinder,
    ConvexHull,
    Tree,
};

struct PhysicsShapeParams {
    PhysicsShapeKind Kind = PhysicsShapeKind::Null;
    // Box: sizes x, y, z. Round shapes: radius 0, radius 1 (tapered only), height.
    float X = 0, Y = 0, Z = 0;
    int32_t ShapeID = 0;
    PhysicsMatrix Offset = PhysicsIdentity();
};

PhysicsShapeRef MakePhysicsShape(const PhysicsShapeParams& params);
// A convex hull over points (x, y, z each).
PhysicsShapeRef MakeConvexHullShape(const std::vector<float>& points, int32_t shapeID);
// A static triangle mesh: three points (nine floats) per triangle; at least one triangle.
PhysicsShapeRef MakeTreeShape(const std::vector<float>& triangles);
int32_t ShapeUserID(const PhysicsShape& shape);
// Hands every face of the shape placed at the matrix to the procedure as its corners (three
// floats each, consecutive) and their count. Round shapes come as a hull of triangles.
void ForEachShapePolygon(const PhysicsShape& shape, const PhysicsMatrix& matrix,
                         const std::function<void(const float* points, int32_t count)>& face);

class PhysicsWorld;

class PhysicsBody {
public:
    virtual ~PhysicsBody() = default;
    virtual PhysicsMatrix Matrix() const = 0;
    virtual void SetMatrix(const PhysicsMatrix& matrix) = 0;
    virtual PhysicsVector Velocity() const = 0;
    virtual void SetVelocity(const PhysicsVector& velocity) = 0;
    virtual void SetMassProperties(float mass) = 0;
    // Only inside the force procedure: replaces, or adds to, the step's force and torque.
    virtual void SetForce(const PhysicsVector& force) = 0;
    virtual void AddForce(const PhysicsVector& force) = 0;
    virtual void AddTorque(const PhysicsVector& torque) = 0;
    virtual void SetLinearDamping(float value) = 0;
    virtual void SetAngularDamping(const PhysicsVector& value) = 0;
    virtual void SetContinuousCollision(bool on) = 0;
    virtual void SetAutoSleep(bool on) = 0;
    virtual const PhysicsShapeRef& Shape() const = 0;
    // Called once per step while the body is awake, with the step's time.
    std::function<void(PhysicsBody& body, float step)> ForceProcedure;
};

class PhysicsWorld {
public:
    static std::unique_ptr<PhysicsWorld> Create();
    virtual ~PhysicsWorld() = default;
    // The solver's worker count the caller asks for; this layer steps on the calling thread.
    virtual void SetThreadsCount(int32_t count) = 0;
    virtual int32_t ThreadsCount() const = 0;
    // Fixed substeps of 1/rate seconds at least (the world steps at least this often).
    virtual void SetMinimumFrameRate(float rate) = 0;
    virtual PhysicsBody* CreateDynamicBody(const PhysicsShapeRef& shape,
                                           const PhysicsMatrix& matrix) = 0;
    virtual void DestroyBody(PhysicsBody* body) = 0;
    virtual void DestroyAllBodies() = 0;
    // Advances the world by step seconds; returns once every procedure of the step has run.
    // A step that is not a positive number does nothing; one longer than kMaxUpdateSubsteps
    // substeps advances that many, so one call's work stays bounded.
    static constexpr int32_t kMaxUpdateSubsteps = 600;
    virtual void Update(float step) = 0;
};

// Bytes the physics library holds in its own allocations.
int64_t PhysicsMemoryUsed();

} // namespace kelm::platform
