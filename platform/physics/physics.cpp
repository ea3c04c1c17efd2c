// The physics layer over Bullet; see physics.h.
#include "platform/physics/physics.h"

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <atomic>
#include <btBulletDynamicsCommon.h>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace kelm::platform {

namespace {

// Bullet's allocations, counted: each block keeps its size in front of it.
std::atomic<int64_t> gPhysicsBytes{0};
// Must hold a size_t. Being 16, it also keeps a 16-byte alignment of malloc's result intact for
// the pointer handed to Bullet.
constexpr size_t kHeader = 16;

// A request for 100 bytes takes 116 from malloc, stores 100 at the front and returns the address
// 16 bytes in. The count rises by 100, and a failed malloc leaves it unchanged.
void* CountedAlloc(size_t size) {
    auto* raw = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!raw) return nullptr;
    std::memcpy(raw, &size, sizeof size);
    gPhysicsBytes += static_cast<int64_t>(size);
    return raw + kHeader;
}

// Accepts only blocks from CountedAlloc, because it reads the size from the 16 bytes in front of
// the block.
void CountedFree(void* block) {
    if (!block) return;
    unsigned char* raw = static_cast<unsigned char*>(block) - kHeader;
    size_t size = 0;
    std::memcpy(&size, raw, sizeof size);
    gPhysicsBytes -= static_cast<int64_t>(size);
    std::free(raw);
}

// Must run before Bullet's first allocation: a block taken from the default allocator and later
// given to CountedFree would have no size header. For that reason each factory and
// PhysicsWorld::Create calls it first. The static local makes the switch happen once, even with
// several threads calling.
void InstallCountingAllocator() {
    static const bool installed = [] {
        btAlignedAllocSetCustom(CountedAlloc, CountedFree);
        return true;
    }();
    (void)installed;
}

// The sixteen floats are in OpenGL order: the three axes start at 0, 4 and 8 and the position is
// at 12 to 14. Elements 3, 7, 11 and 15 are not read.
btTransform ToTransform(const PhysicsMatrix& m) {
    btTransform t;
    t.setFromOpenGLMatrix(m.data());
    return t;
}

PhysicsMatrix FromTransform(const btTransform& t) {
    PhysicsMatrix m{};
    t.getOpenGLMatrix(m.data());
    m[3] = m[7] = m[11] = 0;
    m[15] = 1;
    return m;
}

bool IsIdentity(const PhysicsMatrix& m) {
    // The comparison is exact, so an offset that differs from identity only by rounding still gets
    // a compound in Wrap.
    return m == PhysicsIdentity();
}

} // namespace

PhysicsMatrix PhysicsIdentity() {
    return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
}

// Owns a Bullet shape together with everything that shape points to. Bodies share it through
// PhysicsShapeRef, while the Bullet bodies hold only a raw pointer to Shape.
class PhysicsShape {
public:
    // Declared so that the shape goes first: a mesh shape reads its triangles, a compound its
    // child, until then.
    std::unique_ptr<btTriangleMesh> Mesh;
    // A shape under an offset lies inside a compound that owns this child.
    std::unique_ptr<btCollisionShape> Child;
    // The shape bodies collide with: either the base shape itself or the compound that places
    // Child at its offset.
    std::unique_ptr<btCollisionShape> Shape;
    int32_t UserID = 0;
    // Taken from the base shape in Wrap. SetMassProperties reads it to keep such bodies static.
    bool Concave = false;
};

