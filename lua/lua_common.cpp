// The common Lua functions; see lua_common.h.
#include "lua/lua_common.h"

#include "core/text/ascii_text.h"
#include "core/text/file_hooks.h"
#include "core/text/stream.h"
#include "lua/lua_args.h"
#include "lua/lua_register.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <lua5.2/lua.h>

namespace kelm {

// Implements native functions that rotate and multiply 4x4 matrices, compute 2D noise, load text
// into Lua tables and end the process, and binds them to their Lua names. Matrices cross the
// border to Lua as flat tables of 16 numbers. Noise runs from PerlinNoise_2DEX down through
// interpolation and smoothing to a hash, which takes its seed and constants from file-level state
// set before each octave. The loader normalises the file name, asks CustomFileLoader for a stream
// and builds nested tables directly on the Lua stack.
const char* const kCommonFunctionNames[10] = {
    "GET_RESOLUTION_LIST", "QV_GET_RESOLUTION_LIST", "MATRIX_ROTATE", "QV_MATRIX_ROTATE",
    "MATRIX_MULTIPLY",     "QV_MATRIX_MULTIPLY",     "PERLINNOISE2D", "LOAD_TEXT_TO_TABLE",
    "GET_MONITOR_LIST",    "APP_TERMINATE",
};

// PERLINNOISE2D is looked up when math.perlin2D is called, so it need not exist yet when this
// chunk runs; the math table must.
const char* const kPerlinDefinition = "function math.perlin2D(SEED,X,Y,PERSISTANCE,OCTAVES) return "
                                      "PERLINNOISE2D(SEED,X,Y,PERSISTANCE,OCTAVES); end;";

// Overwritten by every PerlinNoise_2DEX call and left at that value afterwards.
int32_t PerlinNoiseSeed = 268435456;

namespace {

constexpr int32_t kLastPerlinOctave = 132;

// Index of the constant pair Noise uses; it must stay within 0 to 3.
int32_t NoiseI = 0;
constexpr int32_t NoiseX[4] = {15731, 15727, 15797, 15641};
constexpr int32_t NoiseY[4] = {789221, 789181, 789391, 789091};

// Integer steps wrap modulo 2^32.
float Noise(int32_t x, int32_t y) {
    // Folds both coordinates into one number, so points such as (57, 0) and (0, 1) share a value.
    uint32_t n = static_cast<uint32_t>(x) + 57u * static_cast<uint32_t>(y);
    n ^= n << 13;
    const uint32_t k = static_cast<uint32_t>(NoiseI);
    const uint32_t inner =
        n * n * static_cast<uint32_t>(NoiseX[k]) + static_cast<uint32_t>(NoiseY[k]);
    const uint32_t v =
        ((n * inner + 1376312589u) ^ static_cast<uint32_t>(PerlinNoiseSeed)) & 0x7FFFFFFFu;
    // Maps the 31-bit hash to the range 1 to -1: 0 gives 1, 1073741824 gives 0, and the largest
    // value rounds to 2147483648 as a float and gives -1.
    return 1.0f - static_cast<float>(v) / 1073741824.0f;
}

float SmoothedNoise(int32_t x, int32_t y) {
    // The weights add up to 1: a quarter for the four corners, half for the four sides and a
    // quarter for the centre, so smoothing does not widen the range.
    const float corners =
        (Noise(x - 1, y - 1) + Noise(x + 1, y - 1) + Noise(x - 1, y + 1) + Noise(x + 1, y + 1)) /
        16.0f;
    const float sides =
        (Noise(x - 1, y) + Noise(x + 1, y) + Noise(x, y - 1) + Noise(x, y + 1)) / 8.0f;
    return corners + sides + Noise(x, y) / 4.0f;
}

float Interpolate(float a, float b, float t) {
    return a * (1.0f - t) + b * t;
}

int32_t WholePart(float v) {
    // Casting a NaN, an infinity or a value beyond 32 bits would be undefined, so these give 0.
    if (!std::isfinite(v) || v >= 2147483648.0f || v < -2147483648.0f) return 0;
    return static_cast<int32_t>(v);
}

float InterpolatedNoise(float x, float y) {
    const int32_t xi = WholePart(x);
    const int32_t yi = WholePart(y);
    const float fx = x - static_cast<float>(xi);
    const float fy = y - static_cast<float>(yi);
    // Blends along x first, then the two rows along y. For x = 2.25, xi is 2 and fx is 0.25, so
    // column 2 weighs 0.75 and column 3 weighs 0.25.
    const float i1 = Interpolate(SmoothedNoise(xi, yi), SmoothedNoise(xi + 1, yi), fx);
    const float i2 = Interpolate(SmoothedNoise(xi, yi + 1), SmoothedNoise(xi + 1, yi + 1), fx);
    return Interpolate(i1, i2, fy);
}

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The integer value of a text; 0 when it is not an integer.
lua_Integer IntegerOf(const std::string& text) {
    if (text.empty()) return 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // Leftover characters make the whole text 0, as in "12a" or "1.5".
    if (*end != '\0') return 0;
    if (v > INT32_MAX || v < INT32_MIN) return 0;
    return static_cast<lua_Integer>(v);
}

void PushKey(lua_State* L, const std::string& key, bool keyIsString) {
    // Quotes decide the type: 5 becomes an integer key and "5" a string key. An empty unquoted key
    // becomes 0, which is where a nested table without a name is stored.
    if (keyIsString || (!key.empty() && IsLetter(key[0])))
        lua_pushlstring(L, key.data(), key.size());
    else
        lua_pushinteger(L, IntegerOf(key));
}

void PushValue(lua_State* L, const std::string& value, bool valueIsString) {
    if (valueIsString) {
        lua_pushlstring(L, value.data(), value.size());
        return;
    }
    // Unquoted words other than true and false, in either case, go through IntegerOf, so abc gives
    // 0.
    const std::string lower = AsciiLower(value);
    if (lower == "true")
        lua_pushboolean(L, 1);
    else if (lower == "false")
        lua_pushboolean(L, 0);
    else
        lua_pushinteger(L, IntegerOf(value));
}

// Row-major product a * b. The output must not be either input, since both are still read while it
// is written.
void MultiplyInto(const float a[16], const float b[16], float out[16]) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            float sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a[i * 4 + k] * b[k * 4 + j];
            out[i * 4 + j] = sum;
        }
}

