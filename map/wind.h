// The wind: one strength that drifts over time, segment by segment, towards strengths drawn from
// the wind's random stream (the least of several draws, so a calm wind is the rule), with a spread
// that follows its rises. The vehicles' smoke drifts with it.
#pragma once

#include <cstdint>

namespace kelm {

struct twind {
    int32_t x1 = 0, x2 = 0, x = 0; // the wind's own step count: segment start, end, now
    double y1 = 0, y2 = 0, y = 0;  // strength at the segment's start, end, now (0..99)
    double rozptyl = 0;            // the spread
};

// The wind now (the record the saved game holds).
const twind& current_wind();
// The current strength rounded to a whole number.
extern int32_t sila_vetru;
// Wind steps per game tick, and the number of draws whose least sets the next strength.
extern int32_t nestalost_vetru, klidnost_vetru;

// The game tick's wind: nestalost_vetru steps.
void do_wind();
// The wind of a new game: all zero.
void reset_wind();
// The wind as the saved game's micro-logic section holds it.
void get_wind_time(int32_t& x1, int32_t& x, int32_t& x2);
void set_wind_time(int32_t x1, int32_t x, int32_t x2);
void get_wind(double& y1, double& y, double& y2, double& rozptyl);
void set_wind(double y1, double y, double y2, double rozptyl);

} // namespace kelm