namespace {

// A convex hull over two circles of the given radii at x = -h/2 and x = +h/2 (tapered shapes).
std::unique_ptr<btConvexHullShape> TaperedHull(float r0, float r1, float height, bool rounded) {
    auto hull = std::make_unique<btConvexHullShape>();
    // Sixteen points per circle lie on the radius, so the flat sides between them run slightly
    // inside the true circle.
    constexpr int kSides = 16;
    const float half = height / 2;
    for (int k = 0; k < kSides; ++k) {
        const float a = static_cast<float>(k) * 6.2831853f / kSides;
        const float c = std::cos(a);
        const float s = std::sin(a);
        // The false puts off the bounding-box update for each point; recalcLocalAabb below does it
        // once for all of them and must not be left out.
        hull->addPoint(btVector3(-half, r0 * c, r0 * s), false);
        hull->addPoint(btVector3(half, r1 * c, r1 * s), false);
    }
    // Each rounded end is a single tip one radius beyond its circle. Radii 1 and 0.5 with height 4
    // reach from x = -3 to x = 2.5.
    if (rounded) {
        hull->addPoint(btVector3(-half - r0, 0, 0), false);
        hull->addPoint(btVector3(half + r1, 0, 0), false);
    }
    hull->recalcLocalAabb();
    return hull;
}

std::unique_ptr<btCollisionShape> MakeBase(const PhysicsShapeParams& p) {
    // Negative radii and heights are raised to 0 for the round kinds. The box uses its sizes as
    // given.
    const float r = std::max(p.X, 0.0f);
    switch (p.Kind) {
    case PhysicsShapeKind::Null:
        return std::make_unique<btEmptyShape>();
    case PhysicsShapeKind::Box:
        return std::make_unique<btBoxShape>(btVector3(p.X / 2, p.Y / 2, p.Z / 2));
    case PhysicsShapeKind::Sphere:
        return std::make_unique<btSphereShape>(r);
    // btCapsuleShapeX wants the distance between the cap centres. Radius 0.5 and Z = 2 give 1, and
    // a Z below twice the radius gives 0, which is a sphere.
    case PhysicsShapeKind::Capsule:
        // The height is the whole length, caps included.
        return std::make_unique<btCapsuleShapeX>(r, std::max(p.Z - 2 * r, 0.0f));
    // A chamfer cylinder is built as a plain cylinder. Bullet takes half extents here: half the
    // height along x, then the radius along y and z.
    case PhysicsShapeKind::ChamferCylinder:
    case PhysicsShapeKind::Cylinder:
        return std::make_unique<btCylinderShapeX>(btVector3(std::max(p.Z, 0.0f) / 2, r, r));
    case PhysicsShapeKind::Cone:
        return std::make_unique<btConeShapeX>(r, std::max(p.Z, 0.0f));
    case PhysicsShapeKind::TaperedCapsule:
        return TaperedHull(r, std::max(p.Y, 0.0f), std::max(p.Z, 0.0f), true);
    case PhysicsShapeKind::TaperedCylinder:
        return TaperedHull(r, std::max(p.Y, 0.0f), std::max(p.Z, 0.0f), false);
    // These two need point lists, which the parameters used here do not supply.
    // MakeConvexHullShape and MakeTreeShape build them, and asking for them here gives an empty
    // shape.
    case PhysicsShapeKind::ConvexHull:
    case PhysicsShapeKind::Tree:
        break;
    }
    return std::make_unique<btEmptyShape>();
}

PhysicsShapeRef Wrap(std::unique_ptr<btCollisionShape> base, const PhysicsMatrix& offset,
                     int32_t id) {
    InstallCountingAllocator();
    auto shape = std::make_shared<PhysicsShape>();
    shape->UserID = id;
    // Bullet counts btEmptyShape among its concave shapes, so a Null shape is marked as well as a
    // triangle mesh, and a body with either one stays static.
    shape->Concave = base->isConcave();
    // Concave shapes are never put in a compound. MakeTreeShape passes identity, and an empty
    // shape has no surface for an offset to move.
    if (IsIdentity(offset) || shape->Concave) {
        base->setUserIndex(id);
        shape->Shape = std::move(base);
        return shape;
    }
    auto compound = std::make_unique<btCompoundShape>();
    // The compound keeps only a raw pointer to the base. Moving the unique_ptr into Child
    // afterwards leaves that address valid.
    compound->addChildShape(ToTransform(offset), base.get());
    compound->setUserIndex(id);
    shape->Child = std::move(base);
    shape->Shape = std::move(compound);
    return shape;
}

void EmitTriangles(const std::vector<btVector3>& corners, const btTransform& at,
                   const std::function<void(const float*, int32_t)>& face) {
    // The buffer is overwritten for each triangle, so a callback that wants to keep the points
    // must copy them.
    float points[9];
    // Three corners make one triangle, and an incomplete group at the end is ignored.
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const btVector3 p = at(corners[t + size_t(k)]);
            points[k * 3] = p.x();
            points[k * 3 + 1] = p.y();
            points[k * 3 + 2] = p.z();
        }
        face(points, 3);
    }
}

