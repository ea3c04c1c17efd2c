// Operations on hex shapes.
#include "rules/hex_shapes.h"

#include "core/diag/exception.h"
#include "core/text/errors.h"
#include "rules/hex_math.h"

#include <string>

namespace kelm {

// Builds, turns, shifts, joins and searches lists of hex offsets. The two tables here drive
// turn_point, which create_shape applies to each point of a template. Functions that make a shape
// leave their inputs alone and write count to match the points they store. Most of them accept an
// input whose count disagrees with its points by using the smaller number, whereas in_shape raises
// an error.
const std::array<std::array<int8_t, 3>, 6> rotx{
    {{0, 1, 0}, {0, 1, -1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 1}, {0, 0, 1}}};
// Row 1 of both tables turns (0, -1), direction 0, into (1, 0), direction 1. Row 3 negates both
// offsets, a half turn.
const std::array<std::array<int8_t, 3>, 6> roty{
    {{0, 0, 1}, {0, 1, 0}, {0, 1, -1}, {0, 0, -1}, {0, -1, 0}, {0, -1, 1}}};

namespace {

// The number of points that can be read: a count of 5 over 3 stored points gives 3, and a negative
// count gives 0.
int32_t point_count(const thexshape& s) {
    return std::max<int32_t>(0, std::min<int32_t>(s.count, static_cast<int32_t>(s.points.size())));
}

// A linear search of the first n points; n must not exceed the stored points, as nothing is
// checked here.
bool holds(const thexshape& s, int32_t n, int32_t x, int32_t y) {
    for (int32_t i = 0; i < n; ++i)
        if (s.points[i].x == x && s.points[i].y == y) return true;
    return false;
}

// Taking count from the vector after each addition lets near_shape search the ring while it is
// still growing.
void push(thexshape& s, int32_t x, int32_t y) {
    s.points.push_back({static_cast<int16_t>(x), static_cast<int16_t>(y)});
    s.count = static_cast<int32_t>(s.points.size());
}

} // namespace

tshortpoint turn_point(tshortpoint p, int32_t direction) {
    // The second addition and modulo bring negative facings into range: -1 becomes 5.
    const int32_t d = ((direction % 6) + 6) % 6;
    return {static_cast<int16_t>(rotx[d][1] * p.x + rotx[d][2] * p.y),
            static_cast<int16_t>(roty[d][1] * p.x + roty[d][2] * p.y)};
}

std::unique_ptr<thexshape> create_blank_shape(int32_t n) {
    auto s = std::make_unique<thexshape>();
    s->count = std::max(0, n);
    s->points.assign(static_cast<size_t>(s->count), tshortpoint{});
    return s;
}

std::unique_ptr<thexshape> create_shape(const thexshape& shape, int32_t direction) {
    // Unlike turn_point, which wraps, this refuses a facing outside 0..5, negative ones included.
    if (direction < 0 || direction > 5)
        throw ERangeError("Range check error (direction " + std::to_string(direction) + ")");
    auto s = std::make_unique<thexshape>();
    const int32_t n = point_count(shape);
    s->points.reserve(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        s->points.push_back(turn_point(shape.points[i], direction));
    s->count = n;
    return s;
}

std::unique_ptr<thexshape> duplicate_shape(const thexshape* shape, int32_t dx, int32_t dy) {
    if (!shape) return nullptr;
    auto s = std::make_unique<thexshape>();
    const int32_t n = point_count(*shape);
    for (int32_t i = 0; i < n; ++i)
        push(*s, shape->points[i].x + dx, shape->points[i].y + dy);
    s->count = n;
    return s;
}

std::unique_ptr<thexshape> create_shape2(const thexshape& shape) {
    return create_blank_shape(point_count(shape));
}

std::unique_ptr<thexshape> union_shape(const thexshape& a, const thexshape& b) {
    auto s = std::make_unique<thexshape>();
    const int32_t na = point_count(a), nb = point_count(b);
    for (int32_t i = 0; i < na; ++i)
        push(*s, a.points[i].x, a.points[i].y);
    // Points of b are compared with a only, so a point listed twice in b and absent from a is
    // added twice.
    for (int32_t i = 0; i < nb; ++i)
        if (!holds(a, na, b.points[i].x, b.points[i].y)) push(*s, b.points[i].x, b.points[i].y);
    return s;
}

// One hex gives its 6 neighbours. For (0, 0) and (1, 0) the first adds 5 and the second only 3,
// since two of its neighbours are already in the ring, making 8.
std::unique_ptr<thexshape> near_shape(const thexshape& shape) {
    auto s = std::make_unique<thexshape>();
    const int32_t n = point_count(shape);
    for (int32_t i = 0; i < n; ++i)
        for (int32_t k = 0; k < 6; ++k) {
            const int32_t x = shape.points[i].x + dxh[k], y = shape.points[i].y + dyh[k];
            if (holds(shape, n, x, y) || holds(*s, s->count, x, y)) continue;
            push(*s, x, y);
        }
    return s;
}

bool in_shape(tshortpoint hex, const thexshape& shape) {
    // The count is used unclamped below, so it must be checked against the stored points first. An
    // empty shape raises the error too instead of answering false.
    if (shape.count < 1 || shape.count > max_in_shape_count ||
        shape.count > static_cast<int32_t>(shape.points.size()))
        throw Exception("Shape error (in_shape)");
    return holds(shape, shape.count, hex.x, hex.y);
}

void destroy_shape(std::unique_ptr<thexshape>& shape) {
    shape.reset();
}

// This drops only the caller's share; the shape lives on while another shared_ptr holds it.
void destroy_shape(std::shared_ptr<thexshape>& shape) {
    shape.reset();
}

} // namespace kelm