// The first 16 numeric values of a table argument in traversal order; missing ones are 0.
void ReadMatrix(lua_State* L, int index, float out[16]) {
    std::fill(out, out + 16, 0.0f);
    if (!lua_istable(L, index)) return;
    int count = 0;
    const size_t length = lua_rawlen(L, index);
    if (length > 0) {
        for (size_t i = 1; i <= length && count < 16; ++i) {
            lua_rawgeti(L, index, static_cast<int>(i));
            // Other values are skipped without leaving a gap: {1, "x", 2} fills the first two
            // places with 1 and 2. The index must be absolute, because the pushes here would shift
            // a negative one.
            if (lua_type(L, -1) == LUA_TNUMBER)
                out[count++] = static_cast<float>(lua_tonumber(L, -1));
            lua_pop(L, 1);
        }
        return;
    }
    lua_pushnil(L);
    while (lua_next(L, index)) {
        if (lua_type(L, -1) == LUA_TNUMBER) out[count++] = static_cast<float>(lua_tonumber(L, -1));
        lua_pop(L, 1);
        if (count >= 16) {
            // Leaving early keeps the key for the next lua_next call on the stack, so it is popped
            // here; a finished traversal has already removed it.
            lua_pop(L, 1);
            break;
        }
    }
}

int PushMatrix(lua_State* L, const float m[16]) {
    lua_createtable(L, 16, 0);
    for (int i = 0; i < 16; ++i) {
        lua_pushnumber(L, static_cast<lua_Number>(m[i]));
        lua_rawseti(L, -2, i + 1);
    }
    return 1;
}