// Gathers the triangles Bullet reports one at a time into a flat corner list for EmitTriangles.
// The corners are copied because the pointer is only good during the call.
class TriangleCollector : public btTriangleCallback {
public:
    std::vector<btVector3> Corners;
    void processTriangle(btVector3* triangle, int, int) override {
        Corners.insert(Corners.end(), triangle, triangle + 3);
    }
};

// Reports the surface of a shape in the space given by at, choosing a route by kind: compounds
// recurse into their children, concave shapes hand over their own triangles, boxes give
// quadrilaterals and other convex shapes go through btShapeHull.
void ShapePolygons(const btCollisionShape& shape, const btTransform& at,
                   const std::function<void(const float*, int32_t)>& face) {
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        // The child transform is on the right of the product, so a point is first placed in the
        // compound and then in the world.
        for (int i = 0; i < compound.getNumChildShapes(); ++i)
            ShapePolygons(*compound.getChildShape(i), at * compound.getChildTransform(i), face);
        return;
    }
    if (shape.isConcave()) {
        TriangleCollector collector;
        // Bullet reports the triangles that meet a query box; this one is large enough to take in
        // the whole mesh. An empty shape reports none.
        const btVector3 big(1e30f, 1e30f, 1e30f);
        static_cast<const btConcaveShape&>(shape).processAllTriangles(&collector, -big, big);
        EmitTriangles(collector.Corners, at, face);
        return;
    }
    if (!shape.isConvex()) return;
    // A box is convex too, so this test must come before the general hull, which would give
    // triangles instead of four-point faces.
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        // A box as its six quadrilaterals.
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        // Corner numbers are bit patterns: bit 0 picks +x, bit 1 +y and bit 2 +z. For half extents
        // (1, 2, 3) corner 5 is (1, -2, 3). Each row goes round its face, hence 0, 1, 3, 2 and not
        // 0, 1, 2, 3, which would cross itself.
        static const int kFaces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                         {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
        float points[12];
        for (const auto& f : kFaces) {
            for (int k = 0; k < 4; ++k) {
                const int c = f[k];
                const btVector3 p = at(btVector3(c & 1 ? h.x() : -h.x(), c & 2 ? h.y() : -h.y(),
                                                 c & 4 ? h.z() : -h.z()));
                points[k * 3] = p.x();
                points[k * 3 + 1] = p.y();
                points[k * 3 + 2] = p.z();
            }
            face(points, 4);
        }
        return;
    }
    // btShapeHull samples the shape in a limited set of directions, so spheres, capsules and
    // cylinders come out as coarse polyhedra.
    btShapeHull hull(static_cast<const btConvexShape*>(&shape));
    hull.buildHull(shape.getMargin());
    std::vector<btVector3> corners;
    corners.reserve(size_t(hull.numIndices()));
    // Turns the indexed hull into a flat list, three corners per triangle, as EmitTriangles
    // expects.
    for (int i = 0; i < hull.numIndices(); ++i)
        corners.push_back(hull.getVertexPointer()[hull.getIndexPointer()[i]]);
    EmitTriangles(corners, at, face);
}

class BulletBody;

