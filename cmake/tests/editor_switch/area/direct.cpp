/*
 * Compiles editor_only just when KELM_EDITOR_BUILD is defined, both in either case.
 */
#if defined(KELM_EDITOR_BUILD)
int editor_only() {
    return 1;
}
#endif
int both() {
    return 0;
}