int L_rotate(lua_State* L) {
    double x = lua_tonumber(L, 1), y = lua_tonumber(L, 2), z = lua_tonumber(L, 3);
    const double length = std::sqrt(x * x + y * y + z * z);
    // A zero axis is not divided; the first three diagonal places then all hold the cosine.
    if (length > 0) {
        x /= length;
        y /= length;
        z /= length;
    }
    // The angle comes in degrees and is negated: 90 about (0, 0, 1) gives a sine of -1 and the
    // first rows (0, 1, 0, 0) and (-1, 0, 0, 0).
    const double t = -lua_tonumber(L, 4) * 3.14159265358979323846 / 180.0;
    const double c = std::cos(t), s = std::sin(t), d = 1 - c;
    const double m[16] = {d * x * x + c,
                          d * x * y - z * s,
                          d * z * x + y * s,
                          0,
                          d * x * y + z * s,
                          d * y * y + c,
                          d * y * z - x * s,
                          0,
                          d * z * x - y * s,
                          d * y * z + x * s,
                          d * z * z + c,
                          0,
                          0,
                          0,
                          0,
                          1};
    float out[16];
    for (int i = 0; i < 16; ++i)
        out[i] = static_cast<float>(m[i]);
    return PushMatrix(L, out);
}

int L_multiply(lua_State* L) {
    float a[16], b[16], out[16];
    ReadMatrix(L, 1, a);
    ReadMatrix(L, 2, b);
    MultiplyInto(a, b, out);
    return PushMatrix(L, out);
}

int L_perlin(lua_State* L) {
    // The argument order differs: Lua passes seed, x, y, persistence, octaves, while this call
    // takes octaves second.
    const float value = PerlinNoise_2DEX(
        LuaInt(L, 1), LuaInt(L, 5), static_cast<float>(lua_tonumber(L, 2)),
        static_cast<float>(lua_tonumber(L, 3)), static_cast<float>(lua_tonumber(L, 4)));
    lua_pushnumber(L, static_cast<lua_Number>(value));
    return 1;
}

int L_load_text_to_table(lua_State* L) {
    std::string name = LuaText(L, 1);
    std::replace(name.begin(), name.end(), '/', '\\');
    const size_t lastSep = name.find_last_of('\\');
    const size_t dot = name.rfind('.');
    // Only a dot after the last separator starts an extension, so a dot in a folder name does not
    // cut the path.
    if (dot != std::string::npos && (lastSep == std::string::npos || dot > lastSep))
        name.erase(dot);
    // Removes the remaining dots, folders included: "text/a.b/lang.v2.txt" ends as
    // "text\ab\langv2.lua".
    name.erase(std::remove(name.begin(), name.end(), '.'), name.end());
    name += ".lua";
    std::unique_ptr<TStream> stream = CustomFileLoader ? CustomFileLoader(name, false) : nullptr;
    if (!stream) {
        lua_pushnil(L);
        return 1;
    }
    TextToLua(L, *stream);
    return 1;
}

[[noreturn]] int L_terminate(lua_State*) {
    // Ends the process at once, without running destructors or exit handlers.
    std::_Exit(0);
}

} // namespace