// Owns the Bullet world and its bodies. Update splits time into ticks, and before each tick Bullet
// calls PreTick, which lets the bodies' ForceProcedure callbacks set the forces for that tick.
class BulletWorld : public PhysicsWorld {
public:
    BulletWorld() : dispatcher_(&config_), world_(&dispatcher_, &broadphase_, &solver_, &config_) {
        // Without world gravity, weight has to come from the forces that ForceProcedure applies.
        world_.setGravity(btVector3(0, 0, 0));
        // The last argument asks for the call before each tick rather than after it, so forces set
        // there act in that same tick.
        world_.setInternalTickCallback(PreTick, this, true);
    }
    // Bodies take themselves out of world_ when destroyed, so they must go while it still exists.
    ~BulletWorld() override { DestroyAllBodies(); }

    void SetThreadsCount(int32_t count) override { threads_ = std::max(count, 1); }
    int32_t ThreadsCount() const override { return threads_; }
    // A zero, negative or NaN rate falls back to 60, which keeps the division in Update valid.
    void SetMinimumFrameRate(float rate) override { rate_ = rate > 0 ? rate : 60.0f; }
    PhysicsBody* CreateDynamicBody(const PhysicsShapeRef& shape,
                                   const PhysicsMatrix& matrix) override;
    void DestroyBody(PhysicsBody* body) override;
    void DestroyAllBodies() override;
    void Update(float step) override {
        // Written as a negation so that NaN is refused along with zero and negative steps.
        if (!(step > 0)) return;
        // Time beyond the largest number of substeps is dropped, so after a long pause the
        // simulation falls behind instead of taking ticks longer than 1 / rate_.
        step = std::min(step, static_cast<float>(kMaxUpdateSubsteps) / rate_);
        // Rounds up so that no tick is longer than 1 / rate_. At rate 60 a step of 0.04 gives 2.4,
        // so 3 ticks of about 0.0133, provided the limit allows 3. The clamp also catches a
        // product that rounding pushes just over the limit.
        const int substeps = std::clamp(static_cast<int>(std::ceil(step * rate_)), 1,
                                        static_cast<int>(kMaxUpdateSubsteps));
        // The fixed tick is an exact share of the step, so apart from rounding no time is left
        // over for the next call.
        world_.stepSimulation(step, substeps, step / static_cast<float>(substeps));
    }

    btDiscreteDynamicsWorld& World() { return world_; }

private:
    static void PreTick(btDynamicsWorld* world, btScalar step);

    // Declaration order matters from here to world_: each object is given pointers to earlier
    // ones, and destruction runs the other way round.
    btDefaultCollisionConfiguration config_;
    btCollisionDispatcher dispatcher_;
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_;
    // Held by pointer so that body addresses, which callers and Bullet both keep, stay valid when
    // the vector grows.
    std::vector<std::unique_ptr<BulletBody>> bodies_;
    int32_t threads_ = 1;
    float rate_ = 60.0f;
};

// One rigid body, in world_ from construction to destruction. It must not outlive the BulletWorld
// it refers to.
class BulletBody : public PhysicsBody {
public:
    // The body starts with mass 0, which Bullet treats as static. It can move only after
    // SetMassProperties gives it a positive mass.
    BulletBody(BulletWorld& world, PhysicsShapeRef shape, const PhysicsMatrix& matrix)
        : world_(world), shape_(std::move(shape)), motion_(ToTransform(matrix)),
          body_(btRigidBody::btRigidBodyConstructionInfo(0, &motion_, shape_->Shape.get())) {
        body_.setUserPointer(this);
        body_.setRestitution(0);
        world_.World().addRigidBody(&body_);
    }
    ~BulletBody() override { world_.World().removeRigidBody(&body_); }

