// One translation unit that includes the header named on the command line
// (MDLX_PROBE_HEADER). The floor tests compile it with the include folders of a target of the
// build, to show which headers that target can see and which it cannot.
#include MDLX_PROBE_HEADER
