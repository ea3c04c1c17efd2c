// A stand-in application library that exports only its data folder.
extern "C" __attribute__((visibility("default"))) const char* DLL_GET_DATA_DIR() {
    return "other\\";
}
