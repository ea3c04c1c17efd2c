// The path search on the largest map the tables hold (321 x 400 hexes), open and as a maze:
// searches of a person, of a 7-hex vehicle and of a special-chassis vehicle, and 100 vehicle
// searches as one tick asks them. The reference is a textbook A* (binary heap, generation stamps,
// the same step costs cena1/cena7 with the movement types the search drives, and the same
// 25-per-hex estimate) over the same map and goal in the same run; the ratio counter is searches
// per second of the path search over those of the reference, both in the thread's processor
// time (goal >= 1.0), and `same_cost` is 1 when both found paths of the same cost (the costs
// are `cost` and `reference_cost`). The counter `cleared` is the bytes the path search cleared
// per search.
#include "units/path_search.h"

#include "map/hex_map.h"
#include "map/map_geometry.h"
#include "map/terrain_costs.h"
#include "map/terrain_preparation.h"
#include "rules/env_rules.h"
#include "rules/task_lists.h"
#include "rules/unit_classes.h"
#include "units/unit_sim_state.h"

#include <benchmark/benchmark.h>
#include <ctime>
#include <functional>
#include <memory>
#include <queue>
#include <vector>

namespace kelm {
namespace {

constexpr int32_t kCols = 321, kRows = 400;

// The map, prepared once per layout (open or maze).
void make_map(bool maze) {
    if (map) {
        map_kill(map);
        map = nullptr;
    }
    map_create(kCols, kRows);
    for (int32_t y = map->hminy; y <= map->hmaxy; ++y)
        for (int32_t x = map->hminx[y]; x <= map->hmaxx[y]; ++x)
            hexes[y][x].teren = 1;
    if (maze) {
        // Walls of water every 12 columns, each open at one end, alternating.
        int32_t k = 0;
        for (int32_t wx = 130; wx < 360; wx += 12, ++k)
            for (int32_t y = map->hminy + 20; y <= map->hmaxy - 20; ++y) {
                if (wx < map->hminx[y] || wx > map->hmaxx[y]) continue;
                const bool gap = k % 2 ? y < map->hminy + 40 : y > map->hmaxy - 40;
                if (!gap) hexes[y][wx].teren = 4;
            }
    }
    defml.search_min_plan = 4096;
    defml.search_subst_target_count = 3;
    defml.search_subst_target_incr = 2;
    uprav_mapu_bez_zmeny_vysek();
}

// A textbook A* from (sx, sy) to (tx, ty) over states of a hex and a layer (layer 0 the one
// the search starts in); the model gives the layers' count, cost(x, y, d, layer) of entering
// (x, y) in direction d (0: impassable), the layer a move leads to (moved) and the change of
// layer on a hex with its price (change: -1 where there is none).
class TAStar {
public:
    TAStar() : g_(static_cast<size_t>(maxhexcols) * maxhexrows * kMaxLayers), stamp_(g_.size()) {}
    static constexpr int32_t kMaxLayers = 16;
    template <typename Model>
    int32_t run(int32_t sx, int32_t sy, int32_t tx, int32_t ty, const Model& model) {
        ++gen_;
        const int32_t layers = model.layers;
        using Item = std::pair<int32_t, int32_t>; // f, state
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        auto at = [layers](int32_t x, int32_t y, int32_t layer) {
            return (static_cast<size_t>(x) * maxhexrows + static_cast<size_t>(y)) *
                       static_cast<size_t>(layers) +
                   static_cast<size_t>(layer);
        };
        auto push = [&](size_t n, int32_t g, int32_t x, int32_t y) {
            if (g >= get(n)) return;
            set(n, g);
            open.push({g + 25 * vzdalenost(x, y, tx, ty), static_cast<int32_t>(n)});
        };
        push(at(sx, sy, 0), 0, sx, sy);
        while (!open.empty()) {
            const auto [f, i] = open.top();
            open.pop();
            const auto state = static_cast<size_t>(i);
            const auto layer = static_cast<int32_t>(state % static_cast<size_t>(layers));
            const auto hex = static_cast<int32_t>(state / static_cast<size_t>(layers));
            const int32_t x = hex / maxhexrows, y = hex % maxhexrows;
            const int32_t g = get(state);
            if (f - 25 * vzdalenost(x, y, tx, ty) > g) continue; // stale
            if (x == tx && y == ty) return g;
            const int32_t next = model.moved(layer);
            for (int32_t d = 0; d < 6; ++d) {
                const int32_t nx = x + dxh[d], ny = y + dyh[d];
                if (!in_search_tables(nx, ny)) continue;
                const int32_t c = model.cost(nx, ny, d, layer);
                if (c > 0) push(at(nx, ny, next), g + c, nx, ny);
            }
            int32_t price = 0;
            if (const int32_t other = model.change(layer, price); other >= 0)
                push(at(x, y, other), g + price, x, y);
        }
        return -1;
    }

private:
    int32_t get(size_t i) const { return stamp_[i] == gen_ ? g_[i] : INT32_MAX; }
    void set(size_t i, int32_t v) {
        g_[i] = v;
        stamp_[i] = gen_;
    }
    std::vector<int32_t> g_;
    std::vector<uint32_t> stamp_;
    uint32_t gen_ = 0;
};

// One layer: every move at cost(x, y, d).
template <typename Cost> struct TPlainModel {
    Cost step;
    int32_t layers = 1;
    int32_t cost(int32_t x, int32_t y, int32_t d, int32_t) const { return step(x, y, d); }
    static int32_t moved(int32_t layer) { return layer; }
    static int32_t change(int32_t, int32_t&) { return -1; }
};
template <typename Cost> TPlainModel<Cost> plain_model(Cost step) {
    return TPlainModel<Cost>{step};
}

struct TCase {
    int32_t sx, sy, tx, ty;
};
const TCase kOpen{150, 200, 330, 230};
const TCase kMaze{120, 200, 365, 200};

template <typename U> std::unique_ptr<U> make_unit(const TCase& c, uint8_t size, uint8_t movement) {
    auto u = std::make_unique<U>();
    u->velikost = size;
    u->strana = 1;
    u->xs = c.sx;
    u->ys = c.sy;
    u->smer = 1;
    if constexpr (std::is_same_v<U, TQVVehicle>) u->typ_pohybu = movement;
    u->ukol = new_task();
    u->ukol->druh = ukoljed;
    u->ukol->cilxs = c.tx;
    u->ukol->cilys = c.ty;
    return u;
}

// The processor time this thread has used, in seconds (other work on a shared machine weighs
// on neither side).
double thread_seconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Times n runs of f in seconds.
double seconds(int32_t n, const std::function<void()>& f) {
    const double t0 = thread_seconds();
    for (int32_t i = 0; i < n; ++i)
        f();
    return thread_seconds() - t0;
}

template <typename Model>
void run_case(benchmark::State& state, bool maze, TQVUnit& u, const TCase& c, const Model& model) {
    TAStar astar;
    int32_t result = 0, reference = 0;
    int64_t cleared = 0;
    for (auto _ : state) {
        kreditu_k_dispozici = 40000;
        result = hledej_cestu(u, 32000);
        cleared += path_search_record().cleared_bytes;
        benchmark::DoNotOptimize(result);
    }
    const int32_t cost_found = path_search_record().bestres;
    // The reference in the same run, as many times as the measured loop ran (at least 3).
    const int32_t n = static_cast<int32_t>(std::max<int64_t>(3, state.iterations()));
    const double ours = seconds(n, [&] { (void)hledej_cestu(u, 32000); });
    const double ref = seconds(n, [&] { reference = astar.run(c.sx, c.sy, c.tx, c.ty, model); });
    state.counters["searches_per_s"] = n / ours;
    state.counters["ratio_to_astar"] = ref / ours;
    state.counters["same_cost"] = reference == cost_found ? 1 : 0;
    state.counters["cost"] = cost_found;
    state.counters["reference_cost"] = reference;
    state.counters["cleared"] =
        static_cast<double>(cleared) / static_cast<double>(state.iterations());
    state.counters["steps"] = path_search_record().testkroky;
    state.SetLabel(maze ? "maze" : "open");
}

void BM_PersonSearch(benchmark::State& state) {
    const bool maze = state.range(0) != 0;
    make_map(maze);
    const TCase& c = maze ? kMaze : kOpen;
    auto u = make_unit<TQVHuman>(c, velikost1, 0);
    run_case(state, maze, *u, c, plain_model([&](int32_t x, int32_t y, int32_t d) {
                 return static_cast<int32_t>(cena1(*u, x, y, d));
             }));
}
BENCHMARK(BM_PersonSearch)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The special chassis as the search drives it: for its first six moves in either of its modes
// (wheels, the mode it starts in, or tracks) at that mode's costs, a change of mode on a hex
// costing 30 and counting as a move; from the seventh move on at the costs of tracks, with no
// change. A layer is the moves made so far and the mode, up to six moves; then one layer.
struct TSpecialModel {
    const TQVVehicle* vehicle;
    static constexpr int32_t kExactMoves = 6;
    static constexpr int32_t kChange = 30;
    static constexpr int32_t kBeyond = (kExactMoves + 1) * 2;
    int32_t layers = kBeyond + 1;
    static int32_t moves(int32_t layer) { return layer / 2; }
    static int32_t mode(int32_t layer) { return layer % 2; } // 0 wheels, 1 tracks
    static int32_t layer_of(int32_t moves, int32_t mode) {
        return moves > kExactMoves ? kBeyond : moves * 2 + mode;
    }
    int32_t cost(int32_t x, int32_t y, int32_t d, int32_t layer) const {
        if (layer == kBeyond) return cena7(*vehicle, x, y, 6, pohyb_specialni_pasy);
        return cena7(*vehicle, x, y, d,
                     mode(layer) == 0 ? pohyb_specialni_kola : pohyb_specialni_pasy);
    }
    static int32_t moved(int32_t layer) {
        return layer == kBeyond ? kBeyond : layer_of(moves(layer) + 1, mode(layer));
    }
    static int32_t change(int32_t layer, int32_t& price) {
        if (layer == kBeyond) return -1;
        price = kChange;
        return layer_of(moves(layer) + 1, 1 - mode(layer));
    }
};

void BM_VehicleSearch(benchmark::State& state) {
    const bool maze = state.range(0) != 0;
    const bool special = state.range(1) != 0;
    make_map(maze);
    const TCase& c = maze ? kMaze : kOpen;
    auto u = make_unit<TQVVehicle>(c, velikost7, special ? pohyb_specialni_kola : pohyb_kola);
    // The reference drives plain hex states at the cost of the hex itself (no facing), as the
    // search does beyond its exact moves, with the movement types the search drives.
    if (special)
        run_case(state, maze, *u, c, TSpecialModel{u.get()});
    else
        run_case(state, maze, *u, c, plain_model([&](int32_t x, int32_t y, int32_t) {
                     return cena7(*u, x, y, 6, pohyb_kola);
                 }));
    state.SetLabel(std::string(maze ? "maze" : "open") + (special ? " special" : " 7-hex"));
}
BENCHMARK(BM_VehicleSearch)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// 100 vehicles each searching 20 to 40 hexes ahead, as one tick of a large battle asks.
void BM_HundredVehicleSearchesInATick(benchmark::State& state) {
    make_map(false);
    std::vector<std::unique_ptr<TQVVehicle>> v;
    for (int32_t i = 0; i < 100; ++i) {
        const int32_t y = 40 + 3 * i;
        const int32_t x = map->hminx[y] + 20 + (i % 7) * 5;
        v.push_back(
            make_unit<TQVVehicle>({x, y, x + 20 + i % 21, y + i % 5}, velikost7, pohyb_kola));
    }
    int64_t cleared = 0;
    for (auto _ : state) {
        kreditu_k_dispozici = 40000;
        for (auto& u : v) {
            benchmark::DoNotOptimize(hledej_cestu(*u, 32000));
            cleared += path_search_record().cleared_bytes;
        }
    }
    state.counters["searches_per_s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * 100, benchmark::Counter::kIsRate);
    state.counters["cleared"] =
        static_cast<double>(cleared) / (static_cast<double>(state.iterations()) * 100);
}
BENCHMARK(BM_HundredVehicleSearchesInATick)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelm
