// The area matrix (501, 502): a mission area turned into a small graph of cluster centres and
// which clusters touch, and a route of hex positions through such a graph to a list of targets,
// equal choices drawn from the script stream.
#include "sail/world/area_matrix.h"

#include "map/map_areas.h"
#include "rules/hex_math.h"
#include "rules/random_streams.h"
#include "sail/runtime/interpreter.h"
#include "sail/world/world_builtins.h"

#include <algorithm>

namespace kelm {

namespace {

constexpr int32_t kMaxBegins = 180;
constexpr uint8_t kVisited = 255;

struct TBegin {
    int32_t x = 0, y = 0; // relative to the selection rectangle
    int32_t point = 0;
    int32_t dir = 0;
};

// The selection bytes used as scratch marks: 0 outside, 1 free, 255 visited, n + 1 cluster n.
class TMarks {
public:
    explicit TMarks(tselection& s) : s_(s) {}
    bool inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < s_.dx && y < s_.dy; }
    uint8_t& at(int32_t x, int32_t y) {
        return s_
            .data[static_cast<size_t>(y) * static_cast<size_t>(s_.dx) + static_cast<size_t>(x)];
    }

private:
    tselection& s_;
};

// The cluster search from a free hex entered in direction d for point v: the number of another
// cluster reached, 0 when none. Any result above 0 ends the whole search, so the walk keeps its
// own stack instead of recursing through a large area.
int32_t find_second_vertex(TMarks& m, int32_t sx, int32_t sy, int32_t sd, int32_t v) {
    struct TFrame {
        std::array<std::array<int32_t, 3>, 6> next{}; // x, y, direction
        int32_t count = 0, at = 0;
    };
    std::vector<TFrame> stack;
    // Marks a hex and looks at its neighbours; a reached cluster is the result (above 0).
    const auto enter = [&](int32_t x, int32_t y, int32_t d) -> int32_t {
        m.at(x, y) = kVisited;
        TFrame f;
        int32_t visited = 0;
        for (size_t k = 0; k < 6; ++k) {
            const int32_t nx = x + dxh[k], ny = y + dyh[k];
            if (!m.inside(nx, ny)) continue;
            const uint8_t b = m.at(nx, ny);
            if (b == 0) continue;
            if (b == 1) {
                f.next[static_cast<size_t>(f.count++)] = {nx, ny, static_cast<int32_t>(k)};
            } else if (b == kVisited) {
                ++visited;
            } else if (b != v + 1) {
                return b - 1;
            }
        }
        if (f.count == 0 && visited == 1) {
            // A dead end entered from one side: a gap of up to three hexes ahead is jumped.
            const int32_t jx = x + 4 * dxh[static_cast<size_t>(d)];
            const int32_t jy = y + 4 * dyh[static_cast<size_t>(d)];
            if (m.inside(jx, jy) && m.at(jx, jy) == 1) {
                f.next[0] = {jx, jy, d};
                f.count = 1;
            }
        }
        stack.push_back(f);
        return 0;
    };
    if (const int32_t r = enter(sx, sy, sd); r > 0) return r;
    while (!stack.empty()) {
        TFrame& f = stack.back();
        if (f.at == f.count) {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny, nd] = f.next[static_cast<size_t>(f.at++)];
        if (m.at(nx, ny) != 1) continue;
        if (const int32_t r = enter(nx, ny, nd); r > 0) return r;
    }
    return 0;
}

void add_pair(tvalue& list, int32_t x, int32_t y) {
    tvalue item;
    empty_list(item);
    add_int_at_end(item, x);
    add_int_at_end(item, y);
    add_item_at_end(list, item);
}

tvalue graph_value(const TAreaGraph& g) {
    tvalue r, points, lines;
    empty_list(r);
    empty_list(points);
    empty_list(lines);
    for (const auto& [x, y] : g.points)
        add_pair(points, x, y);
    for (size_t j = 1; j < g.points.size(); ++j) {
        tvalue line;
        empty_list(line);
        for (size_t i = 0; i < j; ++i)
            add_int_at_end(line, g.adjacent[j][i] ? 1 : 0);
        add_item_at_end(lines, line);
    }
    add_item_at_end(r, points);
    add_item_at_end(r, lines);
    return r;
}

bool is_list(const tvalue& v) {
    return v.typ == value_list;
}

// Reads the script form of a graph; false for one that AreaToMatrix cannot have made.
bool decode_matrix(const tvalue& arg, TAreaGraph& g) {
    g = {};
    const auto parts = list_items(arg);
    if (parts.size() < 2) return true; // no second element: no points
    if (!is_list(parts[0]) || !is_list(parts[1])) return false;
    const auto points = list_items(parts[0]);
    const auto lines = list_items(parts[1]);
    if (points.size() > kMaxGraphPoints) return false;
    if (points.size() > 1 && lines.size() < points.size() - 1) return false;
    for (const tvalue& p : points) {
        if (!is_list(p) || list_items(p).size() != 2) return false;
        g.points.emplace_back(to_int(list_items(p)[0]), to_int(list_items(p)[1]));
    }
    for (size_t j = 1; j < points.size(); ++j) {
        if (!is_list(lines[j - 1])) return false;
        const auto line = list_items(lines[j - 1]);
        if (line.size() < j) return false;
        for (size_t i = 0; i < j; ++i)
            g.adjacent[j][i] = g.adjacent[i][j] = to_int(line[i]) != 0;
    }
    return true;
}

// Chooses uniformly among the candidates (point indexes, in order) by replacement: the n-th
// replaces the choice when a draw below n gives 0. -1 when there is none.
int32_t choose(const std::vector<int32_t>& candidates) {
    int32_t chosen = -1;
    for (size_t n = 1; n <= candidates.size(); ++n)
        if (rand_sail(static_cast<int32_t>(n)) == 0) chosen = candidates[n - 1];
    return chosen;
}

// The shortest route from one point to another, drawing among equally short ones. Each route
// is the points after the start, up to and including the goal; empty when none.
class TRouteSearch {
public:
    TRouteSearch(const TAreaGraph& g, int32_t goal) : g_(g), goal_(goal) {}
    std::vector<int32_t> find(int32_t from) {
        used_.assign(g_.points.size(), false);
        used_[static_cast<size_t>(from)] = true;
        walk(from);
        return best_route_;
    }

private:
    void walk(int32_t u) {
        // The enumeration stays bounded even for a graph made by hand.
        if (++steps_ > kMaxSteps) return;
        if (u == goal_) {
            const auto length = static_cast<int32_t>(route_.size());
            if (length < best_) {
                best_ = length;
                best_route_ = route_;
                equal_ = 1;
            } else if (length == best_ && rand_sail(++equal_) == 0) {
                best_route_ = route_;
            }
            return;
        }
        if (static_cast<int32_t>(route_.size()) >= best_) return;
        for (size_t w = 0; w < g_.points.size(); ++w) {
            if (!g_.adjacent[static_cast<size_t>(u)][w] || used_[w]) continue;
            used_[w] = true;
            route_.push_back(static_cast<int32_t>(w));
            walk(static_cast<int32_t>(w));
            route_.pop_back();
            used_[w] = false;
        }
    }

