// Loaded first into the sources that the game's and the editor's builds of an area share (one
// object for both, see kelm_editor_variant in cmake/KelmHelpers.cmake): a source whose text tests
// the editor switch, itself or through a header it includes, must be compiled once for each
// build, and configuring the build again sorts it there.
#pragma GCC poison KELM_EDITOR_BUILD
