// Shared drawing data; see draw_data.h.
#include "pictures/draw_data.h"

#include <cstring>

namespace kelm {

// Holds the translation tables and marker state shared by the drawing code as plain globals, with
// their start values. Each table pointer starts at its own table.
uint16_t fog_trans_table[65536];
uint16_t* fog_trans_table_addr = fog_trans_table;
bool fog_trans_table_565 = false;
uint16_t color2gray_table[65536];
uint16_t* color2gray_table_addr = color2gray_table;
uint16_t zbuffertable[65536];

bool objlayer_savemode = false;
int32_t DrawTick = 0;
bool vypnout_animace_stromu = true;
bool rumun_zobr = false;
int32_t rumun_smer = 0;
int32_t rumun_hx = 30;
int32_t rumun_hy = 40;
bool rumun_multi = false;
int32_t maxcnum = 0;

// Re-aims both table pointers as well as zeroing the tables. The 565 flag must fall together with
// the fog table, because zeroed entries no longer equal the computed fog colours.
void ResetDrawData() {
    std::memset(fog_trans_table, 0, sizeof fog_trans_table);
    std::memset(color2gray_table, 0, sizeof color2gray_table);
    std::memset(zbuffertable, 0, sizeof zbuffertable);
    fog_trans_table_addr = fog_trans_table;
    fog_trans_table_565 = false;
    color2gray_table_addr = color2gray_table;
    objlayer_savemode = false;
    DrawTick = 0;
    rumun_zobr = false;
    rumun_smer = 0;
    rumun_hx = 30;
    rumun_hy = 40;
    rumun_multi = false;
    maxcnum = 0;
}

} // namespace kelm