    static constexpr int64_t kMaxSteps = 5'000'000;
    const TAreaGraph& g_;
    int32_t goal_;
    int32_t best_ = 10000, equal_ = 0;
    int64_t steps_ = 0;
    std::vector<bool> used_;
    std::vector<int32_t> route_, best_route_;
};

// The point a target chooses, -1 for none.
int32_t target_point(const TAreaGraph& g, const tvalue& target) {
    if (is_list(target)) {
        const auto f = list_items(target);
        if (f.size() < 2) {
            runtime_error(akt_thread, "Wrong area in WaypointsFromMatrix");
            return -1;
        }
        const int32_t x = to_int(f[0]), y = to_int(f[1]), r = f.size() > 2 ? to_int(f[2]) : 0;
        if (r > 0) {
            std::vector<int32_t> near;
            for (size_t i = 0; i < g.points.size(); ++i)
                if (vzdalenost(g.points[i].first, g.points[i].second, x, y) <= r)
                    near.push_back(static_cast<int32_t>(i));
            if (!near.empty()) return choose(near);
        }
        int32_t best = -1, best_d = 0;
        for (size_t i = 0; i < g.points.size(); ++i) {
            const int32_t d = vzdalenost(g.points[i].first, g.points[i].second, x, y);
            if (best < 0 || d < best_d) {
                best = static_cast<int32_t>(i);
                best_d = d;
            }
        }
        return best;
    }
    const int32_t area = to_int(target);
    if (area < 1 || area > nareas) return -1;
    std::vector<int32_t> inside;
    for (size_t i = 0; i < g.points.size(); ++i)
        if (hex_in_area(g.points[i].first, g.points[i].second, area))
            inside.push_back(static_cast<int32_t>(i));
    return inside.empty() ? -1 : choose(inside);
}

void impl_AreaToMatrix(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    TAreaGraph g;
    if (!create_matrix_from_the_area(a[0].i, g)) return;
    tvalue v = graph_value(g);
    copy_value(r, v);
}

void impl_WaypointsFromMatrix(tvalue& r, tmythread&, TSailArg* a) {
    empty_list(r);
    TAreaGraph g;
    if (!decode_matrix(*a[0].l, g)) {
        runtime_error(akt_thread, "WaypointsFromMatrix: the graph is not a result of AreaToMatrix");
        return;
    }
    for (const auto& [x, y] : create_waypoints_from_the_matrix(g, *a[1].l))
        add_pair(r, x, y);
}

} // namespace