float PerlinNoise_2DEX(int32_t seed, int32_t octaves, float x, float y, float persistence) {
    PerlinNoiseSeed = seed;
    float sum = 0;
    float frequency = 1;
    float amplitude = 1;
    // From octave 128 on the frequency is infinite in 32-bit floats: every further octave adds an
    // infinite or undefined term, and the sum is no longer a number a script can use. The loop
    // ends one round of the four hash tables past that point, so a script asking for billions
    // of octaves cannot hold the game here.
    const int32_t last = std::min(octaves, kLastPerlinOctave);
    for (int32_t i = 0; i < last; ++i) {
        // Successive octaves cycle through the four constant pairs.
        NoiseI = i % 4;
        // The sum is not normalised: three octaves at persistence 0.5 have amplitudes 1, 0.5 and
        // 0.25, so it can reach about 1.75. Zero or fewer octaves give 0.
        sum += amplitude * InterpolatedNoise(x * frequency, y * frequency);
        frequency *= 2;
        amplitude *= persistence;
    }
    return sum;
}

void TextToLua(lua_State* L, TStream& stream) {
    // Text files of the interface are small; a stream that never ends is cut at 64 MB.
    TextToLua(L, ReadToEnd(stream, size_t(64) << 20));
}

void TextToLua(lua_State* L, const std::string& input) {
    lua_newtable(L);
    // Above this level the stack holds pairs of a key and its open table, so the table being
    // filled is on top between tokens. The text x=5; t={a="b"} stores x, pushes "t" and a new
    // table, fills a, and stores that table under t at the brace.
    const int base = lua_gettop(L);
    size_t pos = input.size() > 3 && input.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    std::string buffer, key;
    bool inString = false, valueIsString = false, keyIsString = false;
    auto storePair = [&] {
        // A value without a key is dropped.
        if (key.empty()) return;
        PushKey(L, key, keyIsString);
        PushValue(L, buffer, valueIsString);
        lua_settable(L, -3);
    };
    for (; pos < input.size(); ++pos) {
        const char c = input[pos];
        // Line breaks are skipped too, even inside quotes, so pairs need a comma or semicolon
        // between them.
        if (static_cast<unsigned char>(c) < 32) continue;
        if (c == '"') {
            inString = !inString;
            // Set even for "", which thus becomes an empty string and not 0.
            valueIsString = true;
            continue;
        }
        if (inString) {
            buffer += c;
            continue;
        }
        switch (c) {
        case ' ':
        case '[':
        case ']':
            break;
        case ',':
        case ';':
            storePair();
            key.clear();
            buffer.clear();
            valueIsString = false;
            break;
        case '=':
            key = buffer;
            // The quote flag belongs to the token just read, which has turned out to be the key.
            keyIsString = valueIsString;
            valueIsString = false;
            buffer.clear();
            break;
        case '{':
            // The nested table is filled on top of the stack and stored under its key at "}".
            PushKey(L, key, keyIsString);
            lua_newtable(L);
            key.clear();
            keyIsString = false;
            break;
        case '}':
            storePair();
            key.clear();
            buffer.clear();
            valueIsString = false;
            // A surplus closing brace must not store the outermost table, which has no key below
            // it.
            if (lua_gettop(L) > base) lua_settable(L, -3);
            break;
        default:
            buffer += c;
            break;
        }
        // Deeply nested input cannot exhaust the Lua stack.
        if (!lua_checkstack(L, 4)) break;
    }
    // Stores a last pair that has no separator after it.
    storePair();
    // Tables left open are closed into their parents, so exactly one table is pushed.
    while (lua_gettop(L) > base)
        lua_settable(L, -3);
}

// Each QV_ name bound here shares the function of its plain name, so a change affects both.
void BindCommonLuaFunctions() {
    SetLuaApiFunction("MATRIX_ROTATE", L_rotate);
    SetLuaApiFunction("QV_MATRIX_ROTATE", L_rotate);
    SetLuaApiFunction("MATRIX_MULTIPLY", L_multiply);
    SetLuaApiFunction("QV_MATRIX_MULTIPLY", L_multiply);
    SetLuaApiFunction("PERLINNOISE2D", L_perlin);
    SetLuaApiFunction("LOAD_TEXT_TO_TABLE", L_load_text_to_table);
    SetLuaApiFunction("APP_TERMINATE", L_terminate);
}

} // namespace kelm
