// The game's main block, shared by the release build (kelmfull) and the debug build (kelm_debug).
int main() {
    return 0;
}
