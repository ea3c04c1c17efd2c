// The wind (see wind.h).
#include "map/wind.h"

#include "rules/random_streams.h"

#include <algorithm>
#include <cmath>

namespace kelm {

int32_t sila_vetru = 0;
int32_t nestalost_vetru = 1, klidnost_vetru = 4;

namespace {

twind wind;

constexpr int32_t maxwind = 100, mindelay = 10, maxdelay = 100;
constexpr double rozptyldown = 0.3, rozptylkoefsila = 0.2, rozptylkoefzmena = 1.0;
constexpr int32_t kMostSteps = 1 << 30;

// Halves to even, as the wind's reals are rounded.
double rnd(double v) {
    return std::nearbyint(v);
}

void wind_step() {
    // After 2^30 steps (some 600 days of play) the count starts again from a new segment.
    if (wind.x >= kMostSteps) wind.x = wind.x1 = wind.x2 = 0;
    ++wind.x;
    if (wind.x > wind.x2 || wind.x2 <= wind.x1) {
        wind.x1 = wind.x2;
        wind.y1 = wind.y2;
        int32_t least = maxwind;
        for (int32_t i = 0; i < klidnost_vetru; ++i)
            least = std::min(least, rand_wind(maxwind));
        wind.y2 = (least + wind.y1) / 2;
        const int32_t d = rand_wind(maxdelay - mindelay) + mindelay;
        wind.x2 = static_cast<int32_t>(rnd(d * (1 - wind.y2 / 100) + wind.x1));
        if (wind.x2 == wind.x1) ++wind.x2;
    }
    const double span = wind.x2 - wind.x1;
    const double a = std::pow((wind.x - wind.x1) / span, 2);
    const double b = std::pow((wind.x2 - wind.x) / span, 2);
    const double before = wind.y;
    wind.y = a + b > 0 ? rnd((wind.y1 * b + wind.y2 * a) / (a + b)) : wind.y1;
    sila_vetru = static_cast<int32_t>(wind.y);
    double s = rozptylkoefsila * wind.y;
    if (wind.y > before) s += (wind.y - wind.y1) * rozptylkoefzmena;
    const double t = (s + wind.rozptyl) / 2;
    wind.rozptyl = std::max(wind.rozptyl - rozptyldown, t);
}

} // namespace

const twind& current_wind() {
    return wind;
}

void do_wind() {
    for (int32_t i = 0; i < nestalost_vetru; ++i)
        wind_step();
}

void reset_wind() {
    wind = twind{};
    sila_vetru = 0;
}

void get_wind_time(int32_t& x1, int32_t& x, int32_t& x2) {
    x1 = wind.x1;
    x = wind.x;
    x2 = wind.x2;
}

void set_wind_time(int32_t x1, int32_t x, int32_t x2) {
    // Step counts from a saved game are held to a range the steps cannot run out of, with the
    // segment's end not before its start.
    const auto count = [](int32_t v) { return std::clamp(v, 0, kMostSteps); };
    wind.x1 = count(x1);
    wind.x = count(x);
    wind.x2 = std::max(wind.x1, count(x2));
}

void get_wind(double& y1, double& y, double& y2, double& rozptyl) {
    y1 = wind.y1;
    y = wind.y;
    y2 = wind.y2;
    rozptyl = wind.rozptyl;
}

void set_wind(double y1, double y, double y2, double rozptyl) {
    // Strengths outside 0..99 (a damaged saved game) are held to the wind's range.
    const auto strength = [](double v) {
        return std::isfinite(v) ? std::clamp(v, 0.0, 99.0) : 0.0;
    };
    wind.y1 = strength(y1);
    wind.y = strength(y);
    wind.y2 = strength(y2);
    wind.rozptyl = std::isfinite(rozptyl) ? std::max(0.0, rozptyl) : 0.0;
    sila_vetru = static_cast<int32_t>(wind.y);
}

} // namespace kelm