    // Reads the body's own transform rather than the motion state, which Bullet may fill with an
    // interpolated pose.
    PhysicsMatrix Matrix() const override { return FromTransform(body_.getWorldTransform()); }
    void SetMatrix(const PhysicsMatrix& matrix) override {
        const btTransform t = ToTransform(matrix);
        body_.setWorldTransform(t);
        // The motion state is set as well, so that it does not keep the old pose.
        motion_.setWorldTransform(t);
        body_.activate(true);
    }
    PhysicsVector Velocity() const override {
        const btVector3& v = body_.getLinearVelocity();
        return {v.x(), v.y(), v.z()};
    }
    void SetVelocity(const PhysicsVector& v) override {
        body_.setLinearVelocity(btVector3(v[0], v[1], v[2]));
    }
    // Switches the body between static and dynamic. It is taken out and added again because Bullet
    // chooses its collision group and its list of moving bodies when a body is added, from whether
    // it is static at that moment.
    void SetMassProperties(float mass) override {
        // A triangle mesh cannot move: it stays a static body whatever its mass.
        if (shape_->Concave || !(mass > 0)) mass = 0;
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape_->Shape->calculateLocalInertia(mass, inertia);
        world_.World().removeRigidBody(&body_);
        body_.setMassProps(mass, inertia);
        // Refreshes the world-space inertia from the new local values and the current rotation.
        body_.updateInertiaTensor();
        world_.World().addRigidBody(&body_);
        // Bullet puts a static body to sleep when it is added, so one that has just gained mass
        // would otherwise stay asleep.
        body_.activate(true);
    }
    void SetForce(const PhysicsVector& f) override {
        // This clears the torque too, so AddTorque has to come after SetForce.
        body_.clearForces();
        AddForce(f);
    }
    void AddForce(const PhysicsVector& f) override {
        body_.applyCentralForce(btVector3(f[0], f[1], f[2]));
    }
    void AddTorque(const PhysicsVector& t) override {
        body_.applyTorque(btVector3(t[0], t[1], t[2]));
    }
    void SetLinearDamping(float value) override {
        // Bullet sets both damping factors in one call, so the angular one is passed back
        // unchanged.
        body_.setDamping(std::clamp(value, 0.0f, 1.0f), body_.getAngularDamping());
    }
    void SetAngularDamping(const PhysicsVector& v) override {
        // One factor for all axes: the largest asked for.
        const float d = std::clamp(std::max({v[0], v[1], v[2]}), 0.0f, 1.0f);
        body_.setDamping(body_.getLinearDamping(), d);
    }
    void SetContinuousCollision(bool on) override {
        btVector3 centre;
        btScalar radius = 0;
        shape_->Shape->getBoundingSphere(centre, radius);
        // The swept test applies only when a tick moves the body further than the threshold. A
        // bounding radius of 2 gives a threshold of 1 and a swept sphere of 0.8, and zeros turn it
        // off.
        body_.setCcdMotionThreshold(on ? radius * 0.5f : 0);
        body_.setCcdSweptSphereRadius(on ? radius * 0.4f : 0);
    }
    void SetAutoSleep(bool on) override {
        // Plain setActivationState will not leave DISABLE_DEACTIVATION, so turning sleep back on
        // needs the forced form.
        body_.forceActivationState(on ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    }
    const PhysicsShapeRef& Shape() const override { return shape_; }

    btRigidBody& Body() { return body_; }

private:
    BulletWorld& world_;
    // Keeps the Bullet shape alive for body_, which holds a raw pointer to it. It is declared
    // before body_ so that it is destroyed after it.
    PhysicsShapeRef shape_;
    btDefaultMotionState motion_;
    btRigidBody body_;
};

// The world keeps ownership: the returned pointer is good until DestroyBody, DestroyAllBodies or
// the end of the world. A missing shape gives null.
PhysicsBody* BulletWorld::CreateDynamicBody(const PhysicsShapeRef& shape,
                                            const PhysicsMatrix& matrix) {
    if (!shape || !shape->Shape) return nullptr;
    bodies_.push_back(std::make_unique<BulletBody>(*this, shape, matrix));
    return bodies_.back().get();
}

// Only addresses are compared, so null or a body of another world changes nothing.
void BulletWorld::DestroyBody(PhysicsBody* body) {
    auto it = std::find_if(bodies_.begin(), bodies_.end(),
                           [body](const auto& b) { return b.get() == body; });
    if (it != bodies_.end()) bodies_.erase(it);
}

void BulletWorld::DestroyAllBodies() {
    while (!bodies_.empty())
        bodies_.pop_back();
}

void BulletWorld::PreTick(btDynamicsWorld* world, btScalar step) {
    auto* self = static_cast<BulletWorld*>(world->getWorldUserInfo());
    // ForceProcedure must not create or destroy bodies in this world, as that would change bodies_
    // during the loop.
    for (const auto& b : self->bodies_) {
        btRigidBody& rb = b->Body();
        // Forces start from zero in every tick. What SetForce, AddForce or AddTorque set between
        // updates is cleared here too, so lasting forces have to be applied again in
        // ForceProcedure.
        rb.clearForces();
        // Sleeping bodies are skipped, so a ForceProcedure is not called again until something
        // else wakes its body.
        if (rb.isStaticObject() || !rb.isActive() || !b->ForceProcedure) continue;
        b->ForceProcedure(*b, step);
    }
}

} // namespace