bool create_matrix_from_the_area(int32_t area, TAreaGraph& g) {
    g = {};
    if (area < 1 || area > nareas || !areas[static_cast<size_t>(area)]) return false;
    tselection* s = areas[static_cast<size_t>(area)]->sel.get();
    if (!s || s->dx <= 0 || s->dy <= 0 ||
        s->data.size() < static_cast<size_t>(s->dx) * static_cast<size_t>(s->dy))
        return true;
    // Only membership counts; the marks start from it.
    for (uint8_t& b : s->data)
        b &= 1;
    TMarks m(*s);
    std::vector<TBegin> begins;
    for (int32_t y = 1; y <= s->dy - 2; ++y)
        for (int32_t x = 1; x <= s->dx - 2; ++x) {
            if (m.at(x, y) != 1 || g.points.size() >= kMaxGraphPoints) continue;
            bool centre = true;
            for (size_t k = 0; k < 6 && centre; ++k)
                centre = m.at(x + dxh[k], y + dyh[k]) != 0;
            if (!centre) continue;
            g.points.emplace_back(s->x0 + x, s->y0 + y);
            const auto p = static_cast<int32_t>(g.points.size());
            for (size_t k = 0; k < 6; ++k) {
                m.at(x + dxh[k], y + dyh[k]) = static_cast<uint8_t>(p + 1);
                const size_t k1 = (k + 1) % 6;
                const std::array<std::pair<int32_t, int32_t>, 2> starts{
                    {{x + 2 * dxh[k], y + 2 * dyh[k]},
                     {x + dxh[k] + dxh[k1], y + dyh[k] + dyh[k1]}}};
                for (const auto& [bx, by] : starts)
                    if (m.inside(bx, by) && m.at(bx, by) == 1 &&
                        begins.size() < static_cast<size_t>(kMaxBegins))
                        begins.push_back({bx, by, p, static_cast<int32_t>(k)});
            }
        }
    for (const TBegin& b : begins) {
        if (m.at(b.x, b.y) != 1) continue;
        const int32_t e = find_second_vertex(m, b.x, b.y, b.dir, b.point);
        if (e > 0 && static_cast<size_t>(e) <= g.points.size())
            g.adjacent[static_cast<size_t>(e - 1)][static_cast<size_t>(b.point - 1)] =
                g.adjacent[static_cast<size_t>(b.point - 1)][static_cast<size_t>(e - 1)] = true;
    }
    for (uint8_t& b : s->data)
        b = b != 0 ? 1 : 0;
    return true;
}

std::vector<std::pair<int32_t, int32_t>> create_waypoints_from_the_matrix(const TAreaGraph& g,
                                                                          const tvalue& targets) {
    std::vector<std::pair<int32_t, int32_t>> out;
    if (g.points.empty()) return out;
    std::vector<int32_t> chosen;
    for (const tvalue& t : list_items(targets)) {
        if (chosen.size() >= kMaxGraphPoints) break;
        const int32_t p = target_point(g, t);
        if (p >= 0) chosen.push_back(p);
    }
    if (chosen.empty()) return out;
    int32_t current = chosen[0];
    out.push_back(g.points[static_cast<size_t>(current)]);
    for (size_t i = 1; i < chosen.size(); ++i) {
        const int32_t t = chosen[i];
        if (t == current) continue;
        const std::vector<int32_t> route = TRouteSearch(g, t).find(current);
        if (route.empty()) continue;
        for (int32_t p : route)
            out.push_back(g.points[static_cast<size_t>(p)]);
        current = t;
    }
    return out;
}

void register_area_matrix_sail_functions() {
    register_sail_fce(501, impl_AreaToMatrix);
    register_sail_fce(502, impl_WaypointsFromMatrix);
}

} // namespace kelm