PhysicsShapeRef MakePhysicsShape(const PhysicsShapeParams& params) {
    InstallCountingAllocator();
    return Wrap(MakeBase(params), params.Offset, params.ShapeID);
}

PhysicsShapeRef MakeConvexHullShape(const std::vector<float>& points, int32_t shapeID) {
    InstallCountingAllocator();
    auto hull = std::make_unique<btConvexHullShape>();
    for (size_t i = 0; i + 2 < points.size(); i += 3)
        hull->addPoint(btVector3(points[i], points[i + 1], points[i + 2]), false);
    // The margin lies outside the points: kept thin, so that a model rests on what it shows.
    hull->setMargin(0.005f);
    // Comes after setMargin because the cached box includes the margin.
    hull->recalcLocalAabb();
    return Wrap(std::move(hull), PhysicsIdentity(), shapeID);
}

PhysicsShapeRef MakeTreeShape(const std::vector<float>& triangles) {
    InstallCountingAllocator();
    // Nine floats make one triangle; with fewer there is no mesh to build and the result is null.
    if (triangles.size() < 9) return nullptr;
    auto mesh = std::make_unique<btTriangleMesh>();
    for (size_t i = 0; i + 8 < triangles.size(); i += 9)
        mesh->addTriangle(btVector3(triangles[i], triangles[i + 1], triangles[i + 2]),
                          btVector3(triangles[i + 3], triangles[i + 4], triangles[i + 5]),
                          btVector3(triangles[i + 6], triangles[i + 7], triangles[i + 8]));
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    PhysicsShapeRef ref = Wrap(std::move(shape), PhysicsIdentity(), 0);
    // The mesh shape only refers to the triangle data, so the shared shape must take ownership of
    // it. The move leaves the data at the same address.
    ref->Mesh = std::move(mesh);
    return ref;
}

int32_t ShapeUserID(const PhysicsShape& shape) {
    return shape.UserID;
}

void ForEachShapePolygon(const PhysicsShape& shape, const PhysicsMatrix& matrix,
                         const std::function<void(const float* points, int32_t count)>& face) {
    if (shape.Shape) ShapePolygons(*shape.Shape, ToTransform(matrix), face);
}

std::unique_ptr<PhysicsWorld> PhysicsWorld::Create() {
    InstallCountingAllocator();
    auto world = std::make_unique<BulletWorld>();
    // PreTick casts this pointer straight back to BulletWorld, so it must be given as that type.
    // It stays valid after the return, since only ownership moves.
    world->World().setWorldUserInfo(world.get());
    return world;
}

int64_t PhysicsMemoryUsed() {
    // Counts the bytes Bullet asked for and has not yet freed, without the 16-byte headers.
    return gPhysicsBytes.load();
}

} // namespace kelm::platform
